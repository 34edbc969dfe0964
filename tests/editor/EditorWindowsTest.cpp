// The windows that disable a document editor while they run (the picker, the
// print preview, the name prompt and the copy question), as a user meets them
// on a desktop with a window manager: they stay above the editor, a click on
// the editor leaves them active and the keys go to them; and when the focus
// comes back to a field, typing goes on where it stopped. Offscreen and on a
// desktop of its own (xcb under Xvfb with openbox).

#include <QClipboard>
#include <QGuiApplication>

#include "EditorTestSupport.h"
#include "app/AboutBox.h"
#include "common/DesktopInput.h"
#include "nomenclature/NomEditor.h"
#include "nomenclature/NomenclatureEntries.h"
#include "preview/PreviewEntries.h"
#include "preview/PrintPreview.h"
#include "ui/controls/InvisibleGet.h"

using namespace editortest;
using guitest::dialogAbove;
using guitest::flushDeletes;
using guitest::stackingOf;

class OverTheEditor : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        installNomenclature(expr::Registry::global());
        installPrintPreview();
        world.setVariable("N_Validation", Value(false));
        DocumentEditor::setGlidePause(0);
        insertMode_ = InvisibleGet::insertMode();
    }
    void TearDown() override {
        InvisibleGet::setInsertMode(insertMode_);
        EditorFixture::TearDown();
    }

    // The newest window of the application's queue if it is of that kind.
    template <class Window>
    Window* newest() const {
        const QList<xb::Part*> queue = world.app->windowQueue();
        return queue.isEmpty() ? nullptr : qobject_cast<Window*>(queue.last());
    }
    // F1 in a field of the editor: the picker it opened, once active.
    NomEditor* pickerOver(DocumentEditor* editor, const QString& field) {
        pressIn(editor->editField(field)->get, xb::key::F1);
        NomEditor* picker = newest<NomEditor>();
        if (picker) guitest::waitActive(picker->widget());
        return picker;
    }
    // The print command with the preview asked for: the preview, once active.
    PrintPreview* previewOver(DocumentEditor* editor) {
        editor->PreviewCB()->setData(true);
        editor->PrintDocument();
        settle();
        PrintPreview* preview = newest<PrintPreview>();
        if (preview) guitest::waitActive(preview->widget());
        return preview;
    }
    // A click on the editor where the window over it does not cover it: that
    // window stays above the editor (on a desktop: in the window manager's
    // stacking) and is the active window again.
    void clickTheEditor(DocumentEditor* editor, xb::Dialog* over) {
        guitest::desktopClick(editor->widget(), guitest::uncoveredPoint(editor->widget(), over->widget()));
        EXPECT_TRUE(guitest::waitActive(over->widget())) << over->title().toStdString();
        if (guitest::onX11()) EXPECT_TRUE(guitest::stackedAbove(over->widget(), editor->widget()));
    }

  private:
    bool insertMode_ = false;
};

// Every window that disables the editor while it runs is a dialog-type window
// whose transient parent is the editor's window, so that a window manager
// keeps it above the editor; it is still a window of its own.
TEST_F(OverTheEditor, EveryWindowThatDisablesTheEditorIsADialogKeptAboveIt) {
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(stackingOf(editor->widget()), QStringLiteral("window"));

    NomEditor* picker = pickerOver(editor, QStringLiteral("ДО БАНКА"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(stackingOf(picker->widget()), dialogAbove(editor->widget()));
    EXPECT_TRUE(picker->widget()->isWindow());
    picker->close();
    settle();
    flushDeletes();

    PrintPreview* preview = previewOver(editor);
    ASSERT_TRUE(preview);
    EXPECT_EQ(stackingOf(preview->widget()), dialogAbove(editor->widget()));
    EXPECT_TRUE(preview->widget()->isWindow());
    EXPECT_TRUE(preview->taskList());
    preview->close();
    settle();
    flushDeletes();

    // The name prompt of a new document, then the question of a saved one.
    Script script;
    QString prompt, question, promptWanted, questionWanted;
    bool prompted = false, asked = false;
    script.when(
        DocumentName::titleText(),
        [&prompt, &promptWanted, editor](xb::Dialog* d) {
            prompt = stackingOf(d->widget());
            promptWanted = dialogAbove(editor->widget());
            static_cast<DocumentName*>(d)->NameField->setEditBuffer(QStringLiteral("Наем"));
            press(d, QStringLiteral("ОК"));
        },
        &prompted);
    press(editor->SaveBtn());
    settle();
    ASSERT_TRUE(prompted);
    EXPECT_EQ(prompt, promptWanted);
    script.when(
        kQuestion,
        [&question, &questionWanted, editor](xb::Dialog* d) {
            question = stackingOf(d->widget());
            questionWanted = dialogAbove(editor->widget());
            apptest::pressKey(d, xb::key::Esc);
        },
        &asked);
    press(editor->SaveBtn());
    settle();
    ASSERT_TRUE(asked);
    EXPECT_EQ(question, questionWanted);
}

// A click on the editor while a window stands over it (on a desktop the
// window manager raises and activates the editor): the window stays above
// it, becomes the active window again and the keys go to it.
TEST_F(OverTheEditor, AClickOnTheEditorLeavesTheWindowOverItOnTopAndTheKeysGoToIt) {
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);

    // The picker: Esc on the keyboard closes it.
    NomEditor* picker = pickerOver(editor, QStringLiteral("ДО БАНКА"));
    ASSERT_TRUE(picker);
    clickTheEditor(editor, picker);
    guitest::desktopKey(picker->widget(), Qt::Key_Escape, "Escape");
    EXPECT_TRUE(QTest::qWaitFor([this] { return newest<NomEditor>() == nullptr; }));
    if (NomEditor* left = newest<NomEditor>()) left->close();

    // The name prompt: the name typed goes into it.
    Script script;
    QString typed;
    bool prompted = false, asked = false;
    script.when(
        DocumentName::titleText(),
        [&](xb::Dialog* d) {
            clickTheEditor(editor, d);
            guitest::desktopType(d->widget(), "Yug");
            typed = static_cast<DocumentName*>(d)->NameField->editBuffer();
            press(d, QStringLiteral("ОК"));
        },
        &prompted);
    press(editor->SaveBtn());
    settle();
    ASSERT_TRUE(prompted);
    EXPECT_EQ(typed, QStringLiteral("Yug"));
    ASSERT_EQ(vudiRows(world.firm).size(), 1);

    // The copy question of the saved document: Esc on the keyboard answers it,
    // and nothing is saved. (Should the key not reach it, the question is
    // answered a while later all the same, so that the test goes on.)
    guitest::ShowWatch promptAgain(DocumentName::titleText());
    bool answeredLater = false;
    script.when(
        kQuestion,
        [&](xb::Dialog* d) {
            clickTheEditor(editor, d);
            QTimer::singleShot(3000, d, [d, &answeredLater] {
                answeredLater = true;
                apptest::pressKey(d, xb::key::Esc);
            });
            guitest::desktopKey(d->widget(), Qt::Key_Escape, "Escape");
        },
        &asked);
    press(editor->SaveBtn());
    settle();
    ASSERT_TRUE(asked);
    EXPECT_FALSE(answeredLater);
    EXPECT_FALSE(promptAgain.shown);
    EXPECT_EQ(vudiRows(world.firm).size(), 1);
}

// The about box disables every window and is kept above the main window: a
// click on an editor it disables brings it to the front, and the keys go to
// it. Closed, it gives the main window the focus, and the main window comes to
// the front over the editor: the user sees where the keys go now.
TEST_F(OverTheEditor, AClickOnAnEditorTheAboutBoxDisablesBringsTheBoxToTheFront) {
    xb::Dialog* main = world.app->AppDialog();
    main->show();
    settle();
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    expr::evaluate(QStringLiteral("About()"), expr::commandContext());
    settle();
    const QPointer<AboutBox> about = newest<AboutBox>();
    ASSERT_TRUE(about);
    ASSERT_TRUE(guitest::waitActive(about->widget()));
    EXPECT_EQ(stackingOf(about->widget()), dialogAbove(main->widget()));
    EXPECT_FALSE(editor->isEnabled());
    clickTheEditor(editor, about);
    const QPointer<QWidget> boxWindow(about->widget());
    guitest::desktopKey(boxWindow, Qt::Key_Escape, "Escape");
    EXPECT_TRUE(QTest::qWaitFor([&about] { return !about || about->isDestroyed(); }));
    if (about && !about->isDestroyed()) about->Destroy();
    EXPECT_TRUE(editor->isEnabled());

    const auto someWindowActive = [boxWindow] {
        QWidget* active = QApplication::activeWindow();
        return active && active != boxWindow.data();
    };
    EXPECT_TRUE(QTest::qWaitFor(someWindowActive));
    EXPECT_EQ(QApplication::activeWindow(), main->widget());
    if (guitest::onX11())
        EXPECT_TRUE(QTest::qWaitFor([&] { return guitest::stackedAbove(main->widget(), editor->widget()); }))
            << "the main window, active, stands under the editor";
}

// The application ends while a picker stands over an editor: the picker goes
// first and gives the focus back to its field, then the editor goes. The
// field's line edit loses the focus while it is being deleted, and the field
// leaves that alone (its widget is half gone by then).
TEST_F(OverTheEditor, AnEditorDeletedWhileAFieldHasTheFocusLeavesItsFieldsAlone) {
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(pickerOver(editor, QStringLiteral("ДО БАНКА")));
    int handled = 0;
    for (const DocumentEditor::EditField& e : editor->EditFields())
        e.get->onKillInputFocus = [&handled](xb::Part*) { ++handled; };
    const QPointer<DocumentEditor> alive(editor);
    world.app->Destroy();
    settle();
    const int beforeDeletion = handled;
    flushDeletes();
    EXPECT_FALSE(alive);
    EXPECT_EQ(handled, beforeDeletion);
}

// Text typed into a field, the focus taken away and given back, then "abc"
// typed: it goes on where the typing stopped, after a blank typed last as
// well, in insert and in overwrite mode alike.
TEST_F(OverTheEditor, TypingGoesOnWhereItStoppedWhenTheFocusComesBack) {
    enum class Away { EscFromThePicker, EscFromThePreview, AnotherWindow };
    const struct {
        const char* typed;
        Away away;
        const char* shown;
    } cases[] = {
        {"Yug", Away::EscFromThePicker, "Yugabc"},
        {"Yug", Away::EscFromThePreview, "Yugabc"},
        {"Yug", Away::AnotherWindow, "Yugabc"},
        {"Yug ", Away::AnotherWindow, "Yug abc"},
    };
    for (const auto& c : cases) {
        for (const bool insert : {true, false}) {
            SCOPED_TRACE(std::string("\"") + c.typed + "\", " +
                         (c.away == Away::EscFromThePicker    ? "Esc from the picker"
                          : c.away == Away::EscFromThePreview ? "Esc from the preview"
                                                              : "another window") +
                         (insert ? ", insert" : ", overwrite"));
            InvisibleGet::setInsertMode(insert);
            DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
            ASSERT_TRUE(editor);
            XbpGet* branch = editor->editField(QStringLiteral("КЛОН"))->get;
            guitest::clickThroughWindow(branch->widget());
            ASSERT_TRUE(QTest::qWaitFor([branch] { return branch->hasInputFocus(); }));
            guitest::keyboardType(editor->widget(), c.typed);
            ASSERT_EQ(branch->editBuffer().left(int(qstrlen(c.typed))), QLatin1String(c.typed));

            // Esc on the keyboard in the window that opened over the editor.
            auto escFrom = [](xb::Dialog* window) {
                ASSERT_TRUE(window);
                ASSERT_TRUE(guitest::waitActive(window->widget()));
                guitest::keyboardKey(window->widget(), Qt::Key_Escape);
            };
            if (c.away == Away::EscFromThePicker) {
                guitest::keyboardKey(editor->widget(), Qt::Key_F1);
                escFrom(newest<NomEditor>());
            } else if (c.away == Away::EscFromThePreview) {
                editor->PreviewCB()->setData(true);
                guitest::clickThroughWindow(editor->PrintBtn()->widget());
                escFrom(newest<PrintPreview>());
            } else {
                guitest::ShownDialog other;
                guitest::desktopClickTitle(other.window());
                ASSERT_TRUE(guitest::waitActive(other.window()));
                guitest::desktopClickTitle(editor->widget());
                ASSERT_TRUE(guitest::waitActive(editor->widget()));
            }
            flushDeletes();
            ASSERT_EQ(world.app->windowQueue().last(), editor);
            ASSERT_TRUE(QTest::qWaitFor([branch] { return branch->hasInputFocus(); }));
            guitest::keyboardType(editor->widget(), "abc");
            EXPECT_EQ(text::rTrim(branch->editBuffer()), QString::fromLatin1(c.shown));
            editor->Destroy();
            settle();
            flushDeletes();
        }
    }
}

// On a desktop whose window system keeps a selection, a click of the middle
// button on the name prompt's line pastes the selection as typing would give
// it: the tab and the line break become blanks, the emoji is left out.
TEST_F(OverTheEditor, TheMiddleButtonPastesTheSelectionIntoTheNamePromptAsTyped) {
    if (!QGuiApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "the window system keeps no selection";
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    apptest::Script script;
    QString shown;
    bool answered = false;
    script.when(
        DocumentName::titleText(),
        [&](xb::Dialog* d) {
            auto* prompt = static_cast<DocumentName*>(d);
            QGuiApplication::clipboard()->setText(QStringLiteral("Наем\t😀март\r\n"), QClipboard::Selection);
            QWidget* line = prompt->NameField->widget();
            QTest::mouseClick(d->widget()->windowHandle(), Qt::MiddleButton, {},
                              line->mapTo(d->widget(), line->rect().center()));
            settle();
            shown = prompt->NameField->editBuffer();
            press(d, QStringLiteral("ОК"));
        },
        &answered);
    press(editor->SaveBtn());
    settle();
    ASSERT_TRUE(answered);
    EXPECT_EQ(shown, QStringLiteral("Наем март "));
    EXPECT_EQ(editor->DocName(), QStringLiteral("Наем март"));
}
