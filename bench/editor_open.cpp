// Opening the densest form, the multi-line budget order (pnvbm), in the
// document editor, from the menu command to the shown and painted window,
// beside a plain Qt window holding as many line edits at the same places in
// the same fonts, shown and painted the same way, in the same run.
//
// Usage: bench_editor_open [runs] (default 15). Prints min / median / max of
// both and the ratio of the medians (goal: within 2x).

#include <QElapsedTimer>
#include <QLineEdit>

#include "BenchFigures.h"
#include "BenchWindows.h"
#include "editor/EditorWorld.h"
#include "platform/gui/EntryField.h"
#include "ui/controls/XbpGet.h"

using editortest::EditorWorld;

namespace {

struct Edit {
    QRect rect;  // in the window, Qt's coordinates
    QFont font;
};

}  // namespace

int main(int argc, char** argv) {
    bench::useOffscreenPlatform();
    QApplication qapp(argc, argv);
    bench::useFusionStyle();
    const int runs = bench::countArgument(argc, argv, 1, 15);

    EditorWorld world;
    if (!world.ready) {
        std::fprintf(stderr, "bench_editor_open: %s\n", qPrintable(world.error));
        return 1;
    }

    // A first opening reads the fonts and the pictures once; it also gives
    // the places and fonts of the entry fields for the plain window.
    QSize client;
    QList<Edit> edits;
    {
        DocumentEditor* editor = world.fromMenu(QStringLiteral("PNVBM()"));
        if (!editor) return 1;
        bench::untilPainted();
        client = editor->drawingArea()->widget()->size();
        QWidget* top = editor->drawingArea()->widget();
        for (const DocumentEditor::EditField& e : editor->EditFields()) {
            QWidget* w = e.get->widget();
            edits.append({QRect(w->mapTo(top, QPoint(0, 0)), w->size()), w->font()});
        }
        editor->Destroy();
        editortest::settle();
    }
    std::printf("pnvbm: %d entry fields in a window of %d x %d\n", int(edits.size()), client.width(),
                client.height());

    QList<double> editorMs;
    QList<double> plainMs;
    for (int run = 0; run < runs; ++run) {
        {
            QElapsedTimer t;
            t.start();
            auto* window = new QWidget;
            window->resize(client);
            for (const Edit& e : edits) {
                auto* line = new QLineEdit(window);
                line->setGeometry(e.rect);
                line->setFont(e.font);
            }
            window->show();
            bench::untilPainted();
            plainMs << t.nsecsElapsed() / 1e6;
            delete window;
        }
        {
            QElapsedTimer t;
            t.start();
            expr::evaluate(QStringLiteral("PNVBM()"));  // as the menu item runs it
            bench::untilPainted();
            editorMs << t.nsecsElapsed() / 1e6;
            auto* editor = qobject_cast<DocumentEditor*>(world.app->windowQueue().value(0));
            if (!editor) return 1;
            editor->Destroy();
        }
        editortest::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bench::printBeside("editor: PNVBM() to the shown window", editorMs,
                       "plain Qt window with as many line edits, shown", plainMs, 2.0);
    return 0;
}
