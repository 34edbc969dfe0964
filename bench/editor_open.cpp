// Opening the densest form, the multi-line budget order (pnvbm), in the
// document editor, from the menu command to the shown and painted window,
// beside a plain Qt window holding as many line edits at the same places in
// the same fonts, shown and painted the same way, in the same run.
//
// Usage: bench_editor_open [runs] (default 15). Prints min / median / max of
// both and the ratio of the medians (goal: within 2x).
//
// bench_editor_open instructions, under valgrind --tool=callgrind
// --instr-atstart=no: after two warm openings of each, one dump for the plain
// window and one for the editor, each holding one opening.

#include <QElapsedTimer>
#include <QLineEdit>
#include <cstring>

#include "BenchFigures.h"
#include "BenchWindows.h"
#include "Callgrind.h"
#include "editor/EditorWorld.h"
#include "platform/gui/EntryField.h"
#include "ui/controls/XbpGet.h"

using editortest::EditorWorld;

namespace {

struct Edit {
    QRect rect;  // in the window, Qt's coordinates
    QFont font;
};

// What the plain window shows: the client size of the editor's window and
// the places and fonts of its entry fields.
struct Plain {
    QSize client;
    QList<Edit> edits;
};

// A first opening reads the fonts and the pictures once; it also gives the
// places and fonts of the entry fields for the plain window.
bool measureEditor(EditorWorld& world, Plain& plain) {
    DocumentEditor* editor = world.fromMenu(QStringLiteral("PNVBM()"));
    if (!editor) return false;
    bench::untilPainted();
    plain.client = editor->drawingArea()->widget()->size();
    QWidget* top = editor->drawingArea()->widget();
    for (const DocumentEditor::EditField& e : editor->EditFields()) {
        QWidget* w = e.get->widget();
        plain.edits.append({QRect(w->mapTo(top, QPoint(0, 0)), w->size()), w->font()});
    }
    editor->Destroy();
    editortest::settle();
    return true;
}

// The plain window, made, shown and painted; destroyed before it returns.
void openPlain(const Plain& plain, const std::function<void()>& shown) {
    auto* window = new QWidget;
    window->resize(plain.client);
    for (const Edit& e : plain.edits) {
        auto* line = new QLineEdit(window);
        line->setGeometry(e.rect);
        line->setFont(e.font);
    }
    window->show();
    bench::untilPainted();
    shown();
    delete window;
}

// The editor opened as the menu item runs it, shown and painted; destroyed
// before it returns. False when it did not open.
bool openEditor(EditorWorld& world, const std::function<void()>& shown) {
    expr::evaluate(QStringLiteral("PNVBM()"), expr::commandContext());
    bench::untilPainted();
    shown();
    auto* editor = qobject_cast<DocumentEditor*>(world.app->windowQueue().value(0));
    if (!editor) return false;
    editor->Destroy();
    editortest::settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

int paired(EditorWorld& world, const Plain& plain, int runs) {
    QList<double> editorMs;
    QList<double> plainMs;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        openPlain(plain, [&] { plainMs << t.nsecsElapsed() / 1e6; });
        t.restart();
        if (!openEditor(world, [&] { editorMs << t.nsecsElapsed() / 1e6; })) return 1;
    }
    bench::printBeside("editor: PNVBM() to the shown window", editorMs,
                       "plain Qt window with as many line edits, shown", plainMs, 2.0);
    return 0;
}

int instructions(EditorWorld& world, const Plain& plain) {
    if (!RUNNING_ON_VALGRIND) {
        std::fprintf(stderr, "run under valgrind --tool=callgrind --instr-atstart=no\n");
        return 1;
    }
    for (int warm = 0; warm < 2; ++warm) {
        openPlain(plain, [] {});
        if (!openEditor(world, [] {})) return 1;
    }
    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
    openPlain(plain, [] { CALLGRIND_STOP_INSTRUMENTATION; });
    CALLGRIND_DUMP_STATS_AT("plain window");
    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
    const bool opened = openEditor(world, [] { CALLGRIND_STOP_INSTRUMENTATION; });
    CALLGRIND_DUMP_STATS_AT("editor");
    std::printf("two dumps: the plain window, the editor\n");
    return opened ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    bench::useOffscreenPlatform();
    QApplication qapp(argc, argv);
    bench::useFusionStyle();
    const bool counting = argc > 1 && std::strcmp(argv[1], "instructions") == 0;
    const int runs = counting ? 0 : bench::countArgument(argc, argv, 1, 15);

    EditorWorld world;
    if (!world.ready) {
        std::fprintf(stderr, "bench_editor_open: %s\n", qPrintable(world.error));
        return 1;
    }
    Plain plain;
    if (!measureEditor(world, plain)) return 1;
    std::printf("pnvbm: %d entry fields in a window of %d x %d\n", int(plain.edits.size()),
                plain.client.width(), plain.client.height());
    return counting ? instructions(world, plain) : paired(world, plain, runs);
}
