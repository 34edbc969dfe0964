/*
 * Checks the modal message box with numbered buttons: its answers, its effect on the window that
 * owns it, and its layout. runBox starts the box's Run loop and does the test's actions from a
 * zero-delay timer that fires inside that loop. After the loop it processes pending events and
 * deferred deletes, so the box is gone before the checks. Owner provides a stand-alone
 * application, a fixed desktop and a shown dialog for each test. Each test then checks the number
 * Run returns (1-based for buttons, 0 for Esc, the close box or a lost owner) and that the owner
 * is enabled again.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <functional>

#include "UiTestSupport.h"
#include "common/QtPrinters.h"
#include "ui/ButtonsBox.h"
#include "ui/DesktopGeometry.h"

namespace {

using uitest::settle;

// Runs a box; `whileRunning` acts on it from inside its event loop.
int runBox(ButtonsBox* box, std::function<void(ButtonsBox*)> whileRunning) {
    // A zero-delay timer runs only once Run's event loop is processing events, so the actions
    // happen while the box is modal.
    QTimer::singleShot(0, [box, whileRunning] {
        settle();
        whileRunning(box);
    });
    const int result = box->Run();
    // Run has returned, but deferred deletes from the box's closing are processed here so that
    // later checks see it gone.
    settle();
    uitest::flushDeletes();
    return result;
}

QList<xb::PushButton*> buttonsOf(ButtonsBox* box) {
    QList<xb::PushButton*> out;
    // The box's push buttons, in the order they sit among the drawing area's children, so index 0
    // is button 1.
    for (xb::Part* p : box->drawingArea()->childList())
        if (auto* b = qobject_cast<xb::PushButton*>(p)) out << b;
    return out;
}

xb::Static* textOf(ButtonsBox* box) {
    // The first child of the drawing area is taken as the text. This returns null if it is not a
    // Static.
    return qobject_cast<xb::Static*>(box->drawingArea()->childList().value(0));
}

struct Owner {
    uitest::StandAlone standAlone;
    uitest::FixedDesktop desktop;
    xb::Dialog* dialog = uitest::showDialog();
    // The destructor body runs before the members are destroyed, so the dialog goes while the
    // stand-alone application and the fixed desktop still exist.
    ~Owner() {
        dialog->destroy();
        uitest::flushDeletes();
    }
};

TEST(ButtonsBoxTest, OneOkButtonByDefaultAndItsNumberWhenPressed) {
    Owner owner;
    auto* box = new ButtonsBox(owner.dialog, QStringLiteral("Съобщение"), QStringLiteral("Готово."));
    box->Create();
    ASSERT_EQ(buttonsOf(box).size(), 1);
    EXPECT_EQ(static_cast<QPushButton*>(buttonsOf(box).at(0)->widget())->text(), QStringLiteral("ОК"));
    EXPECT_EQ(box->widget()->windowTitle(), QStringLiteral("Съобщение"));
    const int result = runBox(box, [](ButtonsBox* b) {
        EXPECT_TRUE(b->widget()->isVisible());
        EXPECT_EQ(xb::focusPart(), buttonsOf(b).at(0));  // the first button has the focus
        QTest::mouseClick(buttonsOf(b).at(0)->widget(), Qt::LeftButton);
    });
    // The only button is number 1.
    EXPECT_EQ(result, 1);
}

TEST(ButtonsBoxTest, TheOwnerRefusesInputWhileTheBoxRunsAndEnterPressesTheFocusedButton) {
    Owner owner;
    int ownerKeys = 0;
    // Counts every key the owner's drawing area receives, so the test can show that none arrive
    // while the box runs.
    owner.dialog->drawingArea()->onKeyboard = [&](int, xb::Part*) { ++ownerKeys; };
    auto* box = new ButtonsBox(owner.dialog->drawingArea(), QStringLiteral("Въпрос"),
                               QStringLiteral("Изтриване?"), {QStringLiteral("Да"), QStringLiteral("Не")});
    box->Create();
    const int result = runBox(box, [&](ButtonsBox* b) {
        // The owner is disabled for the whole run and enabled again afterwards.
        EXPECT_FALSE(owner.dialog->isEnabled());
        uitest::pressKey(owner.dialog->widget(), Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        EXPECT_EQ(ownerKeys, 0);
        // A window manager keeps the box above its owner's window (the owner
        // given is its drawing area), and the owner activated brings the box
        // back to the front.
        EXPECT_EQ(guitest::stackingOf(b->widget()), guitest::dialogAbove(owner.dialog->widget()));
        guitest::activateWindow(owner.dialog->widget());
        EXPECT_TRUE(guitest::waitActive(b->widget()));
        b->widget()->activateWindow();
        QApplication::setActiveWindow(b->widget());
        settle();
        QWidget* target = uitest::keyTarget(b->widget());
        // The arrow moves the focus from "Да" to "Не". Enter then presses "Не", giving 2.
        uitest::pressKey(target, Qt::Key_Right);  // Controller: on to "Не"
        settle();
        uitest::pressKey(uitest::keyTarget(b->widget()), Qt::Key_Return, Qt::NoModifier,
                         QStringLiteral("\r"));
    });
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(owner.dialog->isEnabled());
}

TEST(ButtonsBoxTest, EscAndTheCloseBoxGiveZero) {
    Owner owner;
    auto* box = new ButtonsBox(owner.dialog, QString(), QStringLiteral("Текст"),
                               {QStringLiteral("Да"), QStringLiteral("Не")});
    box->Create();
    EXPECT_EQ(runBox(box,
                     [](ButtonsBox* b) {
                         uitest::pressKey(uitest::keyTarget(b->widget()), Qt::Key_Escape, Qt::NoModifier,
                                          QString(QChar(27)));
                     }),
              0);
    EXPECT_TRUE(owner.dialog->isEnabled());

    box = new ButtonsBox(owner.dialog, QString(), QStringLiteral("Текст"));
    box->Create();
    EXPECT_EQ(runBox(box,
                     [](ButtonsBox* b) {
                         QCloseEvent close;
                         // The close event is marked spontaneous, as one from the window system
                         // would be. Like Esc, it gives 0.
                         QSpontaneKeyEvent::setSpontaneous(&close);
                         QApplication::sendEvent(b->widget(), &close);
                     }),
              0);
    EXPECT_TRUE(owner.dialog->isEnabled());
}

// Each way of answering, through the box's window as the window system
// delivers it; the events are processed (deferred deletes included) before
// the box's loop gets back control, as on a busy desktop. The answer still
// comes back, the owner takes input again and the box is gone.
TEST(ButtonsBoxTest, TheAnswerSurvivesEventsProcessedBeforeTheLoopReturns) {
    Owner owner;
    // Clicks through the box's QWindow at the button's centre, mapped into the box's coordinates,
    // as the window system would deliver it.
    const auto click = [](int button) {
        return [button](ButtonsBox* b) {
            QWidget* target = buttonsOf(b).at(button - 1)->widget();
            QTest::mouseClick(b->widget()->windowHandle(), Qt::LeftButton, {},
                              target->mapTo(b->widget(), target->rect().center()));
        };
    };
    const auto key = [](Qt::Key k) {
        return [k](ButtonsBox* b) { QTest::keyClick(b->widget()->windowHandle(), k); };
    };
    const struct {
        const char* way;
        std::function<void(ButtonsBox*)> answer;
        int result;
    } ways[] = {
        {"first button", click(1), 1},
        {"second button", click(2), 2},
        {"third button", click(3), 3},
        {"Enter on the focused first button", key(Qt::Key_Return), 1},
        {"Esc", key(Qt::Key_Escape), 0},
        {"the close box", [](ButtonsBox* b) { b->widget()->windowHandle()->close(); }, 0},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        // A QPointer becomes null once the box is deleted, so EXPECT_FALSE(box) shows the box was
        // destroyed after answering.
        QPointer<ButtonsBox> box =
            new ButtonsBox(owner.dialog, QStringLiteral("Въпрос"), QStringLiteral("Текст"),
                           {QStringLiteral("Да"), QStringLiteral("Не"), QStringLiteral("Отказ")});
        box->Create();
        const int result = runBox(box, [&](ButtonsBox* b) {
            b->widget()->activateWindow();
            QApplication::setActiveWindow(b->widget());
            settle();
            w.answer(b);
            settle();
            // Deferred deletes are processed inside the loop, before Run gets back control, and
            // the answer must survive that.
            uitest::flushDeletes();
        });
        EXPECT_EQ(result, w.result);
        EXPECT_FALSE(box);
        EXPECT_TRUE(owner.dialog->isEnabled());
    }
}

// The window the box serves goes while it runs (the program ending) and a
// button is clicked in the same pass of events, before or after: the caller
// gets no answer, since there is nothing left for it to act on. A box whose
// owner stays gives its answer (the test before).
TEST(ButtonsBoxTest, NoAnswerOnceTheWindowItServesHasGone) {
    Owner owner;
    for (const bool clickFirst : {false, true}) {
        SCOPED_TRACE(clickFirst ? "the click, then the window destroyed"
                                : "the window destroyed, then the click");
        xb::Dialog* served = uitest::showDialog();
        QPointer<ButtonsBox> box =
            new ButtonsBox(served->drawingArea(), QStringLiteral("Моля, изберете:"),
                           QStringLiteral("Формат?"), {QStringLiteral("BMP"), QStringLiteral("PNG")});
        box->Create();
        const int result = runBox(box, [&](ButtonsBox* b) {
            QWidget* target = buttonsOf(b).at(0)->widget();
            const QPoint at = target->mapTo(b->widget(), target->rect().center());
            QWindow* window = b->widget()->windowHandle();
            // The served window is destroyed either before or after the click, within one pass of
            // events. In both cases Run gives 0 and the box is deleted.
            if (!clickFirst) served->destroy();
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
            if (clickFirst) served->destroy();
        });
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(box);
    }
}

TEST(ButtonsBoxTest, LayoutFromTheFontAndTheButtonSize) {
    Owner owner;
    const QSize frame = BORDERSIZE();
    // Five buttons and a short text: the row decides, 5 × 96 + 16 = 496.
    auto* box = new ButtonsBox(owner.dialog, QString(), QStringLiteral("Формат?"),
                               {QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("PNG"),
                                QStringLiteral("GIF"), QStringLiteral("Отказ")});
    box->Create();
    xb::Static* text = textOf(box);
    ASSERT_TRUE(text);
    const QFontMetricsF fm(text->widget()->font());
    const int line = int(std::ceil(fm.height()));
    EXPECT_EQ(text->options(), int(xb::Static::VCentred));
    // The height is 16 above the buttons, 24 for the buttons, 16 between the buttons and the text
    // (text at y 56), 16 below it, and one text line: 48 + 24 + line.
    EXPECT_EQ(box->drawingArea()->currentSize(), QSize(496, 48 + 24 + line));
    EXPECT_EQ(box->currentSize(), QSize(496 + frame.width(), 48 + 24 + line + frame.height()));
    // Centred in the work area (1024 × 738 from y 30).
    EXPECT_EQ(box->currentPos(), QPoint(xb::roundHalfAway((1024 - 496 - frame.width()) / 2.0),
                                        xb::roundHalfAway(30 + (738 - (72 + line + frame.height())) / 2.0)));
    QList<xb::PushButton*> buttons = buttonsOf(box);
    ASSERT_EQ(buttons.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(buttons.at(i)->currentPos(), QPoint(16 + 96 * i, 16));
        EXPECT_EQ(buttons.at(i)->currentSize(), QSize(80, 24));
        // Each button's cargo is its number, counting from 1.
        EXPECT_EQ(buttons.at(i)->cargo, vars::Value(i + 1));
    }
    EXPECT_EQ(text->currentPos(), QPoint(16, 56));
    box->Destroy();
    uitest::flushDeletes();

    // A long text with "#" and "##": four lines joined by CR LF, wrapped
    // options; the box widens to the widest line + 32 and the row stays centred.
    const QString longLine = QStringLiteral("Документът съдържа грешки и не може да бъде отпечатан");
    box = new ButtonsBox(owner.dialog, QString(), longLine + QStringLiteral("#Втори ред##Четвърти"),
                         {QStringLiteral("ОК"), QStringLiteral("Отказ")});
    box->Create();
    text = textOf(box);
    // Each "#" becomes CR LF, so "##" gives an empty line: four lines in all.
    EXPECT_EQ(text->caption(), longLine + QStringLiteral("\r\nВтори ред\r\n\r\nЧетвърти"));
    EXPECT_EQ(text->options(), int(xb::Static::WordBreak));
    const int width = int(std::ceil(QFontMetricsF(text->widget()->font()).horizontalAdvance(longLine)));
    ASSERT_GT(width + 32, 2 * 96 + 16);
    EXPECT_EQ(box->drawingArea()->currentSize(), QSize(width + 32, 48 + 24 + 4 * line));
    buttons = buttonsOf(box);
    // Two buttons take 2 × 96 + 16 = 208. The wider box leaves (width + 32 − 208) / 2 on each
    // side, which is added to every button's x.
    const double x = (width + 32 - (2 * 96 + 16)) / 2.0;
    EXPECT_EQ(buttons.at(0)->currentPos(), QPoint(xb::roundHalfAway(x + 16), 16));
    EXPECT_EQ(buttons.at(1)->currentPos(), QPoint(xb::roundHalfAway(x + 16 + 96), 16));
    box->Destroy();
    uitest::flushDeletes();
}

TEST(ButtonsBoxTest, AnotherModalModeDisablesTheWindowQueue) {
    Owner owner;
    uitest::FakeApp app;
    xb::Dialog* queued = uitest::showDialog(QSizeF(200, 100), QPointF(10, 10));
    app.queue << queued;
    app.main = owner.dialog;
    vars::Store::global().declare(QStringLiteral("D_TheApp"), theAppValue(&app));
    // The last argument, 2, selects the mode in which the windows in the application's queue are
    // disabled and the owner is left alone.
    auto* box = new ButtonsBox(owner.dialog, QString(), QStringLiteral("Текст"), {QStringLiteral("ОК")}, 2);
    box->Create();
    const int result = runBox(box, [&](ButtonsBox* b) {
        EXPECT_FALSE(queued->isEnabled());
        EXPECT_TRUE(owner.dialog->isEnabled());  // the owner itself is not touched
        // An Activate event is posted to button 1, pressing it without any input device.
        xb::postAppEvent(xb::event::Activate, {}, {}, buttonsOf(b).at(0));
    });
    EXPECT_EQ(result, 1);
    // The queue is disabled once and enabled once.
    EXPECT_EQ(app.disables, 1);
    EXPECT_EQ(app.enables, 1);
    EXPECT_TRUE(queued->isEnabled());
    queued->destroy();
}

}  // namespace
