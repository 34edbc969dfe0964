// setup_demo <home folder> <picture folder>: walks the installer's wizard with
// clicks and typed keys, installing into the given home folder, and saves a
// picture of the screen at every page, at the settings page's folder check
// and at the uninstaller's two questions (not a test; run it on a display).

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QStyleFactory>

#include "platform/vars/Store.h"
#include "setup/FinishPage.h"
#include "setup/InstallPage.h"
#include "setup/SetupApplication.h"
#include "setup/SetupTestSupport.h"
#include "setup/TypePage.h"
#include "setup/WelcomePage.h"
#include "uninstall/QuestionBox.h"
#include "uninstall/Uninstaller.h"

using namespace setuptest;

namespace {

// The folder that pictures go into, set from the second argument and read by shot.
QString pictures;

// Keeps handling events for the whole pause instead of sleeping, so windows repaint and the
// Script's and singleShot's timers still fire; each round handles events for at most 20 ms.
void wait(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Waits 600 ms for painting to finish, then grabs the whole primary screen rather than only the
// wizard, saving it as pictures/name.
void shot(const QString& name) {
    wait(600);
    QGuiApplication::primaryScreen()->grabWindow(0).save(pictures + u'/' + name);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);
    // The argument check comes after QApplication is made; with a wrong count the program returns
    // 2 before any window opens.
    if (argc != 3) return 2;
    // Unlike scratchhome::enterHome, this leaves the XDG variables as they are.
    qputenv("HOME", argv[1]);
    pictures = QString::fromLocal8Bit(argv[2]);
    os::RegistryStore::setGlobalFile(os::RegistryStore::defaultFileName());
    setWinUtilLibrary(QStringLiteral(WINUTIL_LIBRARY));
    startInstaller();

    // The four pages are taken to be welcome, type, install and finish, in that order; a
    // qobject_cast gives null for a page of another type.
    SetupApplication* setup = buildWizard();
    const QList<SetupPage*> pages = setup->states();
    auto* welcome = qobject_cast<WelcomePage*>(pages[0]);
    auto* type = qobject_cast<TypePage*>(pages[1]);
    auto* install = qobject_cast<InstallPage*>(pages[2]);
    auto* finish = qobject_cast<FinishPage*>(pages[3]);
    // Each step's condition: the page is the wizard's current state and is also visible.
    auto current = [&setup](SetupPage* p) {
        return [&setup, p] { return setup->CurrentState == p && p->isVisible(); };
    };
    const QString program = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/Мои програми/НУВ Документи");
    // On a timeout the wizard is destroyed, so Run returns instead of waiting forever.
    Script script([setup] { setup->Destroy(); });
    script
        .when(current(welcome),
              [&] {
                  click(welcome->acceptButton());
                  shot(QStringLiteral("1-agreement.png"));
                  click(welcome->NextButton);
              })
        .when(current(type),
              [&] {
                  typeInto(type->programDirBox(), QStringLiteral("Мои програми"));
                  // This timer is set before Next is clicked. If Next opens the "Внимание!" box,
                  // the box's own loop still runs timers, so this takes the picture and presses
                  // Enter inside it.
                  QTimer::singleShot(300, [&] {
                      shot(QStringLiteral("2b-folder-check.png"));
                      // Enter on the button the box has focused.
                      if (xb::Dialog* box = visibleDialog(QStringLiteral("Внимание!")))
                          if (QWidget* focus = box->widget()->focusWidget())
                              QTest::keyClick(focus, Qt::Key_Return);
                  });
                  click(type->NextButton);
                  // The type page is still current after the box, so the full install path is
                  // typed and Next is clicked again.
                  typeInto(type->programDirBox(), program);
                  shot(QStringLiteral("2-settings.png"));
                  click(type->NextButton);
              })
        .when(current(install),
              [&] {
                  shot(QStringLiteral("3-confirm.png"));
                  // What "Инсталация" does, with a picture between its two steps.
                  install->DoInstall();
                  shot(QStringLiteral("3b-installed.png"));
                  setup->NextState();
              })
        .when(current(finish), [&] {
            shot(QStringLiteral("4-end.png"));
            click(finish->NextButton);
        });
    script.start();
    // Run returns once the last step's click ends the wizard; flushDeletes frees it before a
    // second wizard is built.
    setup->Run();
    flushDeletes();

    // Once more into a folder that cannot be made: the end page says so.
    QFile blocker(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/blocked"));
    blocker.open(QIODevice::WriteOnly);
    blocker.close();
    setup = buildWizard();
    const QList<SetupPage*> again = setup->states();
    Script failing([setup] { setup->Destroy(); });
    failing
        .when(current(again[0]),
              [&] {
                  click(qobject_cast<WelcomePage*>(again[0])->acceptButton());
                  click(again[0]->NextButton);
              })
        .when(current(again[1]),
              [&] {
                  typeInto(qobject_cast<TypePage*>(again[1])->programDirBox(),
                           blocker.fileName() + QStringLiteral("/НУВ Документи"));
                  click(again[1]->NextButton);
              })
        .when(current(again[2]), [&] { click(again[2]->NextButton); })
        .when(current(again[3]), [&] {
            shot(QStringLiteral("4b-end-failed.png"));
            click(again[3]->NextButton);
        });
    failing.start();
    setup->Run();
    flushDeletes();

    // Each question is shown in its own modal QuestionBox::ask. The singleShot set just before
    // fires inside that loop, takes the picture and closes the box, so ask returns.
    for (const auto& [title, file] :
         {std::pair{QStringLiteral("Потвърждение"), QStringLiteral("5-uninstall-question.png")},
          std::pair{QStringLiteral("Данни на фирмите"), QStringLiteral("6-firms-question.png")}}) {
        QTimer::singleShot(300, [title = title, file = file] {
            shot(file);
            if (xb::Dialog* d = visibleDialog(title)) d->close();
        });
        // The first pair is told apart by its file name starting with '5'.
        if (file.startsWith(u'5'))
            QuestionBox::ask(title, removalQuestion(), {QStringLiteral("ОК"), QStringLiteral("Отказ")}, 2);
        else
            QuestionBox::ask(title, firmsQuestion(program + QStringLiteral("/data")),
                             {QStringLiteral("Да"), QStringLiteral("Не")}, 2);
    }
    // Returns 0 whatever happened, since nothing here is checked.
    return 0;
}
