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

// Asks the question of three buttons, the third focused (Enter presses it),
// and returns the number of the button pressed.
int ask() {
    return QuestionBox::ask(kTitle, kText,
                            {QStringLiteral("Да"), QStringLiteral("Не"), QStringLiteral("Отказ")}, 3);
}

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
        EXPECT_EQ(ask(), c.pressed);
        ASSERT_TRUE(elsewhere.answering) << "the box never became the active window";
        EXPECT_TRUE(elsewhere.focusAway);
        EXPECT_EQ(elsewhere.answering->texts, QStringList{kText});
        elsewhere.answering.reset();
        flushDeletes();
    }
}

// The first key press or click that reaches the box is lost (a busy desktop
// dropped it): the answer is given again, since the box is still open.
TEST_F(AnsweredBoxes, AnAnswerThatIsLostIsGivenAgainUntilTheBoxCloses) {
    class LoseTheFirst : public QObject {
      public:
        LoseTheFirst() { qApp->installEventFilter(this); }
        int lost = 0;

      protected:
        bool eventFilter(QObject* o, QEvent* e) override {
            auto* w = qobject_cast<QWidget*>(o);
            if (lost || !w || w->window()->windowTitle() != kTitle) return false;
            const bool enter =
                e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return;
            if (!enter && e->type() != QEvent::MouseButtonPress) return false;
            ++lost;
            return true;
        }
    };
    for (const auto& [answer, pressed] : {std::pair{0, 3}, std::pair{2, 2}}) {
        SCOPED_TRACE(answer);
        LoseTheFirst filter;
        BoxAnswers answers(kTitle, {answer});
        EXPECT_EQ(ask(), pressed);
        EXPECT_EQ(filter.lost, 1);
        EXPECT_EQ(answers.texts, QStringList{kText});
        flushDeletes();
    }
}
