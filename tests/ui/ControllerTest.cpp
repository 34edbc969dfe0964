/*
 * Checks Controller, the keyboard handler that moves the focus between controls, presses buttons
 * and closes windows. NavigationDialog builds one dialog whose drawing area sends every key to
 * Controller. It holds five tab-stop controls and a log of button presses and close requests. Some
 * effects of Controller are posted rather than done at once, so the tests call settle before
 * reading the log. Others, such as a focus move on Enter, can be seen straight away. N_FastWork,
 * declared in the global store, decides whether Enter also presses the next button when that
 * button's cargo is the logical true.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "common/QtPrinters.h"
#include "ui/Controller.h"
#include "ui/XbpModComboBox.h"

namespace {

using uitest::settle;

// A dialog with Controller on its drawing area and, in creation order: an
// entry field, a toolkit combo box, a program combo box, and two buttons.
struct NavigationDialog {
    uitest::StandAlone standAlone;
    xb::Dialog* dialog = uitest::showDialog();
    xb::EntryField* field;
    xb::ComboBox* toolkitCombo;
    XbpModComboBox* programCombo;
    xb::PushButton* ok;
    xb::PushButton* cancel;
    QStringList log;

    NavigationDialog() {
        xb::DrawingArea* area = dialog->drawingArea();
        // Every key the drawing area gets goes to Controller, which is how keys typed on a child
        // control reach it in the last test.
        area->onKeyboard = [](int key, xb::Part* self) { Controller(key, self); };
        dialog->onClose = [this](xb::Part*) { log << QStringLiteral("close"); };
        field = new xb::EntryField(area, nullptr, QPointF(16, 250), QSizeF(100, 20));
        field->setTabStop(true);
        field->create();
        toolkitCombo = new xb::ComboBox(area, nullptr, QPointF(16, 100), QSizeF(100, 120));
        toolkitCombo->setTabStop(true);
        toolkitCombo->addItem(QStringLiteral("a"));
        toolkitCombo->addItem(QStringLiteral("b"));
        toolkitCombo->create();
        programCombo = new XbpModComboBox(area, nullptr, QPointF(130, 100), QSizeF(100, 120));
        programCombo->setTabStop(true);
        programCombo->addItem(QStringLiteral("a"));
        programCombo->create();
        ok = new xb::PushButton(area, nullptr, QPointF(16, 16), QSizeF(80, 24));
        ok->setCaption(QStringLiteral("ОК"));
        ok->setTabStop(true);
        // Only the logical true counts for the fast press, so ok's cargo is true and cancel's is
        // the number 1.
        ok->cargo = true;
        ok->create();
        ok->onActivate = [this](xb::Part*) { log << QStringLiteral("ok"); };
        cancel = new xb::PushButton(area, nullptr, QPointF(112, 16), QSizeF(80, 24));
        cancel->setCaption(QStringLiteral("Отказ"));
        cancel->setTabStop(true);
        cancel->cargo = 1;  // a number, not the logical true
        cancel->create();
        cancel->onActivate = [this](xb::Part*) { log << QStringLiteral("cancel"); };
    }
    ~NavigationDialog() {
        dialog->destroy();
        uitest::flushDeletes();
    }
    void key(int code) {
        // Calls Controller straight away and then processes the events it posted, so the effects
        // are visible before the next check.
        Controller(code, dialog->drawingArea());
        settle();
    }
};

TEST(ControllerTest, EscClosesTheOwnerOfTheDrawingAreaAndF10OnlyWhenAsked) {
    NavigationDialog d;
    d.field->setFocus();
    settle();
    // Without the third argument, F10 does nothing, and neither do a plain letter or F2. The log
    // stays empty and the focus stays on the field.
    Controller(xb::key::F10, d.dialog->drawingArea());
    Controller('a', d.dialog->drawingArea());
    Controller(xb::key::F2, d.dialog->drawingArea());
    settle();
    EXPECT_TRUE(d.log.isEmpty());
    EXPECT_EQ(xb::focusPart(), d.field);
    Controller(xb::key::Esc, d.dialog->drawingArea());
    EXPECT_TRUE(d.log.isEmpty());  // posted: it arrives later
    settle();
    EXPECT_EQ(d.log, QStringList{QStringLiteral("close")});
    // With the third argument true, F10 closes the owner just as Esc does.
    Controller(xb::key::F10, d.dialog->drawingArea(), true);
    settle();
    EXPECT_EQ(d.log, (QStringList{QStringLiteral("close"), QStringLiteral("close")}));
}

TEST(ControllerTest, ArrowsMoveTheFocusAndCombosOfTheToolkitKeepUpAndDown) {
    NavigationDialog d;
    d.field->setFocus();
    settle();
    // Right and Left step forward and back through the tab stops in creation order: field, toolkit
    // combo, program combo, ok, cancel.
    d.key(xb::key::Right);
    EXPECT_EQ(xb::focusPart(), d.toolkitCombo);
    d.key(xb::key::Down);  // the toolkit's own combo box keeps Down
    EXPECT_EQ(xb::focusPart(), d.toolkitCombo);
    d.key(xb::key::Up);
    EXPECT_EQ(xb::focusPart(), d.toolkitCombo);
    d.key(xb::key::Right);
    EXPECT_EQ(xb::focusPart(), d.programCombo);
    // Down from the program combo box moves on like Right, to ok, and Up comes back.
    d.key(xb::key::Down);  // the program's combo box is navigated like any control
    EXPECT_EQ(xb::focusPart(), d.ok);
    d.key(xb::key::Up);
    EXPECT_EQ(xb::focusPart(), d.programCombo);
    d.key(xb::key::Left);
    EXPECT_EQ(xb::focusPart(), d.toolkitCombo);
}

TEST(ControllerTest, EnterPressesAButtonOrMovesOnAndFastWorkPressesTrueCargo) {
    NavigationDialog d;
    d.ok->setFocus();
    settle();
    d.key(xb::key::Enter);
    EXPECT_EQ(d.log, QStringList{QStringLiteral("ok")});
    // Enter on a button presses it and leaves the focus where it is.
    EXPECT_EQ(xb::focusPart(), d.ok);  // pressed, not moved

    d.log.clear();
    d.programCombo->setFocus();
    settle();
    // On a control that is not a button, Enter moves the focus at once, before any events are
    // processed.
    Controller(xb::key::Enter, d.dialog->drawingArea());
    EXPECT_EQ(xb::focusPart(), d.ok);  // the move happens at once
    settle();
    EXPECT_TRUE(d.log.isEmpty());  // N_FastWork is off

    vars::Store::global().declare(QStringLiteral("N_FastWork"), vars::Value(true));
    d.programCombo->setFocus();
    settle();
    // With N_FastWork on, Enter moves from the program combo box to ok and, since ok's cargo is
    // true, presses it as well.
    d.key(xb::key::Enter);
    EXPECT_EQ(d.log, QStringList{QStringLiteral("ok")});  // cargo true: pressed by the same key
    d.log.clear();
    d.ok->setFocus();
    settle();
    d.key(xb::key::Right);
    d.key(xb::key::Left);
    EXPECT_EQ(xb::focusPart(), d.ok);
    d.field->setFocus();
    settle();
    // Enter on the field moves to the toolkit combo box. Nothing is pressed, since that is not a
    // button.
    d.key(xb::key::Enter);
    EXPECT_EQ(xb::focusPart(), d.toolkitCombo);
    EXPECT_TRUE(d.log.isEmpty());
    // A cargo that is not the logical true (here 1) never presses the button.
    d.ok->setTabStop(false);
    d.programCombo->setFocus();
    settle();
    d.key(xb::key::Enter);
    EXPECT_EQ(xb::focusPart(), d.cancel);
    EXPECT_TRUE(d.log.isEmpty());
}

TEST(ControllerTest, KeysTypedOnAButtonReachTheController) {
    NavigationDialog d;
    d.ok->setFocus();
    settle();
    // The keys go to whichever widget has the keyboard, here the focused button. Right moves to
    // cancel, Return presses it and Esc closes the dialog.
    uitest::pressKey(uitest::keyTarget(d.dialog->widget()), Qt::Key_Right);
    settle();
    EXPECT_EQ(xb::focusPart(), d.cancel);
    uitest::pressKey(uitest::keyTarget(d.dialog->widget()), Qt::Key_Return, Qt::NoModifier,
                     QStringLiteral("\r"));
    settle();
    EXPECT_EQ(d.log, QStringList{QStringLiteral("cancel")});
    uitest::pressKey(uitest::keyTarget(d.dialog->widget()), Qt::Key_Escape, Qt::NoModifier,
                     QString(QChar(27)));
    settle();
    EXPECT_EQ(d.log, (QStringList{QStringLiteral("cancel"), QStringLiteral("close")}));
}

}  // namespace
