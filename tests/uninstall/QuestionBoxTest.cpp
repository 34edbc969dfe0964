// The uninstaller's question box answered as a desktop answers it: a click on
// a button, Enter on the focused one, Esc or the close box, each through the
// box's window while the box runs, with the events processed before its loop
// returns (as a busy desktop does).

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

#include "common/GuiTestSupport.h"
#include "platform/gui/PushButton.h"
#include "platform/vars/Store.h"
#include "ui/SharedColors.h"
#include "uninstall/QuestionBox.h"

namespace {

const QString kTitle = QStringLiteral("Въпрос");

struct StandAlone {
    StandAlone() {
        vars::Store::global().declare(QStringLiteral("D_StandAlone"), vars::Value(true));
        LOADCOLORS();
    }
    ~StandAlone() { vars::Store::global().clear(); }
};

QList<xb::PushButton*> buttonsOf(xb::Dialog* box) {
    QList<xb::PushButton*> out;
    for (xb::Part* p : box->drawingArea()->childList())
        if (auto* b = qobject_cast<xb::PushButton*>(p)) out << b;
    return out;
}

// Asks a question with three buttons (the second one focused); `answer` acts
// on the box from inside its loop, and then the events are processed before
// the loop gets back control. The box is gone afterwards.
int ask(const std::function<void(xb::Dialog*)>& answer) {
    QPointer<xb::Dialog> seen;
    QTimer::singleShot(0, [&] {
        guitest::settle();
        seen = guitest::visibleDialog(kTitle);
        if (!seen) {
            // Fail without waiting for ever: closing the windows ends the box's loop.
            ADD_FAILURE() << "the question box is not shown";
            for (QWidget* w : QApplication::topLevelWidgets()) w->close();
            return;
        }
        QWidget* window = seen->widget();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        guitest::settle();
        answer(seen);
        guitest::settle();
        guitest::flushDeletes();
    });
    const int result =
        QuestionBox::ask(kTitle, QStringLiteral("Да продължи ли?"),
                         {QStringLiteral("Да"), QStringLiteral("Не"), QStringLiteral("Отказ")}, 2);
    guitest::settle();
    guitest::flushDeletes();
    EXPECT_FALSE(seen);
    return result;
}

TEST(QuestionBox, EachButtonGivesItsNumberAndEscOrTheCloseBoxZero) {
    StandAlone standAlone;
    guitest::FixedDesktop desktop;
    for (int button = 1; button <= 3; ++button) {
        SCOPED_TRACE(button);
        EXPECT_EQ(ask([button](xb::Dialog* box) {
                      const QList<xb::PushButton*> buttons = buttonsOf(box);
                      ASSERT_EQ(buttons.size(), 3);
                      QWidget* target = buttons.at(button - 1)->widget();
                      QTest::mouseClick(box->widget()->windowHandle(), Qt::LeftButton, {},
                                        target->mapTo(box->widget(), target->rect().center()));
                  }),
                  button);
    }
    // Enter presses the button that has the focus: the second.
    EXPECT_EQ(ask([](xb::Dialog* box) { QTest::keyClick(box->widget()->windowHandle(), Qt::Key_Return); }),
              2);
    EXPECT_EQ(ask([](xb::Dialog* box) { QTest::keyClick(box->widget()->windowHandle(), Qt::Key_Escape); }),
              0);
    // The window system's close request, as the frame's close box sends it.
    EXPECT_EQ(ask([](xb::Dialog* box) { box->widget()->windowHandle()->close(); }), 0);
}

}  // namespace
