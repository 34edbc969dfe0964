// Another process (the table_helper program, which opens the files itself)
// and this one share tables: record locks, exclusive use, the append lock,
// appends from both at once, and an appender killed in the middle.

#include <gtest/gtest.h>

#include <QSet>
#include <QThread>

#include "TableTestSupport.h"
#include "common/HelperProcess.h"
#include "common/QtPrinters.h"
#include "platform/fs/Path.h"
#include "platform/table/RawFile.h"
#include "platform/table/TableFile.h"

using namespace dbf;
using namespace tabletest;

class MultiProcess : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    Engine engine;
    QString path(const QString& name) const { return dir.filePath(name); }

    void makeTable(int records) {
        ASSERT_TRUE(engine.createTable(path("t.dbf"), {{"K", 'C', 10}, {"N", 'N', 8}}));
        WorkArea* a = engine.use(path("t.dbf"));
        for (int i = 0; i < records; ++i) {
            a->appendBlank();
            a->putValue("K", QStringLiteral("R%1").arg(i));
        }
        ASSERT_TRUE(a->createIndex(path("k.cdx"), "K", "K", false));
        ASSERT_TRUE(a->createIndex(path("n.cdx"), "N", "N", true));
        engine.closeAll();
    }
};

TEST_F(MultiProcess, RecordLocksOfAnotherProcessAreHonoured) {
    makeTable(3);
    HelperProcess other(QStringLiteral(TABLE_HELPER));
    ASSERT_EQ(other.ask("open " + path("t.dbf") + " shared"), "ok");
    ASSERT_EQ(other.ask("lock 2"), "ok");
    WorkArea* a = engine.use(path("t.dbf"));
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->rlock(2));
    EXPECT_TRUE(engine.netErr());
    EXPECT_TRUE(a->rlock(1));
    EXPECT_FALSE(engine.netErr());
    ASSERT_EQ(other.ask("unlock 2"), "ok");
    EXPECT_TRUE(a->rlock(2));
    // And the other way round.
    EXPECT_TRUE(other.ask("lock 1").startsWith("fail"));
    a->unlock(1);
    EXPECT_EQ(other.ask("lock 1"), "ok");
}

TEST_F(MultiProcess, ExclusiveUseAndTheAppendLockOfAnotherProcess) {
    makeTable(3);
    HelperProcess other(QStringLiteral(TABLE_HELPER));
    ASSERT_EQ(other.ask("open " + path("t.dbf") + " exclusive"), "ok");
    EXPECT_EQ(engine.use(path("t.dbf")), nullptr);
    EXPECT_TRUE(engine.netErr());
    EXPECT_TRUE(engine.lastError().contains("exclusive use")) << engine.lastError();
    ASSERT_EQ(other.ask("close"), "ok");
    WorkArea* a = engine.use(path("t.dbf"));
    ASSERT_TRUE(a);
    EXPECT_FALSE(engine.netErr());
    EXPECT_TRUE(other.ask("open " + path("t.dbf") + " exclusive").startsWith("fail"));

    // While the other process holds the append lock, an append fails with the
    // network error; afterwards it succeeds.
    ASSERT_EQ(other.ask("holdappend " + path("t.dbf")), "ok");
    EXPECT_FALSE(a->appendBlank());
    EXPECT_TRUE(engine.netErr());
    ASSERT_EQ(other.ask("release"), "ok");
    EXPECT_TRUE(a->appendBlank());
    EXPECT_FALSE(engine.netErr());
    EXPECT_EQ(a->recCount(), 4);
}

TEST_F(MultiProcess, TwoProcessesAppendingAtOnceKeepTheTableAndIndexesWhole) {
    makeTable(0);
    HelperProcess other(QStringLiteral(TABLE_HELPER));
    ASSERT_EQ(other.ask("open " + path("t.dbf") + " shared"), "ok");
    ASSERT_EQ(other.ask("attach " + path("k.cdx")), "ok");
    ASSERT_EQ(other.ask("attach " + path("n.cdx")), "ok");
    WorkArea* a = engine.use(path("t.dbf"));
    ASSERT_TRUE(a->attachIndex(path("k.cdx")));
    ASSERT_TRUE(a->attachIndex(path("n.cdx")));

    other.send("append 1000 C");
    int failures = 0;
    for (int i = 0; i < 1000; ++i) {
        while (!a->appendBlank()) ASSERT_LT(++failures, 1000) << a->lastError();
        a->putValue("K", QStringLiteral("P%1").arg(i));
        a->putValue("N", i);
        a->unlock();
    }
    EXPECT_EQ(other.line(), "ok");
    EXPECT_EQ(a->recCount(), 2000);
    QString problem;
    EXPECT_TRUE(a->verifyIndexes(&problem)) << problem;
    QSet<QString> keys;
    for (a->goTop(); !a->eof(); a->skip(1)) keys.insert(a->value("K").toText().trimmed());
    EXPECT_EQ(keys.size(), 2000);
    EXPECT_TRUE(keys.contains("C999") && keys.contains("P999"));
    engine.closeAll();
    EXPECT_EQ(perlCdx(path("k.cdx"), "K", "char").records.size(), 2000);
    EXPECT_EQ(perlCdx(path("n.cdx"), "N", "numeric").records.size(), 2000);
    EXPECT_EQ(dbfread(path("t.dbf"))["count"].toInt(), 2000);
}

TEST_F(MultiProcess, AnAppenderKilledMidwayLeavesEveryCommittedRecord) {
    makeTable(10);
    HelperProcess other(QStringLiteral(TABLE_HELPER));
    ASSERT_EQ(other.ask("open " + path("t.dbf") + " shared"), "ok");
    ASSERT_EQ(other.ask("attach " + path("k.cdx")), "ok");
    other.send("appendloop X");
    qint64 committed = 0;
    for (int i = 0; i < 300; ++i) {
        const QString l = other.line();
        ASSERT_TRUE(l.startsWith("committed")) << l;
        committed = l.mid(10).toLongLong();
    }
    other.kill();

    WorkArea* a = engine.use(path("t.dbf"));
    ASSERT_TRUE(a) << engine.lastError();
    EXPECT_GE(a->recCount(), committed);
    for (qint64 r = 11; r <= committed; ++r) {
        ASSERT_TRUE(a->goTo(r));
        ASSERT_EQ(a->value("K").toText().trimmed(), QStringLiteral("X%1").arg(r - 11)) << r;
    }
    // The index can be rebuilt and then holds every record.
    ASSERT_TRUE(a->createIndex(path("k.cdx"), "K", "K", false));
    QString problem;
    EXPECT_TRUE(a->verifyIndexes(&problem)) << problem;
    engine.closeAll();
    EXPECT_GE(dbfread(path("t.dbf"))["count"].toInt(), committed);
}

// Two shared openers in one process have separate open files, so they stand
// for two workstations here.
TEST_F(MultiProcess, ASharedAppendEntersTheIndexAtOnce) {
    makeTable(3);
    OpenOptions o;
    WorkArea* writer = engine.use(path("t.dbf"), o);
    ASSERT_TRUE(writer->attachIndex(path("k.cdx")));
    WorkArea* reader = engine.use(path("t.dbf"), o);
    ASSERT_TRUE(reader->attachIndex(path("k.cdx")));

    // Appended and still locked, its values not written: the other opener
    // finds it in index order already (under the blank key, first).
    ASSERT_TRUE(writer->appendBlank());
    EXPECT_EQ(reader->recCount(), 4);
    EXPECT_EQ(reader->keyCount(), 4);
    ASSERT_TRUE(reader->goTop());
    EXPECT_EQ(reader->recNo(), 4);
    QString problem;
    EXPECT_TRUE(reader->verifyIndexes(&problem)) << problem;

    // Written: it moves to its key.
    ASSERT_TRUE(writer->putValue("K", QStringLiteral("R9")));
    ASSERT_TRUE(writer->unlock());
    EXPECT_EQ(recordsInOrder(*reader), (QList<qint64>{1, 2, 3, 4}));
    EXPECT_TRUE(reader->verifyIndexes(&problem)) << problem;
    engine.closeAll();
    EXPECT_EQ(perlCdx(path("k.cdx"), "K", "char").records, (QList<qint64>{1, 2, 3, 4}));
}

// An opener that stopped in the middle of changing an index leaves the file
// marked (header bytes 16..19); a rebuild stopped between marking the old file
// replaced and renaming the new one over it leaves the old file at the path
// with the mark of a replaced file (change counter 0xFFFFFFFF). Here each mark
// is set by hand on an index that lacks the records appended after it was
// built.
TEST_F(MultiProcess, AnIndexLeftHalfChangedIsRebuiltByTheNextWriter) {
    const struct {
        const char* name;
        qint64 at;
        QByteArray mark;
    } marks[] = {
        {"change", 16, QByteArray::fromHex("4e434847")},
        {"replaced", 8, QByteArray(4, '\xFF')},
    };
    for (const auto& m : marks) {
        SCOPED_TRACE(m.name);
        makeTable(5);
        {
            WorkArea* plain = engine.use(path("t.dbf"));
            for (int i = 0; i < 3; ++i) {
                ASSERT_TRUE(plain->appendBlank());
                ASSERT_TRUE(plain->putValue("K", QStringLiteral("A%1").arg(i)));
            }
            engine.closeAll();
        }
        auto mark = [&] {
            QFile f(path("k.cdx"));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.seek(m.at));
            ASSERT_EQ(f.write(m.mark), 4);
        };
        mark();

        // A read-only opener cannot repair it and reads the table in natural
        // order instead (every record once, the walk ends), saying so.
        OpenOptions ro;
        ro.readOnly = true;
        WorkArea* viewer = engine.use(path("t.dbf"), ro);
        ASSERT_TRUE(viewer->attachIndex(path("k.cdx")));
        EXPECT_EQ(recordsInOrder(*viewer), (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8}));
        EXPECT_EQ(viewer->moveFailure(), WorkArea::MoveFailure::None);
        EXPECT_TRUE(viewer->lastError().contains("half-changed")) << viewer->lastError();
        EXPECT_TRUE(viewer->lastError().contains("natural order")) << viewer->lastError();
        EXPECT_EQ(viewer->order(), 0);
        EXPECT_EQ(viewer->keyCount(), 8);
        engine.closeAll();

        // A reader that may write rebuilds it before reading.
        WorkArea* a = engine.use(path("t.dbf"));
        ASSERT_TRUE(a->attachIndex(path("k.cdx")));
        EXPECT_TRUE(a->goTop()) << a->lastError();
        EXPECT_EQ(a->lastError(), QString());  // repaired: nothing is wrong any more
        EXPECT_EQ(a->keyCount(), 8);
        QString problem;
        EXPECT_TRUE(a->verifyIndexes(&problem)) << problem;
        engine.closeAll();
        CdxDump perl = perlCdx(path("k.cdx"), "K", "char");
        EXPECT_EQ(perl.records.size(), 8);

        // So does a writer that does not read in index order first.
        mark();
        a = engine.use(path("t.dbf"));
        ASSERT_TRUE(a->attachIndex(path("k.cdx")));
        ASSERT_TRUE(a->setOrder(0));
        ASSERT_TRUE(a->goTo(2));
        ASSERT_TRUE(a->rlock());
        ASSERT_TRUE(a->putValue("K", QStringLiteral("Z")));
        ASSERT_TRUE(a->unlock()) << a->lastError();
        EXPECT_TRUE(a->verifyIndexes(&problem)) << problem;
        engine.closeAll();
        perl = perlCdx(path("k.cdx"), "K", "char");
        ASSERT_EQ(perl.records.size(), 8);
        EXPECT_EQ(perl.records.last(), 2);
    }
}

// Another workstation (the helper) rebuilds an index that this one holds
// open. The old file is marked replaced before the new one takes its name, so
// whether the rebuilder is killed or fails at any step, this workstation's
// appends afterwards go into the file a new opener finds at the index's path
// (or fail naming it): never into an unlinked file nobody reads. A file left
// marked at the path by a rebuild killed before its rename is rebuilt by the
// next writer (here the workstation that held it).
TEST_F(MultiProcess, ARebuildKilledOrFailingLeavesNoWorkstationWritingIntoAFileNobodyReads) {
    const struct {
        const char* fault;
        const char* answer;  // the helper's to the rebuild: "exited" when killed
        bool markedAtPath;   // the file at the index's path then carries the mark
    } rows[] = {
        {"killbeforerename", "exited", true},
        {"killafterrename", "exited", false},
        {"failmark", "fail", false},
        {"failrename", "fail", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fault);
        makeTable(6);
        WorkArea* held = engine.use(path("t.dbf"));
        ASSERT_TRUE(held->attachIndex(path("k.cdx")));
        ASSERT_TRUE(held->goTop());
        {
            HelperProcess other(QStringLiteral(TABLE_HELPER));
            ASSERT_EQ(other.ask("open " + path("t.dbf") + " shared"), "ok");
            ASSERT_EQ(other.ask(QStringLiteral("fault %1 %2").arg(row.fault, path("k.cdx"))), "ok");
            const QString answer = other.ask("index " + path("k.cdx") + " K K");
            EXPECT_TRUE(answer.startsWith(QLatin1String(row.answer))) << answer;
            if (answer.startsWith("fail")) EXPECT_TRUE(answer.contains("k.cdx")) << answer;
        }
        EXPECT_EQ(readFile(path("k.cdx")).mid(8, 4) == QByteArray(4, '\xFF'), row.markedAtPath);
        int appended = 0;
        for (int i = 0; i < 3; ++i) {
            if (held->appendBlank() && held->putValue("K", QStringLiteral("N%1").arg(i)) && held->unlock())
                ++appended;
            else
                EXPECT_TRUE(held->lastError().contains("k.cdx")) << held->lastError();
        }
        EXPECT_EQ(appended, 3);
        engine.closeAll();

        WorkArea* fresh = engine.use(path("t.dbf"));
        ASSERT_TRUE(fresh->attachIndex(path("k.cdx"))) << fresh->lastError();
        EXPECT_EQ(fresh->recCount(), 6 + appended);
        EXPECT_EQ(fresh->keyCount(), fresh->recCount());
        QString problem;
        EXPECT_TRUE(fresh->verifyIndexes(&problem)) << problem;
        engine.closeAll();
        EXPECT_EQ(perlCdx(path("k.cdx"), "K", "char").records.size(), 6 + appended);
    }
}

// A table is replaced by renaming a new file over it (a pack, a table made
// anew over it) while the replacer holds the old file for exclusive use. The
// other workstation (the helper) opened the path before that and takes its
// open lock only afterwards, when the old file is let go: it must not work
// on that old, unlinked file, which nobody else reads. Its open takes the
// file the path names now (or fails), so the records it appends are found by
// the next opener, with whole indexes. Control: nothing replaced meanwhile.
TEST_F(MultiProcess, AnOpenWhoseLockComesAfterTheTableWasReplacedWorksOnTheTableAtItsPath) {
    const struct {
        const char* name;
        std::function<void()> replace;
        qint64 kept;  // records of the table after the replacement
    } rows[] = {
        {"nothing replaced", [] {}, 6},
        {"pack",
         [&] {
             WorkArea* a = engine.use(path("t.dbf"), {.exclusive = true});
             ASSERT_TRUE(a) << engine.lastError();
             ASSERT_TRUE(a->attachIndex(path("k.cdx")) && a->attachIndex(path("n.cdx")));
             for (const qint64 r : {2, 5}) ASSERT_TRUE(a->goTo(r) && a->deleteRecord());
             ASSERT_TRUE(a->pack()) << a->lastError();
             engine.closeAll();
         },
         4},
        {"table made anew",
         [&] {
             ASSERT_TRUE(engine.createTable(path("t.dbf"), {{"K", 'C', 10}, {"N", 'N', 8}}))
                 << engine.lastError();
             WorkArea* a = engine.use(path("t.dbf"), {.exclusive = true});
             ASSERT_TRUE(a) << engine.lastError();
             ASSERT_TRUE(a->createIndex(path("k.cdx"), "K", "K", false));
             ASSERT_TRUE(a->createIndex(path("n.cdx"), "N", "N", true));
             engine.closeAll();
         },
         0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        makeTable(6);
        qint64 appended = 0;
        {
            HelperProcess other(QStringLiteral(TABLE_HELPER));
            ASSERT_EQ(other.ask("fault pausefirstlock " + path("t.dbf")), "ok");
            ASSERT_EQ(other.ask("open " + path("t.dbf") + " shared"), "paused");
            row.replace();
            const QString opened = other.ask("resume");
            if (opened == "ok") {
                ASSERT_EQ(other.ask("attach " + path("k.cdx")), "ok");
                ASSERT_EQ(other.ask("attach " + path("n.cdx")), "ok");
                ASSERT_EQ(other.ask("append 3 P"), "ok");
                ASSERT_EQ(other.ask("close"), "ok");
                appended = 3;
            } else {
                EXPECT_NE(row.kept, 6) << "nothing was replaced, yet the open failed: " << opened;
                EXPECT_TRUE(opened.startsWith("fail") && opened.contains("t.dbf")) << opened;
            }
        }
        WorkArea* fresh = engine.use(path("t.dbf"));
        ASSERT_TRUE(fresh) << engine.lastError();
        ASSERT_TRUE(fresh->attachIndex(path("k.cdx")) && fresh->attachIndex(path("n.cdx")));
        EXPECT_EQ(fresh->recCount(), row.kept + appended);
        for (qint64 i = 0; i < appended; ++i) {
            const QString key = QStringLiteral("P%1").arg(i);
            EXPECT_TRUE(fresh->seek(vars::Value(key))) << key;
            EXPECT_EQ(fresh->value("K").toText().trimmed(), key);
        }
        EXPECT_EQ(fresh->keyCount(), fresh->recCount());
        QString problem;
        EXPECT_TRUE(fresh->verifyIndexes(&problem)) << problem;
        engine.closeAll();
        EXPECT_EQ(perlCdx(path("k.cdx"), "K", "char").records.size(), row.kept + appended);
        EXPECT_EQ(perlCdx(path("n.cdx"), "N", "numeric").records.size(), row.kept + appended);
    }
}

// A table made anew over one with a memo file takes its name before its new
// memo file does. In between, another workstation that opens it would write
// its memos into the old memo file, which the new one then replaces: the new
// table stays locked for exclusive use until both have their names.
TEST_F(MultiProcess, ATableMadeAnewIsNotOpenedBeforeItsMemoFileHasTakenItsName) {
    const QList<FieldDef> fields = {{"K", 'C', 10}, {"M", 'M', 10}};
    ASSERT_TRUE(engine.createTable(path("m.dbf"), fields));
    WorkArea* a = engine.use(path("m.dbf"));
    ASSERT_TRUE(a && a->appendBlank() && a->putValue("M", QStringLiteral("старата бележка")));
    engine.closeAll();

    HelperProcess other(QStringLiteral(TABLE_HELPER));
    QString opened, appended;
    {
        const QString memo = fs::resolve(path("m.fpt"));
        ScopedIoFault between([&](IoOp op, const QString& p) {
            if (op == IoOp::Rename && p == memo && opened.isEmpty()) {
                opened = other.ask("open " + path("m.dbf") + " shared");
                if (opened == "ok") appended = other.ask("append 1 NOTE M");
            }
            return false;
        });
        ASSERT_TRUE(engine.createTable(path("m.dbf"), fields)) << engine.lastError();
    }
    ASSERT_FALSE(opened.isEmpty()) << "the memo file was not renamed";
    EXPECT_TRUE(opened.startsWith("fail") && opened.contains("m.dbf")) << opened;
    if (opened == "ok") {
        EXPECT_EQ(appended, "ok");
        EXPECT_EQ(other.ask("close"), "ok");
    }
    a = engine.use(path("m.dbf"));
    ASSERT_TRUE(a) << engine.lastError();
    for (a->goTop(); !a->eof(); a->skip()) EXPECT_EQ(a->value("M").toText(), QStringLiteral("NOTE0"));

    // Made anew with nobody in between, it opens and takes memos.
    engine.closeAll();
    ASSERT_TRUE(engine.createTable(path("m.dbf"), fields)) << engine.lastError();
    ASSERT_EQ(other.ask("open " + path("m.dbf") + " shared"), "ok");
    ASSERT_EQ(other.ask("append 1 NOTE M"), "ok");
    ASSERT_EQ(other.ask("close"), "ok");
    a = engine.use(path("m.dbf"));
    ASSERT_TRUE(a && a->goTo(1));
    EXPECT_EQ(a->value("M").toText(), QStringLiteral("NOTE0"));
}

// The check of the indexes right after an index file is attached, before
// anything brought the file up to date: the check does so first, and the
// file may then be another one, rebuilt here (exclusive use, the file
// carrying a stopped changer's mark) or by another process in between (as
// the start-up's check of the menu index meets a workstation that rebuilds
// it). The check reads the file as it is after that.
TEST_F(MultiProcess, TheIndexCheckRightAfterAttachReadsTheFileAsItIsNow) {
    auto behind = [&](int records) {
        // The index lacks the records appended after it was built.
        makeTable(records);
        WorkArea* plain = engine.use(path("t.dbf"));
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(plain->appendBlank());
        engine.closeAll();
    };
    QString problem;

    behind(5);
    {
        QFile f(path("k.cdx"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(16));
        ASSERT_EQ(f.write(QByteArray::fromHex("4e434847")), 4);  // a writer stopped half-way
    }
    WorkArea* a = engine.use(path("t.dbf"), {.exclusive = true});
    ASSERT_TRUE(a->attachIndex(path("k.cdx")));
    EXPECT_TRUE(a->verifyIndexes(&problem)) << problem;
    EXPECT_EQ(a->keyCount(), 8);
    engine.closeAll();
    EXPECT_EQ(perlCdx(path("k.cdx"), "K", "char").records.size(), 8);

    behind(5);
    a = engine.use(path("t.dbf"));
    ASSERT_TRUE(a->attachIndex(path("k.cdx")));
    HelperProcess other(QStringLiteral(TABLE_HELPER));
    ASSERT_EQ(other.ask("open " + path("t.dbf") + " shared"), "ok");
    ASSERT_EQ(other.ask("index " + path("k.cdx") + " K K"), "ok");
    EXPECT_TRUE(a->verifyIndexes(&problem)) << problem;
    EXPECT_EQ(a->keyCount(), 8);
    EXPECT_EQ(recordsInOrder(*a), (QList<qint64>{6, 7, 8, 1, 2, 3, 4, 5}));
}

// A forward walk without locks may read ahead, but never past a lock, a jump
// or a short time: what follows those is read from the file.
TEST_F(MultiProcess, AForwardWalkReadsTheFileAgainAfterALockAJumpAndAPause) {
    makeTable(50);
    WorkArea* writer = engine.use(path("t.dbf"));
    WorkArea* reader = engine.use(path("t.dbf"));
    ASSERT_TRUE(writer && reader);
    auto change = [&](qint64 recno, const QString& value) {
        ASSERT_TRUE(writer->goTo(recno));
        ASSERT_TRUE(writer->rlock());
        ASSERT_TRUE(writer->putValue("K", value));
        ASSERT_TRUE(writer->unlock());
    };
    auto key = [&] { return reader->value("K").toText().trimmed(); };
    ASSERT_TRUE(reader->goTop());
    ASSERT_EQ(reader->skip(1), 1);  // record 2: a walk has begun

    change(3, "L3");
    ASSERT_EQ(reader->skip(1), 1);
    ASSERT_TRUE(reader->rlock());
    EXPECT_EQ(key(), "L3");  // locked: read afresh

    change(4, "L4");
    ASSERT_TRUE(reader->unlock());
    ASSERT_EQ(reader->skip(1), 1);
    EXPECT_EQ(key(), "L4");  // after the unlock

    change(6, "J6");
    ASSERT_TRUE(reader->goTo(6));
    EXPECT_EQ(key(), "J6");  // a jump

    ASSERT_EQ(reader->skip(1), 1);  // record 7: a window read ahead
    change(8, "P8");                // inside that window
    QThread::msleep(TableFile::kSharedWindowMs + 20);
    ASSERT_EQ(reader->skip(1), 1);
    EXPECT_EQ(key(), "P8");  // a pause

    change(30, "W30");  // a write of this process's own, in another work area
    ASSERT_TRUE(reader->rlock(9));
    ASSERT_TRUE(reader->unlock(9));
    for (qint64 r = 8; r < 30; ++r) ASSERT_EQ(reader->skip(1), 1);
    EXPECT_EQ(key(), "W30");

    // The whole walk still sees every record once.
    qint64 n = 0;
    for (reader->goTop(); !reader->eof(); reader->skip(1)) ++n;
    EXPECT_EQ(n, 50);
}

// While another opener holds the append section (an index rebuild, another
// append) a write with indexes cannot be made. It fails, and the change and
// the record's lock stay: no unlock releases the record over it, no move
// forgets it, and a close that loses it says so.
TEST_F(MultiProcess, AWriteThatCannotBeMadeKeepsItsChangeAndItsLock) {
    makeTable(3);
    HelperProcess other(QStringLiteral(TABLE_HELPER));
    ASSERT_EQ(other.ask("open " + path("t.dbf") + " shared"), "ok");
    WorkArea* a = engine.use(path("t.dbf"));
    ASSERT_TRUE(a->attachIndex(path("k.cdx")));
    ASSERT_TRUE(a->goTo(2));
    ASSERT_TRUE(a->rlock());
    ASSERT_TRUE(a->putValue("K", QStringLiteral("NEW")));

    ASSERT_EQ(other.ask("holdappend " + path("t.dbf")), "ok");
    EXPECT_FALSE(a->unlock());
    EXPECT_TRUE(engine.netErr());
    EXPECT_TRUE(other.ask("lock 2").startsWith("fail"));  // still this opener's
    EXPECT_FALSE(a->goTo(1));
    EXPECT_EQ(a->recNo(), 2);
    EXPECT_EQ(a->value("K").toText().trimmed(), QStringLiteral("NEW"));
    ASSERT_EQ(other.ask("release"), "ok");

    EXPECT_TRUE(a->unlock()) << a->lastError();
    EXPECT_EQ(other.ask("lock 2"), "ok");
    EXPECT_EQ(other.ask("unlock 2"), "ok");
    EXPECT_EQ(recordsInOrder(*a), (QList<qint64>{2, 1, 3}));
    QString problem;
    EXPECT_TRUE(a->verifyIndexes(&problem)) << problem;

    ASSERT_TRUE(a->goTo(3) && a->rlock() && a->putValue("K", QStringLiteral("LOST")));
    ASSERT_EQ(other.ask("holdappend " + path("t.dbf")), "ok");
    EXPECT_FALSE(engine.closeArea(a->number()));
    EXPECT_TRUE(engine.lastError().contains("t.dbf")) << engine.lastError();
    ASSERT_EQ(other.ask("release"), "ok");
    const QJsonArray records = dbfread(path("t.dbf"))["records"].toArray();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[1].toObject()["values"].toObject()["K"].toString(), QStringLiteral("NEW"));
    EXPECT_EQ(records[2].toObject()["values"].toObject()["K"].toString(), QStringLiteral("R2"));
}

// While another process holds the append section (appending, rebuilding an
// index) longer than a reader waits for it, a move in index order fails. It
// ends at the end of the table (at the beginning, going backwards) with its
// error, so a walk ends instead of repeating its record; a change that the
// move could not write stays with its record and its lock.
TEST_F(MultiProcess, AWalkEndsWithItsErrorWhileAnotherProcessHoldsTheAppendSection) {
    makeTable(5);
    HelperProcess other(QStringLiteral(TABLE_HELPER));
    ASSERT_EQ(other.ask("open " + path("t.dbf") + " shared"), "ok");
    WorkArea* a = engine.use(path("t.dbf"));
    ASSERT_TRUE(a->attachIndex(path("k.cdx")));
    ASSERT_TRUE(a->goTop());
    ASSERT_EQ(a->skip(1), 1);
    ASSERT_EQ(other.ask("holdappend " + path("t.dbf")), "ok");

    QList<qint64> walked;
    for (int steps = 0; !a->eof() && steps < 5; ++steps) {
        walked.append(a->recNo());
        a->skip(1);
    }
    EXPECT_EQ(walked, QList<qint64>{2});
    EXPECT_TRUE(a->eof());
    EXPECT_EQ(a->moveFailure(), WorkArea::MoveFailure::Busy);
    EXPECT_TRUE(engine.netErr());
    EXPECT_TRUE(a->lastError().contains("locked by another user")) << a->lastError();

    engine.setNetErr(false);
    EXPECT_FALSE(a->goTop());
    EXPECT_TRUE(a->eof() && a->bof());
    EXPECT_EQ(a->moveFailure(), WorkArea::MoveFailure::Busy);
    ASSERT_EQ(other.ask("release"), "ok");

    ASSERT_TRUE(a->goBottom());
    const qint64 last = a->recNo();
    ASSERT_EQ(other.ask("holdappend " + path("t.dbf")), "ok");
    EXPECT_EQ(a->skip(-1), 0);
    EXPECT_TRUE(a->bof());
    EXPECT_FALSE(a->eof());
    EXPECT_EQ(a->recNo(), last);
    EXPECT_EQ(a->moveFailure(), WorkArea::MoveFailure::Busy);
    ASSERT_EQ(other.ask("release"), "ok");

    // A change the next step cannot write: the walk ends all the same.
    ASSERT_TRUE(a->goTo(3) && a->rlock() && a->putValue("K", QStringLiteral("KEPT")));
    ASSERT_EQ(other.ask("holdappend " + path("t.dbf")), "ok");
    EXPECT_EQ(a->skip(1), 0);
    EXPECT_TRUE(a->eof());
    EXPECT_EQ(a->moveFailure(), WorkArea::MoveFailure::Busy);
    EXPECT_FALSE(a->putValue("K", QStringLiteral("LATER")));  // no current record to write
    EXPECT_EQ(a->value("K").toText().trimmed(), QStringLiteral("KEPT"));
    EXPECT_TRUE(other.ask("lock 3").startsWith("fail"));  // still this opener's
    ASSERT_EQ(other.ask("release"), "ok");
    EXPECT_TRUE(a->unlock(3)) << a->lastError();
    EXPECT_EQ(other.ask("lock 3"), "ok");
    QString problem;
    EXPECT_TRUE(a->verifyIndexes(&problem)) << problem;
    engine.closeAll();
    EXPECT_EQ(dbfread(path("t.dbf"))["records"].toArray()[2].toObject()["values"].toObject()["K"].toString(),
              QStringLiteral("KEPT"));
}

// Exclusive use keeps changed index pages back until commit or close, so a
// crash in between leaves the index behind its table. The index is marked
// from its first change, as a shared writer's is, and the next opener who
// may write rebuilds it. An exclusive opener honours a shared writer's mark.
TEST_F(MultiProcess, ExclusiveUseMarksTheIndexesItChangesAndHonoursMarks) {
    makeTable(5);
    {
        HelperProcess other(QStringLiteral(TABLE_HELPER));
        ASSERT_EQ(other.ask("open " + path("t.dbf") + " exclusive"), "ok");
        ASSERT_EQ(other.ask("attach " + path("k.cdx")), "ok");
        ASSERT_EQ(other.ask("append 20 X"), "ok");
        other.kill();
    }
    WorkArea* a = engine.use(path("t.dbf"));
    ASSERT_TRUE(a->attachIndex(path("k.cdx")));
    ASSERT_EQ(a->recCount(), 25);
    EXPECT_EQ(a->keyCount(), 25);
    QString problem;
    EXPECT_TRUE(a->verifyIndexes(&problem)) << problem;
    engine.closeAll();

    // Three records appended without the index, which is then marked as a
    // stopped shared writer leaves it.
    makeTable(5);
    a = engine.use(path("t.dbf"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(a->appendBlank());
    engine.closeAll();
    {
        QFile f(path("k.cdx"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(16));
        ASSERT_EQ(f.write(QByteArray::fromHex("4e434847")), 4);
    }
    a = engine.use(path("t.dbf"), {.exclusive = true});
    ASSERT_TRUE(a->attachIndex(path("k.cdx")));
    EXPECT_EQ(a->keyCount(), 8);
    EXPECT_TRUE(a->verifyIndexes(&problem)) << problem;
    engine.closeAll();
    EXPECT_EQ(perlCdx(path("k.cdx"), "K", "char").records.size(), 8);
    EXPECT_EQ(readFile(path("k.cdx")).mid(16, 4), QByteArray(4, '\0'));  // closed cleanly: no mark
}

// The record an append makes is locked before it is written, so the append
// returns with its record locked or fails: another opener that locks the
// newest record at once can never take it first.
TEST_F(MultiProcess, AnAppendReturnsWithItsRecordLockedOrFails) {
    makeTable(3);
    HelperProcess other(QStringLiteral(TABLE_HELPER));
    WorkArea* a = engine.use(path("t.dbf"));
    ASSERT_TRUE(a->attachIndex(path("k.cdx")));
    ASSERT_EQ(other.ask("holdrecord " + path("t.dbf") + " 4"), "ok");
    EXPECT_FALSE(a->appendBlank());
    EXPECT_TRUE(engine.netErr());
    EXPECT_TRUE(a->lastError().contains("record 4")) << a->lastError();
    EXPECT_EQ(a->recCount(), 3);
    QString problem;
    EXPECT_TRUE(a->verifyIndexes(&problem)) << problem;

    ASSERT_EQ(other.ask("release"), "ok");
    ASSERT_TRUE(a->appendBlank()) << a->lastError();
    EXPECT_EQ(a->recNo(), 4);
    ASSERT_EQ(other.ask("open " + path("t.dbf") + " shared"), "ok");
    EXPECT_TRUE(other.ask("lock 4").startsWith("fail"));
}
