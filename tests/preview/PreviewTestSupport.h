#pragma once
// Helpers of the print preview's window tests: a firm to fill documents in (the
// editor's world) on a fixed desktop, the preview that the editor's print
// command opens, mouse events as the window system sends them, and the
// preview backup files in "red".

#include <gtest/gtest.h>

#include <QDir>
#include <QMouseEvent>
#include <QProcess>
#include <QSet>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include "common/GuiTestSupport.h"
#include "editor/EditorTestSupport.h"
#include "platform/gfx/Printer.h"
#include "platform/gui/Desktop.h"
#include "preview/PreviewEntries.h"
#include "preview/PrintPreview.h"

namespace previewtest {

using editortest::answer;
using editortest::press;
using editortest::settle;
using vars::Value;

class PreviewFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(world.ready) << world.error.toStdString();
        installPrintPreview();
        world.setVariable("N_Validation", Value(false));
    }
    void TearDown() override {
        settle();
        setPrinter(nullptr);
    }

    // Opens a document of a type from the menu ("VB()").
    DocumentEditor* open(const char* command) { return world.fromMenu(QString::fromLatin1(command)); }

    // The editor's print command with the check box "Преглед преди печат" set
    // to `shown`; the preview it opened (the newest window of the queue), or
    // nullptr when none is open any more.
    PrintPreview* print(DocumentEditor* editor, bool shown = true) {
        editor->PreviewCB()->setData(shown);
        editor->PrintDocument();
        settle();
        const QList<xb::Part*> queue = world.app->windowQueue();
        return queue.isEmpty() ? nullptr : qobject_cast<PrintPreview*>(queue.last());
    }

    // A document of a type opened from the menu and its preview shown; the
    // test fails when either does not open.
    struct Shown {
        DocumentEditor* editor = nullptr;
        PrintPreview* preview = nullptr;
    };
    Shown shown(const char* command) {
        Shown s;
        s.editor = open(command);
        EXPECT_TRUE(s.editor) << command;
        if (s.editor) s.preview = print(s.editor);
        EXPECT_TRUE(s.preview) << command;
        return s;
    }

    // `D_DefaultPrinterObject`: the printer, or none.
    void setPrinter(gfx::Printer* printer) {
        world.setVariable(
            "D_DefaultPrinterObject",
            printer ? Value::object<gfx::Printer>(printer, QStringLiteral("Printer")) : Value());
    }

    // The preview backup files in "red".
    QStringList backups() const {
        return QDir(world.program + QStringLiteral("/red"))
            .entryList({QStringLiteral("temp*.red")}, QDir::Files, QDir::Name);
    }

    guitest::FixedDesktop desktop;
    editortest::EditorWorld world;
};

// Answers the message and choice boxes that open while it lives: a box of a
// title in `buttons` gets that button pressed, every other box "ОК". Records
// what each box showed.
class BoxAnswers {
  public:
    struct Box {
        QString title;
        QString text;
    };
    explicit BoxAnswers(QMap<QString, QString> buttons = {}) : buttons_(std::move(buttons)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start(10);
    }
    QList<Box> boxes;
    QStringList titles() const {
        QStringList t;
        for (const Box& b : boxes) t << b.title;
        return t;
    }

  private:
    void look() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<ButtonsBox*>(xb::Part::ofWidget(w));
            if (!box || box->isDestroyed() || !w->isVisible() || answered_.contains(box)) continue;
            if (++seen_[box] < 3) continue;
            answered_.insert(box);
            boxes.append({box->title(), box->text()});
            press(box, buttons_.value(box->title(), QStringLiteral("ОК")));
        }
    }
    QMap<QString, QString> buttons_;
    QTimer timer_;
    QSet<const ButtonsBox*> answered_;
    QMap<const ButtonsBox*, int> seen_;
};

// Closes a preview with its close box, as the window system does.
inline void closeBox(xb::Dialog* dialog) {
    xb::sendAppEvent(xb::event::Close, {}, {}, dialog);
    settle();
    guitest::flushDeletes();
}

// A key pressed in the preview, as the keyboard gives it.
inline void key(PrintPreview* preview, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier,
                const QString& text = QString()) {
    guitest::pressKey(guitest::keyTarget(preview->widget()), qtKey, mods, text);
    settle(1);
}

// Mouse events at a point of a part given in the toolkit's coordinates
// (from its lower-left corner, y upwards).
inline QPointF qtPoint(xb::Part* part, QPoint pos) {
    return QPointF(pos.x() + 0.5, part->widget()->height() - pos.y() - 0.5);
}

inline void mouse(xb::Part* part, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                  Qt::MouseButtons held) {
    QWidget* w = part->widget();
    const QPointF at = qtPoint(part, pos);
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::sendEvent(w, &e);
}

// The top-level window of a part and where a point of the part (toolkit
// coordinates) lies in it: mouse input as a window system delivers it goes to
// that window (QTest on the QWindow), which hands it on.
inline QWindow* topWindow(xb::Part* part) {
    return part->widget()->window()->windowHandle();
}
inline QPoint windowPoint(xb::Part* part, QPoint pos) {
    QWidget* w = part->widget();
    return w->mapTo(w->window(), qtPoint(part, pos).toPoint());
}

inline void click(xb::Part* part, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    mouse(part, QEvent::MouseButtonPress, pos, button, button);
    mouse(part, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
    settle(1);
}

// Turns the wheel over the middle of a part (positive: away from the user).
inline void turnWheel(xb::Part* part, int notches) {
    QWidget* w = part->widget();
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    settle(1);
}

// The page surface's rectangle in the drawing area: lower-left corner and size.
inline QRectF surfaceRect(PrintPreview* preview) {
    return QRectF(preview->Surface()->currentPos(), preview->Surface()->currentSize());
}

// Where the page placement rule puts the page surface at the zoom of the preview.
inline QRectF placedRect(PrintPreview* preview) {
    const QSize A = preview->drawingArea()->currentSize();
    const double M = preview->MenuBar()->currentSize().height();
    const double Z = preview->Zoom();
    const double w = preview->SurfaceWidth() * Z, h = preview->SurfaceHeight() * Z;
    return QRectF((A.width() - w) / 2, A.height() - h - M - 16 * Z, w, h);
}

// Runs a program and gives what it printed.
inline QString output(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A line of what pdfinfo says of a PDF file ("Pages", "Title"), without its name.
inline QString pdfInfo(const QString& file, const QString& name) {
    for (const QString& line : output(QStringLiteral("pdfinfo"), {file}).split(u'\n'))
        if (line.startsWith(name + u':')) return line.mid(name.size() + 1).trimmed();
    return QString();
}
inline int pdfPages(const QString& file) {
    return pdfInfo(file, QStringLiteral("Pages")).toInt();
}
inline QString pdfTitle(const QString& file) {
    return pdfInfo(file, QStringLiteral("Title"));
}

}  // namespace previewtest
