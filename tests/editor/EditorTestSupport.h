#pragma once
// Helpers of the editor's window tests: a fixture over a firm in a temporary
// folder (EditorWorld), templates of our own written into "red", answers to
// the boxes and the name prompt given as a user would give them, and the VUDI
// table's records.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <tuple>

#include "EditorWorld.h"
#include "app/AppTestSupport.h"
#include "editor/DocumentName.h"
#include "editor/FieldIcon.h"
#include "platform/gui/PushButton.h"
#include "platform/table/WorkArea.h"
#include "platform/text/Cp1251.h"
#include "platform/text/XbaseDate.h"
#include "report/ReportEngineDocument.h"
#include "templates/FieldMaker.h"
#include "ui/ButtonsBox.h"
#include "ui/controls/XbpGet.h"

namespace editortest {

using apptest::Script;
using apptest::visibleDialog;
using vars::Value;

const QString kQuestion = QStringLiteral("Моля, изберете:");

class EditorFixture : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(world.ready) << world.error.toStdString(); }
    void TearDown() override { settle(); }

    EditorWorld world;
};

// A push button of a dialog by its caption, or nullptr.
inline xb::PushButton* buttonOf(xb::Dialog* dialog, const QString& caption) {
    for (xb::Part* p : dialog->drawingArea()->childList())
        if (auto* b = qobject_cast<xb::PushButton*>(p); b && b->caption() == caption) return b;
    return nullptr;
}

// Presses a button of a dialog as a click does.
inline void press(xb::Dialog* dialog, const QString& caption) {
    xb::PushButton* b = buttonOf(dialog, caption);
    ASSERT_TRUE(b) << caption.toStdString();
    xb::sendAppEvent(xb::event::Activate, {}, {}, b);
}

inline void press(xb::PushButton* button) {
    xb::sendAppEvent(xb::event::Activate, {}, {}, button);
}

// The mouse as the window system hands it to a window: a move to `at` (Qt's
// coordinates in the window), and a press and a release of the left button.
inline void moveMouse(QWidget* window, QPoint at) {
    QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(window->mapToGlobal(at)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &e);
}

inline void clickMouse(QWidget* window, QPoint at) {
    const QPointF global(window->mapToGlobal(at));
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(window, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(window, &up);
}

// The centre of a field icon in Qt's coordinates of the editor's page.
inline QPoint iconCentre(DocumentEditor* editor, const FieldIcon* icon) {
    return icon->qtRect(editor->DrawArea()->widget()->height()).center();
}

// A click on a field icon, as the mouse gives it to the page.
inline void clickIcon(DocumentEditor* editor, const FieldIcon* icon) {
    clickMouse(editor->DrawArea()->widget(), iconCentre(editor, icon));
}

// What the boxes and prompts of one action showed.
struct Seen {
    QStringList titles;
    QStringList texts;
    QString proposedName;
};

// Answers the next box of a title with a button (by caption; "" presses Esc).
inline void answer(Script& script, const QString& title, const QString& caption, Seen* seen = nullptr,
                   bool* ran = nullptr) {
    script.when(
        title,
        [caption, seen](xb::Dialog* d) {
            if (seen) {
                seen->titles << d->title();
                if (auto* box = qobject_cast<ButtonsBox*>(d)) seen->texts << box->text();
            }
            if (caption.isEmpty())
                apptest::pressKey(d, xb::key::Esc);
            else
                press(d, caption);
        },
        ran);
}

// Answers the name prompt: types `name` over what it proposes and presses "ОК",
// or cancels it when `name` is nothing.
inline void answerName(Script& script, std::optional<QString> name, Seen* seen = nullptr,
                       bool* ran = nullptr) {
    script.when(
        DocumentName::titleText(),
        [name, seen](xb::Dialog* d) {
            auto* prompt = static_cast<DocumentName*>(d);
            if (seen) seen->proposedName = prompt->NameField->editBuffer();
            if (!name) {
                press(d, QStringLiteral("Отказ"));
                return;
            }
            prompt->NameField->setEditBuffer(*name);
            press(d, QStringLiteral("ОК"));
        },
        ran);
}

// Saves a stored document over its record ("Не" at the copy question, as the
// user answers it); true when no box asked anything more (about another
// workstation's change, or a failure).
inline bool savesOverWithoutAQuestion(DocumentEditor* editor) {
    Script script;
    answer(script, kQuestion, QStringLiteral("Не"));
    guitest::ShowWatch asked(QStringLiteral("Внимание!"));
    press(editor->SaveBtn());
    settle();
    return !asked.shown;
}

// Types a text into an entry field key by key, as the keyboard does.
inline void typeInto(XbpGet* get, const QString& text) {
    get->setFocus();
    settle();
    // Under a window manager the field's window becomes active (and the field
    // takes the focus) a little later, after a window above it has gone: a
    // key given before that is lost, so the field is waited for.
    const QPointer<XbpGet> field(get);
    if (!QTest::qWaitFor([&field] { return !field || field->hasInputFocus(); }, 5000) || !field) {
        const QWidget* active = QApplication::activeWindow();
        const QWidget* window = field && field->widget() ? field->widget()->window() : nullptr;
        ADD_FAILURE() << "a field of \"" << (window ? window->windowTitle() : QString()).toStdString()
                      << "\" never had the keyboard to type \"" << text.toStdString()
                      << "\"; the window with the keyboard: \""
                      << (active ? active->windowTitle() : QStringLiteral("none")).toStdString() << '"';
        return;
    }
    for (QChar c : text) xb::sendAppEvent(xb::event::Keyboard, Value(int(text::toCp1251(c))), {}, get);
}

// Presses a key in an entry field, as the keyboard does (the field takes
// keys only while it has the focus).
inline void pressIn(XbpGet* get, int key) {
    get->setFocus();
    settle();
    // Under a window manager the field's window becomes active (and the field
    // takes the focus) a little later.
    guitest::waitActive(get->widget());
    settle();
    xb::sendAppEvent(xb::event::Keyboard, Value(key), {}, get);
    settle();
}

// Changes cells of the program's document-field table {row from 1, column, value}.
inline void editDocumentFieldTable(const QString& program,
                                   const QList<std::tuple<int, const char*, QString>>& cells) {
    dbf::Engine& e = dbf::Engine::global();
    const int selected = e.selected();
    dbf::WorkArea* a = e.use(program + QStringLiteral("/dbf/docnom.dbf"));
    ASSERT_TRUE(a);
    for (const auto& [row, column, value] : cells) {
        ASSERT_TRUE(a->goTo(row));
        ASSERT_TRUE(a->putValue(QLatin1String(column), Value(value)));
    }
    e.closeArea(a->number());
    e.select(selected);
}

// One VUDI record as the table holds it.
struct VudiRow {
    QString id;
    QDate date;
    QString type;
    QString data;
    QString name;
    bool deleted = false;
};

inline QList<VudiRow> vudiRows(const QString& firm) {
    QList<VudiRow> rows;
    dbf::Engine& e = dbf::Engine::global();
    const int selected = e.selected();
    dbf::OpenOptions o;
    o.readOnly = true;
    dbf::WorkArea* a = e.use(firm + QStringLiteral("vudi.dbf"), o);
    if (!a) return rows;
    for (a->goTop(); !a->eof(); a->skip())
        rows.append(
            {a->value(QStringLiteral("DOC_ID")).toText(), a->value(QStringLiteral("DOC_DATE")).toDate(),
             a->value(QStringLiteral("DOC_TYPE")).toText(), a->value(QStringLiteral("DOC_DATA")).toText(),
             a->value(QStringLiteral("DOC_NAME")).toText(), a->deleted()});
    e.closeArea(a->number());
    e.select(selected);
    return rows;
}

// The bytes of the VUDI table and its memo file.
inline QByteArray vudiBytes(const QString& firm) {
    QByteArray all;
    for (const char* name : {"vudi.dbf", "vudi.fpt"}) {
        QFile f(firm + QLatin1String(name));
        if (f.open(QIODevice::ReadOnly)) all += f.readAll();
    }
    return all;
}

// Appends a VUDI record as another program might have written it.
inline bool addVudiRecord(const QString& firm, const VudiRow& row) {
    dbf::Engine& e = dbf::Engine::global();
    const int selected = e.selected();
    dbf::WorkArea* a = e.use(firm + QStringLiteral("vudi.dbf"));
    if (!a) return false;
    bool ok = a->appendBlank() && a->putValue(QStringLiteral("DOC_ID"), Value(row.id)) &&
              a->putValue(QStringLiteral("DOC_DATE"), Value(row.date)) &&
              a->putValue(QStringLiteral("DOC_TYPE"), Value(row.type)) &&
              a->putValue(QStringLiteral("DOC_DATA"), Value(row.data)) &&
              a->putValue(QStringLiteral("DOC_NAME"), Value(row.name));
    if (ok && row.deleted) ok = a->deleteRecord();
    ok = a->commit() && ok;
    e.closeArea(a->number());
    e.select(selected);
    return ok;
}

// The values of an editor's fields by name.
inline QList<std::pair<QString, Value>> fieldValues(const DocumentEditor& editor) {
    QList<std::pair<QString, Value>> values;
    for (const DocumentEditor::EditField& e : editor.EditFields()) values.append({e.name, e.get->value});
    return values;
}

// A field element of a template of our own.
struct TestField {
    const char16_t* name;
    const char* type;
    const char* picture;
    int length;
    double x, y, w, h;
    const char* options = "";
};

// Writes "red\<CODE>.red": a 15 x 10 cm form titled `title` with these fields
// (character height 0.3 cm, left-aligned), then `extra` elements.
inline bool writeTemplate(const QString& code, const QString& title, const QList<TestField>& fields,
                          const QList<std::pair<QString, std::shared_ptr<ReportEngineElement>>>& extra = {},
                          const QString& width = QStringLiteral("15"),
                          const QString& offsetX = QStringLiteral("0")) {
    auto doc = GENERATEEMPTYDOCUMENT(15, 10);
    doc->SetProperty(QStringLiteral("Type"), title);
    doc->SetProperty(QStringLiteral("Width"), width);
    doc->SetProperty(QStringLiteral("OffsetX"), offsetX);
    for (const TestField& f : fields)
        EDITFIELD(*doc, QString::fromUtf16(f.name), QString::fromLatin1(f.picture), f.length,
                  QPointF(f.x, f.y), QSizeF(f.w, f.h), ALIGN_LEFT, 0.3, QString::fromLatin1(f.type),
                  QString::fromLatin1(f.options));
    for (const auto& [name, element] : extra) doc->SetElement(name, element);
    QDir().mkpath(QStringLiteral("red"));
    return doc->SaveFile(QStringLiteral("red/") + code.toUpper() + QStringLiteral(".red")) ==
           ReportEngineDocument::SaveResult::Written;
}

}  // namespace editortest
