/*
 * Builds the firm choice dialog and runs it modally. Create() lays out a year list and a firm list
 * filled from the firm list. Run() shows the dialog and loops until endModal(), and the
 * selected*() accessors read the choice afterwards. result_ starts true and only "Изход" and the
 * close box set it false, so "Избор" ends the loop with true. A new year selection refills the
 * firm list through fillFirms().
 */
#include "app/FirmChoiceDialog.h"

#include "app/FirmEditor.h"
#include "platform/gui/Static.h"
#include "ui/Controller.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"

FirmChoiceDialog::FirmChoiceDialog()
    : xb::Dialog(nullptr, nullptr, QPointF(0, 0), QSizeF(0, 0), xb::PresParams(), false) {
    setTitle(QStringLiteral("Избор на фирма за работа"));
    setTaskList(true);
    setMinButton(false);
    setMaxButton(false);
    setBorder(xb::Dialog::DialogFrame);
    drawingArea()->setColorBG(GetColor(QStringLiteral("Static")));
    drawingArea()->onKeyboard = [](int key, xb::Part* area) { Controller(key, area); };
    onClose = [this](xb::Part*) {
        result_ = false;
        endModal();
    };
}

XbpModComboBox* FirmChoiceDialog::makeList(const QPointF& pos, const QSizeF& size) {
    auto* list = new XbpModComboBox(drawingArea(), nullptr, pos, size, PresArray(QStringLiteral("aSLEPP")));
    list->setType(xb::ComboBox::DropDownList);
    list->setTabStop(true);
    list->create();
    return list;
}

xb::PushButton* FirmChoiceDialog::makeButton(const QString& caption, const QPointF& pos, bool confirming) {
    const QSize b = ButtonSize();
    auto* button = new xb::PushButton(drawingArea(), nullptr, pos, QSizeF(b));
    button->setCaption(caption);
    button->setTabStop(true);
    if (confirming) button->cargo = vars::Value(true);
    button->create();
    return button;
}

FirmChoiceDialog* FirmChoiceDialog::Create() {
    const QSize button = ButtonSize();
    const double bw = button.width();
    const double bh = button.height();
    QPointF pos;
    QSizeF size(504, 68 + bh);
    CENTERCOORDS(pos, size);
    setPosAndSize(pos, size);
    create();
    const double W = drawingArea()->currentSize().width();

    auto label = [this](const QString& text, const QPointF& at) {
        auto* s = new xb::Static(drawingArea(), nullptr, at, QSizeF(60, 20),
                                 PresArray(QStringLiteral("aStaticPP")));
        s->setOptions(xb::Static::Right | xb::Static::VCentred);
        s->setCaption(text);
        s->create();
    };
    label(QStringLiteral("Година: "), QPointF(8, 32 + bh));
    YearList = makeList(QPointF(68, bh - 68), QSizeF(80, 120));
    label(QStringLiteral("Фирма: "), QPointF(156, 32 + bh));
    FirmList = makeList(QPointF(216, bh - 68), QSizeF(280, 120));

    const QList<FirmRow> rows = readFirmList().value_or(QList<FirmRow>());
    for (const QString& year : firmYears(rows)) YearList->addItem(year);
    if (YearList->numItems() > 0) {
        // The first year is selected and its firms are listed, so the firm list matches the year
        // shown; no firm is selected yet.
        YearList->setData({1});
        fillFirms(YearList->getItem(1));
    }
    YearList->onItemSelected = [this](xb::Part*) {
        const QList<int> selected = YearList->getData();
        // A cleared selection passes a null string, which leaves the firm list empty.
        fillFirms(selected.isEmpty() ? QString() : YearList->getItem(selected.first()));
    };

    // The three buttons are centred as a group with 16-point gaps: the middle one starts at W/2 −
    // bw/2 and the outer ones bw + 16 to either side.
    ChooseButton = makeButton(QStringLiteral("Избор"), QPointF(W / 2 - 1.5 * bw - 16, 16), true);
    EditButton = makeButton(QStringLiteral("Редакция"), QPointF(W / 2 - 0.5 * bw, 16), true);
    ExitButton = makeButton(QStringLiteral("Изход"), QPointF(W / 2 + 0.5 * bw + 16, 16), false);
    ChooseButton->onActivate = [this](xb::Part*) {
        // Without both selections nothing happens, so a true result always comes with a year and a
        // firm.
        if (!YearList->getData().isEmpty() && !FirmList->getData().isEmpty()) endModal();
    };
    EditButton->onActivate = [this](xb::Part*) { EditFirm(this); };
    ExitButton->onActivate = [this](xb::Part*) {
        result_ = false;
        endModal();
    };
    return this;
}

bool FirmChoiceDialog::Run() {
    show();
    // With exactly one year and one firm, that firm is preselected and "Избор" takes the focus, so
    // a single activation confirms.
    if (YearList->numItems() == 1 && FirmList->numItems() == 1) {
        FirmList->setData({1});
        ChooseButton->setFocus();
    } else {
        YearList->setFocus();
    }
    runModal();
    return result_;
}

void FirmChoiceDialog::fillFirms(const QString& year) {
    FirmList->clear();
    // Only a null year stops here; an empty but non-null year still reads the list.
    if (year.isNull()) return;
    // The list is read afresh on each call, so the firms listed follow the firm list as it is when
    // the year changes.
    const QList<FirmRow> rows = readFirmList().value_or(QList<FirmRow>());
    for (const QString& name : firmNamesOfYear(rows, year)) FirmList->addItem(name);
}

QString FirmChoiceDialog::selectedYear() const {
    const QList<int> s = YearList ? YearList->getData() : QList<int>();
    return s.isEmpty() ? QString() : YearList->getItem(s.first());
}

QString FirmChoiceDialog::selectedFirm() const {
    const QList<int> s = FirmList ? FirmList->getData() : QList<int>();
    return s.isEmpty() ? QString() : FirmList->getItem(s.first());
}

// Counts the entries with the chosen name from item 1 up to the selected one. For example, items
// "A", "B", "A" with item 3 selected give 2, the second "A".
int FirmChoiceDialog::selectedOccurrence() const {
    const QList<int> s = FirmList ? FirmList->getData() : QList<int>();
    if (s.isEmpty()) return 0;
    const QString name = FirmList->getItem(s.first());
    int occurrence = 0;
    for (int i = 1; i <= s.first(); ++i)
        if (FirmList->getItem(i) == name) ++occurrence;
    return occurrence;
}
