// A window with progress bars advanced by a busy user-interface thread that
// serves no events while it works, to see (and photograph) that the bars move.
// Usage: progress_bar_demo [folder for screenshots]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QStyleFactory>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/gui/Toolkit.h"
#include "ui/controls/ProgressBar.h"

namespace {

// Serves events for `ms` milliseconds, at most 10 ms per processEvents call, so the window can map
// and repaint. The busy loop below deliberately never calls it.
void serveEvents(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Saves a picture of the whole primary screen; window id 0 grabs the entire screen. Without a
// folder given on the command line, nothing is saved.
void shoot(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return;
    QScreen* screen = QGuiApplication::primaryScreen();
    screen->grabWindow(0).save(QDir(folder).filePath(name));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    auto* dialog = new xb::Dialog(nullptr, nullptr, QPointF(100, 300), QSizeF(480, 230));
    dialog->setTitle(QStringLiteral("Progress"));
    dialog->create();
    xb::Part* area = dialog->drawingArea();

    auto* caption = new xb::Static(area, nullptr, QPointF(8, 160), QSizeF(400, 20));
    caption->setCaption(QStringLiteral("Busy: no events are served while the bars advance"));
    caption->create();

    // Five bars show the default settings, the XP look, XP filled with fading and percent, classic
    // filled with percent, and a tall bar.
    auto* plain = new ProgressBar(area, nullptr, QPointF(8, 120), QSizeF(400, 24));  // default settings
    auto* xp = new ProgressBar(area, nullptr, QPointF(8, 84), QSizeF(400, 24));
    xp->setStyle(ProgressBar::XpLook);
    auto* xpFilled = new ProgressBar(area, nullptr, QPointF(8, 48), QSizeF(400, 24));
    xpFilled->setStyle(ProgressBar::XpLook + ProgressBar::Continuous + ProgressBar::XpFade);
    xpFilled->setPercent(true);
    auto* classicFilled = new ProgressBar(area, nullptr, QPointF(8, 12), QSizeF(400, 24));
    classicFilled->setStyle(ProgressBar::ClassicLook + ProgressBar::Continuous);
    classicFilled->setPercent(true);
    // No style is set here. Since the bar is taller than wide, create() settles a vertical
    // orientation from its shape.
    auto* vertical = new ProgressBar(area, nullptr, QPointF(430, 12), QSizeF(24, 190));
    const QList<ProgressBar*> bars{plain, xp, xpFilled, classicFilled, vertical};
    // The step count is also every bar's maximum, so all bars are full when the loop ends.
    constexpr int kSteps = 60;
    for (ProgressBar* bar : bars) {
        bar->setMinimum(0);
        bar->setMaximum(kSteps);
        bar->create();
    }
    serveEvents(500);  // the window maps and shows its empty bars

    // The long job: 100 ms of work per step, no event served in between.
    for (int step = 1; step <= kSteps; ++step) {
        // The sleep stands for work. Because no event is served, any movement on screen must come
        // from the bars painting by themselves.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (ProgressBar* bar : bars) bar->increment();
        // At steps 15, 30, 45 and 60 the step is printed and flushed at once, so an observer sees
        // it while the loop still blocks. A screenshot named with the step in two digits is taken
        // as well.
        if (step % 15 == 0) {
            std::printf("step %d\n", step);
            std::fflush(stdout);
            shoot(folder, QStringLiteral("progress_busy_step%1.png").arg(step, 2, 10, QChar(u'0')));
        }
    }
    // Serving events now lets the final state reach the screen before the last screenshot.
    serveEvents(600);
    shoot(folder, QStringLiteral("progress_done.png"));
    // Each bar is destroyed before its dialog. The short event pass afterwards lets the teardown
    // run before the program exits.
    for (ProgressBar* bar : bars) bar->destroy();
    dialog->destroy();
    serveEvents(100);
    return 0;
}
