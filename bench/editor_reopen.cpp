// Reopening a stored document by its identifier from a VUDI table of 100,000
// documents (the document sought is the last one, so the whole table is
// searched), from the call to the shown and painted editor window, beside one
// physical scan of that table by the table engine (every record's identifier
// read, shared use, as any workstation reads it), in the same run.
//
// Usage: bench_editor_reopen [runs] [records] (defaults 9 and 100,000). Prints
// min / median / max of both and the ratio of the medians (goal: within 1.5x).

#include <QElapsedTimer>

#include "BenchFigures.h"
#include "BenchWindows.h"
#include "editor/DocumentCommands.h"
#include "editor/EditorWorld.h"
#include "platform/table/WorkArea.h"
#include "ui/controls/XbpGet.h"

using editortest::EditorWorld;
using vars::Value;

namespace {

QString idOf(int n) {
    return QStringLiteral("%1").arg(n, 24, 10, QLatin1Char('0'));
}

// Fills the firm's VUDI table (exclusive use, its date index kept current);
// the last record is a full deposit slip.
bool fill(const QString& firm, int records, const QString& slip) {
    dbf::Engine& e = dbf::Engine::global();
    dbf::OpenOptions o;
    o.exclusive = true;
    dbf::WorkArea* a = e.use(firm + QStringLiteral("vudi.dbf"), o);
    if (!a || !a->attachIndex(firm + QStringLiteral("vudi1.cdx"))) return false;
    const QDate first(2020, 1, 1);
    for (int i = 1; i <= records; ++i) {
        const bool last = i == records;
        if (!a->appendBlank() || !a->putValue(QStringLiteral("DOC_ID"), Value(idOf(i))) ||
            !a->putValue(QStringLiteral("DOC_DATE"), Value(first.addDays(i % 1500))) ||
            !a->putValue(QStringLiteral("DOC_TYPE"), Value(QStringLiteral("vb"))) ||
            !a->putValue(QStringLiteral("DOC_NAME"), Value(QStringLiteral("Документ %1").arg(i))) ||
            !a->putValue(QStringLiteral("DOC_DATA"),
                         Value(last ? slip : QStringLiteral("[FIELD:КЛОН      ]Клон %1\r\n").arg(i))))
            return false;
    }
    const bool ok = a->commit();
    e.closeArea(a->number());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    bench::useOffscreenPlatform();
    QApplication qapp(argc, argv);
    bench::useFusionStyle();
    const int runs = bench::countArgument(argc, argv, 1, 9);
    const int records = bench::countArgument(argc, argv, 2, 100000);

    EditorWorld world;
    if (!world.ready) {
        std::fprintf(stderr, "bench_editor_reopen: %s\n", qPrintable(world.error));
        return 1;
    }
    // The stored slip: the values of a filled-in deposit slip.
    QString slip;
    {
        DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
        if (!editor) return 1;
        for (const DocumentEditor::EditField& e : editor->EditFields())
            slip +=
                QStringLiteral("[FIELD:") + e.name + QStringLiteral("]") +
                (e.get->value.isText() ? QStringLiteral("Стойност на ") + text::rTrim(e.name) : QString()) +
                QStringLiteral("\r\n");
        editor->Destroy();
        editortest::settle();
    }
    QElapsedTimer filling;
    filling.start();
    if (!fill(world.firm, records, slip)) {
        std::fprintf(stderr, "bench_editor_reopen: cannot fill the table\n");
        return 1;
    }
    std::printf("VUDI: %d records made in %.1f s; the document sought is the last\n", records,
                filling.elapsed() / 1000.0);
    const QString sought = idOf(records);

    // A first opening reads the template's fonts and pictures once.
    if (DocumentEditor* warm = OpenStoredDocument(sought)) {
        bench::untilPainted();
        warm->Destroy();
        editortest::settle();
    } else {
        return 1;
    }

    QList<double> reopenMs;
    QList<double> scanMs;
    qint64 scanned = 0;
    for (int run = 0; run < runs; ++run) {
        {
            QElapsedTimer t;
            t.start();
            dbf::Engine& e = dbf::Engine::global();
            dbf::WorkArea* a = e.use(world.firm + QStringLiteral("vudi.dbf"));
            if (!a) return 1;
            const int id = a->fieldPos(QStringLiteral("DOC_ID"));
            scanned = 0;
            for (a->goTop(); !a->eof(); a->skip())
                if (!a->value(id).toText().isEmpty()) ++scanned;
            e.closeArea(a->number());
            scanMs << t.nsecsElapsed() / 1e6;
        }
        {
            QElapsedTimer t;
            t.start();
            DocumentEditor* editor = OpenStoredDocument(sought);
            bench::untilPainted();
            reopenMs << t.nsecsElapsed() / 1e6;
            if (!editor || editor->DocID() != sought) return 1;
            editor->Destroy();
        }
        editortest::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("the scan read %lld identifiers\n", static_cast<long long>(scanned));
    bench::printBeside("editor: stored document by identifier to the shown window", reopenMs,
                       "engine: one physical scan of VUDI (shared)", scanMs, 1.5);
    return 0;
}
