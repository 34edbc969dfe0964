/*
 * Tests that the modified combo box and spin button hand Esc, Enter, Left and Right to the parent
 * drawing area before, or instead of, their own handler. Other keys and other events stay with the
 * control. ModDialog gives each test a stand-alone setup, a shown dialog and a shared log. Both
 * the area and the control write to that log, so the order of the entries shows which handler ran
 * first.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "UiTestSupport.h"
#include "common/QtPrinters.h"
#include "ui/Controller.h"
#include "ui/XbpModComboBox.h"
#include "ui/XbpModSpinButton.h"

namespace {

using uitest::settle;

// Members are built in declaration order, so standAlone exists before the dialog is shown and
// outlives it.
struct ModDialog {
    uitest::StandAlone standAlone;
    xb::Dialog* dialog = uitest::showDialog();
    QStringList log;
    ModDialog() {
        dialog->drawingArea()->onKeyboard = [this](int key, xb::Part*) {
            log << QStringLiteral("area %1").arg(key);
        };
    }
    // The dialog is destroyed first and the pending deletions are flushed afterward, so no widget
    // outlives the test.
    ~ModDialog() {
        dialog->destroy();
        uitest::flushDeletes();
    }
};

TEST(XbpModComboBoxTest, HandsEscEnterLeftAndRightToTheParentFirst) {
    ModDialog d;
    const xb::PresParams sle = PresArray(QStringLiteral("aSLEPP"));
    auto* combo =
        new XbpModComboBox(d.dialog->drawingArea(), nullptr, QPointF(68, 100), QSizeF(150, 120), sle);
    combo->setType(xb::ComboBox::DropDown);  // with an entry part
    combo->setTabStop(true);
    combo->addItem(QStringLiteral("2023"));
    combo->addItem(QStringLiteral("2024"));
    combo->create();
    combo->onKeyboard = [&](int key, xb::Part*) { d.log << QStringLiteral("combo %1").arg(key); };
    EXPECT_EQ(combo->className(), QStringLiteral("XbpModComboBox"));
    // The entry part has the same colours as the control.
    const QPalette entry = combo->comboBox()->lineEdit()->palette();
    // The entry part's base and text colours must equal the aSLEPP background and foreground.
    EXPECT_EQ(entry.color(QPalette::Base), xb::qColorOf(*sle.color(xb::pp::Background)));
    EXPECT_EQ(entry.color(QPalette::Text), xb::qColorOf(*sle.color(xb::pp::Foreground)));

    const struct {
        int code;
        bool handedOn;
    } keys[] = {{27, true},     {13, true},          {65575, true},   {65573, true}, {65574, false},
                {65576, false}, {131081 + 0, false}, {327720, false}, {'7', false},  {196647, false}};
    for (const auto& k : keys) {
        d.log.clear();
        xb::sendAppEvent(xb::event::Keyboard, k.code, {}, combo);
        // Shift+Tab gets no log check.
        if (k.code == 131081) continue;  // Shift+Tab moves the focus; not handed on
        const QStringList expected = k.handedOn ? QStringList{QStringLiteral("area %1").arg(k.code),
                                                              QStringLiteral("combo %1").arg(k.code)}
                                                : QStringList{QStringLiteral("combo %1").arg(k.code)};
        EXPECT_EQ(d.log, expected) << k.code;
    }
    // Other events are never handed on.
    d.log.clear();
    int selected = 0;
    combo->onItemSelected = [&](xb::Part*) { ++selected; };
    // An ItemSelected event reaches onItemSelected once and adds nothing to the log.
    xb::sendAppEvent(xb::event::ItemSelected, {}, {}, combo);
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(d.log.isEmpty());
}

TEST(XbpModComboBoxTest, WithControllerEnterMovesOnAndTheComboStillGetsTheKey) {
    ModDialog d;
    // With Controller as the area handler, Enter moves the focus to the next tab stop.
    d.dialog->drawingArea()->onKeyboard = [](int key, xb::Part* self) { Controller(key, self); };
    auto* combo = new XbpModComboBox(d.dialog->drawingArea(), nullptr, QPointF(16, 100), QSizeF(150, 120));
    combo->setTabStop(true);
    combo->addItem(QStringLiteral("a"));
    combo->create();
    auto* next = new xb::EntryField(d.dialog->drawingArea(), nullptr, QPointF(16, 40), QSizeF(150, 20));
    next->setTabStop(true);
    next->create();
    QList<int> comboKeys;
    combo->onKeyboard = [&](int key, xb::Part*) { comboKeys << key; };
    combo->setFocus();
    settle();
    // The key goes through Qt to the focused widget, not through sendAppEvent, so the real routing
    // is tested.
    uitest::pressKey(uitest::keyTarget(d.dialog->widget()), Qt::Key_Return, Qt::NoModifier,
                     QStringLiteral("\r"));
    settle();
    EXPECT_EQ(xb::focusPart(), next);
    // After the move, the combo's own handler still gets code 13 exactly once.
    EXPECT_EQ(comboKeys, QList<int>{13});
}

// Left, Right, Enter and Esc reach only the area, as codes 65573, 65575, 13 and 27, and never the
// spin's handler. Up stays with the spin and steps 2024 to 2025. Left and Right leave the value
// unchanged.
TEST(XbpModSpinButtonTest, HandsTheFourKeysOnlyToTheParent) {
    ModDialog d;
    auto* spin = new XbpModSpinButton(d.dialog->drawingArea(), nullptr, QPointF(16, 52), QSizeF(60, 20),
                                      PresArray(QStringLiteral("aSLEPP")));
    spin->setNumLimits(2000, 2100);
    spin->setFastSpin(true);
    spin->setTabStop(true);
    spin->create();
    spin->setData(2024);
    spin->onKeyboard = [&](int key, xb::Part*) { d.log << QStringLiteral("spin %1").arg(key); };
    spin->setFocus();
    settle();
    QWidget* target = uitest::keyTarget(d.dialog->widget());
    uitest::pressKey(target, Qt::Key_Left);
    uitest::pressKey(target, Qt::Key_Right);
    uitest::pressKey(target, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    uitest::pressKey(target, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    uitest::pressKey(target, Qt::Key_Up);
    EXPECT_EQ(d.log, (QStringList{QStringLiteral("area 65573"), QStringLiteral("area 65575"),
                                  QStringLiteral("area 13"), QStringLiteral("area 27"),
                                  QStringLiteral("spin 65574")}));
    EXPECT_EQ(spin->value(), 2025);
    // A key with a modifier is another code and stays with the spin button.
    d.log.clear();
    // ShiftRight is code 196647, not 65575, so the spin button keeps it.
    xb::sendAppEvent(xb::event::Keyboard, xb::key::ShiftRight, {}, spin);
    EXPECT_EQ(d.log, QStringList{QStringLiteral("spin 196647")});
}

}  // namespace
