// Measures the table engine on a table shaped like the document journal
// (DOC_ID C24, DOC_DATE D8, DOC_TYPE C10, DOC_DATA M10, DOC_NAME C50) with a
// descending date index and a character index, each figure beside an anchor
// measured in the same run. The runs are paired: every run measures a figure
// and its anchor one after the other, so a busy machine slows both; the
// ratios are printed as min / median / max over the runs. The benchmark and
// the anchors' processes keep to the processor it started on: on a shared
// machine one processor can be several times as busy as another.
//
//   physical scan, every field decoded (the open and close included), in
//   exclusive and in shared use, against
//     - python3-dbfread reading the same file (a process kept running, so
//       its start-up is not counted; one pass per run), and
//     - `cat` of the .dbf to /dev/null (process start included; the file is
//       in the page cache), as a share of its throughput;
//   appending records with both indexes kept current (appendBlank, five
//   values, unlock: the way a workstation appends), exclusive and shared,
//   against the floor: the same record bytes written with one pwrite each
//   into a new file, then one fdatasync (our appends end with a commit);
//   random seeks and scans in index order (no anchor; for comparisons
//   between trees), one of them in the order of a key of two fields, whose
//   expression is evaluated at every step;
//   index pages a seek looks at for tables of 1,000, 10,000 and 100,000
//   records (a count, no timing).
//
// Usage: bench_table [--runs N] [--records N] [--profile PART]
//   --profile runs one part without anchors, for a profiler (a scan as often
//   as --runs says, default once): scan-exclusive, scan-shared,
//   append-exclusive, append-shared.

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/table/CdxFile.h"
#include "platform/table/Engine.h"

extern char** environ;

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

double seconds(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e9;
}

struct Built {
    QStringList ids;
    double seconds = 0;
};

struct Values {
    QString id, type, data, name;
    QDate date;
};

// The timed part of build(), a function of its own for profilers.
__attribute__((noinline)) void appendAll(WorkArea* a, const std::vector<Values>& values) {
    for (const Values& v : values) {
        if (!a->appendBlank()) {
            std::fprintf(stderr, "append failed: %s\n", qPrintable(a->lastError()));
            break;
        }
        a->putValue(1, v.id);
        a->putValue(2, v.date);
        a->putValue(3, v.type);
        a->putValue(4, v.data);
        a->putValue(5, v.name);
        if (!a->unlock()) std::fprintf(stderr, "write failed: %s\n", qPrintable(a->lastError()));
    }
    a->commit();
}

// Appends `records` journal records as a workstation does, with both indexes.
Built build(Engine& engine, const QString& folder, int records, bool exclusive) {
    Built b;
    QRandomGenerator rng(20240101);
    const QString table = folder + "/vudi.dbf";
    engine.createTable(table, kJournal);
    WorkArea* a = engine.use(table, {.exclusive = exclusive});
    a->createIndex(folder + "/vudi1.cdx", "VUDI1", "DOC_DATE", true);
    a->createIndex(folder + "/vudi2.cdx", "VUDI2", "DOC_ID", false);
    // The values are made before the clock starts: only the engine is timed.
    std::vector<Values> values;
    values.reserve(records);
    for (int i = 0; i < records; ++i) {
        values.push_back({documentId(rng), QString::fromLatin1(kTypes[i % 7]), fieldText(i),
                          QStringLiteral("Документ номер %1").arg(i),
                          QDate(2015, 1, 1).addDays(rng.bounded(3650))});
        b.ids.append(values.back().id);
    }
    QElapsedTimer t;
    t.start();
    appendAll(a, values);
    b.seconds = seconds(t);
    engine.closeAll();
    return b;
}

// The floor of an append: each record's bytes written with one pwrite at its
// place in a new file, then one fdatasync.
double pwriteFloor(const QString& path, const QByteArray& records, int recordLength, int headerLength) {
    QElapsedTimer t;
    t.start();
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return 0;
    const qsizetype n = records.size() / recordLength;
    for (qsizetype i = 0; i < n; ++i)
        if (::pwrite(fd, records.constData() + i * recordLength, size_t(recordLength),
                     off_t(headerLength + i * recordLength)) != recordLength)
            break;
    ::fdatasync(fd);
    ::close(fd);
    const double s = seconds(t);
    ::unlink(path.toLocal8Bit().constData());
    return s;
}

// A physical scan reading every field, the open and the close included.
double scanPhysical(Engine& engine, const QString& table, bool exclusive, qint64* count) {
    QElapsedTimer t;
    t.start();
    WorkArea* a = engine.use(table, {.exclusive = exclusive});
    if (!a) return 0;
    qint64 n = 0;
    qint64 texts = 0;
    for (a->goTop(); !a->eof(); a->skip(1)) {
        for (int f = 1; f <= 5; ++f) texts += a->value(f).isText() ? 1 : 0;
        ++n;
    }
    engine.closeAll();
    *count = n + (texts < 0 ? 1 : 0);
    return seconds(t);
}

// A scan in the order of an index (the date index unless another is named),
// every field read.
double scanIndexed(Engine& engine, const QString& folder, bool exclusive,
                   const QString& index = QStringLiteral("vudi1.cdx")) {
    WorkArea* a = engine.use(folder + "/vudi.dbf", {.exclusive = exclusive});
    if (!a) return 0;
    a->attachIndex(folder + "/" + index);
    QElapsedTimer t;
    t.start();
    qint64 texts = 0;
    for (a->goTop(); !a->eof(); a->skip(1))
        for (int f = 1; f <= 5; ++f) texts += a->value(f).isText() ? 1 : 0;
    const double s = seconds(t);
    engine.closeAll();
    return s + (texts < 0 ? 1 : 0);
}

double randomSeeks(Engine& engine, const QString& folder, const QStringList& ids, int seeks, int* found) {
    WorkArea* a = engine.use(folder + "/vudi.dbf");
    if (!a) return 0;
    a->attachIndex(folder + "/vudi1.cdx");
    a->attachIndex(folder + "/vudi2.cdx");
    a->setOrder("VUDI2");
    QRandomGenerator rng(99);
    *found = 0;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < seeks; ++i) *found += a->seek(ids[rng.bounded(ids.size())]) ? 1 : 0;
    const double s = seconds(t);
    engine.closeAll();
    return s;
}

double pagesPerSeek(WorkArea* a, const QStringList& ids, int seeks) {
    a->setOrder("VUDI2");
    QRandomGenerator rng(7);
    const quint64 before = CdxFile::pagesTouched();
    for (int i = 0; i < seeks; ++i) a->seek(ids[rng.bounded(ids.size())]);
    return double(CdxFile::pagesTouched() - before) / seeks;
}

// `cat file` to /dev/null as a process, start to exit.
double catFile(const QString& path) {
    const QByteArray file = path.toLocal8Bit();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char cat[] = "cat";
    char* argv[] = {cat, const_cast<char*>(file.constData()), nullptr};
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return 0;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double s = seconds(t);
    posix_spawn_file_actions_destroy(&actions);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : 0;
}

// python3-dbfread, started once; every line on its input asks for one pass.
class DbfRead {
  public:
    explicit DbfRead(const QString& table) {
        process_.start("/usr/bin/python3", {"-c",
                                            "import sys, time, dbfread\n"
                                            "for line in sys.stdin:\n"
                                            "    t = time.perf_counter()\n"
                                            "    n = 0\n"
                                            "    for r in dbfread.DBF(sys.argv[1], encoding='cp1251'):\n"
                                            "        n += 1\n"
                                            "    print(time.perf_counter() - t, n, flush=True)\n",
                                            table});
        process_.waitForStarted(10000);
    }
    ~DbfRead() {
        process_.closeWriteChannel();
        process_.waitForFinished(10000);
    }
    // Seconds of one pass (0 when it did not run); *count the records read.
    double pass(qint64* count) {
        process_.write("go\n");
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(600000)) {
                std::fprintf(stderr, "python3-dbfread: %s\n", process_.readAllStandardError().constData());
                return 0;
            }
        const QList<QByteArray> out = process_.readLine().trimmed().split(' ');
        if (out.size() != 2) return 0;
        *count = out[1].toLongLong();
        return out[0].toDouble();
    }

  private:
    QProcess process_;
};

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread spread(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {v.front(), median, v.back()};
}

// One row: our figure and its anchor (medians, seconds) and the ratio per
// run as min / median / max.
void row(const char* figure, const char* anchor, const std::vector<double>& ours,
         const std::vector<double>& theirs, const std::vector<double>& ratios, const char* unit,
         const char* goal) {
    const Spread o = spread(ours), a = spread(theirs), r = spread(ratios);
    std::printf("%-44s %8.4f s | %-26s %8.4f s | %7.2f %7.2f %7.2f %-2s | %s\n", figure, o.median, anchor,
                a.median, r.min, r.median, r.max, unit, goal);
}

QByteArray recordBytes(const QString& table, int* recordLength, int* headerLength) {
    QFile f(table);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = f.readAll();
    *headerLength = quint8(all[8]) | (quint8(all[9]) << 8);
    *recordLength = quint8(all[10]) | (quint8(all[11]) << 8);
    const qint64 count = quint32(quint8(all[4]) | (quint8(all[5]) << 8) | (quint8(all[6]) << 16) |
                                 (quint32(quint8(all[7])) << 24));
    return all.mid(*headerLength, count * *recordLength);
}

int profile(Engine& engine, const QString& part, int records, int runs) {
    QTemporaryDir dir;
    if (part == "append-exclusive" || part == "append-shared") {
        const Built b = build(engine, dir.path(), records, part == "append-exclusive");
        std::printf("%s: %.3f s\n", qPrintable(part), b.seconds);
        return 0;
    }
    if (part == "scan-exclusive" || part == "scan-shared") {
        build(engine, dir.path(), records, true);
        for (int run = 0; run < runs; ++run) {
            qint64 n = 0;
            const double s = scanPhysical(engine, dir.path() + "/vudi.dbf", part == "scan-exclusive", &n);
            std::printf("%s: %.4f s, %lld records\n", qPrintable(part), s, (long long)n);
        }
        return 0;
    }
    std::fprintf(stderr, "unknown part %s\n", qPrintable(part));
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 0;
    int records = 100000;
    QString only;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--runs") runs = qMax(1, args[i + 1].toInt());
        if (args[i] == "--records") records = qMax(1000, args[i + 1].toInt());
        if (args[i] == "--profile") only = args[i + 1];
    }
    Engine engine;
    if (!only.isEmpty()) return profile(engine, only, records, qMax(runs, 1));
    if (runs == 0) runs = 9;

    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int cpu = sched_getcpu();
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    const bool pinned = cpu >= 0 && sched_setaffinity(0, sizeof one, &one) == 0;
    std::printf("table engine benchmark: %d records of the journal's shape, %d paired runs%s\n", records,
                runs,
                pinned ? qPrintable(QStringLiteral(", on processor %1 with its anchors").arg(cpu)) : "");
    QTemporaryDir dir;
    const QString table = dir.path() + "/vudi.dbf";
    const Built base = build(engine, dir.path(), records, true);
    int recordLength = 0, headerLength = 0;
    const QByteArray recs = recordBytes(table, &recordLength, &headerLength);
    // An index whose key is an expression: a walk in its order evaluates it
    // for every record it reaches.
    const QString byTypeAndName = QStringLiteral("vudi3.cdx");
    {
        WorkArea* a = engine.use(table, {.exclusive = true});
        if (!a || !a->createIndex(dir.path() + "/" + byTypeAndName, "VUDI3", "DOC_TYPE+DOC_NAME", false)) {
            std::printf("cannot build the index of two fields: %s\n", qPrintable(engine.lastError()));
            return 1;
        }
        engine.closeAll();
    }

    // Scans.
    std::vector<double> py, cat, scanX, scanS, pyX, pyS, catX;
    {
        DbfRead dbfread(table);
        qint64 n = 0, m = 0;
        dbfread.pass(&n);  // warm: the module loaded, the file in the page cache
        catFile(table);
        scanPhysical(engine, table, true, &m);
        for (int run = 0; run < runs; ++run) {
            const double p = dbfread.pass(&n);
            const double x = scanPhysical(engine, table, true, &m);
            const double s = scanPhysical(engine, table, false, &m);
            const double c = catFile(table);
            if (p <= 0 || x <= 0 || s <= 0 || c <= 0 || n != records || m != records) {
                std::printf("a scan failed (dbfread %lld records, ours %lld)\n", (long long)n, (long long)m);
                return 1;
            }
            py.push_back(p);
            scanX.push_back(x);
            scanS.push_back(s);
            cat.push_back(c);
            pyX.push_back(p / x);
            pyS.push_back(p / s);
            catX.push_back(100 * c / x);
        }
    }

    // Appends.
    std::vector<double> floor, appX, appS, floorX, floorS;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir x, s;
        const double f = pwriteFloor(x.path() + "/floor.dbf", recs, recordLength, headerLength);
        const double bx = build(engine, x.path(), records, true).seconds;
        const double bs = build(engine, s.path(), records, false).seconds;
        floor.push_back(f);
        appX.push_back(bx);
        appS.push_back(bs);
        floorX.push_back(bx / f);
        floorS.push_back(bs / f);
    }

    // Seeks and scans in index order (no anchor).
    std::vector<double> seeks, ixS, ixX, ixE;
    int found = 0;
    for (int run = 0; run < runs; ++run) {
        seeks.push_back(randomSeeks(engine, dir.path(), base.ids, 100000, &found));
        ixS.push_back(scanIndexed(engine, dir.path(), false));
        ixX.push_back(scanIndexed(engine, dir.path(), true));
        ixE.push_back(scanIndexed(engine, dir.path(), false, byTypeAndName));
    }

    std::printf("\n%-44s %10s | %-26s %10s | %-26s | %s\n", "figure", "ours (med)", "anchor", "(med)",
                "ratio min  median  max", "goal");
    row("physical scan, every field, exclusive", "python3-dbfread", scanX, py, pyX, "x", ">= 25 x");
    row("physical scan, every field, shared", "python3-dbfread", scanS, py, pyS, "x", ">= 25 x");
    row("physical scan, every field, exclusive", "cat of the .dbf to /dev/null", scanX, cat, catX, "%",
        ">= 40 % of cat's throughput");
    row("appends with two indexes, exclusive", "pwrite of the records", appX, floor, floorX, "x", "< 1.5 s");
    row("appends with two indexes, shared", "pwrite of the records", appS, floor, floorS, "x", "< 4 s");
    // The append goals are in seconds: their spread, beside the ratios above.
    const Spread ax = spread(appX), as = spread(appS);
    std::printf("\nappends, seconds (min / median / max): exclusive %.3f %.3f %.3f, shared %.3f %.3f %.3f\n",
                ax.min, ax.median, ax.max, as.min, as.median, as.max);
    const Spread sk = spread(seeks), is = spread(ixS), ix = spread(ixX), ie = spread(ixE);
    std::printf("\nno anchor (min / median / max, seconds):\n");
    std::printf("  100,000 random seeks, shared use:       %.3f %.3f %.3f  (%d found)\n", sk.min, sk.median,
                sk.max, found);
    std::printf("  scan in index order, shared use:        %.3f %.3f %.3f\n", is.min, is.median, is.max);
    std::printf("  scan in index order, exclusive use:     %.3f %.3f %.3f\n", ix.min, ix.median, ix.max);
    std::printf("  scan by DOC_TYPE+DOC_NAME, shared use:  %.3f %.3f %.3f\n", ie.min, ie.median, ie.max);

    // Pages per seek for growing tables (a count; warm cache).
    for (int size : {1000, 10000, 100000}) {
        if (size > records) break;
        QTemporaryDir d;
        const Built small = build(engine, d.path(), size, true);
        WorkArea* s = engine.use(d.path() + "/vudi.dbf");
        if (!s) {
            std::printf("cannot open the table: %s\n", qPrintable(engine.lastError()));
            return 1;
        }
        s->attachIndex(d.path() + "/vudi2.cdx");
        std::printf("  index pages per seek, %6d records:   %5.2f\n", size,
                    pagesPerSeek(s, small.ids, 10000));
        engine.closeAll();
    }
    return 0;
}
