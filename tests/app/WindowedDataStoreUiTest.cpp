// The data store's windows on screen: a message through ButtonsBox answers
// with the pressed button, and the progress window has its title, bar and
// caption where they belong and goes away when the run ends.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "AppTestSupport.h"
#include "app/WindowedDataStoreUi.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Static.h"
#include "platform/vars/Store.h"
#include "ui/ButtonsBox.h"
#include "ui/SharedColors.h"
#include "ui/controls/ProgressBar.h"

namespace {

using apptest::settle;
using apptest::visibleDialog;

// Each test starts with D_StandAlone declared and the shared colours loaded, and TearDown clears
// the whole store so no variable carries over to the next test.
class WindowedUi : public ::testing::Test {
  protected:
    void SetUp() override {
        vars::Store::global().declare(QStringLiteral("D_StandAlone"), vars::Value(true));
        LOADCOLORS();
    }
    void TearDown() override { vars::Store::global().clear(); }
    WindowedDataStoreUi ui;
};

}  // namespace

TEST_F(WindowedUi, MessageGivesThePressedButton) {
    QStringList captions;
    QString text;
    // The zero-delay timer runs only once the message's own loop processes events, because
    // ui.message blocks until a button is pressed; it then activates the button whose cargo is 2.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<ButtonsBox*>(visibleDialog(QStringLiteral("Потвърждение")));
        ASSERT_TRUE(box);
        captions = box->choices();
        text = box->text();
        for (xb::Part* p : box->drawingArea()->childList())
            if (auto* b = qobject_cast<xb::PushButton*>(p); b && b->cargo == vars::Value(2))
                xb::sendAppEvent(xb::event::Activate, vars::Value(), vars::Value(), b);
    });
    // The value returned is the cargo of the activated button, so 2 is expected here.
    EXPECT_EQ(ui.message(nullptr, QStringLiteral("Потвърждение"), QStringLiteral("Моля, потвърдете?"),
                         {QStringLiteral("Индексиране"), QStringLiteral("Отказ")}),
              2);
    EXPECT_EQ(captions, (QStringList{"Индексиране", "Отказ"}));
    EXPECT_EQ(text, QStringLiteral("Моля, потвърдете?"));
}

TEST_F(WindowedUi, ProgressWindowLayoutAndLifetime) {
    {
        // The window lives as long as `progress`; leaving the inner scope ends the run.
        auto progress = ui.progress(QStringLiteral("Индексиране"), 9);
        settle();
        xb::Dialog* window = visibleDialog(QStringLiteral("Индексиране"));
        ASSERT_TRUE(window);
        // 416 x 80 is 16 pixels more than the parts inside: the 400-wide bar and caption, and 24 +
        // 40 = 64 high.
        EXPECT_EQ(window->drawingArea()->currentSize(), QSize(416, 80));
        const auto bars = window->findChildren<ProgressBar*>();
        ASSERT_EQ(bars.size(), 1);
        EXPECT_EQ(bars[0]->minimum(), 0);
        EXPECT_EQ(bars[0]->maximum(), 9);
        EXPECT_EQ(bars[0]->currentSize(), QSize(400, 24));
        EXPECT_TRUE(bars[0]->threadRunning());

        progress->setCaption(QStringLiteral("Индексиране на BANK"));
        progress->increment();
        progress->increment();
        // Two increments from the minimum 0 show 2 on the bar.
        EXPECT_EQ(bars[0]->displayed(), 2);
        xb::Static* caption = nullptr;
        // The caption is taken as the drawing area's child that is not the bar.
        for (xb::Part* p : window->drawingArea()->childList())
            if (p != bars[0]) caption = qobject_cast<xb::Static*>(p);
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->caption(), QStringLiteral("Индексиране на BANK"));
        EXPECT_EQ(caption->currentSize(), QSize(400, 40));
    }
    settle();
    // Deferred deletes are flushed so the ended window is gone before it is looked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(visibleDialog(QStringLiteral("Индексиране")));
}
