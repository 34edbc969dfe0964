// Boxes answered while no widget of theirs has the keyboard focus: on a busy
// machine a box shows a good while before it becomes the active window, and
// until then the focus is with another window or with none. The answers go
// to the box all the same: Enter to the button it has focused, a click to a
// button.

#include <QApplication>
#include <QPointer>
#include <QWindow>
#include <optional>

#include "setup/SetupTestSupport.h"
#include "uninstall/QuestionBox.h"

using namespace setuptest;

namespace {

const QString kTitle = QStringLiteral("Данни на фирмите");
const QString kText = QStringLiteral("Да се изтрият ли и данните на фирмите?");

// Hands the activation of the box on: when the box becomes the active window,
// the window `instead` (or none) is made the active one again, and only then
// do the answers begin.
class FocusElsewhere : public QObject {
  public:
    FocusElsewhere(QWidget* instead, QList<int> answers) : instead_(instead), answers_(std::move(answers)) {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
            if (!w || w->title() != kTitle || answering) return;
            QApplication::setActiveWindow(instead_);
            const QWidget* focus = QApplication::focusWidget();
            focusAway = !focus || focus->window()->windowTitle() != kTitle;
            answering.emplace(kTitle, answers_);
        });
    }
    std::optional<BoxAnswers> answering;
    // No widget of the box had the focus when the answers began.
    bool focusAway = false;

  private:
    QPointer<QWidget> instead_;
    QList<int> answers_;
};

class AnsweredBoxes : public PrivateHome {};

}  // namespace

TEST_F(AnsweredBoxes, AnswersReachABoxShownWhileTheFocusIsElsewhere) {
    // Three buttons, the third focused: Enter presses the third.
    struct Case {
        const char* name;
        bool otherWindow;
        int answer;
        int pressed;
    };
    const Case cases[] = {
        {"Enter, another window active", true, 0, 3},    {"button 1, another window active", true, 1, 1},
        {"button 2, another window active", true, 2, 2}, {"Enter, no window active", false, 0, 3},
        {"button 1, no window active", false, 1, 1},     {"button 2, no window active", false, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<guitest::ShownDialog> other;
        if (c.otherWindow) other.emplace();
        FocusElsewhere elsewhere(other ? other->window() : nullptr, {c.answer});
        const int pressed = QuestionBox::ask(
            kTitle, kText, {QStringLiteral("Да"), QStringLiteral("Не"), QStringLiteral("Отказ")}, 3);
        EXPECT_EQ(pressed, c.pressed);
        ASSERT_TRUE(elsewhere.answering) << "the box never became the active window";
        EXPECT_TRUE(elsewhere.focusAway);
        EXPECT_EQ(elsewhere.answering->texts, QStringList{kText});
        elsewhere.answering.reset();
        flushDeletes();
    }
}
