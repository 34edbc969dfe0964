// Record snapshots and record writes: DatabaseRecord, Replace with its locks,
// FUPDAT and give-up, AppBlank, RLock, UnLock, Delete and Recall.

#include <QFile>
#include <cerrno>

#include "DataTestSupport.h"
#include "data/TableFailure.h"
#include "platform/table/RawFile.h"

using namespace datatest;

namespace {

// Exact texts expected when a record change is not written (kBusyRecord) and when a new record is
// not added (kBusyTable).
const QString kBusyRecord = QStringLiteral("Записът е зает от друг потребител!#Промяната не е записана.");
const QString kBusyTable = QStringLiteral("Таблицата е заета от друг потребител!#Новият запис не е добавен.");

}  // namespace

// Each test starts with people.dbf holding a character, a date and a memo field. Its three rows
// fill only NAME and EGN. The file is opened as alias PEOPLE, and area is the current work area
// right after Use.
class Records : public DataStoreTest {
  protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        // Field specs are name:width with an optional type letter: D for the date field, M for the
        // memo field.
        ASSERT_TRUE(makeTable(QStringLiteral("people.dbf"), {"NAME:20", "EGN:10", "BORN:8:D", "NOTE:10:M"},
                              {{"Иван", "7501010010"}, {"Мария", "8002020020"}, {"Петър", "6003030030"}}));
        path = firm + QStringLiteral("people.dbf");
        ASSERT_EQ(engine.Use(path), QStringLiteral("PEOPLE"));
        area = current();
    }
    dbf::WorkArea* area = nullptr;
    QString path;
};

TEST_F(Records, SnapshotByFieldName) {
    // Record 2 gets a date and a memo value directly through the area. These values are committed
    // before the snapshot is taken.
    area->goTo(2);
    ASSERT_TRUE(area->putValue(QStringLiteral("BORN"), vars::Value(QDate(1980, 2, 2))));
    ASSERT_TRUE(area->putValue(QStringLiteral("NOTE"), vars::Value(QStringLiteral("бележка"))));
    area->commit();
    // Built with no arguments, the snapshot captures the current record of the current area, here
    // record 2.
    DatabaseRecord record;
    // One pair per field, in field order.
    ASSERT_EQ(record.pairs().size(), 4);
    EXPECT_EQ(record.pairs()[0].first, QStringLiteral("NAME"));

    // Field lookup ignores trailing blanks but not case or leading blanks. Character values keep
    // their padding to the width of 20. An unknown name gives a nil Value.
    const struct {
        const char* name;
        vars::Value value;
    } cases[] = {
        {"NAME", vars::Value(QStringLiteral("Мария").leftJustified(20))},
        {"NAME      ", vars::Value(QStringLiteral("Мария").leftJustified(20))},
        {"name", vars::Value()},
        {" NAME", vars::Value()},
        {"EGN", vars::Value(QStringLiteral("8002020020"))},
        {"BORN", vars::Value(QDate(1980, 2, 2))},
        {"NOTE", vars::Value(QStringLiteral("бележка"))},
        {"MISSING", vars::Value()},
    };
    for (const auto& c : cases) EXPECT_EQ(record.GetValue(QString::fromUtf8(c.name)), c.value) << c.name;

    // The snapshot does not follow the record and outlives the table.
    ASSERT_TRUE(engine.Replace(QStringLiteral("NAME"), vars::Value(QStringLiteral("Елена"))));
    // The Replace changes record 2 on disk and the close removes the area, yet the snapshot still
    // holds the old name.
    engine.Close(QStringLiteral("PEOPLE"));
    EXPECT_EQ(record.GetValue(QStringLiteral("NAME")).toText().trimmed(), QStringLiteral("Мария"));
    // After Destroy, every lookup gives nil.
    record.Destroy();
    EXPECT_TRUE(record.GetValue(QStringLiteral("NAME")).isNil());
}

TEST_F(Records, SnapshotAtTheEndHoldsEmptyValues) {
    // goBottom then skip moves past the last record to the end-of-file position.
    area->goBottom();
    area->skip();
    ASSERT_TRUE(area->eof());
    DatabaseRecord record;
    // At that position a character field gives blanks of its full width (20), a date field gives a
    // null QDate, and a memo field gives an empty string.
    EXPECT_EQ(record.GetValue(QStringLiteral("NAME")), vars::Value(QString(20, u' ')));
    EXPECT_EQ(record.GetValue(QStringLiteral("BORN")), vars::Value(QDate()));
    EXPECT_EQ(record.GetValue(QStringLiteral("NOTE")), vars::Value(QString()));
}

TEST_F(Records, ReplaceLocksWritesAndUnlocks) {
    area->goTo(3);
    // With the default flags, Replace locks record 3, writes it and releases it, without moving
    // the record pointer.
    ASSERT_TRUE(engine.Replace(QStringLiteral("EGN"), vars::Value(QStringLiteral("6003030031"))));
    EXPECT_EQ(area->recNo(), 3);
    EXPECT_FALSE(area->isLocked(3));
    // One typeAheadDrops after the one Replace. No wait, because the lock was free.
    EXPECT_EQ(ui.typeAheadDrops, 1);
    EXPECT_EQ(ui.waits, 0);
    // Row index 2 is record 3.
    EXPECT_EQ(dbfreadRows(path, {"EGN"})[2], QStringList{"6003030031"});
}

TEST_F(Records, ReplaceWithAppendAddsOneRecordLeftUnlockedAndCurrent) {
    area->goTo(1);
    // The append adds record 4 and leaves it current and unlocked. Fields not written stay blank,
    // as the empty EGN shows.
    ASSERT_TRUE(engine.Replace(QStringLiteral("NAME"), vars::Value(QStringLiteral("Нов")), true));
    EXPECT_EQ(area->recCount(), 4);
    EXPECT_EQ(area->recNo(), 4);
    EXPECT_FALSE(area->isLocked(4));
    EXPECT_TRUE(area->lockedRecords().isEmpty());
    EXPECT_EQ(dbfreadRows(path, {"NAME", "EGN"}).last(), (QStringList{"Нов", ""}));
}

TEST_F(Records, ReplaceWithoutLockTakesAndReleasesNone) {
    ASSERT_TRUE(area->rlock(1));
    area->goTo(1);
    // With the fourth argument false, Replace neither takes nor releases a lock. The caller's lock
    // on record 1 survives, and record 2 is written without one.
    ASSERT_TRUE(engine.Replace(QStringLiteral("EGN"), vars::Value(QStringLiteral("1")), false, false));
    EXPECT_TRUE(area->isLocked(1));  // the caller's lock is left alone
    area->goTo(2);
    ASSERT_TRUE(engine.Replace(QStringLiteral("EGN"), vars::Value(QStringLiteral("2")), false, false));
    EXPECT_FALSE(area->isLocked(2));
    EXPECT_EQ(area->lockedRecords(), QList<qint64>{1});

    // With the lock flag the held lock of the record is released afterwards.
    area->goTo(1);
    // With the lock flag left at its default, the lock the caller took on record 1 is released
    // too.
    ASSERT_TRUE(engine.Replace(QStringLiteral("EGN"), vars::Value(QStringLiteral("3"))));
    EXPECT_TRUE(area->lockedRecords().isEmpty());
}

TEST_F(Records, ReplaceRestoresExactAndTheControllingOrder) {
    // A NAME-keyed index makes order 1 available next to order 0.
    ASSERT_TRUE(area->createIndex(firm + QStringLiteral("people.cdx"), QStringLiteral("NAME"),
                                  QStringLiteral("NAME"), false));
    // All four combinations of the exact setting and the controlling order must be the same after
    // the Replace.
    for (const bool exact : {false, true})
        for (const int order : {0, 1}) {
            tables().setExact(exact);
            area->setOrder(order);
            area->goTop();
            ASSERT_TRUE(engine.Replace(QStringLiteral("EGN"), vars::Value(QStringLiteral("0"))));
            EXPECT_EQ(tables().exact(), exact);
            EXPECT_EQ(area->order(), order);
        }
}

TEST_F(Records, ReplaceAFieldThatCannotTakeTheValue) {
    area->goTo(1);
    // An unknown field and a text value for a date field both fail. Neither leaves a lock or shows
    // a message.
    EXPECT_FALSE(engine.Replace(QStringLiteral("NOSUCH"), vars::Value(QStringLiteral("x"))));
    EXPECT_FALSE(engine.Replace(QStringLiteral("BORN"), vars::Value(QStringLiteral("x"))));
    EXPECT_TRUE(area->lockedRecords().isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Records, ReplaceMarksTheWrittenFieldInFupdat) {
    // PEOPLE is closed and marks.dbf is made with twelve 5-wide fields plus a 10-wide FUPDAT. It
    // has one empty record.
    engine.Close(QStringLiteral("PEOPLE"));
    QStringList fields;
    for (int i = 1; i <= 12; ++i) fields.append(QStringLiteral("F%1:5").arg(i));
    fields.insert(3, QStringLiteral("FUPDAT:10"));  // field 4
    ASSERT_TRUE(makeTable(QStringLiteral("marks.dbf"), fields, {{}}));
    ASSERT_EQ(engine.Use(firm + QStringLiteral("marks.dbf")), QStringLiteral("MARKS"));

    // Field numbers: F1..F3 are 1..3, FUPDAT 4, F4 5, ... F11 12, F12 13.
    const struct {
        const char* field;
        const char* marks;  // FUPDAT afterwards (writes add up)
    } cases[] = {
        {"F3", "  1       "},  {"F1", "1 1       "}, {"F11", "1 1       "},  // field 12: beyond the width
        {"F12", "1 1       "},                                               // field 13
        {"F9", "1 1      1"},                                                // field 10: the last mark
    };
    // Writing field n puts '1' at character n of FUPDAT, counting FUPDAT itself as field 4. F3
    // marks character 3 and F1 character 1. F11 (field 12) and F12 (field 13) lie beyond the 10
    // characters and change nothing. F9 (field 10) marks the last character.
    for (const auto& c : cases) {
        ASSERT_TRUE(engine.Replace(QString::fromLatin1(c.field), vars::Value(QStringLiteral("v"))));
        EXPECT_EQ(current()->value(QStringLiteral("FUPDAT")).toText(), QString::fromLatin1(c.marks))
            << c.field;
    }
}

TEST_F(Records, RecordLockHeldElsewhereEndsTheRetriesWithAMessage) {
    // Another opener (its own file description) holds record 2.
    dbf::Engine other;
    // The other engine's lock on record 2 conflicts with this engine's attempts.
    dbf::WorkArea* theirs = other.use(path);
    ASSERT_TRUE(theirs && theirs->rlock(2));

    area->goTo(2);
    EXPECT_FALSE(engine.Replace(QStringLiteral("EGN"), vars::Value(QStringLiteral("9999999999"))));
    // One wait falls between each pair of attempts, so kMaxAttempts attempts give kMaxAttempts - 1
    // waits.
    EXPECT_EQ(ui.waits, DatabaseEngine::kMaxAttempts - 1);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Внимание!"));
    EXPECT_EQ(ui.messages[0].text, kBusyRecord);
    // The failed attempts leave no lock behind, and EGN of record 2 keeps its old value.
    EXPECT_TRUE(area->lockedRecords().isEmpty());
    EXPECT_EQ(dbfreadRows(path, {"EGN"})[1], QStringList{"8002020020"});

    // A lock that goes away during the retries lets the write through.
    ui.waits = 0;
    // onWait runs at each wait. On the third wait the other lock is released, so the next attempt
    // succeeds after exactly 3 waits and adds no message.
    ui.onWait = [&] {
        if (ui.waits == 3) theirs->unlock(2);
    };
    EXPECT_TRUE(engine.Replace(QStringLiteral("EGN"), vars::Value(QStringLiteral("9999999999"))));
    EXPECT_EQ(ui.waits, 3);
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(dbfreadRows(path, {"EGN"})[1], QStringList{"9999999999"});
}

TEST_F(Records, AppendThatKeepsFailingAddsNothing) {
    {
        // Every write to this table's file fails while the fault is in scope, so each append
        // attempt fails.
        dbf::ScopedIoFault fault(
            [&](dbf::IoOp op, const QString& p) { return op == dbf::IoOp::Write && p == fs::resolve(path); });
        EXPECT_FALSE(engine.Replace(QStringLiteral("NAME"), vars::Value(QStringLiteral("Нов")), true));
    }
    EXPECT_EQ(ui.waits, DatabaseEngine::kMaxAttempts - 1);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, kBusyTable);
    // Neither the open area nor the header on disk counts the failed record.
    EXPECT_EQ(area->recCount(), 3);
    EXPECT_EQ(dbfread(path)[QStringLiteral("count")].toInt(), 3);

    // The program goes on: the next append works.
    EXPECT_TRUE(engine.Replace(QStringLiteral("NAME"), vars::Value(QStringLiteral("Нов")), true));
    EXPECT_EQ(dbfreadRows(path, {"NAME"}).size(), 4);
}

// An append the table itself refuses is told with its reason, not as another
// user holding the table: a header that counts fewer records than the file
// holds, or a disk with no room left.
TEST_F(Records, AnAppendTheTableRefusesIsToldWithItsReason) {
    // Messages name the file in double quotes.
    const QString file = QStringLiteral("\"") + fs::resolve(path) + u'"';
    const QString notAdded = QStringLiteral("#Новият запис не е добавен.");
    {
        // The injected write failure carries ENOSPC, which turns the message into the
        // out-of-disk-space text instead of the busy-table text.
        dbf::ScopedIoFault full(
            [&](dbf::IoOp op, const QString& p) { return op == dbf::IoOp::Write && p == fs::resolve(path); },
            ENOSPC);
        EXPECT_FALSE(engine.Replace(QStringLiteral("NAME"), vars::Value(QStringLiteral("Нов")), true));
    }
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Файлът ") + file +
                                       QStringLiteral(" не може да нарасне: няма свободно място на диска.") +
                                       notAdded);
    // The header still counts 3 records after the failed append.
    EXPECT_EQ(dbfread(path)[QStringLiteral("count")].toInt(), 3);

    // The header made to count 1 of the 3 records (one short is an append
    // left half done, which the next writer completes).
    engine.Close(QStringLiteral("PEOPLE"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(4));
        // Bytes 4 to 7 of a dBase header hold the record count, little-endian; 1 is written here
        // while the file holds 3 records.
        ASSERT_EQ(f.write(QByteArray("\x01\x00\x00\x00", 4)), 4);
    }
    // The damaged bytes are saved so the check at the end can show the refused append changed
    // nothing in the file.
    const QByteArray damaged = readFile(path);
    ASSERT_EQ(engine.Use(path), QStringLiteral("PEOPLE"));
    // The message list and the wait counter are reset so the next checks count only this append.
    ui.messages.clear();
    ui.waits = 0;
    EXPECT_FALSE(engine.Replace(QStringLiteral("NAME"), vars::Value(QStringLiteral("Нов")), true));
    EXPECT_EQ(ui.waits, 0) << "waiting cannot help";
    ASSERT_EQ(ui.messages.size(), 1);
    // The message states both numbers: 1 counted in the header, 3 found in the file.
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("Таблицата ") + file +
                  QStringLiteral(" е повредена: заглавието ѝ отчита 1 запис, а файлът съдържа 3. "
                                 "Възстановете я от резервно копие.") +
                  notAdded);
    EXPECT_TRUE(readFile(path) == damaged);
}

TEST_F(Records, NoRetriesWhereWaitingCannotHelp) {
    // The end-of-file position has no record to lock; a read-only table takes no record.
    area->goBottom();
    area->skip();
    // At the end-of-file position, RLock and Replace fail at once without a message.
    EXPECT_FALSE(engine.RLock());
    EXPECT_FALSE(engine.Replace(QStringLiteral("NAME"), vars::Value(QStringLiteral("x"))));
    EXPECT_TRUE(ui.messages.isEmpty());
    engine.Close(QStringLiteral("PEOPLE"));
    // The table is reopened with the third Use argument true. AppBlank then fails without a single
    // wait.
    ASSERT_EQ(engine.Use(path, false, true), QStringLiteral("PEOPLE"));
    EXPECT_FALSE(engine.AppBlank());
    EXPECT_EQ(ui.waits, 0);
}

TEST_F(Records, LocksAddUpAndUnlockReleasesOnlyTheCurrentRecord) {
    area->goTo(1);
    ASSERT_TRUE(engine.RLock());
    area->goTo(3);
    ASSERT_TRUE(engine.RLock());
    // AppBlank adds record 4, leaves it current and locks it, next to the locks on 1 and 3.
    ASSERT_TRUE(engine.AppBlank());
    EXPECT_EQ(area->lockedRecords(), (QList<qint64>{1, 3, 4}));
    // UnLock releases only the current record, 4.
    EXPECT_TRUE(engine.UnLock());
    EXPECT_EQ(area->lockedRecords(), (QList<qint64>{1, 3}));
    area->goTo(2);
    EXPECT_TRUE(engine.UnLock());  // not locked: no error
    EXPECT_EQ(area->lockedRecords(), (QList<qint64>{1, 3}));
}

TEST_F(Records, DeleteAndRecall) {
    const struct {
        bool deleteIt;
        qint64 record;  // 0 = the end-of-file position
        bool markedBefore;
        bool result;
        bool markedAfter;
    } cases[] = {
        {true, 1, false, true, true},   {true, 1, true, true, true},    {false, 2, true, true, false},
        {false, 2, false, true, false},  // recall of an unmarked record still gives true
        {true, 0, false, false, false}, {false, 0, false, true, false},
    };
    // Each case first sets the mark directly through the area, then calls Delete or Recall. At the
    // end-of-file position, Delete fails while Recall returns true.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.deleteIt ? "Delete" : "Recall") << " record " << c.record);
        if (c.record) {
            area->goTo(c.record);
            c.markedBefore ? area->deleteRecord() : area->recall();
        } else {
            area->goBottom();
            area->skip();
        }
        EXPECT_EQ(c.deleteIt ? engine.Delete() : engine.Recall(), c.result);
        // Neither call may leave a record lock.
        EXPECT_TRUE(area->lockedRecords().isEmpty());
        if (c.record) {
            // The mark is looked up as a deleted row whose EGN equals the current record's EGN;
            // the fixture's three EGN values are all different.
            const QJsonArray records = dbfread(path)[QStringLiteral("records")].toArray();
            bool marked = false;
            for (const auto& r : records)
                if (r.toObject()[QStringLiteral("deleted")].toBool() &&
                    r.toObject()[QStringLiteral("values")].toObject()[QStringLiteral("EGN")].toString() ==
                        area->value(QStringLiteral("EGN")).toText())
                    marked = true;
            EXPECT_EQ(marked, c.markedAfter);
        }
        EXPECT_EQ(ui.waits, 0);
    }
    // Marking and unmarking neither add nor remove records.
    EXPECT_EQ(area->recCount(), 3);
}

TEST_F(Records, DeleteOfARecordLockedElsewhereLeavesTheMark) {
    dbf::Engine other;
    dbf::WorkArea* theirs = other.use(path);
    ASSERT_TRUE(theirs && theirs->rlock(1));
    area->goTo(1);
    // Delete fails after the full retries. The record stays unmarked, and one warning is shown.
    EXPECT_FALSE(engine.Delete());
    EXPECT_FALSE(area->deleted());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Внимание!"));
    EXPECT_EQ(ui.waits, DatabaseEngine::kMaxAttempts - 1);
}

// A write that cannot be made (another workstation holds the table's short
// section, as during an index rebuild) is tried again like a lock. When it
// never can be, the user is told, the change is dropped and the record is
// free again; a close that cannot write says so too.
TEST_F(Records, AWriteThatCannotBeMadeIsRetriedAndThenReported) {
    const QString file = fs::resolve(path);
    // busy switches the injected Lock fault on this file on and off. It is cleared around RLock so
    // that the record lock itself succeeds.
    bool busy = true;
    dbf::ScopedIoFault fault(
        [&](dbf::IoOp op, const QString& p) { return busy && op == dbf::IoOp::Lock && p == file; });
    area->goTo(2);
    busy = false;
    ASSERT_TRUE(engine.RLock());  // the record's lock is not what fails
    busy = true;
    // Clearing busy at the third wait lets the write's next attempt through, giving 3 waits and no
    // message.
    ui.onWait = [&] {
        if (ui.waits == 3) busy = false;
    };
    EXPECT_TRUE(engine.Replace(QStringLiteral("NOTE"), vars::Value(QStringLiteral("бележка"))));
    EXPECT_EQ(ui.waits, 3);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(area->lockedRecords().isEmpty());

    ui.waits = 0;
    ui.onWait = nullptr;
    busy = false;
    ASSERT_TRUE(engine.RLock());
    busy = true;
    // With busy held through every attempt, the write fails after kMaxAttempts - 1 waits. The
    // message is the in-use text with the not-written suffix.
    EXPECT_FALSE(engine.Replace(QStringLiteral("NOTE"), vars::Value(QStringLiteral("друга"))));
    // Cleared at once, so the later reads and writes are not blocked.
    busy = false;
    EXPECT_EQ(ui.waits, DatabaseEngine::kMaxAttempts - 1);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Внимание!"));
    EXPECT_EQ(ui.messages[0].text,
              tableFailureText(TableFailure::InUse, path) + QStringLiteral("#Промяната не е записана."));
    EXPECT_TRUE(area->lockedRecords().isEmpty());
    // The dropped change leaves NOTE with the value from the first, successful write.
    EXPECT_EQ(area->value(QStringLiteral("NOTE")).toText(), QStringLiteral("бележка"));

    // Written into the buffer without a lock, then closed while it cannot be written.
    ASSERT_TRUE(
        engine.Replace(QStringLiteral("EGN"), vars::Value(QStringLiteral("1111111111")), false, false));
    {
        dbf::ScopedIoFault write(
            [&](dbf::IoOp op, const QString& p) { return op == dbf::IoOp::Write && p == file; });
        // A close under a write fault returns false and shows the cannot-write message. The area
        // is closed all the same, and the file keeps the old EGN.
        EXPECT_FALSE(engine.Close(QStringLiteral("PEOPLE")));
    }
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[1].text, tableFailureText(TableFailure::CannotWrite, path) +
                                       QStringLiteral("#Промяната не е записана."));
    EXPECT_FALSE(engine.IsUsedArea());
    EXPECT_EQ(dbfreadRows(path, {"EGN", "NOTE"})[1], (QStringList{"8002020020", "бележка"}));
}
