/*
 * Implements the firm editor window. EditFirm() creates and runs one, and Create() lays out the
 * firm list and three buttons. Run() fills the list through PreRun() and, when there is a parent,
 * disables it and loops until Destroy(). NewYear() works out the next accounting year of the
 * selected firm from the firm list, asks for confirmation, and creates its folders and row while
 * holding the list exclusively. Destroy() re-enables and refocuses the parent and is guarded
 * against a second call.
 */
#include "app/FirmEditor.h"

#include <QSet>
#include <optional>

#include "app/AppMessage.h"
#include "app/FirmFolders.h"
#include "app/FirmList.h"
#include "app/FirmOpening.h"
#include "app/NewFirmEditor.h"
#include "platform/gui/Static.h"
#include "platform/text/XbaseString.h"
#include "platform/vars/Value.h"
#include "ui/Controller.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"

void EditFirm(xb::Part* parent) {
    // Not released here; Exit or the close box ends it through its own Destroy().
    auto* editor = new FirmEditor(parent);
    editor->Create();
    editor->Run();
}

FirmEditor::FirmEditor(xb::Part* parent)
    : xb::Dialog(nullptr, nullptr, QPointF(0, 0), QSizeF(0, 0), xb::PresParams(), false), Parent(parent) {
    setTitle(QStringLiteral("Редакция на фирми/отчетни години"));
    setMinButton(false);
    setMaxButton(false);
    setTaskList(true);
    setBorder(xb::Dialog::DialogFrame);
    drawingArea()->setColorBG(GetColor(QStringLiteral("Dialog"), false));
    drawingArea()->onKeyboard = [](int key, xb::Part* area) { Controller(key, area); };
    onClose = [this](xb::Part*) { Destroy(); };
    lRun = true;
}

xb::PushButton* FirmEditor::makeButton(const QString& caption, double x, bool confirming) {
    auto* button = new xb::PushButton(drawingArea(), nullptr, QPointF(x, 16), QSizeF(ButtonSize()));
    button->setCaption(caption);
    button->setTabStop(true);
    if (confirming) button->cargo = vars::Value(true);
    button->create();
    return button;
}

FirmEditor* FirmEditor::Create() {
    const QSize b = ButtonSize();
    const double w = b.width();
    const double h = b.height();
    QPointF pos;
    QSizeF size(400, 68 + h);
    CENTERCOORDS(pos, size);
    setPosAndSize(pos, size);
    create();
    const int width = drawingArea()->currentSize().width();

    auto* label = new xb::Static(drawingArea(), nullptr, QPointF(8, 32 + h), QSizeF(60, 20),
                                 PresArray(QStringLiteral("aStaticPP")));
    label->setOptions(xb::Static::Right | xb::Static::VCentred);
    label->setCaption(QStringLiteral("Фирма: "));
    label->create();

    FirmChoice = new XbpModComboBox(drawingArea(), nullptr, QPointF(68, h - 68), QSizeF(width - 76, 120),
                                    PresArray(QStringLiteral("aSLEPP")));
    FirmChoice->setTabStop(true);
    FirmChoice->setType(xb::ComboBox::DropDownList);
    FirmChoice->create();

    NewFirmButton = makeButton(QStringLiteral("Нова фирма"), 200 - 1.5 * w - 16, true);
    NewYearButton = makeButton(QStringLiteral("Нова година"), 200 - 0.5 * w, true);
    ExitButton = makeButton(QStringLiteral("Изход"), 200 + 0.5 * w + 16, false);
    NewFirmButton->onActivate = [this](xb::Part*) { NewFirm(); };
    NewYearButton->onActivate = [this](xb::Part*) {
        if (FirmChoice->numItems() > 0 && !FirmChoice->getData().isEmpty()) NewYear();
    };
    ExitButton->onActivate = [this](xb::Part*) { Destroy(); };
    return this;
}

void FirmEditor::PreRun() {
    QString error;
    const std::optional<QList<FirmRow>> rows = readFirmList(&error);
    // A list that cannot be read is reported, but the editor still opens with an empty firm list.
    if (!rows)
        appMessage(drawingArea(), QStringLiteral("Грешка!"),
                   QStringLiteral("Списъкът на фирмите не може да бъде отворен.#") + error);
    Firms = distinctFirmNames(rows.value_or(QList<FirmRow>()));
    if (Parent) disableWindow(Parent);
}

void FirmEditor::Run() {
    PreRun();
    for (const QString& name : Firms) FirmChoice->addItem(name);
    if (FirmChoice->numItems() > 0) FirmChoice->setData({1});
    show();
    FirmChoice->setFocus();
    // Destroy() clears lRun, so an editor closed before this point enters no loop; without a
    // parent Run() returns at once.
    if (Parent && lRun) runModal();
}

void FirmEditor::NewFirm() {
    auto* dialog = new NewFirmEditor(this);
    dialog->Create();
    dialog->Run();
}

bool FirmEditor::NewYear() {
    const QList<int> selected = FirmChoice->getData();
    // No selection returns true with no message, like a name not found in the list below or a
    // declined confirmation.
    if (selected.isEmpty()) return true;
    const QString firm = FirmChoice->getItem(selected.first());

    QString error;
    const std::optional<QList<FirmRow>> rows = readFirmList(&error);
    if (!rows) {
        appMessage(drawingArea(), QStringLiteral("Грешка!"),
                   QStringLiteral("Списъкът на фирмите не може да бъде отворен.#") + error);
        return false;
    }
    int year = 0;
    int number = 0;
    QSet<int> numbers;
    for (const FirmRow& row : *rows) {
        if (text::rTrim(row.name) != firm) continue;
        // A year column of a damaged or hand-made list may hold anything;
        // only a year from 1 to 9999 counts.
        if (const std::optional<int> y = vars::Value(text::val(row.year)).toInteger(1, 9999))
            year = std::max(year, *y);
        // Once the check below passes, every matching row has the same number, so the last one
        // seen is that number.
        number = row.number;
        numbers.insert(row.number);
    }
    if (numbers.isEmpty()) return true;
    // Two firms of one name: the new year could not tell which of them it is for.
    if (numbers.size() > 1) {
        appMessage(drawingArea(), QStringLiteral("Грешка!"),
                   QStringLiteral("Името \"%1\" се използва от повече от една фирма (с различни номера).#"
                                  "Нова отчетна година не може да бъде създадена, защото не е ясно "
                                  "за коя от фирмите е.")
                       .arg(firm));
        return false;
    }
    // The year after has to fit the four digits of the list's year column.
    if (year < 1 || year >= 9999) {
        appMessage(drawingArea(), QStringLiteral("Грешка!"),
                   QStringLiteral("Нова отчетна година за фирма: %1 не може да бъде създадена.#").arg(firm) +
                       (year < 1 ? QStringLiteral("В списъка на фирмите тя няма отчетна година от 1 до 9999.")
                                 : QStringLiteral("Последната ѝ отчетна година е 9999.")));
        return false;
    }
    ++year;

    const QString question = QStringLiteral("Желаете ли да създадете нова отчетна година ") +
                             QString::number(year) + QStringLiteral(" #за фирма: ") + firm +
                             QStringLiteral(" #");
    if (appMessage(drawingArea(), QStringLiteral("Потвърждение"), question,
                   {QStringLiteral("ОК"), QStringLiteral("Отказ")}) != 1)
        return true;

    // The data folder is checked before the list is taken, so a bad installation fails without
    // touching the list.
    const DataPrefix prefix = dataPrefix(installationDataFolder());
    if (!prefix.ok()) {
        appMessage(drawingArea(), QStringLiteral("Грешка!"), prefix.error);
        return false;
    }
    // The list is taken before anything is made: while another workstation
    // has it open, nothing of the new year may be left behind.
    ExclusiveFirmList list;
    if (!list.isOpen()) {
        appMessage(drawingArea(), QStringLiteral("Грешка!"), firmListUnavailableText(list.error()));
        return false;
    }
    // The held list is handed over together with the firm's name, its number and the four-digit
    // new year.
    return openFirmFolderAndTell(drawingArea(), FirmOpening::NewYear, list, prefix.prefix,
                                 {firm, QString(), text::str(year, 4), number});
}

void FirmEditor::Destroy() {
    // Reached from Exit, the close box and destroy(); the guard stops a second pass.
    if (isDestroyed()) return;
    lRun = false;
    Firms.clear();
    if (Parent) {
        // The parent was disabled in PreRun(); here it is enabled and given the focus back before
        // the editor goes.
        Parent->enable();
        Parent->setFocus();
    }
    xb::Dialog::destroy();
}
