// The whole program as its users meet it: the library's entry RODIVIZ run
// in this process on the offscreen platform, driven only by synthesised keys
// and clicks (User.h), from an empty installation to two printed payment
// orders, and then the results read from outside the program.
//
// The journey: a new firm and, after a restart, its next year; after another
// restart the firm and year chosen; the workstation set up in the settings
// dialog; a currency, a bank and a contractor added in the nomenclature
// windows; a deposit slip filled from the pickers
// (F1) and by typing, saved under a name, found in the journal by month and
// type, opened, its amount changed and written over the stored document,
// printed from the preview (two copies on one sheet with their copy number)
// on a CUPS-PDF queue of the test's own scheduler and exported as a PNG
// picture, the margins changed in the settings and the next preview exported
// again; then the same for a credit transfer. Last, every command of the main
// menu chosen in turn opens its window.
//
// From outside: the firm's tables by python3-dbfread and every index by
// Perl's XBase module (read_firm.py); the printed pages with pdftotext and
// pdfinfo; the picture's size. The queue turns each job into PostScript and
// back, which loses the text of digits and Latin letters for pdftotext: the
// typed values are read from the job as the scheduler took it in, the queue's
// PDF files are checked for their Cyrillic text, their pages and paper.
//
// A failure names the step of the journey (Session.h).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "Installation.h"
#include "Journey.h"
#include "app/Rodiviz.h"
#include "common/CupsEnvironment.h"
#include "editor/DocumentEditor.h"
#include "platform/gui/CheckBox.h"
#include "preview/ConfigurationEditor.h"
#include "preview/PrintPreview.h"
#include "report/ReportEngineElement.h"
#include "ui/XMenu.h"
#include "ui/XMenuBar.h"
#include "ui/controls/SuperBrowse.h"
#include "ui/controls/XbpGet.h"

using namespace journey;
using vars::Value;

namespace {

using cupstest::scheduler;

const QString kFirm = QStringLiteral("Алфа ООД");

// ---- the nomenclatures ------------------------------------------------------------------------

const QString kBankName = QStringLiteral("Първа банка АД");
const QString kBankIban = QStringLiteral("BG72RZBB91551012345678");
const QString kBankBic = QStringLiteral("RZBBBGSF");
const QString kContractor = QStringLiteral("Бета ЕООД");
const QString kContractorIban = QStringLiteral("BG80BNBG96611020345678");
const QString kContractorBic = QStringLiteral("BNBGBGSD");
const QString kContractorBank = QStringLiteral("Българска народна банка");
const QString kBulstat = QStringLiteral("831642181");

// The cells of a new row, in column order: a value to type, or an item of a
// list column.
struct Cell {
    QString value;
    bool fromList = false;
};

const QList<Cell> kCurrencyRow = {{QStringLiteral("GBP")},        {QStringLiteral("Британска лира")},
                                  {QStringLiteral("паунд")},      {QStringLiteral("паунда")},
                                  {QStringLiteral("пени")},       {QStringLiteral("пенита")},
                                  {QStringLiteral("мъжки"), true}};
const QList<Cell> kBankRow = {{QStringLiteral("РАЗПЛ"), true},
                              {QStringLiteral("BGN"), true},
                              {kBankName},
                              {kBankIban},
                              {kBankBic},
                              {QStringLiteral("ул. Витоша 1")},
                              {QStringLiteral("София")},
                              {QStringLiteral("Център")}};
const QList<Cell> kContractorRow = {
    {kContractor},     {QStringLiteral("175074752")},      {kContractorIban},           {kContractorBic},
    {kContractorBank}, {QStringLiteral("ул. Раковски 5")}, {QStringLiteral("България")}};

// ---- the two documents ------------------------------------------------------------------------

Form depositSlip() {
    Form f;
    f.menuItem = QStringLiteral("Вносна бележка");
    f.display = QStringLiteral("Вносна бележка");
    f.code = QStringLiteral("vb");
    f.picks = {{QStringLiteral("ДО БАНКА"),
                QStringLiteral("Номенклатура: банки"),
                kBankName,
                {{QStringLiteral("ДО БАНКА"), kBankName},
                 {QStringLiteral("КЛОН"), QStringLiteral("Център")},
                 {QStringLiteral("АДРЕС"), QStringLiteral("ул. Витоша 1")},
                 {QStringLiteral("МЯСТО"), QStringLiteral("София")},
                 {QStringLiteral("ВИД ВАЛУТА"), QStringLiteral("BGN")}}},
               {QStringLiteral("ИМЕ"),
                QStringLiteral("Номенклатура: контрагенти"),
                kContractor,
                {{QStringLiteral("ИМЕ"), kContractor},
                 {QStringLiteral("IBAN"), kContractorIban},
                 {QStringLiteral("ПРИ БАНКА"), kContractorBank}}},
               {QStringLiteral("ВИД ВАЛУТА"),
                QStringLiteral("Номенклатура: валути"),
                QStringLiteral("GBP"),
                {{QStringLiteral("ВИД ВАЛУТА"), QStringLiteral("GBP")}}}};
    // No authorised person is kept: the picker of "ВНОСИТЕЛ" is empty.
    f.dismissed = {{QStringLiteral("ВНОСИТЕЛ"), QStringLiteral("Номенклатура: упълномощени лица"),
                    QStringLiteral("Иван Петров")}};
    f.typed = {{QStringLiteral("ЛЕВА"), QStringLiteral("1250")},
               {QStringLiteral("СТОТИНКИ"), QStringLiteral("50")},
               {QStringLiteral("ОСНОВАНИЕ"), QStringLiteral("Вноска по договор 7")}};
    return f;
}

Form creditTransfer() {
    Form f;
    f.menuItem = QStringLiteral("Преводно нареждане за кредитен превод");
    f.display = QStringLiteral("Преводно нареждане за кредитен превод");
    f.code = QStringLiteral("pnkp");
    f.picks = {{QStringLiteral("ДО БАНКА"),
                QStringLiteral("Номенклатура: банки"),
                kBankName,
                {{QStringLiteral("ДО БАНКА"), kBankName},
                 {QStringLiteral("КЛОН"), QStringLiteral("Център")},
                 {QStringLiteral("IBAN_OUR"), kBankIban},
                 {QStringLiteral("BIC_OUR"), kBankBic},
                 {QStringLiteral("ВИД ВАЛУТА"), QStringLiteral("BGN")}}},
               {QStringLiteral("ИМЕ"),
                QStringLiteral("Номенклатура: контрагенти"),
                kContractor,
                {{QStringLiteral("ИМЕ"), kContractor},
                 {QStringLiteral("IBAN"), kContractorIban},
                 {QStringLiteral("ПРИ БАНКА"), kContractorBank},
                 {QStringLiteral("BIC ПОЛ"), kContractorBic}}}};
    f.typed = {{QStringLiteral("ЛЕВА"), QStringLiteral("4321")},
               {QStringLiteral("СТОТИНКИ"), QStringLiteral("9")},
               {QStringLiteral("ОСНОВАНИЕ"), QStringLiteral("Фактура 1042")}};
    return f;
}

// What the user changes after opening a saved document from the journal.
const QList<std::pair<QString, QString>> kSlipChange = {{QStringLiteral("ЛЕВА"), QStringLiteral("980")},
                                                        {QStringLiteral("СТОТИНКИ"), QStringLiteral("40")}};
const QList<std::pair<QString, QString>> kTransferChange = {{QStringLiteral("ЛЕВА"), QStringLiteral("1500")}};
// The left and top margins (mm) set after each document's first preview:
// the margins start at 0.
const QPoint kSlipMargins(20, 15);
const QPoint kTransferMargins(10, 25);

// ---- the journey ------------------------------------------------------------------------------

// The first start: an empty firm list; a new firm made from the firm editor.
Task makeFirm(Session& s, User& u, int year, QString* info) {
    s.step(QStringLiteral("the firm choice of an empty installation: \"Редакция\""));
    co_await u.press(kChoice, QStringLiteral("Редакция"));
    co_await u.shows(kFirmEditor);
    s.step(QStringLiteral("the firm editor: \"Нова фирма\""));
    co_await u.press(kFirmEditor, QStringLiteral("Нова фирма"));
    co_await u.shows(kNewFirm);
    s.step(QStringLiteral("the new firm: its first year typed over the year shown, its name, \"ОК\""));
    QWidget* dialog = User::window(kNewFirm);
    QPointer<QAbstractSpinBox> spin(dialog->findChild<QAbstractSpinBox*>());
    s.require(spin, QStringLiteral("the dialog has the year field"));
    const auto yearFocused = [&] { return spin && spin->hasFocus(); };
    co_await s.until(yearFocused, QStringLiteral("the year field has the focus"));
    u.type(QString::number(year));
    const auto yearShown = [&] { return spin && spin->text().trimmed() == QString::number(year); };
    co_await s.until(yearShown, QStringLiteral("the year field shows %1").arg(year));
    u.key(Qt::Key_Tab);
    // The year field's own entry line is a line too: the name's is another.
    QPointer<QWidget> yearLine(User::focused());
    const auto atName = [&] {
        return qobject_cast<QLineEdit*>(User::focused()) && User::focused() != yearLine;
    };
    co_await s.until(atName, QStringLiteral("Tab moves on to the firm's name"));
    QPointer<QLineEdit> name(qobject_cast<QLineEdit*>(User::focused()));
    u.type(kFirm);
    const auto named = [&] { return name && name->text().trimmed() == kFirm; };
    co_await s.until(named, QStringLiteral("the name field shows the name"));
    co_await u.press(kNewFirm, QStringLiteral("ОК"));
    co_await u.answer(QStringLiteral("Информация"), QStringLiteral("ОК"), info);
    co_await u.gone(kNewFirm);
    s.step(QStringLiteral("\"Изход\" from the firm editor and from the firm choice"));
    co_await u.press(kFirmEditor, QStringLiteral("Изход"));
    co_await u.gone(kFirmEditor);
    co_await u.press(kChoice, QStringLiteral("Изход"));
    co_await u.gone(kChoice);
}

// The second start: the next year of the new firm.
Task openNextYear(Session& s, User& u, QString* question, QString* info) {
    s.step(QStringLiteral("the firm choice shows the new firm: \"Редакция\""));
    co_await u.press(kChoice, QStringLiteral("Редакция"));
    co_await u.shows(kFirmEditor);
    s.step(QStringLiteral("the firm editor: \"Нова година\" for the firm shown"));
    auto* firms = User::window(kFirmEditor)->findChild<QComboBox*>();
    s.check(firms && firms->currentText() == kFirm,
            QStringLiteral("the firm editor shows \"%1\"").arg(firms ? firms->currentText() : QString()));
    co_await u.press(kFirmEditor, QStringLiteral("Нова година"));
    co_await u.answer(QStringLiteral("Потвърждение"), QStringLiteral("ОК"), question);
    co_await u.answer(QStringLiteral("Информация"), QStringLiteral("ОК"), info);
    s.step(QStringLiteral("\"Изход\" from the firm editor and from the firm choice"));
    co_await u.press(kFirmEditor, QStringLiteral("Изход"));
    co_await u.gone(kFirmEditor);
    co_await u.press(kChoice, QStringLiteral("Изход"));
    co_await u.gone(kChoice);
}

// Types a value into the current cell of a grid and stores it with Enter, or
// (a list column) opens the list with Enter and clicks the item.
Task enterCell(Session& s, User& u, QString window, Cell cell) {
    QPointer<SuperBrowse> grid(User::grid(User::window(window)));
    s.require(grid && grid->colPos() > 0, QStringLiteral("the grid has a current cell"));
    // The record, not the row: a stored key moves the record in the grid's order.
    const qint64 record = grid->rowRecord(grid->rowPos());
    const int column = grid->colPos();
    const QString heading = grid->getColumn(column)->headingText();
    if (cell.fromList) {
        u.key(Qt::Key_Return);
        const auto listOpen = [&] {
            auto* list =
                grid && grid->EditControl ? qobject_cast<QComboBox*>(grid->EditControl->widget()) : nullptr;
            return list && list->view()->isVisible();
        };
        co_await s.until(listOpen, QStringLiteral("Enter opens the list of \"%1\"").arg(heading));
        co_await u.pickOpen(qobject_cast<QComboBox*>(grid->EditControl->widget()), cell.value);
    } else {
        // The first character opens the cell's editor, which drops the input
        // that waits meanwhile: the rest is typed once the editor is there.
        u.type(cell.value.left(1));
        const auto editing = [&] {
            return grid && grid->EditControl && grid->EditControl->widget()->hasFocus();
        };
        co_await s.until(editing, QStringLiteral("a character opens the editor of \"%1\"").arg(heading));
        u.type(cell.value.mid(1));
        u.key(Qt::Key_Return);
    }
    const auto stored = [&] {
        if (!grid || grid->EditControl) return false;
        for (int row = 1; row <= grid->rowCount(); ++row)
            if (grid->rowRecord(row) == record) return grid->cellText(row, column).trimmed() == cell.value;
        return false;
    };
    const auto holds = [&] {
        QStringList rows;
        for (int row = 1; grid && row <= grid->rowCount(); ++row)
            rows << QStringLiteral("%1:%2")
                        .arg(grid->rowRecord(row))
                        .arg(grid->cellText(row, column).trimmed());
        return QStringLiteral("record %1, editing %2, rows %3")
            .arg(record)
            .arg(grid && grid->EditControl)
            .arg(rows.join(u' '));
    };
    co_await s.until(stored, QStringLiteral("the cell \"%1\" holds \"%2\"").arg(heading, cell.value), holds);
}

// A nomenclature window from the menu; a new row filled cell by cell (after
// "Добавяне"; in an empty table the first value stored makes the row); "ОК"
// closes the window.
Task addRow(Session& s, User& u, QString item, QString window, bool append, QList<Cell> cells) {
    s.step(QStringLiteral("Номенклатури, %1: a new row").arg(item));
    co_await u.menu(kMain, QStringLiteral("Номенклатури"), item);
    co_await u.shows(window);
    QPointer<SuperBrowse> grid(User::grid(User::window(window)));
    s.require(grid, QStringLiteral("the window shows a grid"));
    const auto gridFocused = [&] { return grid && grid->widget()->hasFocus(); };
    co_await s.until(gridFocused, QStringLiteral("the grid has the focus"));
    if (append) {
        const int rows = int(grid->rowCount());
        co_await u.press(window, QStringLiteral("Добавяне"));
        const auto added = [&] { return grid && grid->rowCount() == rows + 1 && grid->widget()->hasFocus(); };
        const auto seen = [&] {
            return grid ? QStringLiteral("%1 rows, row %2 record %3, focus %4")
                              .arg(grid->rowCount())
                              .arg(grid->rowPos())
                              .arg(grid->rowRecord(grid->rowPos()))
                              .arg(grid->widget()->hasFocus())
                        : QString();
        };
        co_await s.until(added, QStringLiteral("\"Добавяне\" adds a row (%1 before)").arg(rows), seen);
        u.key(Qt::Key_Home);
        const auto first = [&] { return grid && grid->colPos() == 1; };
        co_await s.until(first, QStringLiteral("Home goes to the first column"));
    }
    for (const Cell& cell : cells) co_await enterCell(s, u, window, cell);
    co_await u.press(window, QStringLiteral("ОК"));
    co_await u.gone(window);
}

// ---- the settings dialog ---------------------------------------------------------------------

const QString kSettings = QStringLiteral("Настройки");

ConfigurationEditor* settingsDialog() {
    return qobject_cast<ConfigurationEditor*>(xb::Part::ofWidget(User::window(kSettings)));
}

// Clicks the tab of a page of the settings dialog.
Task showPage(Session& s, User& u, xb::TabPage* (ConfigurationEditor::*page)() const) {
    ConfigurationEditor* dialog = settingsDialog();
    s.require(dialog, QStringLiteral("the settings dialog is open"));
    QPointer<xb::TabPage> tab((dialog->*page)());
    s.require(tab, QStringLiteral("the settings dialog has the page"));
    if (tab->isMinimized()) u.click(tab->widget(), tab->tabRect().center());
    const auto shown = [&] { return tab && !tab->isMinimized(); };
    co_await s.until(shown, QStringLiteral("a click on its tab shows the page"));
}

// "Настройки" from the menu "Системни", on one of its pages (the tab clicked).
Task openSettings(Session& s, User& u, xb::TabPage* (ConfigurationEditor::*page)() const) {
    co_await u.menu(kMain, QStringLiteral("Системни"), kSettings);
    co_await u.shows(kSettings);
    co_await showPage(s, u, page);
}

Task tick(Session& s, User& u, xb::CheckBox* box) {
    QPointer<QAbstractButton> b(box ? qobject_cast<QAbstractButton*>(box->widget()) : nullptr);
    s.require(b, QStringLiteral("the check box is there"));
    const QString caption = b->text();
    const auto enabled = [&] { return b && b->isEnabled() && b->isVisible(); };
    co_await s.until(enabled, QStringLiteral("\"%1\" can be ticked").arg(caption));
    if (!b->isChecked()) u.click(b, QPoint(8, b->height() / 2));
    const auto ticked = [&] { return b && b->isChecked(); };
    co_await s.until(ticked, QStringLiteral("a click ticks \"%1\"").arg(caption));
}

// Clicks an entry line near its left edge and types; waits until it shows the text.
Task typeInto(Session& s, User& u, QWidget* line, QString text) {
    QPointer<QLineEdit> edit(qobject_cast<QLineEdit*>(line));
    s.require(edit, QStringLiteral("the line for \"%1\" is there").arg(text));
    u.click(edit, QPoint(3, edit->height() / 2));
    const auto focused = [&] { return edit && edit->hasFocus(); };
    co_await s.until(focused, QStringLiteral("a click puts the focus in the line for \"%1\"").arg(text));
    u.type(text);
    const auto shown = [&] { return edit && edit->text().trimmed() == text; };
    const auto seen = [&] { return edit ? edit->text() : QString(); };
    co_await s.until(shown, QStringLiteral("the line shows \"%1\"").arg(text), seen);
}

// The workstation's settings: the queue and its A4 paper, two copies on one
// sheet with their copy number, the firm's name and БУЛСТАТ.
Task setUp(Session& s, User& u, QString queue) {
    s.step(QStringLiteral("Системни, Настройки: the printer and its A4 paper"));
    co_await openSettings(s, u, &ConfigurationEditor::printTab);
    co_await u.choose(qobject_cast<QComboBox*>(settingsDialog()->PrinterChoice->widget()), queue);
    co_await u.choose(qobject_cast<QComboBox*>(settingsDialog()->PaperChoice->widget()),
                      QStringLiteral("A4"));
    s.step(QStringLiteral("Настройки, the documents: two copies with their copy number"));
    co_await showPage(s, u, &ConfigurationEditor::vudiTab);
    co_await tick(s, u, settingsDialog()->DoubleChoice);
    co_await tick(s, u, settingsDialog()->EnumerationChoice);
    s.step(QStringLiteral("Настройки, the firm: its name and БУЛСТАТ; \"ОК\""));
    co_await showPage(s, u, &ConfigurationEditor::miscTab);
    QList<QLineEdit*> lines = settingsDialog()->miscTab()->widget()->findChildren<QLineEdit*>();
    std::sort(lines.begin(), lines.end(), [](QLineEdit* a, QLineEdit* b) { return a->y() < b->y(); });
    s.require(lines.size() == 2, QStringLiteral("the page has the firm's name and БУЛСТАТ"));
    QPointer<QLineEdit> bulstat(lines[1]);
    co_await typeInto(s, u, lines[0], kFirm);
    co_await typeInto(s, u, bulstat, kBulstat);
    co_await u.press(kSettings, QStringLiteral("ОК"));
    co_await u.gone(kSettings);
}

// The left and top margins (mm) changed on the first page of the settings.
Task setMargins(Session& s, User& u, QPoint margins) {
    co_await openSettings(s, u, &ConfigurationEditor::printTab);
    const std::pair<XbpGet*, int> fields[] = {{settingsDialog()->MarginLeft, margins.x()},
                                              {settingsDialog()->MarginTop, margins.y()}};
    for (const std::pair<XbpGet*, int>& f : fields) {
        // A number field: the first key replaces the number shown.
        co_await typeInto(s, u, f.first ? f.first->widget() : nullptr, QString::number(f.second));
    }
    co_await u.press(kSettings, QStringLiteral("ОК"));
    co_await u.gone(kSettings);
}

// ---- the preview ------------------------------------------------------------------------------

// "Печат" in the editor of that title; waits for the preview.
Task showPreview(Session& s, User& u, QString editorTitle) {
    co_await u.press(editorTitle, QStringLiteral("Печат"));
    const QString previewTitle = editorTitle + QStringLiteral(" - ");
    const auto shown = [&] { return User::acceptsInput(User::windowStarting(previewTitle)); };
    co_await s.until(shown, QStringLiteral("the preview shows"));
    s.check(!User::acceptsInput(User::window(editorTitle)),
            QStringLiteral("the editor waits while the preview is open"));
}

// The preview exported as a PNG picture (its file into *picture); Esc closes
// the preview and the editor takes input again.
Task exportAndClose(Session& s, User& u, QString editorTitle, QString* picture) {
    const QString previewTitle = editorTitle + QStringLiteral(" - ");
    co_await u.menu(previewTitle, QStringLiteral("Печат"), QStringLiteral("Експорт в графичен формат"));
    co_await u.answer(QStringLiteral("Моля, изберете:"), QStringLiteral("PNG"));
    QString said;
    co_await u.answer(QStringLiteral("Съобщение:"), QStringLiteral("ОК"), &said);
    const QString prefix = QStringLiteral("Документът е запазен в:#");
    s.check(said.startsWith(prefix), QStringLiteral("the message names the picture: %1").arg(said));
    *picture = said.mid(prefix.size());
    // Under a window manager the preview becomes active a little after the
    // message box is gone; Esc is pressed once it has the keyboard.
    const auto shown = [&] { return User::takesKeys(User::windowStarting(previewTitle)); };
    co_await s.until(shown, QStringLiteral("the preview takes the keys again"));
    u.key(Qt::Key_Escape);
    const auto gone = [&] { return !User::windowStarting(previewTitle); };
    co_await s.until(gone, QStringLiteral("Esc closes the preview"));
    co_await u.shows(editorTitle);
}

QString fieldShown(const QString& title, const QString& field) {
    XbpGet* get = User::field(User::editor(title), field);
    return get ? get->editBuffer().trimmed() : QString();
}

// One document from the menu to the exported picture.
Task keepDocument(Session& s, User& u, Form form, QString name, QList<std::pair<QString, QString>> changes,
                  QPoint margins, QDate today, Kept* kept) {
    co_await fillNew(s, u, form);
    co_await saveUnderName(s, u, form.display, name, kept);
    s.step(form.display + QStringLiteral(": \"Изход\" closes the editor"));
    co_await u.press(kept->title, QStringLiteral("Изход"));
    co_await u.gone(kept->title);

    s.step(form.display + QStringLiteral(": the journal narrowed to this month and the type"));
    QStringList listed;
    co_await narrowJournal(s, u, form.display, today, &listed);
    s.check(listed == QStringList{journalItem(form.display, name, today)},
            QStringLiteral("the journal lists the one document of the type: %1").arg(listed.join(u'|')));
    s.step(form.display + QStringLiteral(": marked in the journal and opened"));
    co_await openFromJournal(s, u, form.display, *kept, today);
    // What the picks and the typing left in the fields, a later pick over an earlier one.
    QMap<QString, QString> saved;
    for (const Pick& p : form.picks)
        for (const auto& [field, value] : p.filled) saved.insert(field, value);
    for (const auto& [field, text] : form.typed) saved.insert(field, text);
    for (auto it = saved.begin(); it != saved.end(); ++it)
        s.check(fieldShown(kept->title, it.key()) == it.value(),
                QStringLiteral("the opened document shows \"%1\" in \"%2\", not \"%3\"")
                    .arg(it.value(), it.key(), fieldShown(kept->title, it.key())));

    s.step(form.display + QStringLiteral(": the amount changed and written over the stored document"));
    for (const std::pair<QString, QString>& change : changes)
        co_await u.fill(User::editor(kept->title), change.first, change.second);
    co_await u.press(kept->title, QStringLiteral("Запис"));
    QString question;
    co_await u.answer(QStringLiteral("Моля, изберете:"), QStringLiteral("Не"), &question);
    s.check(question == QStringLiteral("Документът вече съществува, да бъде ли създадено копие?"),
            QStringLiteral("the question asks whether to make a copy: %1").arg(question));
    co_await u.shows(kept->title);

    s.step(form.display + QStringLiteral(": \"Печат\" shows the preview, two copies on one sheet"));
    DocumentEditor* editor = User::editor(kept->title);
    auto* previewBox = qobject_cast<QAbstractButton*>(editor->PreviewCB()->widget());
    s.check(previewBox && previewBox->isChecked(), QStringLiteral("\"Преглед преди печат\" is ticked"));
    co_await showPreview(s, u, kept->title);
    auto* preview = qobject_cast<PrintPreview*>(
        xb::Part::ofWidget(User::windowStarting(kept->title + QStringLiteral(" - "))));
    s.require(preview && preview->Document(), QStringLiteral("the preview holds its document"));
    const auto first = preview->Document()->GetElement(QStringLiteral("Номерация 1"));
    const auto second = preview->Document()->GetElement(QStringLiteral("Номерация 2"));
    s.require(first && second && !preview->DoublePrint(),
              QStringLiteral("two copies stand on one sheet, each with its copy number"));
    const QRegularExpression number(QStringLiteral("\\b(\\d{24})$"));
    kept->copyNumber = number.match(first->Text.trimmed()).captured(1);
    s.check(!kept->copyNumber.isEmpty() && second->Text == first->Text,
            QStringLiteral("both copies carry one 24-digit copy number: %1 and %2")
                .arg(first->Text, second->Text));

    s.step(form.display + QStringLiteral(": \"Печат\", \"Печат\" in the preview's menu"));
    co_await u.menu(kept->title + QStringLiteral(" - "), QStringLiteral("Печат"), QStringLiteral("Печат"));
    co_await s.pause(200);
    s.check(!User::window(QStringLiteral("Грешка:")) && !User::window(QStringLiteral("Внимание!")),
            QStringLiteral("the job is taken without a message: %1")
                .arg(User::boxText(QStringLiteral("Грешка:")) + User::boxText(QStringLiteral("Внимание!"))));

    s.step(form.display + QStringLiteral(": the preview exported as a PNG picture; Esc closes the preview"));
    co_await exportAndClose(s, u, kept->title, &kept->picture);

    s.step(form.display +
           QStringLiteral(": the margins changed in \"Настройки\" to %1 mm left and %2 mm at the top")
               .arg(margins.x())
               .arg(margins.y()));
    co_await setMargins(s, u, margins);
    s.step(form.display +
           QStringLiteral(": the next preview, exported, shows the form moved by the margins"));
    co_await showPreview(s, u, kept->title);
    co_await exportAndClose(s, u, kept->title, &kept->movedPicture);

    s.step(form.display + QStringLiteral(": \"Изход\" closes the editor"));
    co_await u.press(kept->title, QStringLiteral("Изход"));
    co_await u.gone(kept->title);
}

// The third start: the work of the journey.
Task work(Session& s, User& u, int year, QDate today, QString queue, Kept* slip, Kept* transfer) {
    s.step(QStringLiteral("the firm choice: the new firm in its second year, \"Избор\""));
    co_await chooseFirm(s, u, QString::number(year), kFirm);
    co_await setUp(s, u, queue);
    co_await addRow(s, u, QStringLiteral("Валути"), QStringLiteral("Номенклатура: валути"), true,
                    kCurrencyRow);
    co_await addRow(s, u, QStringLiteral("Банки"), QStringLiteral("Номенклатура: банки"), false, kBankRow);
    co_await addRow(s, u, QStringLiteral("Контрагенти"), QStringLiteral("Номенклатура: контрагенти"), false,
                    kContractorRow);
    co_await keepDocument(s, u, depositSlip(), QStringLiteral("Вноска декември"), kSlipChange, kSlipMargins,
                          today, slip);
    co_await keepDocument(s, u, creditTransfer(), QStringLiteral("Фактура 1042"), kTransferChange,
                          kTransferMargins, today, transfer);
    s.step(QStringLiteral("a click on the main window, Esc ends the program"));
    co_await u.accepts(kMain);
    u.click(User::window(kMain));
    u.key(Qt::Key_Escape);
    co_await u.gone(kMain);
}

// ---- every menu command ----------------------------------------------------------------------

// A command of the main menu and the window it opens (its title, or the start
// of it); each closes again with Esc.
struct Command {
    QString title;
    QString item;
    QString window;
};

// The visible top-level windows but the main window.
QList<QPointer<QWidget>> openWindows() {
    QList<QPointer<QWidget>> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() != kMain) found << w;
    return found;
}

// The fourth start: every item of the main menu chosen in turn; each must open
// the window it names, which Esc closes again. An item the table does not
// know fails as well, so that no command is left with nothing behind it.
Task everyCommand(Session& s, User& u, int year, QList<Command> commands, QStringList* opened) {
    s.step(QStringLiteral("the firm choice: the firm and the year, \"Избор\""));
    co_await chooseFirm(s, u, QString::number(year), kFirm);
    XMenuBar* bar = User::menuBar(User::window(kMain));
    s.require(bar, QStringLiteral("the main window has its menu bar"));
    QList<std::pair<QString, QString>> items;
    for (int t = 1; t <= bar->numItems(); ++t) {
        XMenu* menu = bar->getItem(t);
        if (!menu) continue;
        for (const MenuItem& item : menu->Elements)
            if (item.isSelectable())
                items.append({menu->Title.trimmed(), item.text().section(u'\t', 0, 0).trimmed()});
    }
    for (const auto& [title, item] : items) {
        s.step(QStringLiteral("the menu command %1, %2").arg(title, item));
        // Named references: a lambda may not capture a structured binding (clang 14).
        const auto known = [&title = title, &item = item](const Command& c) {
            return c.title == title && c.item == item;
        };
        const auto command = std::find_if(commands.begin(), commands.end(), known);
        s.check(command != commands.end(), QStringLiteral("the command is one of the commands known"));
        const QList<QPointer<QWidget>> before = openWindows();
        co_await u.menu(kMain, title, item);
        QPointer<QWidget> shown;
        const auto newWindow = [&] {
            for (const QPointer<QWidget>& w : openWindows())
                if (!before.contains(w) && User::takesKeys(w)) shown = w;
            return !shown.isNull();
        };
        co_await s.until(newWindow, QStringLiteral("a window opens"));
        *opened << title + QStringLiteral(", ") + item + QStringLiteral(": ") + shown->windowTitle();
        if (command != commands.end())
            s.check(shown->windowTitle().startsWith(command->window),
                    QStringLiteral("the window is \"%1\", not \"%2\"")
                        .arg(command->window, shown->windowTitle()));
        u.key(Qt::Key_Escape);
        const auto closed = [&] { return !shown || !shown->isVisible(); };
        co_await s.until(closed, QStringLiteral("Esc closes the window"));
        // The next command's click on the menu bar activates the main window.
        co_await u.accepts(kMain);
    }
    s.step(QStringLiteral("a click on the main window, Esc ends the program"));
    u.click(User::window(kMain));
    u.key(Qt::Key_Escape);
    co_await u.gone(kMain);
}

// ---- from outside -----------------------------------------------------------------------------

QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr) {
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(120000);
    if (exitCode) *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString squeezed(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The field values of a stored document (its DOC_DATA), trimmed.
QMap<QString, QString> storedFields(const QString& data) {
    QMap<QString, QString> fields;
    const QRegularExpression line(QStringLiteral("^\\[FIELD:(.{10})\\](.*)$"));
    for (const QString& l : data.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = line.match(l);
        if (m.hasMatch()) fields.insert(m.captured(1).trimmed(), m.captured(2).trimmed());
    }
    return fields;
}

QList<QJsonObject> rowsWhere(const QJsonArray& rows, const QString& column, const QString& value) {
    QList<QJsonObject> found;
    for (const QJsonValue& r : rows)
        if (r.toObject().value(column).toString().trimmed() == value) found << r.toObject();
    return found;
}

// The rectangle of the dark pixels of a picture (the form's lines and text).
QRect inkOf(const QImage& picture) {
    QRect ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (QColor(picture.pixel(x, y)).lightness() < 64) ink |= QRect(x, y, 1, 1);
    return ink;
}

}  // namespace

TEST(Journey, FromAnEmptyInstallationToTwoPrintedPaymentOrders) {
    ASSERT_TRUE(scheduler() && scheduler()->running())
        << (scheduler() ? scheduler()->error().toStdString() : "");
    const QString queue = scheduler()->addPdfQueue(QStringLiteral("VUDI_JOURNEY"));
    ASSERT_FALSE(queue.isEmpty()) << scheduler()->error().toStdString();

    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    Installation inst(scratch.filePath(QStringLiteral("program")), scratch.filePath(QStringLiteral("data")),
                      scratch.filePath(QStringLiteral("registry.ini")));
    ASSERT_TRUE(inst.ready()) << inst.error().toStdString();
    const QDate today = QDate::currentDate();
    const int year = today.year();
    Session session(QStringLiteral("journey"));
    User user(session);

    // First start: a new firm, whose first year is the last one.
    QString madeFirm;
    session.start(makeFirm(session, user, year - 1, &madeFirm));
    RODIVIZ();
    session.finish();
    ASSERT_FALSE(session.failed()) << session.failures().join(u'\n').toStdString();
    EXPECT_TRUE(madeFirm.startsWith(QStringLiteral("Новата база данни за фирма: %1 #").arg(kFirm)))
        << madeFirm.toStdString();
    EXPECT_TRUE(QDir(inst.data() + QStringLiteral("/%1/F01/VUDI").arg(year - 1)).exists())
        << madeFirm.toStdString();

    // Second start: its next year (the new year is the current one).
    QString askedYear;
    QString madeYear;
    session.start(openNextYear(session, user, &askedYear, &madeYear));
    RODIVIZ();
    session.finish();
    ASSERT_FALSE(session.failed()) << session.failures().join(u'\n').toStdString();
    EXPECT_EQ(askedYear, QStringLiteral("Желаете ли да създадете нова отчетна година %1 #за фирма: %2 #")
                             .arg(year)
                             .arg(kFirm));
    EXPECT_TRUE(madeYear.startsWith(QStringLiteral("Новата отчетна година за фирма: %1 #").arg(kFirm)))
        << madeYear.toStdString();

    // Third start: the work.
    Kept slip;
    Kept transfer;
    session.start(work(session, user, year, today, queue, &slip, &transfer));
    RODIVIZ();
    session.finish();
    ASSERT_FALSE(session.failed()) << session.failures().join(u'\n').toStdString();

    // Fourth start: every command of the main menu opens its window.
    // Every command of the main menu and the window it opens: a new document
    // opens its editor (its title marked "*" until saved), the data commands
    // their question first.
    const QList<Command> commands = {
        {QStringLiteral("Системни"), QStringLiteral("Избор на фирма за работа"),
         QStringLiteral("Избор на фирма за работа")},
        {QStringLiteral("Системни"), QStringLiteral("Редакция на фирми/отчетни години"),
         QStringLiteral("Редакция на фирми/отчетни години")},
        {QStringLiteral("Системни"), QStringLiteral("Индексиране"), QStringLiteral("Потвърждение")},
        {QStringLiteral("Системни"), QStringLiteral("Пакетиране"), QStringLiteral("Потвърждение")},
        {QStringLiteral("Системни"), QStringLiteral("Настройки"), QStringLiteral("Настройки")},
        {QStringLiteral("Документи"), QStringLiteral("Отваряне на документ"),
         QStringLiteral("Отваряне на документ")},
        {QStringLiteral("Документи"), QStringLiteral("Вносна бележка"), QStringLiteral("Вносна бележка")},
        {QStringLiteral("Документи"), QStringLiteral("Нареждане разписка"),
         QStringLiteral("Нареждане разписка")},
        {QStringLiteral("Документи"), QStringLiteral("Преводно нареждане за кредитен превод"),
         QStringLiteral("Преводно нареждане за кредитен превод")},
        {QStringLiteral("Документи"), QStringLiteral("Преводно нареждане за директен дебит"),
         QStringLiteral("Преводно нареждане за директен дебит")},
        {QStringLiteral("Документи"), QStringLiteral("Съгласие за директен дебит"),
         QStringLiteral("Съгласие за директен дебит")},
        {QStringLiteral("Документи"), QStringLiteral("Пр.нареждане за плащане към бюджета"),
         QStringLiteral("Пр. нареждане/вн.бележка за плащане към бюджета")},
        {QStringLiteral("Документи"), QStringLiteral("Пр.нареждане за плащане към бюджета (многоредово)"),
         QStringLiteral("Пр.нар./вн.бел. за пл. към бюджета(многоредово)")},
        {QStringLiteral("Номенклатури"), QStringLiteral("Банки"), QStringLiteral("Номенклатура: банки")},
        {QStringLiteral("Номенклатури"), QStringLiteral("Контрагенти"),
         QStringLiteral("Номенклатура: контрагенти")},
        {QStringLiteral("Номенклатури"), QStringLiteral("Валути"), QStringLiteral("Номенклатура: валути")},
        {QStringLiteral("Номенклатури"), QStringLiteral("Основания"),
         QStringLiteral("Номенклатура: основания")},
        {QStringLiteral("Номенклатури"), QStringLiteral("Упълномощени лица"),
         QStringLiteral("Номенклатура: упълномощени лица")},
        {QStringLiteral("Номенклатури"), QStringLiteral("Бюджетни контрагенти"),
         QStringLiteral("Номенклатура: бюджетни контрагенти")},
        {QStringLiteral("Номенклатури"), QStringLiteral("Вид плащане"),
         QStringLiteral("Номенклатура: видове плащане")},
        {QStringLiteral("Помощ"), QStringLiteral("Помощ"), QStringLiteral("Помощ")},
        {QStringLiteral("Помощ"), QStringLiteral("За НУВ Документи..."),
         QStringLiteral("За НУВ Документи...")},
    };
    QStringList opened;
    session.start(everyCommand(session, user, year, commands, &opened));
    RODIVIZ();
    session.finish();
    EXPECT_FALSE(session.failed()) << session.failures().join(u'\n').toStdString() << "\nopened:\n"
                                   << opened.join(u'\n').toStdString();

    // ---- the firm's tables, read by python3-dbfread and Perl's XBase
    const QString firm = inst.data() + QStringLiteral("/%1/F01/VUDI").arg(year);
    int exitCode = -1;
    const QString json = run(QStringLiteral("/usr/bin/python3"),
                             {QStringLiteral(VUDI_SOURCE_DIR "/tests/vudi/read_firm.py"), firm,
                              inst.program() + QStringLiteral("/dbf"),
                              QStringLiteral(VUDI_SOURCE_DIR "/tests/platform/table/read_cdx.pl")},
                             &exitCode);
    ASSERT_EQ(exitCode, 0) << "outside: read_firm.py fails";
    const QJsonObject read = QJsonDocument::fromJson(json.toUtf8()).object();
    EXPECT_EQ(read.value(QStringLiteral("problems")).toArray(), QJsonArray())
        << "outside: the indexes do not match their tables: " << json.toStdString();
    const QJsonObject tables = read.value(QStringLiteral("tables")).toObject();

    const QJsonArray documents = tables.value(QStringLiteral("VUDI")).toArray();
    EXPECT_EQ(documents.size(), 2) << "outside: the journal holds the two documents";
    const struct {
        const Kept& kept;
        const char* type;
        QMap<QString, QString> fields;
    } stored[] = {
        {slip,
         "vb",
         {{QStringLiteral("ДО БАНКА"), kBankName},
          {QStringLiteral("ИМЕ"), kContractor},
          {QStringLiteral("IBAN"), kContractorIban},
          {QStringLiteral("ВИД ВАЛУТА"), QStringLiteral("GBP")},
          {QStringLiteral("ЛЕВА"), QStringLiteral("980")},
          {QStringLiteral("СТОТИНКИ"), QStringLiteral("40")},
          {QStringLiteral("ВНОСИТЕЛ"), QStringLiteral("Иван Петров")},
          {QStringLiteral("ОСНОВАНИЕ"), QStringLiteral("Вноска по договор 7")}}},
        {transfer,
         "pnkp",
         {{QStringLiteral("ДО БАНКА"), kBankName},
          {QStringLiteral("IBAN_OUR"), kBankIban},
          {QStringLiteral("ИМЕ"), kContractor},
          {QStringLiteral("BIC ПОЛ"), kContractorBic},
          {QStringLiteral("ЛЕВА"), QStringLiteral("1500")},
          {QStringLiteral("СТОТИНКИ"), QStringLiteral("9")},
          {QStringLiteral("ОСНОВАНИЕ"), QStringLiteral("Фактура 1042")}}},
    };
    for (const auto& d : stored) {
        const QList<QJsonObject> rows = rowsWhere(documents, QStringLiteral("DOC_ID"), d.kept.id);
        ASSERT_EQ(rows.size(), 1) << "outside: one journal record " << d.kept.id.toStdString();
        const QJsonObject r = rows.first();
        EXPECT_EQ(r.value(QStringLiteral("DOC_TYPE")).toString().trimmed(), QLatin1String(d.type));
        EXPECT_EQ(r.value(QStringLiteral("DOC_NAME")).toString().trimmed(), d.kept.name);
        EXPECT_EQ(r.value(QStringLiteral("DOC_DATE")).toString(), today.toString(Qt::ISODate));
        const QMap<QString, QString> fields = storedFields(r.value(QStringLiteral("DOC_DATA")).toString());
        for (auto it = d.fields.begin(); it != d.fields.end(); ++it)
            EXPECT_EQ(fields.value(it.key()), it.value())
                << "outside: the stored " << d.type << " has " << it.key().toStdString();
    }
    const QList<QJsonObject> banks =
        rowsWhere(tables.value(QStringLiteral("BANK")).toArray(), QStringLiteral("BANK_NAME"), kBankName);
    ASSERT_EQ(banks.size(), 1) << "outside: the bank is stored once";
    EXPECT_EQ(banks[0].value(QStringLiteral("BANK_IBAN")).toString().trimmed(), kBankIban);
    EXPECT_EQ(banks[0].value(QStringLiteral("BANK_TYPE")).toString().trimmed(), QStringLiteral("РАЗПЛ"));
    EXPECT_EQ(banks[0].value(QStringLiteral("BANK_CURR")).toString().trimmed(), QStringLiteral("BGN"));
    EXPECT_EQ(banks[0].value(QStringLiteral("BANK_BRNCH")).toString().trimmed(), QStringLiteral("Център"));
    const QList<QJsonObject> contractors = rowsWhere(tables.value(QStringLiteral("CONTRACTOR")).toArray(),
                                                     QStringLiteral("CONTR_NAME"), kContractor);
    ASSERT_EQ(contractors.size(), 1) << "outside: the contractor is stored once";
    EXPECT_EQ(contractors[0].value(QStringLiteral("CONTR_ID")).toString().trimmed(),
              QStringLiteral("175074752"));
    EXPECT_EQ(contractors[0].value(QStringLiteral("CONTR_IBAN")).toString().trimmed(), kContractorIban);
    EXPECT_EQ(contractors[0].value(QStringLiteral("CONTR_LAND")).toString().trimmed(),
              QStringLiteral("България"));
    const QList<QJsonObject> currencies = rowsWhere(tables.value(QStringLiteral("CURRENCY")).toArray(),
                                                    QStringLiteral("CURR_CODE"), QStringLiteral("GBP"));
    ASSERT_EQ(currencies.size(), 1) << "outside: the currency is stored once";
    EXPECT_EQ(currencies[0].value(QStringLiteral("WORDN")).toString().trimmed(), QStringLiteral("паунда"));
    EXPECT_EQ(currencies[0].value(QStringLiteral("ROD")).toString().trimmed(), QStringLiteral("мъжки"));

    // ---- the printed pages
    const QStringList pdfs = scheduler()->waitForPdfs(queue, 2);
    ASSERT_EQ(pdfs.size(), 2) << "outside: the queue made a PDF file of each document\n"
                              << scheduler()->logs().toStdString();
    const QStringList jobs = scheduler()->jobDocuments(queue);
    ASSERT_EQ(jobs.size(), 2) << "outside: the scheduler kept both jobs";
    EXPECT_EQ(scheduler()->completedJobTitles(queue),
              (QStringList{QStringLiteral("НУВ Документи - ") + slip.title,
                           QStringLiteral("НУВ Документи - ") + transfer.title}));
    const struct {
        const Kept& kept;
        QString pdf;
        QString job;
        QStringList typed;    // read on the job as the scheduler took it in
        QStringList letters;  // Cyrillic text, read on the queue's PDF file too
        QPoint marginsBefore;
        QPoint margins;
    } printed[] = {
        {slip,
         pdfs[0],
         jobs[0],
         {kContractorIban, QStringLiteral("<<<<<<<980"), QStringLiteral("40"), QStringLiteral("GBP"),
          // 980.40 in the words of the pound added to the currencies.
          QStringLiteral("Деветстотин и осемдесет паунда и 40 пенита.")},
         {kBankName, kContractor, QStringLiteral("Иван Петров"), QStringLiteral("ВНОСНА БЕЛЕЖКА"),
          QStringLiteral("Деветстотин и осемдесет паунда")},
         QPoint(0, 0),
         kSlipMargins},
        {transfer,
         pdfs[1],
         jobs[1],
         {kContractorIban, kBankIban, kBankBic, kContractorBic, QStringLiteral("<<<<<<1500"),
          QStringLiteral("09"), QStringLiteral("Фактура 1042")},
         {kBankName, kContractor, kFirm, QStringLiteral("ПРЕВОДНО НАРЕЖДАНЕ")},
         kSlipMargins,
         kTransferMargins},
    };
    for (const auto& p : printed) {
        // In the order the page draws its texts: the cells of a comb one after the other.
        const QString job =
            squeezed(run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), p.job, QStringLiteral("-")}));
        const QString page =
            squeezed(run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), p.pdf, QStringLiteral("-")}));
        for (const QString& t : p.typed)
            EXPECT_TRUE(job.contains(squeezed(t)))
                << "outside: the job of " << p.kept.title.toStdString() << " shows " << t.toStdString();
        for (const QString& t : p.letters)
            EXPECT_TRUE(job.contains(squeezed(t)) && page.contains(squeezed(t)))
                << "outside: the page of " << p.kept.title.toStdString() << " shows " << t.toStdString();
        EXPECT_EQ(job.count(p.kept.copyNumber), 2)
            << "outside: both copies carry the copy number " << p.kept.copyNumber.toStdString();
        const QString info = run(QStringLiteral("pdfinfo"), {p.pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
            << "outside: both copies on one sheet: " << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << "outside: on A4 paper: " << info.toStdString();
        // The exported pictures: the A4 sheet at the export quality 3, 30
        // pixels a centimetre; in the second the margins have moved the form.
        const QImage picture(p.kept.picture);
        const QImage moved(p.kept.movedPicture);
        EXPECT_EQ(picture.size(), QSize(630, 891)) << "outside: the picture " << p.kept.picture.toStdString();
        EXPECT_EQ(moved.size(), QSize(630, 891))
            << "outside: the picture " << p.kept.movedPicture.toStdString();
        const QPoint shift = 3 * (p.margins - p.marginsBefore);
        EXPECT_EQ(inkOf(moved).topLeft() - inkOf(picture).topLeft(), shift)
            << "outside: the form moves by the margins' change in the next preview";
    }
}
