// The close box of a window that a box holds (the window the box disabled),
// asked for as a window manager asks it: the window stays, with its
// contents, and its box stays shown, on top and active. Once the box is
// answered, the same close closes the window (with no box open, the close
// box works as ever).
//
// The rows: the main window under the about box; the firm choice under its
// editor of firms; an editor under its picker; an editor under the copy
// question; the preview under its format question. The library's entry
// RODIVIZ runs in this process, driven as in the journey test (User.h). The
// test runs offscreen, where the close reaches the window as the platform
// delivers it, and on a desktop of its own (test_held_window_close_desktop),
// where the window manager is asked to close the window
// (common/WindowManagerClose.h).

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include "Installation.h"
#include "Journey.h"
#include "app/Rodiviz.h"
#include "common/DesktopInput.h"
#include "common/WindowManagerClose.h"
#include "editor/DocumentEditor.h"
#include "platform/gui/Toolkit.h"
#include "platform/vars/Store.h"
#include "ui/controls/XbpGet.h"

using namespace journey;

namespace {

const QString kFirm = QStringLiteral("Алфа ООД");
const QString kSlip = QStringLiteral("Вносна бележка");
const QString kAbout = QStringLiteral("За НУВ Документи...");
const QString kQuestion = QStringLiteral("Моля, изберете:");
const QString kPersons = QStringLiteral("Номенклатура: упълномощени лица");

// How long after its scenario has ended the program is given to end by
// itself; then the test ends it (a window left hidden or a loop left running
// would keep it on).
constexpr int kGraceMs = 3000;

enum class Held {
    MainUnderAbout,
    ChoiceUnderFirmEditor,
    EditorUnderPicker,
    EditorUnderCopy,
    PreviewUnderFormat
};

xb::Dialog* dialogOf(QWidget* w) {
    return w ? qobject_cast<xb::Dialog*>(xb::Part::ofWidget(w)) : nullptr;
}

QString amountIn(const QString& editorTitle) {
    XbpGet* get = User::field(User::editor(editorTitle), QStringLiteral("ЛЕВА"));
    return get ? get->editBuffer().trimmed() : QString();
}

// What the box holds and how it is answered.
struct Scene {
    QString held;      // the title of the held window (or its beginning)
    QString box;       // the title of the box
    QString amount;    // an editor's amount, kept under the box ("" for other windows)
    QString button;    // the box is answered with this button, or with Esc when empty
    QString thenMain;  // the window closed before the main window at the end, once the held one has gone
};

Task openBox(Session& s, User& u, Held held, Scene* scene) {
    if (held == Held::ChoiceUnderFirmEditor) {
        s.step(QStringLiteral("the firm choice: \"Редакция\""));
        co_await u.shows(kChoice);
        co_await u.press(kChoice, QStringLiteral("Редакция"));
        co_await u.shows(kFirmEditor);
        *scene = {kChoice, kFirmEditor, QString(), QStringLiteral("Изход"), QString()};
        co_return;
    }
    s.step(QStringLiteral("the firm choice: the firm and the year, \"Избор\""));
    co_await chooseFirm(s, u, QString::number(QDate::currentDate().year()), kFirm);
    if (held == Held::MainUnderAbout) {
        s.step(QStringLiteral("Помощ, \"За НУВ Документи...\""));
        co_await u.menu(kMain, QStringLiteral("Помощ"), kAbout);
        co_await u.shows(kAbout);
        *scene = {kMain, kAbout, QString(), QStringLiteral("ОК"), QString()};
        co_return;
    }
    // The rules of the type are not what this is about.
    vars::Store::global().set(QStringLiteral("N_Validation"), vars::Value(false));
    Form slip;
    slip.menuItem = kSlip;
    slip.display = kSlip;
    slip.code = QStringLiteral("vb");
    slip.typed = {{QStringLiteral("ЛЕВА"), QStringLiteral("100")}};
    co_await fillNew(s, u, slip);
    const QString editor = kSlip + u'*';
    switch (held) {
        case Held::EditorUnderPicker: {
            s.step(QStringLiteral("F1 in \"ВНОСИТЕЛ\": the picker"));
            co_await u.clickField(User::editor(editor), QStringLiteral("ВНОСИТЕЛ"));
            u.key(Qt::Key_F1);
            co_await u.shows(kPersons);
            *scene = {editor, kPersons, QStringLiteral("100"), QString(), kMain};
            break;
        }
        case Held::EditorUnderCopy: {
            Kept kept;
            co_await saveUnderName(s, u, kSlip, QStringLiteral("Наем"), &kept);
            s.step(QStringLiteral("the amount changed, \"Запис\" again: the copy question"));
            co_await u.fill(User::editor(kept.title), QStringLiteral("ЛЕВА"), QStringLiteral("200"));
            co_await u.press(kept.title, QStringLiteral("Запис"));
            co_await u.shows(kQuestion);
            *scene = {kept.title, kQuestion, QStringLiteral("200"), QString(), kMain};
            break;
        }
        case Held::PreviewUnderFormat: {
            s.step(
                QStringLiteral("\"Печат\": the preview; its menu \"Печат\", \"Експорт в графичен формат\""));
            co_await u.press(editor, QStringLiteral("Печат"));
            const QString preview = editor + QStringLiteral(" - ");
            const auto shown = [&] { return User::acceptsInput(User::windowStarting(preview)); };
            co_await s.until(shown, QStringLiteral("the preview shows"));
            co_await u.menu(preview, QStringLiteral("Печат"), QStringLiteral("Експорт в графичен формат"));
            co_await u.shows(kQuestion);
            // The preview goes, then the editor that opened it, then the main window.
            *scene = {preview, kQuestion, QString(), QString(), editor};
            break;
        }
        default:
            break;
    }
}

// The close box of a window, as the window manager asks for it; waits until
// the close has reached the window.
Task closeAtItsCloseBox(Session& s, User& u, QWidget* window) {
    auto arrivals = std::make_shared<guitest::CloseArrivals>(window);
    u.closeBox(window);
    const auto arrived = [arrivals] { return arrivals->count() > 0; };
    co_await s.until(arrived, QStringLiteral("the close reaches the window"));
}

Task closeHeld(Session& s, User& u, Held held) {
    Scene scene;
    co_await openBox(s, u, held, &scene);
    const QPointer<QWidget> window(User::windowStarting(scene.held));
    const QPointer<xb::Dialog> part(dialogOf(window));
    const QPointer<QWidget> box(User::window(scene.box));
    s.require(window && part && box,
              QStringLiteral("\"%1\" and its box \"%2\" are shown").arg(scene.held, scene.box));
    s.require(!User::acceptsInput(window), QStringLiteral("the box holds \"%1\"").arg(scene.held));

    s.step(QStringLiteral("the close box of \"%1\" under \"%2\"").arg(scene.held, scene.box));
    co_await closeAtItsCloseBox(s, u, window);
    // Whatever the close does is done by now.
    co_await s.pause(200);
    s.require(window && window->isVisible() && part && !part->isDestroyed(),
              QStringLiteral("\"%1\" is still shown").arg(scene.held));
    s.require(box && box->isVisible(), QStringLiteral("its box \"%1\" is still shown").arg(scene.box));
    if (!scene.amount.isEmpty())
        s.check(amountIn(scene.held) == scene.amount,
                QStringLiteral("the editor still shows the amount %1 (it shows \"%2\")")
                    .arg(scene.amount, amountIn(scene.held)));
    co_await u.shows(scene.box);
    if (guitest::onX11())
        s.check(guitest::stackedAbove(box, window),
                QStringLiteral("the window manager stacks \"%1\" above \"%2\"").arg(scene.box, scene.held));

    s.step(QStringLiteral("the box \"%1\" answered").arg(scene.box));
    if (scene.button.isEmpty())
        u.key(Qt::Key_Escape);
    else
        co_await u.press(scene.box, scene.button);
    co_await u.gone(scene.box);
    const auto takesInput = [&] { return User::acceptsInput(window); };
    co_await s.until(takesInput, QStringLiteral("\"%1\" takes input again").arg(scene.held));

    s.step(QStringLiteral("no box: the close box of \"%1\" closes it").arg(scene.held));
    co_await closeAtItsCloseBox(s, u, window);
    const auto closed = [&] { return !window || !window->isVisible(); };
    co_await s.until(closed, QStringLiteral("\"%1\" closes").arg(scene.held));
    if (!scene.thenMain.isEmpty()) {
        s.step(QStringLiteral("the close box of \"%1\", then of the main window").arg(scene.thenMain));
        if (scene.thenMain != kMain) {
            co_await u.accepts(scene.thenMain);
            co_await closeAtItsCloseBox(s, u, User::windowStarting(scene.thenMain));
            co_await u.gone(scene.thenMain);
        }
        co_await u.accepts(kMain);
        co_await closeAtItsCloseBox(s, u, User::window(kMain));
    }
}

// Ends what is left of the program: every window of the toolkit, shown or
// not, is closed as the program closes it (a box or dialog with no answer).
void endWhatIsLeft() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (xb::Dialog* d = dialogOf(w); d && !d->isDestroyed())
            xb::postAppEvent(xb::event::Close, {}, {}, d);
}

}  // namespace

TEST(HeldWindowClose, AWindowThatABoxHoldsStaysAtItsCloseBoxAndClosesOnceTheBoxIsAnswered) {
    const struct {
        const char* what;
        Held held;
    } rows[] = {
        {"the main window under the about box", Held::MainUnderAbout},
        {"the firm choice under its editor of firms", Held::ChoiceUnderFirmEditor},
        {"an editor under its picker", Held::EditorUnderPicker},
        {"an editor under the copy question", Held::EditorUnderCopy},
        {"the preview under its format question", Held::PreviewUnderFormat},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        Installation inst(scratch.filePath(QStringLiteral("program")),
                          scratch.filePath(QStringLiteral("data")),
                          scratch.filePath(QStringLiteral("registry.ini")));
        ASSERT_TRUE(inst.ready()) << inst.error().toStdString();
        const int year = QDate::currentDate().year();
        const QString firm = QStringLiteral("%1/%2/F01/VUDI").arg(inst.data(), QString::number(year));
        ASSERT_TRUE(QDir().mkpath(firm));
        ASSERT_TRUE(inst.addFirm(kFirm, firm + u'\\', year, 1)) << inst.error().toStdString();

        Session session(QStringLiteral("held"));
        User user(session);
        // Should the program not end once the scenario has, it is ended from
        // here, so that the test goes on and says so.
        bool endedHere = false;
        QElapsedTimer sinceDone;
        QTimer watch;
        watch.setInterval(100);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!session.done()) return;
            if (!sinceDone.isValid()) sinceDone.start();
            if (sinceDone.elapsed() < kGraceMs) return;
            endedHere = true;
            endWhatIsLeft();
        });
        watch.start();
        session.start(closeHeld(session, user, row.held));
        RODIVIZ();
        watch.stop();
        session.finish();
        EXPECT_FALSE(session.failed()) << session.failures().join(u'\n').toStdString();
        EXPECT_FALSE(endedHere) << "the program did not end after its last window was closed";
    }
}
