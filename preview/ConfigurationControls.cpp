// PrepareControls: every control on the four pages of the settings dialog,
// bound to its setting, with the entry of each list that the settings name.

#include <QPainter>
#include <climits>

#include "platform/gfx/Printer.h"
#include "platform/text/XbaseString.h"
#include "platform/vars/Store.h"
#include "preview/ConfigurationEditor.h"
#include "preview/PaperPosition.h"
#include "preview/SheetPlacement.h"
#include "ui/Bitmaps.h"
#include "ui/ColorArithmetic.h"
#include "ui/SharedColors.h"

namespace {

// Shorthand for the one process-wide store that every control here reads and writes.
vars::Store& store() {
    return vars::Store::global();
}

// A setting that chooses an entry of a list, as a whole number; a value that is
// none (a fraction, out of int range) is 0, which no list offers.
int storedNumber(const char* name) {
    // A missing or non-numeric setting reads as NIL and so also gives 0, as do 2.5 and 3e10;
    // selectStored() then falls back to its default entry.
    return store().get(QString::fromLatin1(name)).toInteger(INT_MIN, INT_MAX).value_or(0);
}

// A control bound to a process-wide variable: refreshing it reads the
// variable, fetching its value writes it.
xb::DataLink settingLink(const QString& name) {
    // When called with a value, it writes that value first, then always returns what the store
    // holds. set() does nothing for an undeclared name, so such a control always reads back NIL.
    return [name](const std::optional<vars::Value>& value) {
        if (value) store().set(name, *value);
        return store().get(name);
    };
}

// A margin field's link: the setting as the preview reads it, so a stored
// value out of the field's range shows (and is saved again) as 0.
xb::DataLink marginLink(const char* name) {
    // The lambda keeps the name pointer itself, so the text must outlive the field; the margin
    // table passes string literals.
    return [name](const std::optional<vars::Value>& value) {
        const QString key = QString::fromLatin1(name);
        if (value) store().set(key, *value);
        const vars::Value stored = store().get(key);
        // Shows the stored number only when it equals what marginSetting() gives for the same
        // name; any other stored value (text, NIL, or a number marginSetting() does not return)
        // shows as 0.
        return stored.isNumber() && stored.toNumber() == marginSetting(name) ? stored : vars::Value(0);
    };
}

// The firm's name and БУЛСТАТ are kept blank-filled to their width; their
// fields show them without the fill, so that a key typed into a blank field
// goes in instead of running into the field's length.
xb::DataLink filledLink(const QString& name, int width) {
    return [name, width](const std::optional<vars::Value>& value) {
        // Example with width 13: typing "123" stores "123" followed by ten blanks, and a longer
        // text is cut to 13 characters.
        if (value) store().set(name, vars::Value(text::padR(value->toText(), width)));
        // The trailing fill is dropped for display, so that field shows "123".
        return vars::Value(text::rTrim(store().get(name).toText()));
    };
}

// A margin field that tells its dialog after each key it has handled.
class MarginField : public XbpGet {
  public:
    using XbpGet::XbpGet;
    // Set by the owning dialog; when left empty it is simply not called.
    std::function<void()> afterKey;
    void keyboard(int key) override {
        // Guards against the base handler destroying this field: the QPointer turns null then, and
        // afterKey is not run on an object that is gone.
        QPointer<MarginField> self(this);
        XbpGet::keyboard(key);
        if (self && !isDestroyed() && afterKey) afterKey();
    }
};

// Selects the entry a setting names; a stored index outside the list takes
// `otherwise`.
void selectStored(xb::ComboBox* list, int stored, int otherwise) {
    // Example with three entries: a stored 0 (no setting, or not a whole number) or 4 selects
    // `otherwise`, while a stored 2 selects the second entry.
    list->setData({stored >= 1 && stored <= list->numItems() ? stored : otherwise});
}

// Positions and sizes of one page: its width W and the line T from which the
// rows are counted.
struct PageGeometry {
    // The page's full width.
    double W = 0;
    // The page height less 72; rows below are placed at T - 36, T - 72 and so on, 36 apart.
    double T = 0;
};

PageGeometry geometryOf(const xb::TabPage* page) {
    const QSize size = page->currentSize();
    return {double(size.width()), double(size.height()) - 72};
}

// Titles are centred; other labels are right-aligned so their text ends beside the control on
// their right. Each is created at once.
xb::Static* label(xb::Part* page, QPointF pos, QSizeF size, const QString& text, bool title = false) {
    auto* s = new xb::Static(page, nullptr, pos, size, PresArray(QStringLiteral("aStaticPP")));
    s->setCaption(text);
    s->setOptions((title ? xb::Static::Centred : xb::Static::Right) | xb::Static::VCentred);
    s->setTransparent(true);
    s->create();
    return s;
}

// Always 50 by 2, placed on either side of a section title.
void etchedLine(xb::Part* page, QPointF pos) {
    auto* s = new xb::Static(page, nullptr, pos, QSizeF(50, 2));
    s->setType(xb::Static::RecessedLine);
    s->setTransparent(true);
    s->create();
}

void subOptionMark(xb::Part* page, QPointF pos) {
    auto* s = new xb::Static(page, nullptr, pos, QSizeF(16, 36));
    s->setType(xb::Static::Bitmap);
    s->setPicture(Bitmap(206, RGB(255, 0, 255)));
    s->setTransparent(true);
    s->create();
}

// Lists get 120 units of height beyond their row: a list placed at T - 136 with height 120 ends at
// T - 16, level with the top of a 20-high label at T - 36, and the rest is room for the drop-down
// part.
XbpModComboBox* makeList(xb::Part* page, QPointF pos, QSizeF size) {
    auto* list = new XbpModComboBox(page, nullptr, pos, size, PresArray(QStringLiteral("aSLEPP")));
    list->setType(xb::ComboBox::DropDownList);
    list->setTabStop(true);
    list->create();
    return list;
}

// Returns the box not yet created: each caller calls create() and then setData(), so the box reads
// its setting through the link set here.
xb::CheckBox* makeCheckBox(xb::Part* page, QPointF pos, QSizeF size, const QString& caption,
                           const char* setting) {
    auto* box = new xb::CheckBox(page, nullptr, pos, size, PresArray(QStringLiteral("aStaticPP")));
    box->setCaption(caption);
    box->setTransparent(true);
    box->dataLink = settingLink(QString::fromLatin1(setting));
    box->setTabStop(true);
    return box;
}

// The user checking `governing` enables the box that depends on it, clearing
// it disables that box; the dependent box keeps its state either way.
void enables(xb::CheckBox* governing, const QPointer<xb::CheckBox>* dependent) {
    // The dependent box is read through its QPointer at the moment of the click, so this can be
    // wired before that box exists (CorrectionChoice and EnumerationChoice are assigned after
    // their governing box), and a box already gone is skipped.
    governing->onSelected = [dependent](bool on, xb::Part*) {
        xb::CheckBox* box = *dependent;
        if (!box) return;
        if (on)
            box->enable();
        else
            box->disable();
    };
}

}  // namespace

void ConfigurationEditor::PrepareControls() {
    makeHeadings();
    makePrintPage();
    makeUserPage();
    makeDocumentsPage();
    makeFirmPage();
}

// ---- headings --------------------------------------------------------------------------------

void ConfigurationEditor::makeHeadings() {
    const QString systemFont = store().get(QStringLiteral("cFontSystem")).toText();
    // Takes what follows the first '.', e.g. "9.Arial" gives "Arial"; with no '.', indexOf gives
    // -1 and the whole text is used.
    const QString family = systemFont.mid(systemFont.indexOf(u'.') + 1);
    const std::pair<xb::TabPage*, QString> pages[] = {
        {oPrintTab, QStringLiteral("Настройка на принтер, страница и полета по подразбиране")},
        {oUserTab, QStringLiteral("Настройки на потребителска функционалност")},
        {oVudiTab, QStringLiteral("Настройки на документи")},
        {oMiscTab, QStringLiteral("Други настройки на програмата")},
    };
    for (const auto& [page, text] : pages) {
        const QSize size = page->currentSize();
        auto* heading = new xb::Static(page, nullptr, QPointF(8, size.height() - 80),
                                       QSizeF(size.width() - 16, 32), PresArray(QStringLiteral("aStaticPP")));
        // Page colours that are not set fall back to black and white before blending.
        heading->setColorBG(BLENDCOLOR(page->colorFG().value_or(RGB(0, 0, 0)),
                                       page->colorBG().value_or(RGB(255, 255, 255)), 0.1, 0.9));
        heading->setCaption(text);
        // Every heading uses the system font's family at size 12, bold, written in the same
        // compound form.
        heading->setFont(xb::fontFromCompoundName(QStringLiteral("12.") + family + QStringLiteral(" Bold")));
        heading->setOptions(xb::Static::Centred | xb::Static::VCentred);
        heading->create();
    }
}

// ---- printer, paper, margins, orientation and the page preview --------------------------------

void ConfigurationEditor::makePrintPage() {
    xb::TabPage* page = oPrintTab;
    const auto [W, T] = geometryOf(page);

    label(page, QPointF(8, T - 36), QSizeF(W / 8 - 8, 20), QStringLiteral("Принтер: "));
    PrinterChoice = makeList(page, QPointF(W / 8, T - 136), QSizeF(3 * W / 8 - 28, 120));
    const QString stored = store().get(QStringLiteral("N_DefaultPrinter")).toText();
    const QStringList printers = gfx::Printer::names();
    if (!printers.isEmpty()) {
        for (const QString& name : printers) {
            // addItem returns the new entry's position, which is selected when the name equals the
            // stored one exactly, letter case included; with no match, no entry is selected here.
            const int n = PrinterChoice->addItem(name);
            if (name == stored) PrinterChoice->setData({n});
        }
    } else {
        // With no printers, a placeholder entry is selected and the list is disabled, which also
        // skips the paper filling below.
        PrinterChoice->addItem(QStringLiteral("Няма инсталирани принтери!"));
        PrinterChoice->setData({1});
        PrinterChoice->disable();
    }
    // A stored printer that the list does not hold is kept unless the user
    // chooses another one here.
    keepStoredPrinter_ = !text::isBlank(stored) && !printerChosen();
    // Another printer offers other papers, so the paper list is refilled before the preview is
    // redrawn.
    PrinterChoice->onItemSelected = [this](xb::Part*) {
        SetPossiblePages();
        SetPreviewPage();
    };

    auto* properties = new xb::PushButton(page, nullptr, QPointF(W / 2 - 28, T - 36), QSizeF(20, 20));
    properties->setCaption(Bitmap(205, RGB(255, 0, 255)));
    properties->setPointerFocus(false);
    properties->create();
    properties->onActivate = [this](xb::Part*) { PrinterProperties(); };

    label(page, QPointF(8, T - 72), QSizeF(W / 8 - 8, 20), QStringLiteral("Страница: "));
    PaperChoice = makeList(page, QPointF(W / 8, T - 172), QSizeF(3 * W / 8 - 8, 120));
    if (PrinterChoice->isEnabled()) {
        SetPossiblePages();
        if (printerChosen()) {
            // The filling selected the printer's default paper.
            const int storedPaper = storedPaperPosition(store().get(QStringLiteral("N_DefaultPaper")));
            const PaperPosition paper =
                paperPosition(storedPaper, PaperChoice->numItems(), selectedIndex(PaperChoice));
            PaperChoice->setData({paper.position});
            paperFallback_ = paperNotice(PrinterChoice->getItem(PrinterChoice->getData().first()),
                                         storedPaper, paper, PaperChoice->getItem(1));
        }
    }
    PaperChoice->onItemSelected = [this](xb::Part*) { SetPreviewPage(); };

    etchedLine(page, QPointF(8, T - 99));
    label(page, QPointF(0, T - 108), QSizeF(W / 2, 20), QStringLiteral("Непечатируеми полета (в mm): "),
          true);
    etchedLine(page, QPointF(W / 2 - 58, T - 99));

    struct Margin {
        QPointer<XbpGet>* member;
        const char* caption;
        QPointF labelPos;
        QSizeF labelSize;
        QPointF fieldPos;
        const char* setting;
    };
    // Each row pairs a label with a field to its right: Left and Top have their field in the first
    // column at W / 8, Right and Bottom in the second at 3 * W / 8 - 8, and rows step by 36 down
    // from T - 144.
    const Margin margins[] = {
        {&MarginLeft, "Ляво: ", {0, T - 144}, {W / 8, 20}, {W / 8, T - 144}, "N_DefaultLeftMargin"},
        {&MarginRight,
         "Дясно: ",
         {W / 4, T - 144},
         {W / 8 - 8, 20},
         {3 * W / 8 - 8, T - 144},
         "N_DefaultRightMargin"},
        {&MarginTop, "Горно: ", {0, T - 180}, {W / 8, 20}, {W / 8, T - 180}, "N_DefaultTopMargin"},
        {&MarginBottom,
         "Долно: ",
         {W / 4, T - 180},
         {W / 8 - 8, 20},
         {3 * W / 8 - 8, T - 180},
         "N_DefaultBottomMargin"},
        {&Gutter,
         "Поле за подвързване: ",
         {0, T - 216},
         {3 * W / 8 - 8, 20},
         {3 * W / 8 - 8, T - 216},
         "N_DefaultGutter"},
    };
    for (const Margin& m : margins) {
        label(page, m.labelPos, m.labelSize, QString::fromUtf8(m.caption));
        auto* field = new MarginField(page, nullptr, m.fieldPos, QSizeF(W / 8, 20),
                                      PresArray(QStringLiteral("aSLEPP")));
        // The picture "999" takes at most three digits.
        field->setPicture(vars::Value(QStringLiteral("999")));
        field->setAlign(xb::EntryField::AlignRight);
        field->dataLink = marginLink(m.setting);
        // Create first, then SetData, so the field is filled through marginLink only once it
        // exists.
        field->Create();
        field->SetData();
        // Each key the field handles redraws the preview, so a margin change shows while it is
        // typed.
        field->afterKey = [this] { SetPreviewPage(); };
        *m.member = field;
    }

    etchedLine(page, QPointF(8, T - 243));
    label(page, QPointF(0, T - 252), QSizeF(W / 2, 20), QStringLiteral("Ориентация на страницата: "), true);
    etchedLine(page, QPointF(W / 2 - 58, T - 243));
    OrientationChoice = makeList(page, QPointF(8, T - 388), QSizeF(W / 2 - 16, 120));
    OrientationChoice->addItem(QStringLiteral("Портрет / Portrait"));
    OrientationChoice->addItem(QStringLiteral("Пейзаж / Landscape"));
    // Any value but 1 means landscape.
    OrientationChoice->setData({storedNumber("N_DefaultOrientation") == 1 ? 1 : 2});
    OrientationChoice->onItemSelected = [this](xb::Part*) { SetPreviewPage(); };

    // The frame fills the right half of the page: it starts at x = W / 2 and is W / 2 - 8 wide and
    // T - 24 high.
    auto* frame = new xb::Static(page, nullptr, QPointF(W / 2, 8), QSizeF(W / 2 - 8, T - 24),
                                 PresArray(QStringLiteral("aStaticPP")));
    frame->setType(xb::Static::Frame);
    frame->create();
    const QSize inFrame = frame->currentSize();
    // Inset by one unit on each side, so the frame's line stays visible around the panel.
    auto* panel =
        new xb::Static(frame, nullptr, QPointF(1, 1), QSizeF(inFrame.width() - 2, inFrame.height() - 2),
                       PresArray(QStringLiteral("aStaticPP")));
    panel->setColorBG(DISABLEDCOLOR(GetColor(QStringLiteral("Static"))));
    panel->create();
    // It starts at zero size; SetPreviewPage later gives it a place and size.
    PrintPreview = new xb::Static(panel, nullptr, QPointF(0, 0), QSizeF(0, 0));
    PrintPreview->create();
    // Painting only draws: the page's size and place are set when a choice
    // changes (SetPreviewPage).
    PrintPreview->onPaint = [this](QPainter& painter, xb::Part*) {
        // The painter handed in is ended before Render draws, and nothing is drawn until
        // previewPlaced_ is set.
        painter.end();
        if (previewPlaced_ && Render) Render->Render(false);
    };
}

// ---- user functionality ----------------------------------------------------------------------

void ConfigurationEditor::makeUserPage() {
    xb::TabPage* page = oUserTab;
    const auto [W, T] = geometryOf(page);
    const QSizeF wide(W - 16, 20);

    ImportChoice = makeCheckBox(
        page, QPointF(8, T - 36), wide,
        QStringLiteral("Копиране на номенклатури \"Контрагенти\" и \"Валути\" от НУВ"), "N_ImportNom");
    ImportChoice->create();
    ImportChoice->setData();
    if (store().get(QStringLiteral("D_StandAlone")).toLogical()) {
        // Without a host program there is nothing to copy from.
        ImportChoice->setData(false);
        ImportChoice->disable();
    }

    FastWorkChoice = makeCheckBox(page, QPointF(8, T - 72), wide,
                                  QStringLiteral("Режим на работа с бързо потвърждаване"), "N_FastWork");
    FastWorkChoice->create();
    FastWorkChoice->setData();

    LanguageChoice =
        makeCheckBox(page, QPointF(8, T - 108), wide,
                     QStringLiteral("Смяна на езика при стартиране на програмата"), "N_ChangeLanguage");
    LanguageChoice->create();
    LanguageChoice->setData();

    ValidationChoice = makeCheckBox(page, QPointF(8, T - 144), wide,
                                    QStringLiteral("Проверки за коректност на данните"), "N_Validation");
    // Wired before CorrectionChoice is made; enables() reads the member only when clicked.
    enables(ValidationChoice, &CorrectionChoice);
    ValidationChoice->create();
    ValidationChoice->setData();

    subOptionMark(page, QPointF(8, T - 180));
    CorrectionChoice =
        makeCheckBox(page, QPointF(24, T - 180), QSizeF(W - 32, 20),
                     QStringLiteral("Забрана за запис/печат на некоректни данни"), "N_Correction");
    CorrectionChoice->create();
    CorrectionChoice->setData();
    // The starting state follows the stored N_Validation, because enables() reacts only to later
    // clicks.
    if (!store().get(QStringLiteral("N_Validation")).toLogical()) CorrectionChoice->disable();
}

// ---- documents -------------------------------------------------------------------------------

void ConfigurationEditor::makeDocumentsPage() {
    xb::TabPage* page = oVudiTab;
    const auto [W, T] = geometryOf(page);
    const double bh = ButtonSize().height();

    label(page, QPointF(8, T - 36), QSizeF(W / 2 - 8, 20),
          QStringLiteral("Промяна на размера на документа при печат: "));
    ScalingChoice = makeList(page, QPointF(W / 2, T - 136), QSizeF(W / 2 - 8, 120));
    for (const char* entry : {"Нормален размер", "Разтягане до полетата", "Разтягане до ръба на листа"})
        ScalingChoice->addItem(QString::fromUtf8(entry));
    // Falls back to the first entry when the stored index is missing or out of range.
    selectStored(ScalingChoice, storedNumber("N_ScaleDocument"), 1);
    // The position choices depend on the scaling mode, so a new scaling refills that list.
    ScalingChoice->onItemSelected = [this](xb::Part*) { SetPositionChoices(); };

    label(page, QPointF(8, T - 72), QSizeF(W / 2 - 8, 20),
          QStringLiteral("Разположение на документа при печат: "));
    PositionChoice = makeList(page, QPointF(W / 2, T - 172), QSizeF(W / 2 - 8, 120));
    // Filled before selectStored(), which checks the stored index against the number of entries
    // added here.
    SetPositionChoices();
    selectStored(PositionChoice, storedNumber("N_PositionDocument"), 1);

    DoubleChoice = makeCheckBox(page, QPointF(8, T - 108), QSizeF(W - 16, 20),
                                QStringLiteral("Печат на два екземпляра"), "N_DoublePrinting");
    enables(DoubleChoice, &EnumerationChoice);
    DoubleChoice->create();
    DoubleChoice->setData();

    subOptionMark(page, QPointF(8, T - 144));
    EnumerationChoice = makeCheckBox(page, QPointF(24, T - 144), QSizeF(W - 32, 20),
                                     QStringLiteral("Уникална номерация на екземплярите"), "N_Enumeration");
    EnumerationChoice->create();
    EnumerationChoice->setData();
    // As with validation, the starting state follows the stored N_DoublePrinting; later clicks go
    // through enables().
    if (!store().get(QStringLiteral("N_DoublePrinting")).toLogical()) EnumerationChoice->disable();

    PreviewChoice =
        makeCheckBox(page, QPointF(8, T - 180), QSizeF(W - 16, 20),
                     QStringLiteral("Преглед на попълнения документ преди печат"), "N_PrintPreview");
    PreviewChoice->create();
    PreviewChoice->setData();

    label(page, QPointF(8, T - 216), QSizeF(W / 2 - 8, 20),
          QStringLiteral("Качество/размер на графичния експорт: "));
    QualityChoice = makeList(page, QPointF(W / 2, T - 316), QSizeF(W / 2 - 8, 120));
    for (const char* entry :
         {"Много ниско качество - 25dpi", "Ниско качество - 50dpi", "Средно качество - 75dpi",
          "Високо качество - 100dpi", "Много високо качество - 125dpi"})
        QualityChoice->addItem(QString::fromUtf8(entry));
    // Falls back to the third entry, 75 dpi.
    selectStored(QualityChoice, storedNumber("N_ExportQuality"), 3);

    label(page, QPointF(8, T - 252), QSizeF(W / 2 - 8, 20), QStringLiteral("Шрифт на документите: "));
    // Its middle lies at T - 242, the middle of the 20-high label row at T - 252, whatever the
    // button height bh.
    FontChoice = new xb::PushButton(page, nullptr, QPointF(W / 2, T - 242 - bh / 2), QSizeF(W / 2 - 8, bh));
    FontChoice->setTabStop(true);
    FontChoice->setCaption(store().get(QStringLiteral("N_FontName")).toText());
    FontChoice->create();
    FontChoice->onActivate = [this](xb::Part*) { SelectFont(); };
}

// ---- the firm --------------------------------------------------------------------------------

void ConfigurationEditor::makeFirmPage() {
    xb::TabPage* page = oMiscTab;
    const auto [W, T] = geometryOf(page);
    const struct {
        const char* caption;
        double row;
        const char* setting;
        int length;
    } fields[] = {
        {"Име на фирмата: ", T - 36, "F_FirmName", 26},
        {"БУЛСТАТ на фирмата: ", T - 72, "F_BULSTAT", 13},
    };
    for (const auto& f : fields) {
        label(page, QPointF(8, f.row), QSizeF(W / 2 - 8, 20), QString::fromUtf8(f.caption));
        auto* field = new xb::EntryField(page, nullptr, QPointF(W / 2, f.row), QSizeF(W / 2 - 8, 20),
                                         PresArray(QStringLiteral("aSLEPP")));
        // The buffer length equals the width filledLink pads to, so a full field fills the setting
        // exactly.
        field->setBufferLength(f.length);
        // The firm's name and number go into the documents (code page 1251).
        field->setPasteAsTyped(true);
        field->dataLink = filledLink(QString::fromLatin1(f.setting), f.length);
        field->setTabStop(true);
        field->create();
        field->setData();
    }
}
