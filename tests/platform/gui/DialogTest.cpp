/*
 * Tests a dialog layer built on Qt, whose positions count from the lower-left corner of the screen
 * or of the containing area. The tests cover converting those positions to and from Qt's top-left
 * rectangles, and where windows and controls land when they are created, moved or resized. They
 * also cover how close requests, posted events and keyboard focus are delivered, and how a
 * disabled window refuses input and is kept below the window that disabled it. Each test builds
 * its windows on a fixed desktop or through the ShownDialog helper and calls settle() so queued
 * events are handled before checking. Dialogs are then destroyed and their deferred deletions
 * flushed.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTimer>
#include <QTouchEvent>

#include "common/GuiTestSupport.h"
#include "common/QtPrinters.h"
#include "common/WindowManagerClose.h"
#include "platform/gui/Events.h"

namespace {

using guitest::settle;

// A rectangle's Qt top is areaHeight - y - height: for the second case, 300 - 40 - 24 = 236. In
// the fourth case -10.5 rounds away from zero to -11, and 100 - (-3) - 10 = 93.
TEST(GeometryTest, LowerLeftRectanglesBecomeQtRectangles) {
    struct Case {
        QPointF pos;
        QSizeF size;
        int areaHeight;
        QRect qt;
    };
    const Case cases[] = {
        {{0, 0}, {100, 20}, 300, QRect(0, 280, 100, 20)},
        {{16, 40}, {80, 24}, 300, QRect(16, 236, 80, 24)},
        {{358, 286.5}, {308, 225}, 768, QRect(358, 256, 308, 225)},  // .5 rounds away from zero
        {{-10.5, -3}, {20, 10}, 100, QRect(-11, 93, 20, 10)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xb::toQtRect(c.pos, c.size, c.areaHeight), c.qt);
        // Converting back gives the rounded position, so a fractional position does not survive
        // the round trip.
        EXPECT_EQ(xb::fromQtRect(c.qt, c.areaHeight),
                  QPoint(xb::roundHalfAway(c.pos.x()), xb::roundHalfAway(c.pos.y())));
    }
    // Pixels: the bottom row is 0 in both directions.
    EXPECT_EQ(xb::fromQtPoint(QPoint(5, 99), 100), QPoint(5, 0));
    EXPECT_EQ(xb::toQtPoint(QPoint(5, 0), 100), QPoint(5, 99));
}

TEST(DialogTest, ATopLevelDialogStandsOnTheScreenByItsLowerLeftCorner) {
    guitest::FixedDesktop desktop;
    // The second argument is the owner window, as the next test shows; here both the parent and
    // the owner are null, so this is a top-level window.
    auto* dialog = new xb::Dialog(nullptr, nullptr, QPointF(358, 286.5), QSizeF(308, 225));
    EXPECT_FALSE(dialog->isCreated());  // nothing on screen before create
    dialog->setTitle(QStringLiteral("Заглавие"));
    dialog->setBorder(xb::Dialog::DialogFrame);
    dialog->create();
    ASSERT_TRUE(dialog->isCreated());
    QWidget* w = dialog->widget();
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Заглавие"));
    // The frame adds {8, 25}: the drawing area is the rest.
    EXPECT_EQ(w->size(), QSize(300, 200));
    EXPECT_EQ(dialog->drawingArea()->currentSize(), QSize(300, 200));
    // The top edge comes from the outer height: 286.5 rounds to 287, and 768 - 287 - 225 = 256.
    // The expectation assumes the fixed desktop is 768 pixels high.
    EXPECT_EQ(w->pos(), QPoint(358, 768 - 287 - 225));
    EXPECT_EQ(dialog->currentSize(), QSize(308, 225));
    // Destroy only schedules deletion; flushDeletes runs the deferred deletes so nothing outlives
    // the fixed desktop.
    dialog->destroy();
    guitest::flushDeletes();
}

// Only a window with setMoveWithOwner(true) is shifted when its owner moves; a plain owned window
// keeps its screen position.
TEST(DialogTest, AWindowThatMovesWithItsOwnerFollowsItsMovesAnotherStays) {
    guitest::FixedDesktop desktop;
    auto* owner = new xb::Dialog(nullptr, nullptr, QPointF(100, 300), QSizeF(400, 300));
    owner->create();
    auto* follows = new xb::Dialog(nullptr, owner, QPointF(150, 200), QSizeF(200, 100));
    follows->setMoveWithOwner(true);
    follows->create();
    auto* stays = new xb::Dialog(nullptr, owner, QPointF(400, 200), QSizeF(200, 100));
    stays->create();
    settle();
    const QPoint ownerAt = owner->widget()->pos();
    const QPoint followsAt = follows->widget()->pos();
    const QPoint staysAt = stays->widget()->pos();
    // Going from (100, 300) to (130, 280) lowers the window by 20 in lower-left terms, which is
    // +20 on Qt's downward y axis, hence (30, 20).
    owner->setPos(QPointF(130, 280));
    settle();
    const QPoint moved = owner->widget()->pos() - ownerAt;
    EXPECT_EQ(moved, QPoint(30, 20));
    EXPECT_EQ(follows->widget()->pos(), followsAt + moved);
    EXPECT_EQ(stays->widget()->pos(), staysAt);
    // The owned windows are destroyed before their owner.
    for (xb::Dialog* d : {follows, stays, owner}) d->destroy();
    guitest::flushDeletes();
}

TEST(DialogTest, ChildrenKeepTheirDistanceFromTheBottomWhenTheParentGrows) {
    guitest::ShownDialog d;
    // The first constructor argument is the containing area; the position is measured from that
    // area's bottom edge.
    auto* label = new xb::Static(d.area(), nullptr, QPointF(16, 40), QSizeF(100, 20));
    label->setCaption(QStringLiteral("Текст"));
    label->create();
    // The helper's drawing area is 300 high: 300 - 40 - 20 = 240.
    EXPECT_EQ(label->widget()->geometry(), QRect(16, 300 - 40 - 20, 100, 20));
    const QSize frame = d.dialog->frameSize();
    // setSize takes the outer size, so the frame is added to get a 400 by 350 drawing area.
    d.dialog->setSize(QSizeF(400 + frame.width(), 350 + frame.height()));
    settle();
    EXPECT_EQ(d.area()->currentSize(), QSize(400, 350));
    // After growth the Qt top is recomputed as 350 - 40 - 20 = 290, while the lower-left position
    // stays at (16, 40).
    EXPECT_EQ(label->widget()->geometry(), QRect(16, 350 - 40 - 20, 100, 20));
    EXPECT_EQ(label->currentPos(), QPoint(16, 40));
}

TEST(DialogTest, TheCloseBoxRunsTheCloseCallbackAndDestroyEndsTheModalLoop) {
    guitest::ShownDialog d;
    int closes = 0;
    // The callback does the destroying itself; without destroy() the modal loop would not end and
    // runModal would not return.
    d.dialog->onClose = [&](xb::Part* self) {
        ++closes;
        static_cast<xb::Dialog*>(self)->destroy();
    };
    // A QPointer becomes null once the dialog object is deleted, which lets the test see the
    // deferred deletion happen.
    QPointer<xb::Dialog> dialog = d.dialog;
    // A zero-delay timer fires only after runModal has started its loop, so the close arrives
    // inside that loop.
    QTimer::singleShot(0, [&] { d.window()->close(); });  // the window system's close request
    d.dialog->runModal();                                 // returns when destroy ends the loop
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(dialog);  // still there until control is back in the outer loop
    EXPECT_TRUE(dialog->isDestroyed());
    guitest::flushDeletes();
    EXPECT_FALSE(dialog);
    // The dialog has already been deleted, so the helper's pointer is cleared.
    d.dialog = nullptr;
}

// Posted events are queued rather than handled at once, and they are delivered in posting order
// even when their kinds and targets differ.
TEST(DialogTest, PostedEventsArriveLaterInTheOrderPosted) {
    guitest::ShownDialog d;
    QStringList log;
    d.area()->onKeyboard = [&](int key, xb::Part*) { log << QStringLiteral("key %1").arg(key); };
    d.dialog->onClose = [&](xb::Part*) { log << QStringLiteral("close"); };
    xb::postAppEvent(xb::event::Keyboard, 65648, {}, d.area());
    xb::postAppEvent(xb::event::Close, {}, {}, d.dialog);
    xb::postAppEvent(xb::event::Keyboard, 27, {}, d.area());
    EXPECT_TRUE(log.isEmpty());
    settle();
    EXPECT_EQ(log,
              (QStringList{QStringLiteral("key 65648"), QStringLiteral("close"), QStringLiteral("key 27")}));
}

// dropPendingInput discards only queued input: the posted keyboard event is lost, while the posted
// close and the Qt timer still run.
TEST(DialogTest, DroppingPendingInputKeepsOtherEvents) {
    guitest::ShownDialog d;
    QStringList log;
    d.area()->onKeyboard = [&](int key, xb::Part*) { log << QStringLiteral("key %1").arg(key); };
    d.dialog->onClose = [&](xb::Part*) { log << QStringLiteral("close"); };
    bool timerFired = false;
    QTimer::singleShot(0, [&] { timerFired = true; });
    xb::postAppEvent(xb::event::Keyboard, 13, {}, d.area());
    xb::postAppEvent(xb::event::Close, {}, {}, d.dialog);
    xb::dropPendingInput();
    settle();
    EXPECT_EQ(log, QStringList{QStringLiteral("close")});
    EXPECT_TRUE(timerFired);
}

// Disabling blocks mouse clicks, keys and the window system's close, yet leaves the widgets
// enabled in Qt so they keep their normal look.
TEST(DialogTest, ADisabledDialogRefusesInputWithoutGreying) {
    guitest::ShownDialog d;
    auto* button = new xb::PushButton(d.area(), nullptr, QPointF(16, 16), QSizeF(80, 24));
    button->setCaption(QStringLiteral("ОК"));
    button->setTabStop(true);
    button->create();
    int activations = 0;
    int keys = 0;
    int closes = 0;
    button->onActivate = [&](xb::Part*) { ++activations; };
    d.area()->onKeyboard = [&](int, xb::Part*) { ++keys; };
    d.dialog->onClose = [&](xb::Part*) { ++closes; };
    button->setFocus();
    settle();

    d.dialog->disable();
    EXPECT_FALSE(d.dialog->isEnabled());
    QTest::mouseClick(button->widget(), Qt::LeftButton);
    guitest::pressKey(guitest::keyTarget(d.window()), Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    QCloseEvent closeEvent;
    // The close event is marked spontaneous so it is treated as coming from the window system; a
    // disabled window refuses that kind of close.
    QSpontaneKeyEvent::setSpontaneous(&closeEvent);
    QApplication::sendEvent(d.window(), &closeEvent);
    settle();
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(button->widget()->isEnabled());  // not greyed
    EXPECT_TRUE(d.window()->isVisible());

    // Posted toolkit events are not input: they still arrive.
    xb::postAppEvent(xb::event::Activate, {}, {}, button);
    settle();
    EXPECT_EQ(activations, 1);

    d.dialog->enable();
    // Once enabled, the click reaches the button synchronously, so no settle() is needed before
    // the count rises to 2.
    QTest::mouseClick(button->widget(), Qt::LeftButton);
    EXPECT_EQ(activations, 2);
}

// Takes the input events that reach a widget past the application's filters,
// as a widget that handles touches and pens would (so that Qt hands it the
// rest of a touch once it has taken the beginning).
class Arrivals : public QObject {
  public:
    // Records input event types in arrival order, so the test can compare them with the order
    // sent.
    QList<QEvent::Type> seen;
    bool eventFilter(QObject*, QEvent* e) override {
        // Events that are not user input pass through untouched, so painting and layout are
        // unaffected.
        if (!xb::isUserInput(e->type())) return false;
        seen << e->type();
        // Returning true consumes the event; accepting the start of a touch is what makes Qt
        // deliver its later points here.
        return true;
    }
};

// Touch and tablet events are sent straight to the widget, so any refusal has to happen before the
// widget's own event filters run.
TEST(DialogTest, ADisabledDialogRefusesTouchAndTabletInputToo) {
    guitest::ShownDialog d;
    QWidget* target = d.area()->widget();
    // Without this attribute Qt does not deliver touch events to the widget at all.
    target->setAttribute(Qt::WA_AcceptTouchEvents);
    Arrivals arrivals;
    target->installEventFilter(&arrivals);
    QPointingDevice* touchScreen = QTest::createTouchDevice();
    // A stylus pen device that reports position only, used to build the tablet events.
    const QPointingDevice pen(QStringLiteral("pen"), 2, QInputDevice::DeviceType::Stylus,
                              QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position, 1, 1);
    const QPointF at(20, 20);
    auto send = [&](QEvent::Type type) {
        const QPointF global = target->mapToGlobal(at);
        if (type == QEvent::TouchBegin || type == QEvent::TouchUpdate || type == QEvent::TouchEnd) {
            // Each touch event type is given the matching point state, as a real touch sequence
            // would have.
            const QEventPoint::State state = type == QEvent::TouchBegin ? QEventPoint::Pressed
                                             : type == QEvent::TouchEnd ? QEventPoint::Released
                                                                        : QEventPoint::Updated;
            QTouchEvent e(type, touchScreen, Qt::NoModifier, {QEventPoint(1, state, at, global)});
            QApplication::sendEvent(target, &e);
        } else {
            // The release reports no buttons held, while press and move hold the left button.
            const Qt::MouseButtons held = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
            QTabletEvent e(type, &pen, at, global, 0.5, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton, held);
            QApplication::sendEvent(target, &e);
        }
    };
    const QList<QEvent::Type> kinds = {QEvent::TouchBegin,  QEvent::TouchUpdate, QEvent::TouchEnd,
                                       QEvent::TabletPress, QEvent::TabletMove,  QEvent::TabletRelease};

    d.dialog->disable();
    for (QEvent::Type type : kinds) send(type);
    // On failure, the message shows how many events slipped through.
    EXPECT_TRUE(arrivals.seen.isEmpty()) << arrivals.seen.size() << " input events came through";

    d.dialog->enable();
    for (QEvent::Type type : kinds) send(type);
    // Once enabled, every event arrives, in the order sent.
    EXPECT_EQ(arrivals.seen, kinds);
}

// A window that disables others while it runs is a dialog-type window kept
// above the first one it disables (its transient parent), not a child of it;
// activating a window it disables brings it to the front again, or the window
// that in turn disables it.
TEST(DialogTest, AWindowThatDisablesOthersStaysAboveThemAndComesForwardWhenOneIsActivated) {
    guitest::ShownDialog main;
    auto makeWindow = [](const QString& title, QPointF pos) {
        // The last argument is false here, unlike the earlier dialogs, which leave it at its
        // default.
        auto* d = new xb::Dialog(nullptr, nullptr, pos, QSizeF(200, 120), xb::PresParams(), false);
        d->setTitle(title);
        return d;
    };
    xb::Dialog* other = makeWindow(QStringLiteral("other"), QPointF(600, 100));
    other->create();
    other->show();
    xb::Dialog* box = makeWindow(QStringLiteral("box"), QPointF(150, 150));
    box->disableWindow(main.dialog);
    box->disableWindow(other);
    // A window never disables itself; box stays enabled, as checked below.
    box->disableWindow(box);  // not its own
    box->create();
    box->show();
    box->setFocus();
    settle();
    EXPECT_FALSE(main.dialog->isEnabled());
    EXPECT_FALSE(other->isEnabled());
    EXPECT_TRUE(box->isEnabled());
    // The window kept above is the first one disabled, not the last.
    EXPECT_EQ(box->keptAbove(), main.dialog);
    EXPECT_EQ(other->disabledBy(), box);
    EXPECT_EQ(guitest::stackingOf(box->widget()), guitest::dialogAbove(main.window()));
    EXPECT_EQ(guitest::stackingOf(other->widget()), QStringLiteral("window"));
    // Being kept above does not make the box a child widget: it stays top-level.
    EXPECT_EQ(box->widget()->parentWidget(), nullptr);
    // Activating either disabled window makes the box the active window instead.
    for (QWidget* disabled : {main.window(), other->widget()}) {
        guitest::activateWindow(disabled);
        EXPECT_TRUE(guitest::waitActive(box->widget())) << disabled->windowTitle().toStdString();
    }

    // A question over the box: the main window activated brings the question forward.
    xb::Dialog* question = makeWindow(QStringLiteral("question"), QPointF(200, 200));
    question->disableWindow(box);
    question->create();
    question->show();
    settle();
    EXPECT_EQ(guitest::stackingOf(question->widget()), guitest::dialogAbove(box->widget()));
    // Activation follows the chain: main is disabled by box, box by question, so the question
    // becomes active.
    guitest::activateWindow(main.window());
    EXPECT_TRUE(guitest::waitActive(question->widget()));

    // Enabled again, a window keeps the activation.
    question->destroy();
    box->destroy();
    main.dialog->enable();
    other->enable();
    // Enabling a window clears its disabledBy link, so activating it no longer hands activation
    // on.
    EXPECT_EQ(main.dialog->disabledBy(), nullptr);
    guitest::activateWindow(main.window());
    EXPECT_TRUE(guitest::waitActive(main.window()));
    other->destroy();
}

// The close box of a window that another disables, as the window system
// gives it (through the window's QWindow): the window stays, with its
// contents, its close callback is not run, and the window that disables it
// comes to the front and becomes the active one. Enabled again, the window
// closes at its close box.
TEST(DialogTest, AWindowThatAnotherDisablesStaysAtItsCloseBox) {
    guitest::ShownDialog held;
    auto* field = new xb::EntryField(held.area(), nullptr, QPointF(16, 16), QSizeF(120, 20));
    field->create();
    // The text is set so the test can check that the refused close left the window's contents
    // intact.
    field->setData(vars::Value(QStringLiteral("typed")));
    int closes = 0;
    held.dialog->onClose = [&](xb::Part*) { ++closes; };
    auto makeWindow = [](const QString& title, QPointF pos) {
        auto* d = new xb::Dialog(nullptr, nullptr, pos, QSizeF(200, 120), xb::PresParams(), false);
        d->setTitle(title);
        d->create();
        d->show();
        return d;
    };
    xb::Dialog* box = makeWindow(QStringLiteral("box"), QPointF(150, 150));
    box->disableWindow(held.dialog);
    // Another window of the program is the active one when the close comes.
    xb::Dialog* other = makeWindow(QStringLiteral("other"), QPointF(600, 100));
    guitest::activateWindow(other->widget());
    ASSERT_TRUE(guitest::waitActive(other->widget()));

    // Counts the close events that reach the window, which shows the close did arrive and was
    // refused rather than never sent.
    guitest::CloseArrivals arrived(held.window());
    guitest::windowManagerClose(held.window());
    settle();
    EXPECT_EQ(arrived.count(), 1);
    EXPECT_TRUE(held.window()->isVisible());
    EXPECT_FALSE(held.dialog->isDestroyed());
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(field->getData().toText(), QStringLiteral("typed"));
    EXPECT_TRUE(box->widget()->isVisible());
    // The disabling window becomes active even though a third window was active when the close
    // came.
    EXPECT_TRUE(guitest::waitActive(box->widget()));

    // Enabled again: the close box closes the window.
    box->destroy();
    held.dialog->enable();
    guitest::windowManagerClose(held.window());
    settle();
    // The second close also arrives and this time runs the callback once.
    EXPECT_EQ(arrived.count(), 2);
    EXPECT_EQ(closes, 1);
    other->destroy();
}

TEST(DialogTest, FocusQueriesNameThePartWithTheFocus) {
    guitest::ShownDialog d;
    auto* first = new xb::EntryField(d.area(), nullptr, QPointF(16, 200), QSizeF(100, 20));
    first->setTabStop(true);
    first->create();
    auto* second = new xb::EntryField(d.area(), nullptr, QPointF(16, 170), QSizeF(100, 20));
    second->setTabStop(true);
    second->create();
    // The label is not a tab stop, so Tab passes over it.
    auto* label = new xb::Static(d.area(), nullptr, QPointF(16, 140), QSizeF(100, 20));
    label->create();
    auto* third = new xb::PushButton(d.area(), nullptr, QPointF(16, 100), QSizeF(80, 24));
    third->setTabStop(true);
    third->create();
    // Tab order follows creation, not position: first was made first though it sits highest.
    first->setFocus();
    settle();
    EXPECT_EQ(xb::focusPart(), first);
    EXPECT_TRUE(first->hasInputFocus());
    // Tab moves along the tab stops in the order they were made, and wraps.
    xb::sendAppEvent(xb::event::Keyboard, 9, {}, first);
    EXPECT_EQ(xb::focusPart(), second);
    xb::sendAppEvent(xb::event::Keyboard, 9, {}, second);
    EXPECT_EQ(xb::focusPart(), third);
    xb::sendAppEvent(xb::event::Keyboard, 9, {}, third);
    EXPECT_EQ(xb::focusPart(), first);
    // This key code moves focus backwards: from first, it wraps to the last tab stop, third.
    xb::sendAppEvent(xb::event::Keyboard, 131081, {}, first);
    EXPECT_EQ(xb::focusPart(), third);
    // A container's Tab moves on from the control that has the focus.
    xb::sendAppEvent(xb::event::Keyboard, 9, {}, d.area());
    EXPECT_EQ(xb::focusPart(), first);
}

}  // namespace
