/*
 * Gives the data store tests doubles and helpers. TestContext answers variable lookups from a hash
 * and has no dialog. TestUi records every message, progress window, type-ahead drop and retry
 * wait. Free functions run the python3 and perl reader scripts and parse what they print. For each
 * test, DataStoreTest builds a scratch program folder holding the staged registries, a firm
 * folder, and a DatabaseEngine wired to the doubles and published as D_DbEngine; TearDown undoes
 * these again.
 */
#pragma once
// Helpers of the data store tests: doubles of the application context and of
// the store's windows, a scratch program folder with the shipped registries
// (the staged build output) and a firm folder, and the independent readers
// python3-dbfread and Perl's XBase.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "common/QtPrinters.h"
#include "data/AppContext.h"
#include "data/DataStoreUi.h"
#include "data/DatabaseEngine.h"
#include "data/DatabaseRecord.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/table/WorkArea.h"
#include "platform/text/Cp1251.h"
#include "platform/vars/Store.h"

// Lets a QString be streamed into a failure message as text, as in `<< c.source << " -> " <<
// error`.
inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}

namespace datatest {

class TestContext : public AppContext {
  public:
    QHash<QString, vars::Value> values;
    vars::Value GetValue(const QString& name) const override { return values.value(name); }
    xb::Part* AppDialog() const override { return nullptr; }
};

struct Message {
    QString title;
    QString text;
    QStringList buttons;
};

// Records what the store shows; answers messages from a queue (1 when empty).
class TestUi : public DataStoreUi {
  public:
    struct Progress {
        QString title;
        int maximum = 0;
        QStringList captions;
        int steps = 0;
        bool closed = false;
    };

    QList<Message> messages;
    QList<int> answers;
    QList<Progress> progresses;
    int typeAheadDrops = 0;
    int waits = 0;
    std::function<void()> onWait;  // runs at every retry wait

    int message(xb::Part*, const QString& title, const QString& text, const QStringList& buttons) override {
        messages.append({title, text, buttons});
        // Each message takes the next queued answer in order; once `answers` is used up, every
        // further message gets 1.
        return answers.isEmpty() ? 1 : answers.takeFirst();
    }
    std::unique_ptr<DataStoreProgress> progress(const QString& title, int maximum) override {
        progresses.append({title, maximum, {}, 0, false});
        // The window holds the index of its record, not a reference, because later appends to
        // `progresses` may move the records; the TestUi must outlive the window.
        return std::make_unique<Window>(this, progresses.size() - 1);
    }
    void dropTypeAhead() override { ++typeAheadDrops; }
    void retryWait(int milliseconds) override {
        ++waits;
        // `onWait` runs before the sleep, so between two attempts a test can change what the store
        // is retrying on.
        if (onWait) onWait();
        QThread::msleep(static_cast<unsigned long>(milliseconds));
    }
    void pause(int) override {}

  private:
    class Window : public DataStoreProgress {
      public:
        Window(TestUi* ui, qsizetype i) : ui_(ui), i_(i) {}
        // Destroying the window is what marks its record closed, so a test can see whether the
        // store let the window go.
        ~Window() override { ui_->progresses[i_].closed = true; }
        void setCaption(const QString& caption) override { ui_->progresses[i_].captions.append(caption); }
        void increment() override { ++ui_->progresses[i_].steps; }

      private:
        TestUi* ui_;
        qsizetype i_;
    };
};

inline QString scriptPath(const char* name) {
    return QStringLiteral(DATA_TEST_SCRIPTS "/") + QLatin1String(name);
}

inline QByteArray run(const QString& program, const QStringList& args, QString* error = nullptr) {
    QProcess p;
    p.start(program, args);
    // Waits up to 120 seconds. A time-out, a crash or a nonzero exit gives empty bytes and, when
    // `error` is given, the standard error followed by QProcess's error text. Empty output from a
    // run that succeeded looks the same unless `error` is read.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error) *error = QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        return QByteArray();
    }
    return p.readAllStandardOutput();
}

// python3-dbfread's view of a table (read_dbf.py).
inline QJsonObject dbfread(const QString& path, QString* error = nullptr) {
    // A failed run gives empty bytes, which parse to a null document and so to an empty object
    // with no fields and no records.
    return QJsonDocument::fromJson(
               run(QStringLiteral("/usr/bin/python3"), {scriptPath("read_dbf.py"), path}, error))
        .object();
}

// The records of a table as dbfread gives them: one list of texts per record.
inline QList<QStringList> dbfreadRows(const QString& path, const QStringList& fields) {
    QList<QStringList> rows;
    for (const auto& r : dbfread(path)[QStringLiteral("records")].toArray()) {
        const QJsonObject values = r.toObject()[QStringLiteral("values")].toObject();
        QStringList row;
        for (const QString& f : fields) {
            const QJsonValue v = values[f];
            // Numbers go through QString::number, so 10.0 gives "10". A JSON null (a blank numeric
            // field) gives a null QString, which compares equal to "" in the expected lists; a
            // field missing from the record also gives "".
            row.append(v.isDouble() ? QString::number(v.toDouble()) : v.isNull() ? QString() : v.toString());
        }
        rows.append(row);
    }
    return rows;
}

struct CdxView {
    QString expression;
    bool descending = false;
    QList<qint64> records;  // in stored order
    QStringList keys;       // hex, in stored order
    QString error;
};

// Perl XBase's view of one tag (read_cdx.pl).
inline CdxView perlCdx(const QString& path, const QString& tag,
                       const QString& type = QStringLiteral("char")) {
    CdxView v;
    const QByteArray out =
        run(QStringLiteral("perl"), {scriptPath("read_cdx.pl"), path, tag, type}, &v.error);
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        // A useful line has two tab-separated parts: an "expression" or "descending" line, or a
        // record number with its hex key. Any other shape, such as the empty piece after the last
        // newline, is skipped.
        if (parts.size() != 2) continue;
        if (parts[0] == "expression")
            v.expression = QString::fromUtf8(parts[1]);
        else if (parts[0] == "descending")
            v.descending = parts[1].toInt() != 0;
        else {
            v.records.append(parts[0].toLongLong());
            v.keys.append(QString::fromLatin1(parts[1]));
        }
    }
    return v;
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// File names in a folder, sorted.
inline QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

inline QString stagedDbf() {
    return QStringLiteral(VUDI_BINARY_DIR "/stage/program/dbf");
}

// A program folder (current folder) with the shipped registries in "dbf", a
// firm folder "<program>/data/VUDI/" named by "%FIRM_DIR%", and an engine in
// `D_DbEngine` that shows its windows through a TestUi and retries quickly.
class DataStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.isValid());
        program = scratch_.path();
        ASSERT_TRUE(QDir(program).mkpath(QStringLiteral("dbf")));
        // Copies the three registries from the staged build output; a missing one fails SetUp and
        // names itself.
        for (const char* name : {"dconf.dbf", "index.dbf", "Menus.DBF"})
            ASSERT_TRUE(QFile::copy(stagedDbf() + u'/' + QLatin1String(name),
                                    program + QStringLiteral("/dbf/") + QLatin1String(name)))
                << name << " is not staged";
        // The firm path ends in a slash, so makeTable can append a bare file name to it.
        firm = program + QStringLiteral("/data/VUDI/");
        ASSERT_TRUE(QDir().mkpath(firm));
        previousDir_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(program));

        context.values.insert(QStringLiteral("%FIRM_DIR%"), vars::Value(firm));
        engine.SetAppContext(&context);
        engine.SetUi(&ui);
        engine.SetRetryInterval(1);
        engine.SetReindexPause(0);
        // Publishes this test's engine as the global variable D_DbEngine; TearDown releases it
        // after it has destroyed the engine.
        vars::Store::global().declare(QStringLiteral("D_DbEngine"), dbEngineValue(&engine));
    }
    void TearDown() override {
        engine.Destroy();
        // Closes every table of the global table engine and clears its net-error and exact flags,
        // so none of them carries over into the next test.
        dbf::Engine::global().closeAll();
        dbf::Engine::global().setNetErr(false);
        dbf::Engine::global().setExact(false);
        vars::Store::global().release(QStringLiteral("D_DbEngine"));
        QDir::setCurrent(previousDir_);
    }

    dbf::Engine& tables() { return dbf::Engine::global(); }
    dbf::WorkArea* current() { return tables().current(); }

    // Creates a table in the firm folder with character fields "NAME:LEN" and rows.
    bool makeTable(const QString& file, const QStringList& fields, const QList<QStringList>& rows = {}) {
        QList<dbf::FieldDef> defs;
        for (const QString& f : fields) {
            const QStringList p = f.split(u':');
            dbf::FieldDef d;
            d.name = p[0];
            // A spec is "NAME:LEN" or "NAME:LEN:TYPE". The type is the first letter of the third
            // part, and 'C' when there is no third part: "AMOUNT:12:N" gives a numeric field of
            // length 12.
            d.type = p.size() > 2 ? p[2].at(0).toLatin1() : 'C';
            d.length = p[1].toInt();
            defs.append(d);
        }
        const QString path = firm + file;
        if (!tables().createTable(path, defs)) return false;
        dbf::OpenOptions o;
        o.exclusive = true;
        dbf::WorkArea* a = tables().use(path, o);
        if (!a) return false;
        for (const QStringList& row : rows) {
            if (!a->appendBlank()) return false;
            for (qsizetype i = 0; i < row.size(); ++i)
                if (!row[i].isNull() && !a->putValue(int(i) + 1, vars::Value(row[i]))) return false;
        }
        // The commit's result is returned only after the area has been closed.
        const bool ok = a->commit();
        tables().closeArea(a->number());
        return ok;
    }

    QTemporaryDir scratch_;
    QString previousDir_;
    QString program;
    QString firm;
    TestContext context;
    TestUi ui;
    DatabaseEngine engine;
};

}  // namespace datatest
