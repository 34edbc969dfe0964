// Measures the table engine on a table shaped like the document journal
// (DOC_ID C24, DOC_DATE D8, DOC_TYPE C10, DOC_DATA M10, DOC_NAME C50) with a
// descending date index and a character index:
//   - appending 100,000 records with both indexes kept current (shared use,
//     then exclusive use);
//   - 100,000 random seeks, with the index pages a seek looks at for tables
//     of 1,000, 10,000 and 100,000 records;
//   - a full scan in index order and in physical order;
//   - the same physical scan by python3-dbfread, as a ratio.
// Usage: bench_table [records]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/table/CdxFile.h"
#include "platform/table/Engine.h"

using namespace dbf;

namespace {

const QList<FieldDef> kJournal = {
    {"DOC_ID", 'C', 24},   {"DOC_DATE", 'D', 8},  {"DOC_TYPE", 'C', 10},
    {"DOC_DATA", 'M', 10}, {"DOC_NAME", 'C', 50},
};

const char* const kTypes[] = {"vb", "nr", "sdd", "pnvb", "pnvbm", "pnkp", "pndd"};

QString documentId(QRandomGenerator& rng) {
    QString id;
    for (int i = 0; i < 24; ++i) id += QChar(u'0' + rng.bounded(10));
    return id;
}

QString fieldText(int i) {
    return QStringLiteral(
               "[FIELD:ИМЕ       ]Контрагент %1 ООД\r\n[FIELD:IBAN      ]BG80BNBG96611020345678\r\n"
               "[FIELD:СУМА      ]%2.50\r\n[FIELD:ОСНОВАНИЕ ]Плащане по фактура %1\r\n")
        .arg(i)
        .arg(i % 9973);
}

struct Built {
    QStringList ids;
    double seconds = 0;
};

Built build(Engine& engine, const QString& folder, int records, bool exclusive) {
    Built b;
    QRandomGenerator rng(20240101);
    const QString table = folder + "/vudi.dbf";
    engine.createTable(table, kJournal);
    WorkArea* a = engine.use(table, {.exclusive = exclusive});
    a->createIndex(folder + "/vudi1.cdx", "VUDI1", "DOC_DATE", true);
    a->createIndex(folder + "/vudi2.cdx", "VUDI2", "DOC_ID", false);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < records; ++i) {
        const QString id = documentId(rng);
        b.ids.append(id);
        if (!a->appendBlank()) {
            std::fprintf(stderr, "append failed: %s\n", qPrintable(a->lastError()));
            break;
        }
        a->putValue(1, id);
        a->putValue(2, QDate(2015, 1, 1).addDays(rng.bounded(3650)));
        a->putValue(3, QString::fromLatin1(kTypes[i % 7]));
        a->putValue(4, fieldText(i));
        a->putValue(5, QStringLiteral("Документ номер %1").arg(i));
        a->unlock();
    }
    a->commit();
    b.seconds = t.elapsed() / 1000.0;
    engine.closeAll();
    return b;
}

double scanOnce(WorkArea* a, int order, qint64* count) {
    a->setOrder(order);
    QElapsedTimer t;
    t.start();
    qint64 n = 0;
    qint64 texts = 0;
    for (a->goTop(); !a->eof(); a->skip(1)) {
        for (int f = 1; f <= 5; ++f) texts += a->value(f).isText() ? 1 : 0;  // every field decoded
        ++n;
    }
    *count = n;
    return t.nsecsElapsed() / 1e9 + (texts < 0 ? 1 : 0);
}

double pagesPerSeek(WorkArea* a, const QStringList& ids, int seeks) {
    a->setOrder("VUDI2");
    QRandomGenerator rng(7);
    const quint64 before = CdxFile::pagesTouched();
    for (int i = 0; i < seeks; ++i) a->seek(ids[rng.bounded(ids.size())]);
    return double(CdxFile::pagesTouched() - before) / seeks;
}

// The best of several runs (the machine may be busy with other work).
double scan(WorkArea* a, int order, qint64* count) {
    double best = 1e9;
    for (int run = 0; run < 9; ++run) best = qMin(best, scanOnce(a, order, count));
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("VUDI_BENCH_KEEP"));
    Engine engine;

    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::printf("table engine benchmark, %d records of the journal's shape\n", records);
    Built shared = build(engine, dir.path(), records, false);
    std::printf("append (shared use, both indexes kept):    %8.2f s  (%.1f us per record)\n", shared.seconds,
                shared.seconds * 1e6 / records);
    engine.closeAll();

    QTemporaryDir dir2;
    Built exclusive = build(engine, dir2.path(), records, true);
    std::printf("append (exclusive use, both indexes kept): %8.2f s  (%.1f us per record)\n",
                exclusive.seconds, exclusive.seconds * 1e6 / records);
    engine.closeAll();

    WorkArea* a = engine.use(dir.path() + "/vudi.dbf");
    if (!a) {
        std::printf("cannot open the table: %s\n", qPrintable(engine.lastError()));
        return 1;
    }
    a->attachIndex(dir.path() + "/vudi1.cdx");
    a->attachIndex(dir.path() + "/vudi2.cdx");
    a->setOrder("VUDI2");
    QRandomGenerator rng(99);
    QElapsedTimer t;
    t.start();
    int found = 0;
    for (int i = 0; i < 100000; ++i) found += a->seek(shared.ids[rng.bounded(shared.ids.size())]) ? 1 : 0;
    const double seekSeconds = t.elapsed() / 1000.0;
    std::printf("100,000 random seeks (shared use):         %8.2f s  (%.2f us per seek, %d found)\n",
                seekSeconds, seekSeconds * 10, found);

    qint64 n1 = 0, n2 = 0;
    const double sharedIndexScan = scan(a, 1, &n1);
    const double sharedPhysicalScan = scan(a, 0, &n2);
    std::printf("full scan in index order, shared use:      %8.3f s  (%lld records, every field)\n",
                sharedIndexScan, (long long)n1);
    std::printf("full scan in physical order, shared use:   %8.3f s  (%lld records, every field)\n",
                sharedPhysicalScan, (long long)n2);
    engine.closeAll();

    // Opened exclusively the engine may read ahead: nobody else can change the file.
    a = engine.use(dir.path() + "/vudi.dbf", {.exclusive = true});
    a->attachIndex(dir.path() + "/vudi1.cdx");
    const double indexScan = scan(a, 1, &n1);
    const double physicalScan = scan(a, 0, &n2);
    std::printf("full scan in index order, exclusive use:   %8.3f s  (%lld records, every field)\n",
                indexScan, (long long)n1);
    std::printf("full scan in physical order, exclusive use:%8.3f s  (%lld records, every field)\n",
                physicalScan, (long long)n2);
    engine.closeAll();

    // Pages per seek for growing tables (exclusive use, warm cache).
    for (int size : {1000, 10000, 100000}) {
        if (size > records) break;
        QTemporaryDir d;
        Built small = build(engine, d.path(), size, true);
        WorkArea* s = engine.use(d.path() + "/vudi.dbf");
        if (!s) {
            std::printf("cannot open the table: %s\n", qPrintable(engine.lastError()));
            return 1;
        }
        s->attachIndex(d.path() + "/vudi2.cdx");
        std::printf("index pages per seek, %6d records:       %5.2f\n", size,
                    pagesPerSeek(s, small.ids, 10000));
        engine.closeAll();
    }

    // python3-dbfread over the same file.
    QProcess py;
    py.start("/usr/bin/python3", {"-c",
                                  "import sys, time, dbfread\n"
                                  "best = None\n"
                                  "for run in range(3):\n"
                                  "    t = time.perf_counter()\n"
                                  "    n = 0\n"
                                  "    for r in dbfread.DBF(sys.argv[1], encoding='cp1251'):\n"
                                  "        n += 1\n"
                                  "    s = time.perf_counter() - t\n"
                                  "    best = s if best is None else min(best, s)\n"
                                  "print(best, n)\n",
                                  dir.path() + "/vudi.dbf"});
    py.waitForFinished(600000);
    const QList<QByteArray> out = py.readAllStandardOutput().trimmed().split(' ');
    if (out.size() == 2) {
        const double pySeconds = out[0].toDouble();
        std::printf("python3-dbfread full scan:                 %8.3f s  (%s records)\n", pySeconds,
                    out[1].constData());
        std::printf("dbfread / our physical scan, exclusive:    %8.1f x\n", pySeconds / physicalScan);
        std::printf("dbfread / our physical scan, shared:       %8.1f x\n", pySeconds / sharedPhysicalScan);
    } else {
        std::printf("python3-dbfread did not run: %s\n", py.readAllStandardError().constData());
    }
    return 0;
}
