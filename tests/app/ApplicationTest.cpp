// The application object: process variables, named values, the window queue,
// the main menu from the menu table, the about box, the printer object and the
// settings dialog opened from the menu.

#include <sys/stat.h>

#include <QPushButton>
#include <cmath>
#include <limits>

#include "AppTestSupport.h"
#include "app/AboutBox.h"
#include "app/DefaultPrinter.h"
#include "app/FirmChoiceDialog.h"
#include "app/FirmEditor.h"
#include "app/NewFirmEditor.h"
#include "data/DeliveredTable.h"
#include "data/TableFailure.h"
#include "platform/fs/Path.h"
#include "platform/gui/HelpWindow.h"
#include "platform/gui/KeyCodes.h"
#include "platform/os/HelpFile.h"
#include "platform/table/RawFile.h"
#include "preview/ConfigurationEditor.h"
#include "preview/PaperPosition.h"
#include "ui/ButtonsBox.h"
#include "ui/SharedColors.h"
#include "ui/XMenu.h"
#include "ui/XMenuBar.h"

using namespace apptest;
using vars::Value;

// Runs without an installation fixture: it only declares the settings into the global store and
// releases them again, leaving the store empty for later tests.
TEST(ProcessVariables, DefaultsInDeclarationOrder) {
    declareSettingsVariables();
    const vars::Store& s = vars::Store::global();
    struct Case {
        const char* name;
        Value value;
    } cases[] = {
        {"N_DefaultPrinter", Value(QString())},
        {"D_DefaultPrinterObject", Value()},
        {"N_DefaultLeftMargin", Value(0)},
        {"N_DefaultRightMargin", Value(0)},
        {"N_DefaultTopMargin", Value(0)},
        {"N_DefaultBottomMargin", Value(0)},
        {"N_DefaultGutter", Value(0)},
        {"N_DefaultPaper", Value(1)},
        {"N_DefaultOrientation", Value(1)},
        {"N_ImportNom", Value(false)},
        {"N_FastWork", Value(false)},
        {"N_ChangeLanguage", Value(false)},
        {"N_Validation", Value(true)},
        {"N_Correction", Value(true)},
        {"N_PositionDocument", Value(1)},
        {"N_ScaleDocument", Value(1)},
        {"N_DoublePrinting", Value(false)},
        {"N_Enumeration", Value(false)},
        {"N_PrintPreview", Value(true)},
        {"N_ExportQuality", Value(3)},
        {"N_FontName", Value("Arial")},
        {"F_BULSTAT", Value(QString(13, u' '))},
        {"F_FirmName", Value(QString(26, u' '))},
    };
    // The expected names are collected in table order, so the comparison below checks the
    // declaration sequence as well as the values. A new setting must be added to this table at its
    // place.
    QStringList order;
    for (const Case& c : cases) {
        EXPECT_EQ(s.get(QString::fromLatin1(c.name)), c.value) << c.name;
        order << QString::fromLatin1(c.name);
    }
    EXPECT_EQ(s.names(QStringLiteral("*")), order);
    // Twenty of the 23 names start with "N_". The others are D_DefaultPrinterObject and the two F_
    // firm values.
    EXPECT_EQ(s.names(QStringLiteral("N_*")).size(), 20);
    // Releasing must remove every declared name, which the empty wildcard listing confirms.
    releaseProcessVariables();
    EXPECT_TRUE(s.names(QStringLiteral("*")).isEmpty());
}

class Application : public Installation {};

// The name lookup is case-sensitive: "Firm" and "FIRM" are two entries, and setting "Firm" again
// replaces its value instead of adding a third.
TEST_F(Application, NamedValuesCompareExactlyAndCopiesAreIndependent) {
    EntryVariables entry;
    MadeApp app;
    app->SetValue(QStringLiteral("Firm"), Value("Алфа"));
    app->SetValue(QStringLiteral("FIRM"), Value("Бета"));
    app->SetValue(QStringLiteral("Firm"), Value("Гама"));
    EXPECT_EQ(app->GetValue(QStringLiteral("Firm")), Value("Гама"));
    EXPECT_EQ(app->GetValue(QStringLiteral("FIRM")), Value("Бета"));
    EXPECT_TRUE(app->GetValue(QStringLiteral("firm")).isNil());
    // SaveValues returns the pairs in the order of first setting, "Firm" first. The later SetValue
    // must not reach the copy, and LoadValues must restore "Гама".
    const auto copy = app->SaveValues();
    app->SetValue(QStringLiteral("Firm"), Value("Делта"));
    ASSERT_EQ(copy.size(), 2);
    EXPECT_EQ(copy[0].first, QStringLiteral("Firm"));
    EXPECT_EQ(copy[0].second, Value("Гама"));
    app->LoadValues(copy);
    EXPECT_EQ(app->GetValue(QStringLiteral("Firm")), Value("Гама"));
}

TEST_F(Application, TheMainWindowAndItsStatusLine) {
    EntryVariables entry;
    MadeApp app;
    xb::Dialog* main = app->AppDialog();
    ASSERT_TRUE(main && main->isCreated());
    EXPECT_EQ(main->title(), QStringLiteral("НУВ Документи"));
    EXPECT_FALSE(main->isVisible());
    // The main window is created but not shown by MadeApp. The sizes below are the layout the
    // status panes must keep: two panes of 298 and 299 pixels, the right one starting at x 300.
    EXPECT_EQ(main->drawingArea()->currentSize(), QSize(600, 240));
    ASSERT_TRUE(app->statusPane(1) && app->statusPane(2));
    EXPECT_EQ(app->statusPane(1)->currentSize(), QSize(298, 16));
    EXPECT_EQ(app->statusPane(2)->currentSize(), QSize(299, 16));
    EXPECT_EQ(app->statusPane(2)->currentPos(), QPoint(300, 2));
    app->SetStatus(QStringLiteral("ляво"), QStringLiteral("дясно"));
    // std::nullopt leaves the left pane as it was and replaces only the right one.
    app->SetStatus(std::nullopt, QStringLiteral("друго"));
    EXPECT_EQ(app->statusPane(1)->caption(), QStringLiteral("ляво"));
    EXPECT_EQ(app->statusPane(2)->caption(), QStringLiteral("друго"));
}

TEST_F(Application, TheStatusLineKeepsTheYearAndTheBeginningOfAHintInView) {
    EntryVariables entry;
    MadeApp app;  // its start makes the system font of the windows
    xb::Static* firmPane = app->statusPane(1);
    xb::Static* hintPane = app->statusPane(2);
    // A firm name of the full 50 characters gives way in its middle.
    const QString name = QStringLiteral("Търговско дружество за внос и износ Алфа-Бета ЕООД");
    // Exactly 50 characters, so the name is long enough that it must be shortened to fit the left
    // pane.
    ASSERT_EQ(name.size(), 50);
    const QString status = app->firmStatusText(name, QStringLiteral("2026"));
    app->SetStatus(status);
    EXPECT_TRUE(status.startsWith(QStringLiteral("Фирма: Търговско"))) << status;
    EXPECT_TRUE(status.endsWith(QStringLiteral("ЕООД, година: 2026"))) << status;
    EXPECT_TRUE(status.contains(u'…')) << status;
    // The shortened text must both fit the pane's width and be shown unchanged, so no second
    // elision happens in the pane.
    EXPECT_LE(firmPane->textWidth(status), firmPane->currentSize().width());
    EXPECT_EQ(firmPane->shownText(), status);
    // A short name stays whole.
    EXPECT_EQ(app->firmStatusText(QStringLiteral("Алфа"), QStringLiteral("2026")),
              QStringLiteral("Фирма: Алфа, година: 2026"));
    // A menu hint wider than its (right-aligned) pane shows its beginning.
    const QString hint =
        QStringLiteral("Програмни функции за поддръжка на базата данни, индексиране и пакетиране");
    // The hint pane shortens at the end, keeping the beginning, while the firm text keeps both
    // ends and cuts the middle.
    app->SetStatus(std::nullopt, hint);
    const QString shown = hintPane->shownText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Програмни функции"))) << shown;
    EXPECT_TRUE(shown.endsWith(u'…')) << shown;
}

// Every push button of the system's windows leaves room for its caption in
// the system font, by the style's own measure of what a caption needs.
TEST_F(Application, EveryButtonCaptionFitsItsButtonInTheSystemFont) {
    EntryVariables entry;
    MadeApp app;  // its start makes the shared colours and the system font
    QList<xb::Dialog*> windows;
    // Every window is created and then collected, so each button has its final size when measured.
    auto* choice = new FirmChoiceDialog();
    choice->Create();
    auto* editor = new FirmEditor();
    editor->Create();
    auto* newFirm = new NewFirmEditor(editor);
    newFirm->Create();
    auto* about = new AboutBox();
    about->Create();
    windows << choice << editor << newFirm << about;
    // The caption rows of the message and choice box.
    const QList<QStringList> rows = {
        {QStringLiteral("ОК")},
        {QStringLiteral("ОК"), QStringLiteral("Отказ")},
        {QStringLiteral("Да"), QStringLiteral("Не")},
        {QStringLiteral("Индексиране"), QStringLiteral("Отказ")},
        {QStringLiteral("Пакетиране"), QStringLiteral("Отказ")},
        {QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("PNG"), QStringLiteral("GIF"),
         QStringLiteral("Отказ")},
    };
    for (const QStringList& row : rows) {
        // One ButtonsBox per caption row, parented to the main window, covers every caption set
        // the message and choice boxes use.
        auto* box =
            new ButtonsBox(app->AppDialog(), QStringLiteral("Потвърждение"), QStringLiteral("Текст"), row);
        box->Create();
        windows << box;
    }
    QStringList measured;
    for (xb::Dialog* window : windows) {
        // sizeHint is the style's own measure for the caption in the button's font, so each button
        // must be at least that wide and high.
        for (QPushButton* button : window->widget()->findChildren<QPushButton*>()) {
            measured << button->text();
            const QSize needed = button->sizeHint();
            EXPECT_LE(needed.width(), button->width()) << button->text();
            EXPECT_LE(needed.height(), button->height()) << button->text();
        }
    }
    // Confirms the loop above really met these captions, so the size checks cannot pass just
    // because a window had no buttons.
    for (const char* caption :
         {"Избор", "Редакция", "Изход", "Нова фирма", "Нова година", "Индексиране", "Пакетиране"})
        EXPECT_TRUE(measured.contains(QString::fromUtf8(caption))) << caption;
    // The windows are destroyed explicitly because none of them is queued with the application.
    for (xb::Dialog* window : windows) window->destroy();
}

// ---- window queue --------------------------------------------------------------------------

namespace {

// A queued window that keeps to the protocol and records its destruction.
class QueuedWindow : public xb::Dialog {
  public:
    // Creates itself and enters the application's queue at once, so a test only needs `new` to
    // have a queued window.
    QueuedWindow(const QString& name, QStringList* log, QueuedWindow* serves = nullptr)
        : xb::Dialog(nullptr, nullptr, QPointF(10, 10), QSizeF(100, 80), xb::PresParams(), false),
          name_(name),
          log_(log),
          serves_(serves) {
        create();
        RodIvizApplication::current()->AddWindow(this);
    }
    // The early return means a second destroy neither removes the window again nor writes a second
    // log line, which the queue tests depend on.
    void destroy() override {
        if (isDestroyed()) return;
        RodIvizApplication::current()->RemoveWindow(this);
        // A preview enables the editor it serves while it goes.
        *log_ << name_ + (serves_ ? (serves_->isDestroyed() ? QStringLiteral("(editor gone)")
                                                            : QStringLiteral("(editor there)"))
                                  : QString());
        // Checked before destroy, so the log tells whether the editor was still alive when the
        // preview went.
        if (serves_ && !serves_->isDestroyed()) serves_->enable();
        xb::Dialog::destroy();
    }

  private:
    QString name_;
    QStringList* log_;
    // A guarded pointer becomes null if the editor object is deleted, and the isDestroyed checks
    // cover an editor destroyed but not yet deleted.
    QPointer<QueuedWindow> serves_;
};

}  // namespace

// Removing b twice shows that removing a window not in the queue changes nothing.
TEST_F(Application, TheQueueKeepsOrderAndIdentity) {
    EntryVariables entry;
    MadeApp app;
    QStringList log;
    auto* a = new QueuedWindow(QStringLiteral("A"), &log);
    auto* b = new QueuedWindow(QStringLiteral("B"), &log);
    auto* c = new QueuedWindow(QStringLiteral("C"), &log);
    app->RemoveWindow(b);
    EXPECT_EQ(app->windowQueue(), (QList<xb::Part*>{a, c}));
    app->RemoveWindow(b);  // not queued: nothing changes
    EXPECT_EQ(app->windowQueue(), (QList<xb::Part*>{a, c}));
    // The queue can hold a window twice: after a second AddWindow, one RemoveWindow leaves `a`
    // queued, and only the second one takes it out.
    app->AddWindow(a);
    app->RemoveWindow(a);
    EXPECT_TRUE(app->CheckWindow(a));
    app->RemoveWindow(a);
    EXPECT_FALSE(app->CheckWindow(a));

    app->AddWindow(a);
    // Only queued windows are disabled; the main window stays enabled.
    app->DisableWindows();
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(c->isEnabled());
    EXPECT_TRUE(app->AppDialog()->isEnabled());
    app->EnableWindows();
    EXPECT_TRUE(a->isEnabled() && c->isEnabled());
    // b is no longer queued, but its destroy still runs; RemoveWindow on it is a no-op.
    b->destroy();
    a->destroy();
    c->destroy();
}

// Queued in the order journal, editor, preview, journal. The newest entry is journal's second, so
// journal goes first and is logged once. Then preview goes while its editor is still there, and
// last the editor.
TEST_F(Application, DestroyTakesEveryQueuedWindowOnceNewestFirst) {
    EntryVariables entry;
    MadeApp app;
    QStringList log;
    auto* journal = new QueuedWindow(QStringLiteral("journal"), &log);
    auto* editor = new QueuedWindow(QStringLiteral("editor"), &log);
    new QueuedWindow(QStringLiteral("preview"), &log, editor);
    app->AddWindow(journal);  // entered twice
    app->Destroy();
    EXPECT_EQ(log, (QStringList{QStringLiteral("journal"), QStringLiteral("preview(editor there)"),
                                QStringLiteral("editor")}));
    EXPECT_TRUE(app->windowQueue().isEmpty());
    EXPECT_FALSE(app->isRunning());
    // Destroy also empties the named values.
    EXPECT_TRUE(app->SaveValues().isEmpty());
}

TEST_F(Application, CtrlPAndF10DoNothingInTheMainWindow) {
    EntryVariables entry;
    MadeApp app;
    app->AppDialog()->show();
    bool closed = false;
    app->AppDialog()->onClose = [&closed](xb::Part*) { closed = true; };
    // Neither of these two codes closes the main window. Only 27, the Esc code that the about-box
    // test also presses, does.
    app->Controller(16);
    app->Controller(65657);
    settle();
    EXPECT_FALSE(closed);
    app->Controller(27);
    settle();
    EXPECT_TRUE(closed);
}

TEST_F(Application, F1InTheMainWindowOpensTheHelpAtItsContentsPage) {
    // The help file is copied into the program folder, and the program folder is set so that it is
    // found there. The folder is reset at the end so later tests start without it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_HELP_RCC), program + QStringLiteral("/NUV_VUDI.rcc")));
    os::setProgramFolder(program);
    EntryVariables entry;
    MadeApp app;
    app->AppDialog()->show();
    settle();
    // The key takes the main window's own way: the menu bar first, which passes it on.
    pressKey(app->AppDialog(), xb::key::F1);
    settle();
    xb::HelpWindow* help = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<xb::HelpWindow*>(w); h && h->isVisible()) help = h;
    ASSERT_TRUE(help);
    // The help window must be a child of the main window, not a separate top-level owner.
    EXPECT_EQ(help->parentWidget(), app->AppDialog()->widget());
    EXPECT_TRUE(help->currentPage().path().endsWith(QStringLiteral("/html/contents.html")));
    help->close();
    settle();
    os::setProgramFolder(QString());
}

// ---- main menu -----------------------------------------------------------------------------

namespace {

struct MenuModel {
    QStringList titles;
    QStringList barHelp;
};

// Produces a compact list for comparisons: "-" for a separator, ">" before a submenu's text, and
// plain text otherwise.
QStringList captions(XMenu* menu) {
    QStringList list;
    for (const MenuItem& item : menu->Elements)
        list << (item.isSeparator() ? QStringLiteral("-")
                 : item.isSubMenu() ? QStringLiteral(">") + item.text()
                                    : item.text());
    return list;
}

// One entry per menu item, including an empty one for each separator, so the help texts stay
// aligned with the captions.
QStringList helpTexts(const Value& cargo) {
    QStringList list;
    for (const Value& v : cargo.items()) list << v.toText();
    return list;
}

// Menu bar items are numbered from 1. It returns nullptr when no menu has that title.
XMenu* menuTitled(XMenuBar* bar, const QString& title) {
    for (int i = 1; i <= bar->numItems(); ++i)
        if (bar->getItem(i)->Title == title) return bar->getItem(i);
    return nullptr;
}

}  // namespace

TEST_F(Application, StandAloneMenuFromTheDeliveredTable) {
    EntryVariables entry;
    MadeApp app;
    XMenuBar* bar = app->menuBar();
    ASSERT_TRUE(bar);
    // Four menus come from the delivered table; the first is "Системни" and the last "Помощ".
    ASSERT_EQ(bar->numItems(), 4);
    EXPECT_EQ(bar->getItem(1)->Title, QStringLiteral("Системни"));
    EXPECT_EQ(bar->getItem(4)->Title, QStringLiteral("Помощ"));
    EXPECT_EQ(helpTexts(bar->cargo)[1], QStringLiteral("Въвеждане и печат на банкови документи"));

    XMenu* system = bar->getItem(1);
    EXPECT_EQ(captions(system),
              (QStringList{QStringLiteral("Избор на фирма за работа"),
                           QStringLiteral("Редакция на фирми/отчетни години"), QStringLiteral("-"),
                           QStringLiteral("Индексиране"), QStringLiteral("Пакетиране"), QStringLiteral("-"),
                           QStringLiteral("Настройки")}));
    EXPECT_EQ(helpTexts(system->cargo),
              (QStringList{QStringLiteral("Избор на текуща фирма за работа с програмата"),
                           QStringLiteral("Откриване на нови фирми и отчетни години"), QString(),
                           QStringLiteral("Създаване и актуализиране на индексни файлове"),
                           QStringLiteral("Физическо изтриване на маркираните данни"), QString(),
                           QStringLiteral("Настройки на функционалността на програмата")}));
    // The picture numbers come from the table's FICON column.
    EXPECT_EQ(system->Elements[0].bitmap, 10100);
    EXPECT_EQ(system->Elements[3].bitmap, 10101);

    // Stored as 1, 2, 5, 4, 3, ...: shown in NUMBER order.
    XMenu* documents = bar->getItem(2);
    EXPECT_EQ(captions(documents).mid(0, 5),
              (QStringList{QStringLiteral("Отваряне на документ"), QStringLiteral("-"),
                           QStringLiteral("Преводно нареждане за кредитен превод"),
                           QStringLiteral("Нареждане разписка"), QStringLiteral("Вносна бележка")}));
    // The row with blank LEVEL and FICON is a plain item without a picture.
    EXPECT_EQ(documents->Elements[8].text(), QStringLiteral("Пр.нареждане за плащане към бюджета"));
    EXPECT_EQ(documents->Elements[8].bitmap, 0);

    // Marking shows the help text in the right pane; a separator and the
    // menu's closing empty it.
    documents->ItemMarkedBlock(3, documents);
    EXPECT_EQ(app->statusPane(2)->caption(),
              QStringLiteral("Попълване на преводно нареждане за кредитен превод"));
    documents->ItemMarkedBlock(2, documents);
    EXPECT_EQ(app->statusPane(2)->caption(), QString());
    bar->ItemMarked(3, bar);
    EXPECT_EQ(app->statusPane(2)->caption(), QStringLiteral("Номенклатури с най-често използваните обекти"));
    bar->EndMenu(bar);
    EXPECT_EQ(app->statusPane(2)->caption(), QString());
    // Loading the menu builds the table's index file as a side effect.
    EXPECT_TRUE(QFile::exists(program + QStringLiteral("/dbf/Menus.cdx")));
}

TEST_F(Application, HostedMenuHasNoFirmEntries) {
    // Hosted mode (D_StandAlone false): the system menu starts with "Индексиране" and has four
    // items instead of the seven of the stand-alone menu.
    EntryVariables entry(false);
    MadeApp app;
    XMenu* system = menuTitled(app->menuBar(), QStringLiteral("Системни"));
    ASSERT_TRUE(system);
    EXPECT_EQ(captions(system).first(), QStringLiteral("Индексиране"));
    EXPECT_EQ(system->NumItems(), 4);
}

TEST_F(Application, TheSettingsItemOpensTheSettingsDialogAndReturnsWhileItStaysOpen) {
    EntryVariables entry;
    MadeApp app;
    Messages messages;
    XMenu* system = menuTitled(app->menuBar(), QStringLiteral("Системни"));
    const qsizetype setup = captions(system).indexOf(QStringLiteral("Настройки"));
    ASSERT_GE(setup, 0);
    // Running the item returns while the dialog is open: it is queued, visible, and the main
    // window stays enabled, so the dialog is not modal.
    system->Elements[setup].action();  // "Setup()"
    ASSERT_EQ(app->windowQueue().size(), 1);
    QPointer<ConfigurationEditor> dialog = qobject_cast<ConfigurationEditor*>(app->windowQueue().first());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->title(), QStringLiteral("Настройки"));
    EXPECT_TRUE(app->AppDialog()->isEnabled());
    EXPECT_TRUE(messages.shown.isEmpty());
    // Taken down with the application, like any queued window.
    app->Destroy();
    settle();
    guitest::flushDeletes();
    EXPECT_FALSE(dialog);
}

TEST_F(Application, NestedMenusKeepTheirHelpTextsAlignedAndACycleEnds) {
    // A menu table built from tab-separated text: a language line, the column specifications, then
    // rows. Class 0 with LEVEL 10 opens the menu of class 10. A class-10 row with LEVEL 11 opens a
    // submenu of class 11, whose last row points back to 10.
    const QByteArray source =
        "@language\t201\n"
        "CLAS:N:3\tLEVEL:N:3\tNUMBER:N:3\tFPROMPT:C:50\tFRESULT:C:25\tFMESSAGE:C:60\tFICON:N:5\n"
        "0\t10\t1\t  Системни  \t\tтитла\t0\n"
        "10\t0\t1\tПърво\tPROBA()\tпомощ 1\t0\n"
        "10\t11\t2\tВложено\t\tпомощ 2\t0\n"
        "10\t0\t3\tТрето\tUnknownCommand()\tпомощ 3\t0\n"
        "11\t0\t1\tВътре\tPROBA()\tпомощ вътре\t0\n"
        "11\t10\t2\tОбратно\t\tцикъл\t0\n";
    QString error;
    const auto bytes = buildDeliveredTable(source, QStringLiteral("menus"), &error);
    ASSERT_TRUE(bytes) << error;
    // The staged Menus.DBF is overwritten before the application is made, because making it reads
    // the menu table.
    QFile f(program + QStringLiteral("/dbf/Menus.DBF"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(*bytes);
    f.close();

    EntryVariables entry;
    MadeApp app;
    Messages messages;
    XMenu* system = app->menuBar()->getItem(1);
    EXPECT_EQ(captions(system).mid(3),
              (QStringList{QStringLiteral("Първо"), QStringLiteral(">Вложено"), QStringLiteral("Трето")}));
    EXPECT_EQ(helpTexts(system->cargo).mid(3),
              (QStringList{QStringLiteral("помощ 1"), QStringLiteral("помощ 2"), QStringLiteral("помощ 3")}));
    // Elements counts from 0 here: 3 is "Първо", 4 "Вложено" and 5 "Трето".
    XMenu* nested = system->Elements[4].subMenu();
    ASSERT_TRUE(nested);
    // The row leading back to class 10 is left out instead of nesting forever.
    EXPECT_EQ(captions(nested), QStringList{QStringLiteral("Вътре")});
    nested->ItemMarkedBlock(1, nested);
    EXPECT_EQ(app->statusPane(2)->caption(), QStringLiteral("помощ вътре"));
    // An unknown command is reported, never run.
    system->Elements[5].action();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("UnknownCommand()")));
}

namespace {

// The file's identity on disk: a rewritten index is a new file (written under
// a temporary name and renamed), so a new inode.
ino_t inodeOf(const QString& path) {
    // Returns 0 when the file does not exist, so the test below treats 0 as "no index".
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Changes the menu table with the engine, the menu index not attached (so it
// goes stale, as after an update of the table or an edit by another tool).
void changeMenuTable(const std::function<void(dbf::WorkArea*)>& change) {
    // The engine's selected work area is saved and restored afterwards, so the change leaves the
    // engine's selection as it found it.
    dbf::Engine& e = dbf::Engine::global();
    const int selected = e.selected();
    dbf::OpenOptions o;
    o.exclusive = true;
    // The path is relative to the current folder, which the fixture set to the program folder.
    dbf::WorkArea* a = e.use(QStringLiteral("Dbf\\Menus.DBF"), o);
    ASSERT_TRUE(a);
    change(a);
    ASSERT_TRUE(a->commit());
    e.closeArea(a->number());
    e.select(selected);
}

// Finds the two records by trimmed FPROMPT, then exchanges their NUMBER values.
void swapNumbers(dbf::WorkArea* a, const QString& first, const QString& second) {
    qint64 records[2] = {0, 0};
    for (a->goTop(); !a->eof(); a->skip()) {
        const QString prompt = a->value(QStringLiteral("FPROMPT")).toText().trimmed();
        if (prompt == first) records[0] = a->recNo();
        if (prompt == second) records[1] = a->recNo();
    }
    ASSERT_TRUE(records[0] && records[1]);
    // Both values are read before either is written, so the second write does not copy the number
    // already changed by the first.
    a->goTo(records[0]);
    const Value one = a->value(QStringLiteral("NUMBER"));
    a->goTo(records[1]);
    const Value two = a->value(QStringLiteral("NUMBER"));
    ASSERT_TRUE(a->putValue(QStringLiteral("NUMBER"), one));
    a->goTo(records[0]);
    ASSERT_TRUE(a->putValue(QStringLiteral("NUMBER"), two));
}

// Each call makes and destroys a whole application, so each call loads the menu and checks its
// index afresh. The slice skips "Отваряне на документ" and its separator.
QStringList documentCaptions() {
    EntryVariables entry;
    MadeApp app;
    XMenu* documents = menuTitled(app->menuBar(), QStringLiteral("Документи"));
    return documents ? captions(documents).mid(2, 3) : QStringList();
}

}  // namespace

TEST_F(Application, TheMenuIndexIsRebuiltExactlyWhenItNoLongerFitsTheMenuTable) {
    const QString index = program + QStringLiteral("/dbf/Menus.cdx");
    const QStringList inOrder = {QStringLiteral("Преводно нареждане за кредитен превод"),
                                 QStringLiteral("Нареждане разписка"), QStringLiteral("Вносна бележка")};
    ASSERT_EQ(documentCaptions(), inOrder);
    // The first load built the index. A second load must keep the same file, so its inode does not
    // change.
    const ino_t built = inodeOf(index);
    ASSERT_NE(built, ino_t(0));
    EXPECT_EQ(documentCaptions(), inOrder);
    EXPECT_EQ(inodeOf(index), built) << "an index that fits the table is used as it is";

    // Two items change places in the table: the menu follows the table.
    changeMenuTable([](dbf::WorkArea* a) {
        swapNumbers(a, QStringLiteral("Нареждане разписка"), QStringLiteral("Вносна бележка"));
    });
    const QStringList swapped = {inOrder[0], inOrder[2], inOrder[1]};
    EXPECT_EQ(documentCaptions(), swapped);
    EXPECT_NE(inodeOf(index), built);

    // A new row that the old index does not hold.
    changeMenuTable([](dbf::WorkArea* a) {
        ASSERT_TRUE(a->appendBlank());
        a->putValue(QStringLiteral("CLAS"), Value(20));
        a->putValue(QStringLiteral("NUMBER"), Value(0));
        a->putValue(QStringLiteral("FPROMPT"), Value(QStringLiteral("Първи ред")));
    });
    EXPECT_EQ(documentCaptions(), (QStringList{QStringLiteral("-"), inOrder[0], inOrder[2]}));

    // An index file that is damaged, or orders by another key, is replaced.
    const QByteArray garbage(3072, '\x5a');
    // Three spoilings: the index overwritten with 3072 unrelated bytes, the index rewritten with
    // one tag ordering by NUMBER alone, and the index deleted.
    for (const std::function<void()>& spoil : std::initializer_list<std::function<void()>>{
             [&] {
                 QFile f(index);
                 ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                 f.write(garbage);
             },
             [&] {
                 changeMenuTable([&](dbf::WorkArea* a) {
                     ASSERT_TRUE(a->createIndex(QStringLiteral("Dbf\\Menus.cdx"), QStringLiteral("MENUS"),
                                                QStringLiteral("NUMBER"), false));
                 });
             },
             [&] { QFile::remove(index); },
         }) {
        // Each time the menu must come out as before with a rebuilt index present. A further load
        // must then leave that rebuilt file untouched.
        spoil();
        EXPECT_EQ(documentCaptions(), (QStringList{QStringLiteral("-"), inOrder[0], inOrder[2]}));
        const ino_t rebuilt = inodeOf(index);
        EXPECT_NE(rebuilt, ino_t(0));
        documentCaptions();
        EXPECT_EQ(inodeOf(index), rebuilt);
    }
}

// A walk through the menu table that stops short ends, and the start says
// which table and why: here another workstation sharing the program folder
// holds the table (appending, rebuilding an index) once its index is built.
TEST_F(Application, AMenuTableThatCannotBeReadToItsEndIsSaid) {
    const QString index = program + QStringLiteral("/dbf/Menus.cdx");
    // With no index, the start must build one, and the lock fault below starts only after that.
    QFile::remove(index);
    const QString table = fs::resolve(program + QStringLiteral("/dbf/Menus.DBF"));
    int refused = 0;
    // Lock requests on the menu table are refused once the index exists, for the first 50 requests
    // only.
    dbf::ScopedIoFault held([&](dbf::IoOp op, const QString& path) {
        // (Free again after a while, so that a walk repeating its record would end too.)
        return op == dbf::IoOp::Lock && QFile::exists(index) && fs::resolve(path) == table && ++refused <= 50;
    });
    EntryVariables entry;
    Messages messages;
    MadeApp app;
    // Fewer than 50 refusals means the load gave up by itself, not because the fault ran out.
    EXPECT_LT(refused, 50);
    EXPECT_EQ(app->menuBar()->numItems(), 0);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Грешка!"));
    // One error box: the fixed sentence, a "#" separator, then the engine's text for the table
    // being in use.
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Менюто на програмата не е заредено изцяло.#") +
                                          tableFailureText(TableFailure::InUse, table));
}

// ---- about box -------------------------------------------------------------------------------

TEST_F(Application, TheAboutBoxBlocksTheOtherWindowsUntilItCloses) {
    EntryVariables entry;
    MadeApp app;
    app->AppDialog()->show();
    QStringList log;
    auto* editor = new QueuedWindow(QStringLiteral("editor"), &log);
    editor->show();
    // The shared system font is kept so the test can check that the about box's underlined link
    // does not change it.
    const QFont shared = SystemQFont();

    About();
    settle();
    // The queue holds the editor and then the box, so the box is the last entry.
    ASSERT_EQ(app->windowQueue().size(), 2);
    QPointer<AboutBox> box = static_cast<AboutBox*>(app->windowQueue().last());
    EXPECT_EQ(box->title(), QStringLiteral("За НУВ Документи..."));
    EXPECT_EQ(box->drawingArea()->currentSize(), QSize(272, 400));
    EXPECT_FALSE(app->AppDialog()->isEnabled());
    EXPECT_FALSE(editor->isEnabled());
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(xb::focusPart(), box->okButton());
    // A window manager keeps it above the main window; a window it disables
    // activated brings it back to the front.
    EXPECT_EQ(guitest::stackingOf(box->widget()), guitest::dialogAbove(app->AppDialog()->widget()));
    // Activating either disabled window must make the about box the active window again.
    for (xb::Dialog* disabled : {static_cast<xb::Dialog*>(editor), app->AppDialog()}) {
        guitest::activateWindow(disabled->widget());
        EXPECT_TRUE(guitest::waitActive(box->widget())) << disabled->title().toStdString();
    }
    EXPECT_EQ(box->okButton()->caption(), QStringLiteral("ОК"));
    EXPECT_TRUE(box->link()->font().underline());
    EXPECT_EQ(box->link()->colorFG(), std::optional<int>(gfx::Blue));
    EXPECT_FALSE(SystemQFont().underline());
    EXPECT_EQ(SystemQFont(), shared);
    const QStringList lines = box->text()->caption().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("НУВ Документи, версия 1.02"));
    EXPECT_EQ(lines[3], QString());

    // Esc closes the box; after deferred deletes it is gone, and the editor and main window are
    // enabled again.
    pressKey(box, 27);  // Esc
    settle();
    guitest::flushDeletes();
    EXPECT_FALSE(box);
    EXPECT_EQ(app->windowQueue(), QList<xb::Part*>{editor});
    EXPECT_TRUE(app->AppDialog()->isEnabled());
    EXPECT_TRUE(editor->isEnabled());

    // A second box, closed this time through its OK button, leaves the queue as before.
    About();
    QPointer<AboutBox> second = static_cast<AboutBox*>(app->windowQueue().last());
    xb::sendAppEvent(xb::event::Activate, {}, {}, second->okButton());
    settle();
    guitest::flushDeletes();
    EXPECT_FALSE(second);
    EXPECT_EQ(app->windowQueue(), QList<xb::Part*>{editor});
    editor->destroy();
}

// ---- printer object ---------------------------------------------------------------------------

TEST_F(Application, ThePrinterObjectOfTheSettingsIsLeftOutSilentlyForAPrinterNotInstalled) {
    EntryVariables entry;
    Messages messages;
    vars::Store& s = vars::Store::global();
    s.set(QStringLiteral("N_DefaultPrinter"), Value("Няма такъв"));
    // A lookup that finds nothing leaves the printer object nil and shows no message.
    setPrinterLookup([](const QString&) { return gfx::Printer(); });
    makeDefaultPrinterObject();
    EXPECT_TRUE(s.get(QStringLiteral("D_DefaultPrinterObject")).isNil());
    EXPECT_TRUE(messages.shown.isEmpty());

    const QString pdf = root + QStringLiteral("/out.pdf");
    setPrinterLookup([pdf](const QString&) { return gfx::Printer::pdf(pdf); });
    // Paper 2 selects the printer's second form, forms()[1]. Orientation 2 is landscape.
    s.set(QStringLiteral("N_DefaultPaper"), Value(2));
    s.set(QStringLiteral("N_DefaultOrientation"), Value(2));
    makeDefaultPrinterObject();
    gfx::Printer* printer = s.get(QStringLiteral("D_DefaultPrinterObject")).objectAs<gfx::Printer>();
    ASSERT_TRUE(printer);
    EXPECT_EQ(printer->form(), printer->forms()[1].id);
    EXPECT_EQ(printer->orientation(), gfx::Orientation::Landscape);

    EXPECT_TRUE(messages.shown.isEmpty());

    // No paper stored yet: the printer's own paper (A4), without a word.
    s.set(QStringLiteral("N_DefaultPaper"), Value(0));
    makeDefaultPrinterObject();
    printer = s.get(QStringLiteral("D_DefaultPrinterObject")).objectAs<gfx::Printer>();
    ASSERT_TRUE(printer);
    EXPECT_EQ(printer->forms()[printer->form() - 1].name, QStringLiteral("A4"));
    EXPECT_NE(printer->form(), 1);
    EXPECT_TRUE(messages.shown.isEmpty());

    // A position beyond the printer's forms takes its first form and says so
    // once; a stored value that is no whole number is no position either.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double stored;
        int named;  // the position the message names
    } beyond[] = {{999, 999}, {-1, -1}, {2.5, -1}, {1e300, -1}, {-inf, -1}, {std::nan(""), -1}};
    for (const auto& b : beyond) {
        SCOPED_TRACE(b.stored);
        s.set(QStringLiteral("N_DefaultPaper"), Value(b.stored, 0));
        makeDefaultPrinterObject();
        printer = s.get(QStringLiteral("D_DefaultPrinterObject")).objectAs<gfx::Printer>();
        ASSERT_TRUE(printer);
        EXPECT_EQ(printer->form(), printer->forms().front().id);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text,
                  paperFallbackText(QStringLiteral("Няма такъв"), b.named, printer->forms().front().name));
        // The list is cleared so each value must produce exactly one message of its own.
        messages.shown.clear();
    }
    // Portrait is 1 alone; any other value, however it reads, is landscape.
    s.set(QStringLiteral("N_DefaultPaper"), Value(1));
    for (const double orientation : {1.0, 2.0, 1.5, 1e300, -inf, std::nan("")}) {
        SCOPED_TRACE(orientation);
        s.set(QStringLiteral("N_DefaultOrientation"), Value(orientation, 0));
        makeDefaultPrinterObject();
        printer = s.get(QStringLiteral("D_DefaultPrinterObject")).objectAs<gfx::Printer>();
        ASSERT_TRUE(printer);
        EXPECT_EQ(printer->orientation(),
                  orientation == 1.0 ? gfx::Orientation::Portrait : gfx::Orientation::Landscape);
    }
    EXPECT_TRUE(messages.shown.isEmpty());
    // An empty printer name leaves the object nil again.
    s.set(QStringLiteral("N_DefaultPrinter"), Value(QString()));
    makeDefaultPrinterObject();
    EXPECT_TRUE(s.get(QStringLiteral("D_DefaultPrinterObject")).isNil());

    // The printer is asked for by the stored name exactly, trailing blanks and
    // all, as the settings dialog finds it in its list.
    QStringList asked;
    // This lookup records each name it is asked for and finds no printer.
    setPrinterLookup([&asked](const QString& name) {
        asked << name;
        return gfx::Printer();
    });
    s.set(QStringLiteral("N_DefaultPrinter"), Value(QStringLiteral("PDF  ")));
    makeDefaultPrinterObject();
    EXPECT_EQ(asked, QStringList{QStringLiteral("PDF  ")});
    // Clears the lookup installed by this test.
    setPrinterLookup({});
}
