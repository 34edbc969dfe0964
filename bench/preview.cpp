// Print preview of the densest form, the multi-line budget order (pnvbm),
// filled in:
//  1. from the editor's print command to the shown and painted preview, beside
//     the renderer's full pass of the same placed page into a picture at the
//     preview's scale (the screen's pixels per centimetre at zoom 1), in the
//     same run (goal: within 2x);
//  2. from the print command to the finished PDF file of a CUPS-PDF queue on a
//     CUPS scheduler of the benchmark's own, and the part of it spent in the
//     program (until the job is handed over).
//
// Usage: bench_preview [runs] (default 15; the print jobs take a fifth of them,
// at least 3). Prints min / median / max of each.

#include <QElapsedTimer>

#include "BenchFigures.h"
#include "BenchWindows.h"
#include "app/DefaultPrinter.h"
#include "common/PrivateCups.h"
#include "editor/EditorWorld.h"
#include "preview/PreviewEntries.h"
#include "preview/PrintPreview.h"

using editortest::EditorWorld;
using vars::Value;

namespace {

void fill(DocumentEditor* editor) {
    const QList<std::pair<QString, Value>> values = {
        {QStringLiteral("ИМЕ"), Value(QStringLiteral("НАП ТД СОФИЯ"))},
        {QStringLiteral("IBAN"), Value(QStringLiteral("BG80BNBG96611020345678"))},
        {QStringLiteral("ЛЕВА"), Value(1250.0, 0)},
        {QStringLiteral("СУМА1"), Value(1250.0, 0)},
        {QStringLiteral("ОСН1"), Value(QStringLiteral("ДДС за месец ноември"))},
    };
    for (const auto& [field, value] : values) editor->SetEntryValue(field, value);
}

PrintPreview* newestPreview(EditorWorld& world) {
    const QList<xb::Part*> queue = world.app->windowQueue();
    return queue.isEmpty() ? nullptr : qobject_cast<PrintPreview*>(queue.last());
}

}  // namespace

int main(int argc, char** argv) {
    bench::useOffscreenPlatform();
    QApplication qapp(argc, argv);
    bench::useFusionStyle();
    const int runs = bench::countArgument(argc, argv, 1, 15);

    EditorWorld world;
    if (!world.ready) {
        std::fprintf(stderr, "bench_preview: %s\n", qPrintable(world.error));
        return 1;
    }
    installPrintPreview();
    EditorWorld::setVariable("N_Validation", Value(false));
    DocumentEditor* editor = world.fromMenu(QStringLiteral("PNVBM()"));
    if (!editor) return 1;
    fill(editor);
    editor->PreviewCB()->setData(true);

    // A first preview reads the fonts and pictures of the window once.
    editor->PrintDocument();
    bench::untilPainted();
    PrintPreview* first = newestPreview(world);
    if (!first) return 1;
    const double pixelsPerCm = first->SurfaceWidth() / (first->PageWidth() / 10);
    std::printf("pnvbm: %d elements placed on a %g x %g mm sheet, %.1f pixels per cm on the screen\n",
                int(first->Document()->GetElements().size()), first->PageWidth(), first->PageHeight(),
                pixelsPerCm);
    first->Destroy();
    bench::untilPainted();

    QList<double> previewMs;
    QList<double> passMs;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        editor->PrintDocument();
        bench::untilPainted();
        previewMs << t.nsecsElapsed() / 1e6;
        PrintPreview* preview = newestPreview(world);
        if (!preview) return 1;

        // The same placed page, drawn whole by a new renderer at that scale.
        t.restart();
        ReportEngineRender pass(preview->Document(), preview->PageWidth() / 10, preview->PageHeight() / 10,
                                pixelsPerCm / 5, 10);
        pass.Create();
        if (!pass.Render()) return 1;
        passMs << t.nsecsElapsed() / 1e6;

        preview->Destroy();
        bench::untilPainted();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bench::printBeside("print command to the shown and painted preview", previewMs,
                       "renderer's full pass of the placed page at that scale", passMs, 2.0);

    // Print jobs through a CUPS-PDF queue.
    PrivateCups cups;
    const QString queue = cups.running() ? cups.addPdfQueue() : QString();
    if (queue.isEmpty()) {
        std::printf("print jobs: not measured, the CUPS scheduler did not start: %s\n",
                    qPrintable(cups.error()));
        return 0;
    }
    EditorWorld::setVariable("N_DefaultPrinter", Value(queue));
    int a4 = 1;
    for (const gfx::PaperForm& f : gfx::Printer::open(queue).forms())
        if (f.name == QStringLiteral("A4")) a4 = f.id;
    EditorWorld::setVariable("N_DefaultPaper", Value(a4));
    makeDefaultPrinterObject();
    editor->PreviewCB()->setData(false);  // print at once
    const int jobs = std::max(3, runs / 5);
    QList<double> handedMs;
    QList<double> finishedMs;
    for (int run = 1; run <= jobs; ++run) {
        QElapsedTimer t;
        t.start();
        editor->PrintDocument();
        handedMs << t.nsecsElapsed() / 1e6;
        if (cups.waitForPdfs(queue, run).size() < run) {
            std::printf("print jobs: job %d did not finish: %s\n", run, qPrintable(cups.logs()));
            return 1;
        }
        finishedMs << t.nsecsElapsed() / 1e6;
        bench::untilPainted();
    }
    const bench::Spread handed = bench::spreadOf(handedMs);
    const bench::Spread finished = bench::spreadOf(finishedMs);
    std::printf("%d print jobs, ms (min / median / max)\n", jobs);
    std::printf("  %-58s %8.1f / %8.1f / %8.1f\n", "print command to the job handed to CUPS", handed.min,
                handed.median, handed.max);
    std::printf("  %-58s %8.1f / %8.1f / %8.1f\n", "print command to the finished PDF file", finished.min,
                finished.median, finished.max);
    releaseDefaultPrinterObject();
    return 0;
}
