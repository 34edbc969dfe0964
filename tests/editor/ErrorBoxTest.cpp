// The box "Грешка!" on screen: a ButtonsBox owned by the document's window,
// which refuses input until the box is closed.

#include <gtest/gtest.h>

#include <QTimer>

#include "FilledDocument.h"
#include "editor/SpecialHandling.h"
#include "templates/TemplateFixture.h"
#include "ui/ButtonsBox.h"
#include "ui/UiTestSupport.h"

namespace {

// Returns the first visible top-level widget whose part is a ButtonsBox not yet destroyed, or
// nullptr when no such box is on screen.
ButtonsBox* shownBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<ButtonsBox*>(xb::Part::ofWidget(w)))
            if (w->isVisible() && !box->isDestroyed()) return box;
    return nullptr;
}

class ErrorBoxTest : public TemplateFolderTest {};

TEST_F(ErrorBoxTest, TheErrorsAreShownInAButtonsBoxOwnedByTheEditor) {
    GENERATERED();
    uitest::StandAlone standAlone;
    uitest::FixedDesktop desktop;
    xb::Dialog* editor = uitest::showDialog();

    rulestest::FilledDocument doc("nr");
    doc.typeIn("IBAN", "BG80BNBG96611020345679");
    doc.typeIn("ЕГН", "7501020017");

    bool seen = false;
    QTimer poll;
    // The box is up only while SpecialHandling is still running, so a 10 ms timer polls for it,
    // checks its title, text, single choice and the disabled editor, then closes it with a Close
    // event.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ButtonsBox* box = shownBox();
        if (!box) return;
        poll.stop();
        seen = true;
        EXPECT_EQ(box->title(), "Грешка!");
        EXPECT_EQ(box->text(),
                  "Данните съдържат следните грешки:#Поле 'IBAN' - невалидно#Поле 'ЕГН' - невалидно#");
        EXPECT_EQ(box->choices(), QStringList{"ОК"});
        EXPECT_FALSE(editor->isEnabled());
        box->handleEvent(xb::event::Close);
    });
    poll.start(10);
    // False because both typed values are invalid; after the box closes, the editor must take
    // input again.
    EXPECT_FALSE(SpecialHandling(doc, editor));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(editor->isEnabled());

    // flushDeletes runs the deferred deletions the destroy queued before the test ends.
    editor->destroy();
    uitest::flushDeletes();
}

}  // namespace
