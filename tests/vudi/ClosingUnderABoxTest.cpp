// The program closed while a box over one of its windows waits for an
// answer: the main window's close box, or Esc in it, while the copy question
// of a saved document, the name prompt, a nomenclature window's message or
// the preview's question is open (and once with a click on "BMP" in that
// question given in the same pass of events as the close). The program ends
// within a few seconds, as it does with no box open, and what the box would
// have decided is not done: the firm's tables are as they were when the box
// opened, and no picture is exported.
//
// The library's entry RODIVIZ runs in this process on the offscreen platform,
// driven by synthesised keys and clicks as in the journey test (User.h).

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "Installation.h"
#include "Journey.h"
#include "app/Rodiviz.h"
#include "common/HelperProcess.h"
#include "data/DatabaseEngine.h"
#include "editor/DocumentName.h"
#include "platform/gui/Toolkit.h"
#include "platform/vars/Store.h"
#include "ui/controls/SuperBrowse.h"

using namespace journey;

namespace {

const QString kFirm = QStringLiteral("Алфа ООД");
const QString kSlip = QStringLiteral("Вносна бележка");
const QString kCurrencies = QStringLiteral("Номенклатура: валути");

// Until the program has ended after the close, and the most it may take.
constexpr int kEndsWithinMs = 5000;
// When the test stops waiting for the program and ends the box itself.
constexpr int kGiveUpMs = 15000;

enum class Box { CopyQuestion, NamePrompt, NomenclatureMessage, PreviewQuestion };
// The close box of the main window, Esc in it, or the close box with a click
// on "BMP" of the preview's question in the same pass of events.
enum class Close { CloseBox, Esc, CloseBoxWithAnswer };

// Every file of a folder and its bytes.
QMap<QString, QByteArray> filesOf(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile f(folder + u'/' + name);
        files.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)"));
    }
    return files;
}

// The pictures the preview exports into the program folder.
QStringList picturesIn(const QString& folder) {
    return QDir(folder).entryList(
        {QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.png"), QStringLiteral("*.gif")},
        QDir::Files);
}

Form slip() {
    Form f;
    f.menuItem = kSlip;
    f.display = kSlip;
    f.code = QStringLiteral("vb");
    f.typed = {{QStringLiteral("ЛЕВА"), QStringLiteral("100")},
               {QStringLiteral("ВНОСИТЕЛ"), QStringLiteral("Иван Петров")}};
    return f;
}

// What the scenario hands to the test body.
struct Closing {
    QString program;
    QString firm;  // the firm folder
    QMap<QString, QByteArray> before;
    QPointer<xb::Dialog> box;
    QElapsedTimer sinceClose;
    QTimer* giveUp = nullptr;
    std::unique_ptr<HelperProcess> other;
};

// The box open over a window of the program.
Task openBox(Session& s, User& u, Box box, Closing* run) {
    QString boxTitle;
    switch (box) {
        case Box::CopyQuestion: {
            co_await fillNew(s, u, slip());
            Kept kept;
            co_await saveUnderName(s, u, kSlip, QStringLiteral("Наем"), &kept);
            s.step(QStringLiteral("the amount changed, \"Запис\" again: the copy question"));
            co_await u.fill(User::editor(kept.title), QStringLiteral("ЛЕВА"), QStringLiteral("200"));
            co_await u.press(kept.title, QStringLiteral("Запис"));
            boxTitle = QStringLiteral("Моля, изберете:");
            break;
        }
        case Box::NamePrompt: {
            co_await fillNew(s, u, slip());
            s.step(QStringLiteral("\"Запис\": the name prompt"));
            co_await u.press(kSlip + u'*', QStringLiteral("Запис"));
            boxTitle = DocumentName::titleText();
            break;
        }
        case Box::NomenclatureMessage: {
            s.step(
                QStringLiteral("Номенклатури, Валути: \"Изтриване\" of a record another workstation holds"));
            DatabaseEngine* store = DbEngine();
            s.require(store, QStringLiteral("the program has its data store"));
            store->SetRetryInterval(5);  // the lock is given up after a moment
            co_await u.menu(kMain, QStringLiteral("Номенклатури"), QStringLiteral("Валути"));
            co_await u.shows(kCurrencies);
            QPointer<SuperBrowse> grid(User::grid(User::window(kCurrencies)));
            s.require(grid && grid->rowCount() > 0, QStringLiteral("the window shows the currencies"));
            const qint64 record = grid->rowRecord(grid->rowPos());
            run->other = std::make_unique<HelperProcess>(
                QStringLiteral(DATA_LOCK_HELPER),
                QStringList{run->program, run->firm + u'/', QStringLiteral("CURRENCY")});
            s.require(run->other->line() == QStringLiteral("ok"),
                      QStringLiteral("the other workstation opens the table"));
            s.require(run->other->ask(QStringLiteral("lock %1").arg(record)) == QStringLiteral("ok"),
                      QStringLiteral("the other workstation locks record %1").arg(record));
            co_await u.press(kCurrencies, QStringLiteral("Изтриване"));
            boxTitle = QStringLiteral("Внимание!");
            break;
        }
        case Box::PreviewQuestion: {
            // The rules of the type are not what this is about.
            vars::Store::global().set(QStringLiteral("N_Validation"), vars::Value(false));
            co_await fillNew(s, u, slip());
            s.step(
                QStringLiteral("\"Печат\": the preview; its menu \"Печат\", \"Експорт в графичен формат\""));
            const QString editor = kSlip + u'*';
            co_await u.press(editor, QStringLiteral("Печат"));
            const QString preview = editor + QStringLiteral(" - ");
            const auto shown = [&] { return User::acceptsInput(User::windowStarting(preview)); };
            co_await s.until(shown, QStringLiteral("the preview shows"));
            co_await u.menu(preview, QStringLiteral("Печат"), QStringLiteral("Експорт в графичен формат"));
            boxTitle = QStringLiteral("Моля, изберете:");
            break;
        }
    }
    co_await u.shows(boxTitle);
    run->box = qobject_cast<xb::Dialog*>(xb::Part::ofWidget(User::window(boxTitle)));
    s.require(run->box, QStringLiteral("the box \"%1\" is a window of the program").arg(boxTitle));
    run->before = filesOf(run->firm);
}

Task closeUnderABox(Session& s, User& u, Box box, Close close, Closing* run) {
    s.step(QStringLiteral("the firm choice: the firm and the year, \"Избор\""));
    co_await chooseFirm(s, u, QString::number(QDate::currentDate().year()), kFirm);
    co_await openBox(s, u, box, run);
    s.step(close == Close::Esc        ? QStringLiteral("a click on the main window, Esc in it")
           : close == Close::CloseBox ? QStringLiteral("the close box of the main window")
                                      : QStringLiteral("the close box of the main window and, in the same "
                                                       "pass of events, a click on \"BMP\""));
    QWidget* main = User::window(kMain);
    s.require(User::acceptsInput(main), QStringLiteral("the main window takes input while the box is open"));
    if (close == Close::Esc) {
        // The click makes the main window the one that takes the keys; the
        // Esc is typed once it is (a key sent earlier would reach the box).
        u.click(main);
        co_await u.shows(kMain);
        u.key(Qt::Key_Escape);
    } else if (close == Close::CloseBox) {
        u.closeBox(main);
    } else {
        QWidget* bmp = run->box ? User::button(run->box->widget(), QStringLiteral("BMP")) : nullptr;
        s.require(bmp, QStringLiteral("the box has the button \"BMP\""));
        u.closeBoxWithClick(main, bmp);
    }
    run->sinceClose.start();
    run->giveUp->start(kGiveUpMs);
}

}  // namespace

TEST(ClosingUnderABox, TheProgramEndsAndWhatTheBoxWouldDecideIsNotDone) {
    const struct {
        const char* what;
        Box box;
        Close close;
    } cases[] = {
        {"the copy question of a saved document, the close box", Box::CopyQuestion, Close::CloseBox},
        {"the name prompt of a new document, Esc", Box::NamePrompt, Close::Esc},
        {"a nomenclature window's message, Esc", Box::NomenclatureMessage, Close::Esc},
        {"the preview's question, the close box", Box::PreviewQuestion, Close::CloseBox},
        {"the preview's question, the close box and \"BMP\" clicked in the same moment", Box::PreviewQuestion,
         Close::CloseBoxWithAnswer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        Installation inst(scratch.filePath(QStringLiteral("program")),
                          scratch.filePath(QStringLiteral("data")),
                          scratch.filePath(QStringLiteral("registry.ini")));
        ASSERT_TRUE(inst.ready()) << inst.error().toStdString();
        const int year = QDate::currentDate().year();
        Closing run;
        run.program = inst.program();
        run.firm = QStringLiteral("%1/%2/F01/VUDI").arg(inst.data(), QString::number(year));
        ASSERT_TRUE(QDir().mkpath(run.firm));
        ASSERT_TRUE(inst.addFirm(kFirm, run.firm + u'\\', year, 1)) << inst.error().toStdString();

        // Should the program not end, the box is ended from here, so that
        // the test goes on and says so.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        bool gaveUp = false;
        QObject::connect(&giveUp, &QTimer::timeout, [&run, &gaveUp] {
            gaveUp = true;
            if (run.box) run.box->endModal();
        });
        run.giveUp = &giveUp;

        Session session(QStringLiteral("closing"));
        User user(session);
        session.start(closeUnderABox(session, user, c.box, c.close, &run));
        RODIVIZ();
        const qint64 took = run.sinceClose.isValid() ? run.sinceClose.elapsed() : -1;
        giveUp.stop();
        session.finish();
        ASSERT_FALSE(session.failed()) << session.failures().join(u'\n').toStdString();
        EXPECT_FALSE(gaveUp) << "the program did not end while the box was open";
        EXPECT_GE(took, 0);
        EXPECT_LT(took, kEndsWithinMs) << "the program took " << took << " ms to end";
        EXPECT_EQ(filesOf(run.firm), run.before) << "the firm's tables changed";
        EXPECT_EQ(picturesIn(run.program), QStringList()) << "a picture was exported";
    }
}
