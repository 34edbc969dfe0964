// One workstation of the shared-folder test: a process that works on a firm
// folder through the data store, as the program does, and reports what it did.
//
//   gluster_workstation generate <program> <firm> <contractors>
//       makes the firm's tables (GENERATEDBF) and adds the contractors
//   gluster_workstation work <program> <firm> <side> <count> <sync folder>
//       opens VUDI and CONTRACTOR, waits for "<sync>/go", then appends <count>
//       journal records (one line per committed record in "<sync>/committed.<side>"),
//       every 10th record updates a contractor (a counter under the record lock,
//       a field of its own, a field both sides write), every 100th closes its
//       journal and tries to open it for exclusive use; at the end it waits until
//       the other side is done (or killed) and writes "<sync>/result.<side>"
//   gluster_workstation check <program> <firm> <sync folder> <sides...>
//       checks the tables through the engine against what the sides report
//
// <program> is a program folder with the registries in "dbf"; <firm> is the
// firm folder as this workstation sees it. Exit code 0 when all went well.

#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTextStream>
#include <QThread>
#include <cstdio>
#include <iostream>

#include "data/AppContext.h"
#include "data/DataCommands.h"
#include "data/DataStoreUi.h"
#include "data/DatabaseEngine.h"
#include "platform/table/WorkArea.h"
#include "platform/vars/Store.h"

namespace {

const int kContractors = 5;

class Context : public AppContext {
  public:
    QString firm;
    vars::Value GetValue(const QString& name) const override {
        return name == u"%FIRM_DIR%" ? vars::Value(firm) : vars::Value();
    }
    xb::Part* AppDialog() const override { return nullptr; }
};

// The store's windows, headless: messages are printed and counted.
class HeadlessUi : public DataStoreUi {
  public:
    int messages = 0;
    int waits = 0;
    int message(xb::Part*, const QString& title, const QString& text, const QStringList&) override {
        ++messages;
        std::cerr << "message: " << title.toStdString() << ": " << text.toStdString() << std::endl;
        return 1;
    }
    std::unique_ptr<DataStoreProgress> progress(const QString&, int) override {
        struct None : DataStoreProgress {
            void setCaption(const QString&) override {}
            void increment() override {}
        };
        return std::make_unique<None>();
    }
    void dropTypeAhead() override {}
    void retryWait(int milliseconds) override {
        ++waits;
        QThread::msleep(static_cast<unsigned long>(milliseconds));
    }
    void pause(int) override {}
};

// ---- what a side writes (the checker computes the same)

QString docId(const QString& side, int seq) {
    return QString::number(side.at(0).unicode() - u'A' + 1) +
           QStringLiteral("%1").arg(seq, 23, 10, QChar(u'0'));
}
QDate docDate(const QString& side, int seq) {
    return QDate(2024, 1, 1).addDays((seq * 37 + (side.at(0).unicode() - u'A') * 11) % 366);
}
QString docType(int seq) {
    static const QStringList types = {"vb", "nr", "sdd", "pnvb", "pnvbm", "pnkp", "pndd"};
    return types[seq % types.size()];
}
QString docName(const QString& side, int seq) {
    return QStringLiteral("Документ %1-%2").arg(side).arg(seq, 4, 10, QChar(u'0'));
}
// Field value text of 1 to 30 lines (up to about 1.3 KB: memos of one and of
// several blocks).
QString docData(const QString& side, int seq) {
    QString out;
    const int lines = 1 + (seq * 7) % 30;
    for (int k = 0; k < lines; ++k)
        out += QStringLiteral("[FIELD:%1]%2 %3 %4 стойност\r\n")
                   .arg(QStringLiteral("ПОЛЕ%1").arg(k).leftJustified(10))
                   .arg(side)
                   .arg(seq)
                   .arg(k);
    return out;
}

struct Setup {
    Context context;
    HeadlessUi ui;
    DatabaseEngine engine;

    Setup(const QString& program, const QString& firm) {
        QDir::setCurrent(program);
        context.firm = firm;
        engine.SetAppContext(&context);
        engine.SetUi(&ui);
        engine.SetRetryInterval(20);
        engine.SetReindexPause(0);
        vars::Store::global().declare(QStringLiteral("D_DbEngine"), dbEngineValue(&engine));
    }
    dbf::WorkArea* area() { return engine.tables().current(); }
};

bool fileExists(const QString& path) {
    return QFile::exists(path);
}

void touch(const QString& path) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Append);
}

// Waits for one of the files; false after `seconds`.
bool waitFor(const QStringList& paths, int seconds) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < seconds * 1000) {
        for (const QString& p : paths)
            if (fileExists(p)) return true;
        QThread::msleep(5);
    }
    return false;
}

int fail(const QString& what) {
    std::cerr << "FAIL: " << what.toStdString() << std::endl;
    return 1;
}

int generate(const QStringList& args) {
    if (args.size() != 3) return 2;
    Setup s(args[0], args[1]);
    if (!GENERATEDBF(args[1])) return fail(QStringLiteral("GENERATEDBF"));
    const QString alias = s.engine.UseConf(QStringLiteral("CONTRACTOR"));
    if (alias.isEmpty()) return fail(QStringLiteral("CONTRACTOR does not open"));
    for (int r = 1; r <= args[2].toInt(); ++r) {
        if (!s.engine.Replace(QStringLiteral("CONTR_NAME"), QStringLiteral("Контрагент %1").arg(r), true) ||
            !s.engine.Replace(QStringLiteral("CONTR_ID"), QStringLiteral("0")))
            return fail(QStringLiteral("contractor %1").arg(r));
    }
    s.engine.Close(alias);
    s.engine.Destroy();
    return s.ui.messages == 0 ? 0 : fail(QStringLiteral("messages were shown"));
}

// One contractor's last values as this side wrote them.
struct ContractorWrites {
    int increments = 0;
    QString own;     // CONTR_ADDR (A) or CONTR_LAND (B)
    QString key;     // CONTR_NAME (A) or CONTR_IBAN (B): an indexed field of its own
    QString common;  // CONTR_BANK: written by both sides
};

int work(const QStringList& args) {
    if (args.size() != 5) return 2;
    const QString side = args[2];
    const int count = args[3].toInt();
    const QString sync = args[4] + u'/';
    const QString other = side == u"A" ? QStringLiteral("B") : QStringLiteral("A");
    // "done" also when this side gives up, so the other side does not wait for it.
    struct Done {
        QString path;
        ~Done() { touch(path); }
    } done{sync + QStringLiteral("done.") + side};
    Setup s(args[0], args[1]);
    DatabaseEngine& e = s.engine;

    QString journal = e.UseConf(QStringLiteral("VUDI"));
    const QString contractors = e.UseConf(QStringLiteral("CONTRACTOR"));
    if (journal.isEmpty() || contractors.isEmpty()) return fail(QStringLiteral("the tables do not open"));
    QFile committed(sync + QStringLiteral("committed.") + side);
    if (!committed.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return fail(QStringLiteral("no log"));
    touch(sync + QStringLiteral("ready.") + side);
    if (!waitFor({sync + QStringLiteral("go")}, 120)) return fail(QStringLiteral("no go"));

    QMap<int, ContractorWrites> writes;
    int refused = 0, granted = 0, problems = 0;
    QElapsedTimer timer;
    timer.start();
    qint64 contractorMs = 0, exclusiveMs = 0;
    for (int seq = 0; seq < count; ++seq) {
        e.tables().select(journal);
        // Appended, filled while the append's lock is held, written and
        // unlocked by the last Replace.
        bool ok = e.AppBlank();
        e.tables().setLastError(QString());  // what failed attempts of the append left
        ok = ok && e.Replace(QStringLiteral("DOC_ID"), docId(side, seq), false, false) &&
             e.Replace(QStringLiteral("DOC_DATE"), docDate(side, seq), false, false) &&
             e.Replace(QStringLiteral("DOC_TYPE"), docType(seq), false, false) &&
             e.Replace(QStringLiteral("DOC_NAME"), docName(side, seq), false, false) &&
             e.Replace(QStringLiteral("DOC_DATA"), docData(side, seq)) && e.tables().lastError().isEmpty();
        if (!ok) return fail(QStringLiteral("append %1: %2").arg(seq).arg(s.engine.tables().lastError()));
        committed.write(QByteArray::number(seq) + '\n');

        if (seq % 10 == 5) {
            QElapsedTimer t;
            t.start();
            // Both sides work on the same few contractors: a counter read and
            // written back under the record lock, and fields of their own.
            const int r = (seq / 10) % kContractors + 1;
            e.tables().select(contractors);
            dbf::WorkArea* c = s.area();
            if (!c->goTo(r) || !e.RLock()) return fail(QStringLiteral("contractor %1 does not lock").arg(r));
            e.tables().setLastError(QString());
            ContractorWrites& w = writes[r];
            const qint64 counter = c->value(QStringLiteral("CONTR_ID")).toText().trimmed().toLongLong();
            w.own = QStringLiteral("%1 %2").arg(side).arg(seq);
            w.key = side == u"A" ? QStringLiteral("Контрагент %1 A%2").arg(r).arg(seq)
                                 : QStringLiteral("BG%1B%2").arg(r).arg(seq, 6, 10, QChar(u'0'));
            w.common = QStringLiteral("Банка %1 %2").arg(side).arg(seq);
            const bool written =
                e.Replace(side == u"A" ? QStringLiteral("CONTR_ADDR") : QStringLiteral("CONTR_LAND"), w.own,
                          false, false) &&
                e.Replace(side == u"A" ? QStringLiteral("CONTR_NAME") : QStringLiteral("CONTR_IBAN"), w.key,
                          false, false) &&
                e.Replace(QStringLiteral("CONTR_BANK"), w.common, false, false) &&
                e.Replace(QStringLiteral("CONTR_ID"), QString::number(counter + 1));
            if (!written || !e.tables().lastError().isEmpty())
                return fail(QStringLiteral("contractor %1: %2").arg(r).arg(e.tables().lastError()));
            ++w.increments;
            contractorMs += t.elapsed();
        }

        if (seq % 100 == 50) {
            QElapsedTimer t;
            t.start();
            // Exclusive use while the other side works: this side closes its
            // own journal first (its own open would refuse it too), one side
            // at a time so the other always has the journal open.
            QFile token(sync + QStringLiteral("token"));
            token.open(QIODevice::WriteOnly | QIODevice::Append);
            ::flock(token.handle(), LOCK_EX);
            e.Close(journal);
            const QString mine = e.UseConf(QStringLiteral("VUDI"), true);
            if (mine.isEmpty()) {
                ++refused;
            } else {
                ++granted;
                e.Close(mine);
            }
            journal = e.UseConf(QStringLiteral("VUDI"));
            ::flock(token.handle(), LOCK_UN);
            if (journal.isEmpty() || e.tables().current()->orderCount() != 1)
                return fail(QStringLiteral("the journal does not open again with its index: ") +
                            e.tables().lastError());
            exclusiveMs += t.elapsed();
        }
    }
    const double seconds = timer.elapsed() / 1000.0;
    touch(sync + QStringLiteral("done.") + side);
    // Keep the tables open until the other side is through.
    if (!waitFor({sync + QStringLiteral("done.") + other, sync + QStringLiteral("killed.") + other}, 600)) {
        std::cerr << "the other side does not end" << std::endl;
        ++problems;
    }
    e.Close(journal);
    e.Close(contractors);
    e.Destroy();

    QFile result(sync + QStringLiteral("result.") + side);
    if (!result.open(QIODevice::WriteOnly)) return fail(QStringLiteral("no result file"));
    QTextStream out(&result);
    out << "appends\t" << count << "\nseconds\t" << seconds << "\nrate\t" << count / seconds
        << "\ncontractor_ms\t" << contractorMs << "\nexclusive_ms\t" << exclusiveMs << "\nrefused\t"
        << refused << "\ngranted\t" << granted << "\nwaits\t" << s.ui.waits << "\nmessages\t" << s.ui.messages
        << '\n';
    for (auto it = writes.cbegin(); it != writes.cend(); ++it)
        out << "contractor\t" << it.key() << '\t' << it->increments << '\t' << it->own << '\t' << it->key
            << '\t' << it->common << '\n';
    out.flush();
    std::cout << side.toStdString() << ": " << count << " appends in " << seconds << " s (" << count / seconds
              << " a second), exclusive open refused " << refused << " of " << refused + granted
              << ", retry waits " << s.ui.waits << std::endl;
    return problems == 0 && s.ui.messages == 0 ? 0 : fail(QStringLiteral("problems at the end"));
}

// ---- check

struct Report {
    QStringList problems;
    void add(const QString& p) {
        if (problems.size() < 30) problems.append(p);
    }
};

struct SideFacts {
    QSet<int> committed;
    bool killed = false;
    QMap<int, QStringList> contractors;  // record -> increments, own, key, common
};

SideFacts readSide(const QString& sync, const QString& side) {
    SideFacts f;
    QFile log(sync + QStringLiteral("committed.") + side);
    if (log.open(QIODevice::ReadOnly))
        for (const QByteArray& line : log.readAll().split('\n'))
            if (!line.isEmpty()) f.committed.insert(line.toInt());
    f.killed = fileExists(sync + QStringLiteral("killed.") + side);
    QFile result(sync + QStringLiteral("result.") + side);
    if (result.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(result.readAll()).split(u'\n')) {
            const QStringList p = line.split(u'\t');
            if (p.size() == 6 && p[0] == u"contractor") f.contractors[p[1].toInt()] = p.mid(2);
        }
    }
    return f;
}

int check(const QStringList& args) {
    if (args.size() < 4) return 2;
    const QString sync = args[2] + u'/';
    QMap<QString, SideFacts> sides;
    for (const QString& side : args.mid(3)) sides[side] = readSide(sync, side);
    Setup s(args[0], args[1]);
    DatabaseEngine& e = s.engine;
    Report report;

    // The journal: every committed record whole, no record twice, nothing
    // that no side wrote.
    const QString journal = e.UseConf(QStringLiteral("VUDI"));
    if (journal.isEmpty()) return fail(QStringLiteral("VUDI does not open"));
    dbf::WorkArea* j = s.area();
    if (j->orderCount() != 1) report.add(QStringLiteral("VUDI has %1 orders").arg(j->orderCount()));
    QHash<QString, QSet<int>> seen;
    int blank = 0;
    const qint64 total = j->recCount();
    for (qint64 r = 1; r <= total; ++r) {
        if (!j->goTo(r)) {
            report.add(QStringLiteral("record %1 cannot be read: %2").arg(r).arg(j->lastError()));
            continue;
        }
        const QString id = j->value(QStringLiteral("DOC_ID")).toText();
        if (id.trimmed().isEmpty()) {
            ++blank;
            continue;
        }
        const QString side = QString(QChar(u'A' + id.left(1).toInt() - 1));
        const int seq = id.mid(1).toInt();
        if (!sides.contains(side) || id != docId(side, seq)) {
            report.add(QStringLiteral("record %1: unknown DOC_ID \"%2\"").arg(r).arg(id));
            continue;
        }
        if (seen[side].contains(seq))
            report.add(QStringLiteral("record %1: %2 %3 twice").arg(r).arg(side).arg(seq));
        seen[side].insert(seq);
        if (j->value(QStringLiteral("DOC_DATE")).toDate() != docDate(side, seq) ||
            j->value(QStringLiteral("DOC_TYPE")).toText().trimmed() != docType(seq) ||
            j->value(QStringLiteral("DOC_NAME")).toText().trimmed() != docName(side, seq) ||
            j->value(QStringLiteral("DOC_DATA")).toText() != docData(side, seq))
            report.add(QStringLiteral("record %1 (%2 %3) is not as written").arg(r).arg(side).arg(seq));
    }
    int expected = 0;
    for (auto it = sides.cbegin(); it != sides.cend(); ++it) {
        expected += int(it->committed.size());
        for (int seq : it->committed)
            if (!seen[it.key()].contains(seq))
                report.add(QStringLiteral("%1 %2 was committed and is missing").arg(it.key()).arg(seq));
        // A killed side may leave the one record it was writing, blank or whole.
        const int extra = int(seen[it.key()].size()) - int(it->committed.size());
        if (extra > (it->killed ? 1 : 0))
            report.add(QStringLiteral("%1 has %2 records it did not commit").arg(it.key()).arg(extra));
    }
    int killed = 0;
    for (const SideFacts& f : sides) killed += f.killed ? 1 : 0;
    if (blank > killed) report.add(QStringLiteral("%1 blank records").arg(blank));
    std::cout << "journal: " << total << " records, " << expected << " committed, " << blank << " blank"
              << std::endl;

    // The index holds exactly the table's keys in order, newest date first.
    QString problem;
    if (!j->verifyIndexes(&problem)) report.add(QStringLiteral("VUDI index: ") + problem);
    qint64 inOrder = 0;
    QDate previous;
    for (j->goTop(); !j->eof(); j->skip(1)) {
        const QDate d = j->value(QStringLiteral("DOC_DATE")).toDate();
        if (inOrder > 0 && previous.isValid() && d.isValid() && d > previous)
            report.add(QStringLiteral("VUDI1 out of order at record %1").arg(j->recNo()));
        previous = d;
        ++inOrder;
    }
    if (inOrder != total) report.add(QStringLiteral("VUDI1 walks %1 of %2 records").arg(inOrder).arg(total));
    e.Close(journal);

    // The contractors: no update lost, the indexes whole.
    const QString contractors = e.UseConf(QStringLiteral("CONTRACTOR"));
    if (contractors.isEmpty()) return fail(QStringLiteral("CONTRACTOR does not open"));
    dbf::WorkArea* c = s.area();
    if (!c->verifyIndexes(&problem)) report.add(QStringLiteral("CONTRACTOR indexes: ") + problem);
    for (int r = 1; r <= kContractors; ++r) {
        if (!c->goTo(r)) {
            report.add(QStringLiteral("contractor %1 is missing").arg(r));
            continue;
        }
        auto field = [&](const char* name) { return c->value(QLatin1String(name)).toText().trimmed(); };
        qint64 increments = 0;
        bool exact = true;
        QStringList commons;
        for (auto it = sides.cbegin(); it != sides.cend(); ++it) {
            if (it->killed) {
                exact = false;  // its last update may or may not have been written
                continue;
            }
            const QStringList w = it->contractors.value(r);
            if (w.isEmpty()) continue;
            increments += w[0].toLongLong();
            commons.append(w[3]);
            const bool a = it.key() == u"A";
            if (field(a ? "CONTR_ADDR" : "CONTR_LAND") != w[1] ||
                field(a ? "CONTR_NAME" : "CONTR_IBAN") != w[2])
                report.add(QStringLiteral("contractor %1: %2's last write is lost").arg(r).arg(it.key()));
        }
        const qint64 counter = field("CONTR_ID").toLongLong();
        if (exact ? counter != increments : counter < increments)
            report.add(QStringLiteral("contractor %1: counter %2, increments %3")
                           .arg(r)
                           .arg(counter)
                           .arg(increments));
        if (exact && !commons.isEmpty() && !commons.contains(field("CONTR_BANK")))
            report.add(QStringLiteral("contractor %1: CONTR_BANK \"%2\" is no side's last value")
                           .arg(r)
                           .arg(field("CONTR_BANK")));
    }
    e.Close(contractors);

    // Nobody has the journal open now: exclusive use is granted.
    const QString mine = e.UseConf(QStringLiteral("VUDI"), true);
    if (mine.isEmpty()) report.add(QStringLiteral("exclusive use refused with nobody working"));
    e.Close(mine);
    e.Destroy();

    for (const QString& p : report.problems) std::cerr << "problem: " << p.toStdString() << std::endl;
    if (!report.problems.isEmpty()) return 1;
    std::cout << "check: ok" << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return 2;
    const QString mode = args.takeFirst();
    if (mode == u"generate") return generate(args);
    if (mode == u"work") return work(args);
    if (mode == u"check") return check(args);
    return 2;
}
