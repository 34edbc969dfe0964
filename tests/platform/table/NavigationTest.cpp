// The record pointer, filters, locate, relative positions, work areas and
// aliases, appending from another table, and two openers of one table in
// this process (each engine opens its own files, so their locks meet as
// another process's would).

#include <gtest/gtest.h>

#include "TableTestSupport.h"
#include "common/QtPrinters.h"
#include "platform/expr/Comparison.h"

using namespace dbf;
using namespace tabletest;

class Navigation : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    Engine engine;
    QString path(const QString& name) const { return dir.filePath(name); }

    // NAME "A".."E" in records 1..5, N = 10, 20, ... ; record 3 deleted.
    WorkArea* fiveRecords() {
        EXPECT_TRUE(engine.createTable(path("five.dbf"), {{"NAME", 'C', 5}, {"N", 'N', 4}}));
        WorkArea* a = engine.use(path("five.dbf"));
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(a->appendBlank());
            a->putValue("NAME", QString(QChar(u'A' + i)));
            a->putValue("N", 10 * (i + 1));
        }
        a->goTo(3);
        a->deleteRecord();
        return a;
    }
};

TEST_F(Navigation, SkipStopsAtBothEndsInNaturalAndDescendingOrder) {
    WorkArea* a = fiveRecords();
    struct Step {
        qint64 n;
        qint64 skipped;
        qint64 rec;
        bool bof;
        bool eof;
    };
    // Natural order.
    ASSERT_TRUE(a->goTop());
    const Step natural[] = {{-1, 0, 1, true, false}, {2, 2, 3, false, false},   {10, 2, 6, false, true},
                            {1, 0, 6, false, true},  {-1, -1, 5, false, false}, {-9, -4, 1, true, false}};
    for (const Step& s : natural) {
        EXPECT_EQ(a->skip(s.n), s.skipped) << s.n;
        EXPECT_EQ(a->recNo(), s.rec) << s.n;
        EXPECT_EQ(a->bof(), s.bof) << s.n;
        EXPECT_EQ(a->eof(), s.eof) << s.n;
    }
    // Descending order by N: 5, 4, 3, 2, 1.
    ASSERT_TRUE(a->createIndex(path("n.cdx"), "N", "N", true));
    EXPECT_EQ(a->recNo(), 5);
    const Step descending[] = {
        {-1, 0, 5, true, false}, {3, 3, 2, false, false}, {2, 1, 6, false, true}, {-2, -2, 2, false, false}};
    for (const Step& s : descending) {
        EXPECT_EQ(a->skip(s.n), s.skipped) << s.n;
        EXPECT_EQ(a->recNo(), s.rec) << s.n;
        EXPECT_EQ(a->bof(), s.bof) << s.n;
        EXPECT_EQ(a->eof(), s.eof) << s.n;
    }
    ASSERT_TRUE(a->goBottom());
    EXPECT_EQ(a->recNo(), 1);
    // Order 0 is the natural order again; the record stays current.
    ASSERT_TRUE(a->setOrder(0));
    EXPECT_EQ(a->recNo(), 1);
    EXPECT_EQ(recordsInOrder(*a), QList<qint64>({1, 2, 3, 4, 5}));
    // Delete marks do not hide records.
    ASSERT_TRUE(a->goTo(3));
    EXPECT_TRUE(a->deleted());
}

TEST_F(Navigation, FiltersAndLocateHonourTheOrder) {
    WorkArea* a = fiveRecords();
    ASSERT_TRUE(a->createIndex(path("n.cdx"), "N", "N", true));
    ASSERT_TRUE(a->setFilter("N > 15 .AND. N < 45"));  // records 2, 3, 4
    EXPECT_TRUE(a->hasFilter());
    EXPECT_EQ(a->filterText(), QStringLiteral("N > 15 .AND. N < 45"));
    EXPECT_EQ(recordsInOrder(*a), QList<qint64>({4, 3, 2}));
    ASSERT_TRUE(a->goBottom());
    EXPECT_EQ(a->recNo(), 2);
    EXPECT_EQ(a->skip(-5), -2);
    EXPECT_TRUE(a->bof());
    EXPECT_EQ(a->recNo(), 4);
    EXPECT_TRUE(a->goTo(1));  // going to a record by number ignores the filter
    EXPECT_EQ(a->value("NAME").toText().trimmed(), QStringLiteral("A"));

    EXPECT_TRUE(a->locate("NAME = \"C\""));
    EXPECT_TRUE(a->found());
    EXPECT_EQ(a->recNo(), 3);
    EXPECT_FALSE(a->locate("NAME = \"A\""));  // filtered out
    EXPECT_FALSE(a->found());
    EXPECT_TRUE(a->eof());
    EXPECT_FALSE(a->locate("NAME = "));
    EXPECT_FALSE(a->lastError().isEmpty());
    EXPECT_FALSE(a->setFilter("N >"));

    a->clearFilter();
    int calls = 0;
    EXPECT_TRUE(a->locate([&]() {
        ++calls;
        return a->value("N").toNumber() < 25;
    }));
    EXPECT_EQ(a->recNo(), 2);  // in descending order 5, 4, 3, 2
    EXPECT_EQ(calls, 4);

    // A filter that no record meets: top and bottom are the end.
    a->setFilter([]() { return false; }, "none");
    EXPECT_FALSE(a->goTop());
    EXPECT_TRUE(a->eof());
    EXPECT_TRUE(a->bof());
}

TEST_F(Navigation, RelativePositionAndKeyNumbers) {
    ASSERT_TRUE(engine.createTable(path("four.dbf"), {{"K", 'C', 2}}));
    WorkArea* a = engine.use(path("four.dbf"));
    EXPECT_EQ(a->relativePosition(), 0);  // empty
    EXPECT_FALSE(a->goToRelative(50));
    for (const char* k : {"d", "b", "a", "c"}) {
        a->appendBlank();
        a->putValue("K", QString::fromLatin1(k));
    }
    struct Case {
        qint64 rec;
        double percent;
    } natural[] = {{1, 25}, {2, 50}, {3, 75}, {4, 100}};
    for (const Case& c : natural) {
        a->goTo(c.rec);
        EXPECT_DOUBLE_EQ(a->relativePosition(), c.percent);
        EXPECT_EQ(a->keyNo(), c.rec);
    }
    a->goBottom();
    a->skip(1);
    EXPECT_EQ(a->relativePosition(), 100);
    EXPECT_EQ(a->keyNo(), 0);
    ASSERT_TRUE(a->goToRelative(50));
    EXPECT_EQ(a->recNo(), 2);

    ASSERT_TRUE(a->createIndex(path("k.cdx"), "K", "K", true));  // d, c, b, a = records 1, 4, 2, 3
    a->goTo(4);
    EXPECT_EQ(a->keyNo(), 2);
    EXPECT_DOUBLE_EQ(a->relativePosition(), 50);
    a->goTo(3);
    EXPECT_EQ(a->keyNo(), 4);
    EXPECT_EQ(a->keyCount(), 4);
    ASSERT_TRUE(a->goToRelative(75));
    EXPECT_EQ(a->recNo(), 2);
    ASSERT_TRUE(a->goToRelative(0));
    EXPECT_EQ(a->recNo(), 1);
}

TEST_F(Navigation, WorkAreasAreNumberedAndSelectedByAlias) {
    ASSERT_TRUE(engine.createTable(path("bank.dbf"), {{"BANK_NAME", 'C', 10}}));
    ASSERT_TRUE(engine.createTable(path("Menus.DBF"), {{"CLAS", 'N', 3}}));
    EXPECT_EQ(engine.selected(), 1);
    EXPECT_EQ(engine.current(), nullptr);

    WorkArea* bank = engine.use(path("BANK.DBF"));
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->number(), 1);
    EXPECT_EQ(bank->alias(), QStringLiteral("BANK"));
    WorkArea* again = engine.use(path("bank.dbf"));  // the same table again: a unique alias
    ASSERT_TRUE(again);
    EXPECT_EQ(again->number(), 2);
    EXPECT_EQ(again->alias(), QStringLiteral("BANK_2"));
    EXPECT_EQ(engine.use(path("bank.dbf"), {.alias = "bank"}), nullptr);  // a given alias must be free
    WorkArea* conf = engine.use(path("bank.dbf"), {.alias = "dbfconf", .readOnly = true});
    ASSERT_TRUE(conf);
    EXPECT_EQ(conf->alias(), QStringLiteral("DBFCONF"));
    EXPECT_EQ(engine.selected(), 3);

    EXPECT_TRUE(engine.select("Bank"));
    EXPECT_EQ(engine.current(), bank);
    EXPECT_FALSE(engine.select("NOSUCH"));
    EXPECT_EQ(engine.current(), bank);
    EXPECT_TRUE(engine.select(0));  // the lowest free area
    EXPECT_EQ(engine.selected(), 4);
    EXPECT_EQ(engine.current(), nullptr);

    // Opening in the current area replaces what it holds.
    ASSERT_TRUE(engine.select(2));
    WorkArea* menus = engine.use(path("menus"), {.newArea = false});
    ASSERT_TRUE(menus);
    EXPECT_EQ(menus->number(), 2);
    EXPECT_EQ(menus->alias(), QStringLiteral("MENUS"));
    EXPECT_EQ(engine.areaNumber("BANK_2"), 0);

    // A failed open leaves the selection alone.
    EXPECT_EQ(engine.use(path("missing.dbf")), nullptr);
    EXPECT_TRUE(engine.lastError().contains("missing"));
    EXPECT_EQ(engine.selected(), 2);

    EXPECT_EQ(engine.usedAreas(), QList<int>({1, 2, 3}));
    EXPECT_TRUE(engine.close("dbfconf"));
    EXPECT_FALSE(engine.close("dbfconf"));
    EXPECT_EQ(engine.freeArea(), 3);
    engine.closeAll();
    EXPECT_TRUE(engine.usedAreas().isEmpty());
}

TEST_F(Navigation, ExpressionsReadFieldsOfOtherAreasAndShareTheExactSetting) {
    ASSERT_TRUE(engine.createTable(path("a.dbf"), {{"X", 'C', 4}}));
    ASSERT_TRUE(engine.createTable(path("b.dbf"), {{"Y", 'C', 4}}));
    WorkArea* b = engine.use(path("b.dbf"));
    b->appendBlank();
    b->putValue("Y", QStringLiteral("ab"));
    WorkArea* a = engine.use(path("a.dbf"));
    for (const char* x : {"zz", "abc", "ab"}) {
        a->appendBlank();
        a->putValue("X", QString::fromLatin1(x));
    }
    engine.setExact(false);
    EXPECT_FALSE(expr::exact());
    EXPECT_TRUE(a->locate("Trim(X) = Trim(B->Y)"));
    EXPECT_EQ(a->recNo(), 2);  // "abc" = "ab" without EXACT
    engine.setExact(true);
    EXPECT_TRUE(expr::exact());
    EXPECT_TRUE(a->locate("Trim(X) = Trim(B->Y)"));
    EXPECT_EQ(a->recNo(), 3);
    engine.setExact(false);
}

TEST_F(Navigation, AppendFromCopiesFieldsByName) {
    ASSERT_TRUE(engine.createTable(
        path("old.dbf"),
        {{"BANK_NAME", 'C', 10}, {"BANK_IBAN", 'C', 22}, {"GONE", 'N', 3}, {"NOTE", 'M', 10}}));
    WorkArea* old = engine.use(path("old.dbf"));
    for (int i = 0; i < 3; ++i) {
        old->appendBlank();
        old->putValue("BANK_NAME", QStringLiteral("Банка %1").arg(i));
        old->putValue("BANK_IBAN", QStringLiteral("BG%1").arg(i));
        old->putValue("GONE", i);
        old->putValue("NOTE", QStringLiteral("бележка %1").arg(i));
    }
    old->goTo(2);
    old->deleteRecord();
    engine.closeAll();

    ASSERT_TRUE(engine.createTable(
        path("new.dbf"),
        {{"BANK_IBAN", 'C', 22}, {"BANK_NAME", 'C', 5}, {"BANK_CURR", 'C', 3}, {"NOTE", 'M', 10}}));
    WorkArea* a = engine.use(path("new.dbf"), {.exclusive = true});
    ASSERT_TRUE(a->createIndex(path("new.cdx"), "NAME", "BANK_NAME", false));
    EXPECT_EQ(a->appendFrom(path("OLD")), 3);
    EXPECT_EQ(a->recCount(), 3);
    ASSERT_TRUE(a->goTo(3));
    EXPECT_EQ(a->value("BANK_IBAN").toText().trimmed(), QStringLiteral("BG2"));
    EXPECT_EQ(a->value("BANK_NAME").toText(), QStringLiteral("Банка"));  // cut to the new width
    EXPECT_EQ(a->value("BANK_CURR").toText(), QStringLiteral("   "));
    EXPECT_EQ(a->value("NOTE").toText(), QStringLiteral("бележка 2"));
    ASSERT_TRUE(a->goTo(2));
    EXPECT_TRUE(a->deleted());
    QString problem;
    EXPECT_TRUE(a->verifyIndexes(&problem)) << problem;
    EXPECT_EQ(a->appendFrom(path("nothere.dbf")), -1);
    EXPECT_TRUE(a->lastError().contains("nothere"));
}

TEST_F(Navigation, AnotherOpenersChangesAreSeenWithoutReopening) {
    ASSERT_TRUE(engine.createTable(path("vudi.dbf"), {{"DOC_ID", 'C', 6}, {"DOC_DATA", 'M', 10}}));
    WorkArea* mine = engine.use(path("vudi.dbf"));
    ASSERT_TRUE(mine->createIndex(path("vudi1.cdx"), "VUDI1", "DOC_ID", true));
    mine->appendBlank();
    mine->putValue("DOC_ID", QStringLiteral("100"));
    mine->commit();

    Engine other;
    WorkArea* theirs = other.use(path("vudi.dbf"));
    ASSERT_TRUE(theirs);
    ASSERT_TRUE(theirs->attachIndex(path("vudi1.cdx")));
    EXPECT_EQ(theirs->recCount(), 1);

    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(mine->appendBlank());
        mine->putValue("DOC_ID", QString::number(200 + i));
        mine->putValue("DOC_DATA", QStringLiteral("текст %1").arg(i));
    }
    mine->unlockAll();  // writes the last record
    EXPECT_EQ(theirs->recCount(), 301);
    ASSERT_TRUE(theirs->goTop());  // descending: the newest key first
    EXPECT_EQ(theirs->value("DOC_ID").toText().trimmed(), QStringLiteral("499"));
    EXPECT_EQ(theirs->value("DOC_DATA").toText(), QStringLiteral("текст 299"));
    ASSERT_TRUE(theirs->goBottom());
    EXPECT_EQ(theirs->recNo(), 1);

    // A write is seen when the other opener moves to the record again.
    ASSERT_TRUE(mine->goTo(1));
    ASSERT_TRUE(mine->rlock());
    mine->putValue("DOC_ID", QStringLiteral("999"));
    mine->putValue("DOC_DATA", QStringLiteral("ново"));
    EXPECT_TRUE(theirs->goTo(1));
    EXPECT_EQ(theirs->value("DOC_ID").toText().trimmed(), QStringLiteral("100"));  // not written yet
    mine->unlock();
    EXPECT_TRUE(theirs->goTo(1));
    EXPECT_EQ(theirs->value("DOC_ID").toText().trimmed(), QStringLiteral("999"));
    EXPECT_EQ(theirs->value("DOC_DATA").toText(), QStringLiteral("ново"));
    ASSERT_TRUE(theirs->goTop());
    EXPECT_EQ(theirs->recNo(), 1);  // its key moved to the top of the order
    QString problem;
    EXPECT_TRUE(theirs->verifyIndexes(&problem)) << problem;
}

// Another workstation rebuilds the index file that this one moves in, with
// another key: a longer one, or one of the same length over another field.
// The place kept in the old order (the record's old key) is no place in the
// new one: a step, a seek that skips a record the filter refuses and the key
// number find the record again in the new order, whichever of the move's
// sections the rebuild comes before.
TEST_F(Navigation, AMoveAfterAnotherOpenersRebuildGoesOnFromTheRecordInTheNewOrder) {
    const QString table = path("t.dbf"), index = path("p.cdx");
    // By NAME: records 2, 4, 1, 3; by CITY: 3, 1, 4, 2.
    const QStringList names = {"Георгиев", "Ангелов", "Димитров", "Ангелова"};
    const QStringList cities = {"Варна", "София", "Бургас", "Плевен"};
    const auto where = [](WorkArea* a) {
        if (a->moveFailure() != WorkArea::MoveFailure::None) return "failed: " + a->lastError();
        return a->eof() ? QStringLiteral("end") : QStringLiteral("record %1").arg(a->recNo());
    };
    const struct {
        const char* name;
        std::function<QString(WorkArea*)> move;
        const char* longerKey;
        const char* otherField;
    } rows[] = {
        {"step", [&](WorkArea* a) { return (a->skip(1), where(a)); }, "record 4", "end"},
        {"seek past a refused record",
         [&](WorkArea* a) {
             a->setFilter([a] { return a->recNo() != 2; });
             const bool found = a->seek(QStringLiteral("Ангелов"));
             return where(a) + (found ? ", found" : "");
         },
         "record 4, found", "end"},
        {"key number", [](WorkArea* a) { return QStringLiteral("key number %1").arg(a->keyNo()); },
         "key number 1", "key number 4"},
    };
    struct Run {
        QString outcome;
        int sections = 0;  // the table's sections the move took
        bool rebuilt = false;
    };
    // A move from record 2, the first by NAME, with the rebuild before it
    // (rebuildAt 0), before its k-th section, or none (-1).
    const auto run = [&](const auto& row, bool longer, int rebuildAt) {
        Run r;
        engine.closeAll();
        EXPECT_TRUE(engine.createTable(table, {{"NAME", 'C', 10}, {"CITY", 'C', 10}}));
        WorkArea* a = engine.use(table);
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(a->appendBlank() && a->putValue("NAME", names[i]) && a->putValue("CITY", cities[i]));
        }
        EXPECT_TRUE(a->createIndex(index, "P", "NAME", false));
        EXPECT_TRUE(a->goTop() && a->recNo() == 2);
        Engine other;
        WorkArea* theirs = other.use(table);
        const auto rebuild = [&] {
            r.rebuilt = theirs && theirs->createIndex(index, "P", longer ? "NAME+Space(30)" : "CITY", false);
        };
        if (rebuildAt == 0) rebuild();
        bool inside = false;
        ScopedIoFault hook([&](IoOp op, const QString& p) {
            if (op == IoOp::Lock && p == table && !inside && ++r.sections == rebuildAt) {
                inside = true;
                rebuild();
                inside = false;
            }
            return false;
        });
        r.outcome = row.move(a);
        return r;
    };
    for (const bool longer : {true, false}) {
        for (const auto& row : rows) {
            const int sections = run(row, longer, -1).sections;
            for (int k = 0; k <= sections; ++k) {
                SCOPED_TRACE(QStringLiteral("%1 after a rebuild with %2, before section %3 of %4")
                                 .arg(row.name, longer ? "a longer key" : "another field")
                                 .arg(k)
                                 .arg(sections));
                const Run r = run(row, longer, k);
                ASSERT_TRUE(r.rebuilt);
                EXPECT_EQ(r.outcome, QString::fromLatin1(longer ? row.longerKey : row.otherField));
            }
        }
    }
}

TEST_F(Navigation, LocksBetweenOpeners) {
    ASSERT_TRUE(engine.createTable(path("t.dbf"), {{"X", 'C', 3}}));
    WorkArea* mine = engine.use(path("t.dbf"));
    for (int i = 0; i < 4; ++i) mine->appendBlank();
    mine->unlockAll();

    Engine other;
    WorkArea* theirs = other.use(path("t.dbf"));
    ASSERT_TRUE(mine->rlock(2));
    ASSERT_TRUE(mine->rlock(3));
    EXPECT_TRUE(mine->rlock(2));  // again: still held
    EXPECT_EQ(mine->lockedRecords(), QList<qint64>({2, 3}));
    EXPECT_FALSE(theirs->rlock(2));
    EXPECT_TRUE(other.netErr());
    EXPECT_TRUE(theirs->lastError().contains("locked"));
    EXPECT_TRUE(theirs->rlock(1));
    EXPECT_FALSE(other.netErr());
    EXPECT_FALSE(theirs->rlock(9));  // no such record
    EXPECT_TRUE(mine->unlock(2));
    EXPECT_TRUE(mine->unlock(2));  // not held: still fine
    EXPECT_EQ(mine->lockedRecords(), QList<qint64>({3}));
    EXPECT_TRUE(theirs->rlock(2));
    EXPECT_FALSE(theirs->rlock(3));

    // An exclusive open excludes every other open, and the other way round.
    EXPECT_EQ(other.use(path("t.dbf"), {.exclusive = true}), nullptr);
    EXPECT_TRUE(other.netErr());
    engine.closeAll();
    other.closeAll();
    ASSERT_TRUE(engine.use(path("t.dbf"), {.exclusive = true}));
    EXPECT_EQ(other.use(path("t.dbf")), nullptr);
    EXPECT_TRUE(other.netErr());
    EXPECT_EQ(other.use(path("t.dbf"), {.readOnly = true}), nullptr);
    // Creating over it is refused while it is open.
    EXPECT_FALSE(other.createTable(path("t.dbf"), {{"Y", 'C', 1}}));
}
