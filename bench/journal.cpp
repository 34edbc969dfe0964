// The journal of saved documents over a VUDI table of 100,000 documents of
// the seven types (four years of dates, half of them named, one in fifty
// marked deleted), shared use as any workstation has it:
//   - from the menu command "OpenDoc()" to the shown and painted window with
//     its list filled;
//   - a month typed into the month field ("3") to the rebuilt and repainted
//     list;
// each beside one physical scan of the same table by the table engine in the
// same run: one that reads what the list shows of every record (identifier,
// date, type, name and delete mark), and one that reads the identifier alone.
//
// Usage: bench_journal [runs] [records] (defaults 9 and 100,000). Prints
// min / median / max of each and the ratio of the medians (goal: within 2x).

#include <QElapsedTimer>
#include <QKeyEvent>

#include "BenchFigures.h"
#include "BenchWindows.h"
#include "editor/EditorWorld.h"
#include "nomenclature/OpenDocument.h"
#include "platform/table/WorkArea.h"

using editortest::EditorWorld;
using vars::Value;

namespace {

const char* const kTypes[] = {"vb", "nr", "sdd", "pnvb", "pnvbm", "pnkp", "pndd"};

bool fill(const QString& firm, int records) {
    dbf::Engine& e = dbf::Engine::global();
    dbf::OpenOptions o;
    o.exclusive = true;
    dbf::WorkArea* a = e.use(firm + QStringLiteral("vudi.dbf"), o);
    if (!a || !a->attachIndex(firm + QStringLiteral("vudi1.cdx"))) return false;
    const QDate first(2021, 1, 1);
    for (int i = 1; i <= records; ++i) {
        // Documents are saved day after day, a few on each day.
        const QDate date = first.addDays(qint64(i) * 1461 / records);
        const QString name = i % 2 ? QStringLiteral("Плащане %1").arg(i) : QString();
        if (!a->appendBlank() ||
            !a->putValue(QStringLiteral("DOC_ID"),
                         Value(QStringLiteral("%1").arg(i, 24, 10, QLatin1Char('0')))) ||
            !a->putValue(QStringLiteral("DOC_DATE"), Value(date)) ||
            !a->putValue(QStringLiteral("DOC_TYPE"), Value(QString::fromLatin1(kTypes[i % 7]))) ||
            !a->putValue(QStringLiteral("DOC_NAME"), Value(name)) ||
            !a->putValue(QStringLiteral("DOC_DATA"),
                         Value(QStringLiteral("[FIELD:ИМЕ       ]Име %1\r\n").arg(i))) ||
            (i % 50 == 0 && !a->deleteRecord()))
            return false;
    }
    const bool ok = a->commit();
    e.closeArea(a->number());
    return ok;
}

// One physical scan of the table in shared use; `listed`: the columns an
// item shows and the delete mark, else the identifier alone.
double scan(const QString& firm, bool listed, qint64* seen) {
    QElapsedTimer t;
    t.start();
    dbf::Engine& e = dbf::Engine::global();
    dbf::WorkArea* a = e.use(firm + QStringLiteral("vudi.dbf"));
    if (!a) return -1;
    const int id = a->fieldPos(QStringLiteral("DOC_ID"));
    const int date = a->fieldPos(QStringLiteral("DOC_DATE"));
    const int type = a->fieldPos(QStringLiteral("DOC_TYPE"));
    const int name = a->fieldPos(QStringLiteral("DOC_NAME"));
    qint64 n = 0;
    for (a->goTop(); !a->eof(); a->skip()) {
        if (a->value(id).toText().isEmpty()) continue;
        if (listed) {
            if (a->value(date).toDate().isValid() && !a->value(type).toText().isEmpty()) ++n;
            n += a->value(name).toText().size() > 100 || a->deleted();
        } else {
            ++n;
        }
    }
    e.closeArea(a->number());
    *seen = n;
    return t.nsecsElapsed() / 1e6;
}

void press(QWidget* target, int qtKey, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

OpenDocument* openJournal(EditorWorld& world) {
    expr::evaluate(QStringLiteral("OpenDoc()"), expr::commandContext());
    bench::untilPainted();
    const QList<xb::Part*> queue = world.app->windowQueue();
    return queue.isEmpty() ? nullptr : qobject_cast<OpenDocument*>(queue.last());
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
        std::fprintf(stderr, "bench_journal: %s\n", qPrintable(world.error));
        return 1;
    }
    QElapsedTimer filling;
    filling.start();
    if (!fill(world.firm, records)) {
        std::fprintf(stderr, "bench_journal: cannot fill the table\n");
        return 1;
    }
    std::printf("VUDI: %d records made in %.1f s\n", records, filling.elapsed() / 1000.0);

    // A first journal reads the templates and the fonts once.
    if (OpenDocument* warm = openJournal(world)) {
        warm->Destroy();
        editortest::settle();
    } else {
        return 1;
    }

    QList<double> openMs, monthMs, scanMs, idScanMs;
    qint64 scanned = 0, idsScanned = 0;
    int listed = 0, listedInMarch = 0;
    for (int run = 0; run < runs; ++run) {
        scanMs << scan(world.firm, true, &scanned);
        idScanMs << scan(world.firm, false, &idsScanned);

        QElapsedTimer t;
        t.start();
        OpenDocument* journal = openJournal(world);
        openMs << t.nsecsElapsed() / 1e6;
        if (!journal) return 1;
        listed = journal->Listed().size();

        journal->oMonth->setFocus();
        bench::untilPainted();
        QWidget* month = journal->oMonth->widget();
        t.restart();
        press(month, Qt::Key_3, QStringLiteral("3"));
        bench::untilPainted();
        monthMs << t.nsecsElapsed() / 1e6;
        listedInMarch = journal->Listed().size();

        journal->Destroy();
        editortest::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf(
        "listed: %d documents; in March: %d; the listed-columns scan counted %lld, the "
        "identifier scan %lld\n",
        listed, listedInMarch, static_cast<long long>(scanned), static_cast<long long>(idsScanned));
    const char* const listedScan = "engine: one physical scan of VUDI, listed columns";
    const char* const idScan = "engine: one physical scan of VUDI, identifier alone";
    bench::printBeside("journal: OpenDoc() to the shown list", openMs, listedScan, scanMs, 2.0);
    bench::printBeside("journal: OpenDoc() to the shown list", openMs, idScan, idScanMs, 2.0);
    bench::printBeside("journal: month typed to the rebuilt list", monthMs, listedScan, scanMs, 2.0);
    bench::printBeside("journal: month typed to the rebuilt list", monthMs, idScan, idScanMs, 2.0);
    return 0;
}
