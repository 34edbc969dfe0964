// Tests under the shared runner for test_modal_watchdog (run by it with a
// short deadline): a box nobody answers, a box that ignores its close box,
// and a test after them with a box that is answered.

#include <gtest/gtest.h>

#include <QPointer>
#include <QTimer>

#include "common/GuiTestSupport.h"

namespace {

// A modal box with a title and a text, run until its loop ends (its close box
// destroys it). `refusing`: the box refuses input, its close box included.
QPointer<xb::Dialog> runBox(const QString& title, const QString& text, bool refusing,
                            const std::function<void(xb::Dialog*)>& whileRunning = {}) {
    auto* box = new xb::Dialog(nullptr, nullptr, QPointF(100, 100), QSizeF(300, 120));
    box->setTitle(title);
    box->create();
    auto* label = new xb::Static(box->drawingArea(), nullptr, QPointF(10, 40), QSizeF(260, 20));
    label->setCaption(text);
    label->create();
    if (refusing) box->disable();
    box->show();
    QPointer<xb::Dialog> alive(box);
    if (whileRunning) QTimer::singleShot(0, box, [box, whileRunning] { whileRunning(box); });
    box->runModal();
    return alive;
}

}  // namespace

TEST(UnansweredBox, StandsUntilTheWatchdogClosesIt) {
    const QPointer<xb::Dialog> box =
        runBox(QStringLiteral("Въпрос без отговор"), QStringLiteral("Никой не отговаря."), false);
    EXPECT_TRUE(!box || box->isDestroyed());
}

TEST(UnansweredBox, IgnoresItsCloseBox) {
    runBox(QStringLiteral("Упорит въпрос"), QStringLiteral("Не се затваря."), true);
}

TEST(UnansweredBox, TheNextTestRunsAndItsBoxIsAnswered) {
    const QPointer<xb::Dialog> box = runBox(QStringLiteral("Въпрос"), QStringLiteral("Отговорен."), false,
                                            [](xb::Dialog* d) { d->widget()->close(); });
    EXPECT_TRUE(!box || box->isDestroyed());
}
