// Damaged and interrupted files: each gives a clear error naming the file,
// leaves it as it was and never crashes or loops; an interrupted append
// leaves a table that opens with every committed record.

#include <gtest/gtest.h>

#include <QFileInfo>

#include "TableTestSupport.h"
#include "common/QtPrinters.h"
#include "platform/table/CdxNode.h"
#include "platform/table/RawFile.h"

using namespace dbf;
using namespace tabletest;

namespace {

void patch(const QString& path, qint64 offset, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(offset));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}
QByteArray be32(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (24 - 8 * i)) & 0xFF);
    return b;
}

}  // namespace

class Damage : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    Engine engine;
    QString path(const QString& name) const { return dir.filePath(name); }

    // Three records, fields NAME C10 and N N5: header 97 bytes, records 16 bytes.
    QString threeRecords(const QString& name) {
        const QString file = path(name);
        EXPECT_TRUE(engine.createTable(file, {{"NAME", 'C', 10}, {"N", 'N', 5}}));
        WorkArea* a = engine.use(file);
        for (int i = 0; i < 3; ++i) {
            a->appendBlank();
            a->putValue("NAME", QStringLiteral("запис %1").arg(i + 1));
            a->putValue("N", i + 1);
        }
        engine.closeAll();
        return file;
    }
};

TEST_F(Damage, MalformedTableHeadersAreReportedAndTheFileIsLeftAlone) {
    const QString good = threeRecords("good.dbf");
    const QByteArray bytes = readFile(good);
    ASSERT_EQ(bytes.size(), 97 + 3 * 16 + 1);
    struct Case {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
        const char* message;
    } cases[] = {
        {"truncated", [](QByteArray b) { return b.left(20); }, "truncated"},
        {"headerpast", [](QByteArray b) { return b.replace(8, 2, QByteArray("\x00\x20", 2)); }, "truncated"},
        {"overrun", [](QByteArray b) { return b.replace(96, 1, QByteArray(1, 'Z')); }, "overrun the header"},
        {"type", [](QByteArray b) { return b.replace(32 + 11, 1, QByteArray(1, 'X')); },
         "unsupported field type"},
        {"reclen", [](QByteArray b) { return b.replace(10, 2, QByteArray("\x05\x00", 2)); }, "record length"},
        {"count", [](QByteArray b) { return b.replace(4, 4, le32(1000)); }, "counts 1000 records"},
        {"partial", [](QByteArray b) { return b.left(97 + 2 * 16 + 5); }, "counts 3 records"},
        {"hugecount", [](QByteArray b) { return b.replace(4, 4, le32(0xFFFFFFFF)); }, "counts"},
        // The field list ends early: the fields no longer fill the record.
        {"cutshort", [](QByteArray b) { return b.replace(64, 1, QByteArray(1, 0x0D)); }, "fill only 11"},
        // A header length that fits no layout of a field list of two: the
        // records would be read (and indexed) one byte off. Here the length
        // reaches over the first record's delete mark,
        {"onelonger", [](QByteArray b) { return b.replace(8, 2, QByteArray("\x62\x00", 2)); },
         "header length 98"},
        // here it ends in the middle of NUL padding (no record starts there),
        {"paddedshort",
         [](QByteArray b) {
             return b.replace(8, 2, QByteArray("\x62\x00", 2)).insert(97, QByteArray(2, '\0'));
         },
         "header length 98"},
        // and here one byte past a back-link block.
        {"backlinkoff",
         [](QByteArray b) {
             return b.replace(8, 2, QByteArray("\x69\x01", 2)).insert(97, QByteArray(263, '\0'));
         },
         "header length 361"},
        // The length fits the field list, but the records begin one byte
        // later, after a NUL: every record would be read shifted.
        {"nulbeforerecords", [](QByteArray b) { return b.insert(97, '\0'); }, "header length 97"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QLatin1String(c.name) + ".dbf");
        const QByteArray damaged = c.damage(bytes);
        ASSERT_TRUE(writeFile(file, damaged));
        EXPECT_EQ(engine.use(file), nullptr);
        EXPECT_TRUE(engine.lastError().contains(QLatin1String(c.name) + ".dbf")) << engine.lastError();
        EXPECT_TRUE(engine.lastError().contains(QLatin1String(c.message))) << engine.lastError();
        EXPECT_EQ(readFile(file), damaged);
        EXPECT_TRUE(engine.usedAreas().isEmpty());
    }
}

// Headers that other writers make: the 263-byte back-link block after the
// field list (whatever it holds), or NUL bytes after the terminator up to
// where the records begin (one such byte is a common dBASE III layout). Each
// is read as other tools read it, a table with its first record marked
// deleted and one without records among them.
TEST_F(Damage, HeadersThatOtherWritersMakeAreNoDamage) {
    const QByteArray plain = readFile(threeRecords("plain.dbf"));
    const QStringList all = {"запис 1", "запис 2", "запис 3"};
    const struct {
        const char* name;
        std::function<QByteArray(QByteArray)> layout;
        QStringList names;  // read in order, "*" before a deleted one
    } cases[] = {
        {"backlink",
         [](QByteArray b) {
             return b.replace(8, 2, QByteArray("\x68\x01", 2)).insert(97, QByteArray(263, '\0'));
         },
         all},
        {"backlinkpath",
         [](QByteArray b) {
             QByteArray link = QByteArray("..\\db\\main.dbc").leftJustified(263, '\0');
             return b.replace(8, 2, QByteArray("\x68\x01", 2)).insert(97, link);
         },
         all},
        {"onelongerpadded",
         [](QByteArray b) { return b.replace(8, 2, QByteArray("\x62\x00", 2)).insert(97, '\0'); }, all},
        {"paddeddeleted",
         [](QByteArray b) {
             b[97] = '*';
             return b.replace(8, 2, QByteArray("\x63\x00", 2)).insert(97, QByteArray(2, '\0'));
         },
         {"*запис 1", "запис 2", "запис 3"}},
        {"paddedempty",
         [](QByteArray b) {
             return b.left(97).replace(4, 4, QByteArray(4, '\0')).replace(8, 2, QByteArray("\x70\x00", 2)) +
                    QByteArray(15, '\0') + '\x1A';
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QLatin1String(c.name) + ".dbf");
        ASSERT_TRUE(writeFile(file, c.layout(plain)));
        WorkArea* a = engine.use(file);
        ASSERT_TRUE(a) << engine.lastError();
        QStringList names;
        for (a->goTop(); !a->eof(); a->skip())
            names << (a->deleted() ? "*" : "") + a->value("NAME").toText().trimmed();
        EXPECT_EQ(names, c.names);
        engine.closeAll();
        // python3-dbfread gives the deleted records after the others.
        QStringList theirs;
        for (const QJsonValue& r : dbfread(file)["records"].toArray())
            theirs << (r["deleted"].toBool() ? "*" : "") + r["values"]["NAME"].toString().trimmed();
        QStringList ours = c.names;
        ours.sort();
        theirs.sort();
        EXPECT_EQ(theirs, ours);
    }
}

TEST_F(Damage, AnInterruptedAppendLeavesEveryCommittedRecord) {
    const QString file = threeRecords("t.dbf");
    // A record written past the counted ones (the appender died before the
    // header): the table opens with its three records, and the next append
    // takes the leftover's place.
    QByteArray leftover = readFile(file);
    leftover.chop(1);
    leftover.append("*garbage  99999");
    leftover.append('\x1A');
    ASSERT_TRUE(writeFile(file, leftover));
    WorkArea* a = engine.use(file);
    ASSERT_TRUE(a) << engine.lastError();
    EXPECT_EQ(a->recCount(), 3);
    ASSERT_TRUE(a->appendBlank());
    a->putValue("NAME", QStringLiteral("четвърти"));
    engine.closeAll();
    EXPECT_EQ(QFileInfo(file).size(), 97 + 4 * 16 + 1);
    QJsonArray records = dbfread(file)["records"].toArray();
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records[3].toObject()["values"].toObject()["NAME"].toString(), QStringLiteral("четвърти"));

    // A failure between writing the record and counting it: the append reports
    // it, and the table still opens with the committed records.
    a = engine.use(file);
    int writes = 0;
    {
        ScopedIoFault fault(
            [&](IoOp op, const QString& p) { return op == IoOp::Write && p == file && ++writes == 2; });
        EXPECT_FALSE(a->appendBlank());
    }
    EXPECT_TRUE(engine.netErr());
    EXPECT_TRUE(a->lastError().contains("t.dbf"));
    engine.closeAll();
    a = engine.use(file);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->recCount(), 4);
    ASSERT_TRUE(a->appendBlank());
    EXPECT_EQ(a->recNo(), 5);
    engine.closeAll();
    EXPECT_EQ(dbfread(file)["count"].toInt(), 5);
}

TEST_F(Damage, MemoProblemsNameTheMemoFile) {
    const QString file = path("m.dbf");
    ASSERT_TRUE(engine.createTable(file, {{"ID", 'C', 2}, {"NOTE", 'M', 10}}));
    WorkArea* a = engine.use(file);
    a->appendBlank();
    a->putValue("NOTE", QStringLiteral("текст"));
    engine.closeAll();
    const qint64 field = 32 * 3 + 1 + 1 + 2;  // header 97, delete mark, ID
    const QByteArray original = readFile(file);

    struct Case {
        QByteArray pointer;
        const char* file;
        const char* message;
    } cases[] = {{"    999999", "m.fpt", "outside the file"},
                 {"         1", "m.fpt", "outside the file"},
                 {"   garbage", "m.dbf", "not a memo block number"},
                 {"        -3", "m.dbf", "not a memo block number"},
                 {"    12 345", "m.dbf", "not a memo block number"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer.constData());
        patch(file, field, c.pointer);
        a = engine.use(file);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->value("NOTE").toText(), QString());
        EXPECT_TRUE(a->lastError().contains(QLatin1String(c.file))) << a->lastError();
        EXPECT_TRUE(a->lastError().contains(QLatin1String(c.message))) << a->lastError();
        engine.closeAll();
    }
    ASSERT_TRUE(writeFile(file, original));
    // A memo whose length runs past the end of the memo file.
    patch(path("m.fpt"), 512 + 4, be32(0x7FFFFFF0));
    a = engine.use(file);
    EXPECT_EQ(a->value("NOTE").toText(), QString());
    EXPECT_TRUE(a->lastError().contains("runs past the end")) << a->lastError();
    engine.closeAll();
    // A missing memo file.
    QFile::remove(path("m.fpt"));
    EXPECT_EQ(engine.use(file), nullptr);
    EXPECT_TRUE(engine.lastError().contains("m.fpt")) << engine.lastError();
}

TEST_F(Damage, BrokenIndexTreesEndInAnErrorNotALoop) {
    const QString file = path("big.dbf");
    ASSERT_TRUE(engine.createTable(file, {{"K", 'C', 10}}));
    WorkArea* a = engine.use(file, {.exclusive = true});
    for (int i = 0; i < 3000; ++i) {
        a->appendBlank();
        a->putValue("K", QStringLiteral("%1").arg(i * 7919 % 3000, 6, 10, QChar(u'0')));
    }
    ASSERT_TRUE(a->createIndex(path("big.cdx"), "K", "K", false));
    engine.closeAll();
    const QByteArray good = readFile(path("big.cdx"));
    const quint32 root = quint8(good[1536]) | (quint8(good[1537]) << 8) | (quint8(good[1538]) << 16);
    ASSERT_GT(root, 2560u);  // several leaves below an interior root

    // Entry i of a leaf page with another record number (its counts kept).
    const auto withRecord = [&](quint32 page, int i, quint32 rec) {
        const char* p = good.constData() + page;
        const int recBits = quint8(p[20]), bytes = quint8(p[23]);
        quint64 v = 0;
        for (int b = bytes - 1; b >= 0; --b) v = (v << 8) | quint8(p[24 + i * bytes + b]);
        v = (v & ~((1ULL << recBits) - 1)) | rec;
        QByteArray out(bytes, '\0');
        for (int b = 0; b < bytes; ++b) out[b] = char((v >> (8 * b)) & 0xFF);
        return out;
    };
    const int entryBytes = quint8(good[3072 + 23]);
    const quint32 pastTable = (1u << quint8(good[3072 + 20])) - 1;
    ASSERT_GT(pastTable, 3000u);

    struct Case {
        const char* name;
        qint64 offset;
        QByteArray bytes;
        bool failsOnAttach;
    } cases[] = {
        {"empty leaf", 3072 + 2, QByteArray(2, '\0'), false},
        {"leaf count -1", 3072 + 2, QByteArray(2, '\xFF'), false},
        {"record number 0", 3072 + 24 + 3 * entryBytes, withRecord(3072, 3, 0), false},
        {"record past the table", 3072 + 24 + 3 * entryBytes, withRecord(3072, 3, pastTable), false},
        {"right link cut", 3072 + 8, le32(0xFFFFFFFF), false},
        {"left link cut", 3584 + 4, le32(0xFFFFFFFF), false},
        {"root outside", 1536, le32(0x7FFFFE00), true},
        {"tag list outside", 0, le32(0x00100000), true},
        {"child is its parent", root + 12 + 10 + 4, be32(root), true},
        {"leaf points back", 3072 + 8, le32(2560), false},
        {"leaf points to itself", 3072 + 8, le32(3072), false},
        {"sibling out of order", 2560 + 8, le32(4096), false},
        {"garbage leaf", 3584, QByteArray(512, '\xEE'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(path("big.cdx"), good));
        patch(path("big.cdx"), c.offset, c.bytes);
        const QByteArray damaged = readFile(path("big.cdx"));
        a = engine.use(file);
        ASSERT_TRUE(a);
        const bool attached = a->attachIndex(path("big.cdx"));
        EXPECT_EQ(attached, !c.failsOnAttach);
        if (!attached) EXPECT_TRUE(a->lastError().contains("big.cdx")) << a->lastError();
        engine.closeAll();
        // Each direction on its own: it ends early, and says why.
        for (const bool forward : {true, false}) {
            if (!attached) break;
            SCOPED_TRACE(forward ? "forward" : "backward");
            a = engine.use(file);
            ASSERT_TRUE(a->attachIndex(path("big.cdx")));
            qint64 steps = 0;
            if (forward)
                for (a->goTop(); !a->eof() && steps < 10000; a->skip(1)) ++steps;
            else
                for (a->goBottom(); !a->bof() && steps < 10000; a->skip(-1)) ++steps;
            EXPECT_LT(steps, 3000);
            EXPECT_TRUE(a->lastError().contains("big.cdx")) << a->lastError();
            engine.closeAll();
        }
        EXPECT_TRUE(readFile(path("big.cdx")) == damaged);
    }
}

// A key of an inner page lowered below the last key of its child page sends a
// seek for the keys between the two to the next leaf, past them: they were
// missed without a word, and the check found nothing wrong. The check now
// compares every inner key with its child's last, and a seek misled so
// reports the damage and marks the index, which the next user who may write
// rebuilds before reading it (so the later seeks find their keys).
TEST_F(Damage, ALoweredInnerKeyIsFoundByTheCheckAndByTheSeeksItMisleads) {
    const QString file = path("seek.dbf");
    const int total = 2000;
    ASSERT_TRUE(engine.createTable(file, {{"K", 'C', 10}}));
    WorkArea* a = engine.use(file, {.exclusive = true});
    for (int i = 0; i < total; ++i) {
        a->appendBlank();
        a->putValue("K", QStringLiteral("R%1").arg(i * 7919 % total, 4, 10, QChar(u'0')));
    }
    ASSERT_TRUE(a->createIndex(path("up.cdx"), "UP", "K", false));
    ASSERT_TRUE(a->createIndex(path("down.cdx"), "DOWN", "K", true));
    engine.closeAll();
    for (const char* index : {"up.cdx", "down.cdx"}) {
        SCOPED_TRACE(index);
        const QByteArray good = readFile(path(index));
        const quint32 root = quint8(good[1536]) | (quint8(good[1537]) << 8) | (quint8(good[1538]) << 16);
        ASSERT_GT(root, 2560u);  // an inner root above the leaves
        // Its first key, the last of the first leaf, lowered to the leaf's
        // first key ("R0000", record 1).
        patch(path(index), root + 12, QByteArray("R0000     ") + be32(1));

        a = engine.use(file);
        ASSERT_TRUE(a->attachIndex(path(index)));
        QString problem;
        EXPECT_FALSE(a->verifyIndexes(&problem));
        EXPECT_TRUE(problem.contains(QStringLiteral("inner page %1").arg(root))) << problem;

        int found = 0, damage = 0, silent = 0;
        for (int k = 0; k < total; ++k) {
            const QString key = QStringLiteral("R%1").arg(k, 4, 10, QChar(u'0'));
            if (a->seek(key)) {
                ++found;
                EXPECT_EQ(a->value("K").toText().trimmed(), key);
            } else if (a->moveFailure() == WorkArea::MoveFailure::Error) {
                ++damage;
                EXPECT_TRUE(a->eof());
                EXPECT_TRUE(a->lastError().contains(QLatin1String(index))) << a->lastError();
                EXPECT_TRUE(a->lastError().contains("inner page")) << a->lastError();
                EXPECT_EQ(readFile(path(index)).mid(16, 4), QByteArray::fromHex("4e434847"));
            } else {
                ++silent;
            }
        }
        EXPECT_EQ(silent, 0);
        EXPECT_EQ(damage, 1);  // reported once, then rebuilt
        EXPECT_EQ(found, total - 1);
        EXPECT_TRUE(a->verifyIndexes(&problem)) << problem;
        engine.closeAll();
    }
}

// Another program changed a key field without the index (or an index byte
// went bad): an entry no longer agrees with its record. A walk in index order
// stops there with an error naming the index, in no more steps than the
// index has entries, and marks the index so that the next user who may write
// rebuilds it.
TEST_F(Damage, AnEntryThatDisagreesWithItsRecordEndsTheWalkAndMarksTheIndex) {
    const struct {
        const char* name;
        qint64 record;
        char key;
        QList<qint64> rebuiltOrder;
    } cases[] = {
        {"moved back (the walk looped)", 3, 'A', {1, 3, 2, 4, 5}},
        {"moved forward (the walk skipped)", 2, 'Z', {1, 3, 4, 5, 2}},
    };
    const QString file = path("t.dbf");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(engine.createTable(file, {{"K", 'C', 1}}));
        WorkArea* a = engine.use(file);
        for (const char* k : {"A", "B", "C", "D", "E"}) {
            ASSERT_TRUE(a->appendBlank());
            ASSERT_TRUE(a->putValue("K", QString::fromLatin1(k)));
        }
        ASSERT_TRUE(a->createIndex(path("t.cdx"), "K", "K", false));
        engine.closeAll();
        patch(file, 32 + 32 + 1 + (c.record - 1) * 2 + 1, QByteArray(1, c.key));

        a = engine.use(file);
        ASSERT_TRUE(a->attachIndex(path("t.cdx")));
        qint64 steps = 0;
        for (a->goTop(); !a->eof() && steps < 100; a->skip(1)) ++steps;
        EXPECT_LE(steps, 5);
        EXPECT_TRUE(a->lastError().contains("t.cdx")) << a->lastError();
        EXPECT_TRUE(a->lastError().contains(QStringLiteral("record %1").arg(c.record))) << a->lastError();
        EXPECT_EQ(readFile(path("t.cdx")).mid(16, 4), QByteArray::fromHex("4e434847"));

        EXPECT_EQ(recordsInOrder(*a), c.rebuiltOrder);  // rebuilt before this walk
        QString problem;
        EXPECT_TRUE(a->verifyIndexes(&problem)) << problem;
        engine.closeAll();
    }
}

// A shared walk asks the file for the record count when it reaches the
// records it knew: another user may have appended. So do a move to the bottom
// in natural order, the build of an index and the check of one. Whichever read
// fails, each gives its whole result or fails naming the table: never a short
// walk, a bottom short of the last record, an index without the new record or
// a check that passes an index short of it.
TEST_F(Damage, AReadThatFailsDuringAWalkEndsItWithAFailure) {
    const QString file = path("t.dbf");
    const QString behind = path("t.cdx"), built = path("n.cdx");
    // Opened while the table holds three records, with an index of them
    // (read in natural order); then another user appends a fourth, without
    // the index.
    auto openedBeforeAnAppend = [&]() -> WorkArea* {
        engine.closeAll();
        for (const QString& f : {file, behind, built}) QFile::remove(f);
        threeRecords("t.dbf");
        WorkArea* a = engine.use(file);
        if (!a || !a->createIndex(behind, "NAME", "NAME", false) || !a->setOrder(0)) return nullptr;
        Engine other;
        WorkArea* b = other.use(file);
        if (!b || !b->appendBlank() || !b->putValue("NAME", QStringLiteral("запис 4"))) return nullptr;
        other.closeAll();
        return a;
    };
    bool armed = false;  // only the operation's own reads count, and fail
    const auto named = [](const QString& error) {
        return error.contains("t.dbf") ? QStringLiteral("failed")
                                       : QStringLiteral("a failure that does not name the table: ") + error;
    };
    const auto failedMove = [](WorkArea* a) { return a->moveFailure() != WorkArea::MoveFailure::None; };
    // Each operation gives "" for its whole result, "failed" for a failure
    // that names the table, and what is wrong otherwise.
    const struct {
        const char* name;
        std::function<QString(WorkArea*)> run;
    } rows[] = {
        {"walk",
         [&](WorkArea* a) {
             QList<qint64> seen;
             for (a->goTop(); !a->eof() && seen.size() < 10; a->skip(1)) seen << a->recNo();
             if (failedMove(a)) return named(a->lastError());
             return seen == QList<qint64>{1, 2, 3, 4} ? QString() : QStringLiteral("a short walk");
         }},
        {"bottom in natural order",
         [&](WorkArea* a) {
             a->goBottom();
             if (failedMove(a)) return named(a->lastError());
             return a->recNo() == 4 ? QString() : QStringLiteral("the bottom at record %1").arg(a->recNo());
         }},
        {"index build",
         [&](WorkArea* a) {
             if (!a->createIndex(built, "BUILT", "NAME", false)) return named(a->lastError());
             armed = false;
             Engine reader;
             WorkArea* r = reader.use(file);
             if (!r || !r->attachIndex(built)) return QStringLiteral("the index does not attach");
             const qint64 keys = r->keyCount();
             return keys == 4 ? QString() : QStringLiteral("%1 keys for 4 records").arg(keys);
         }},
        {"index check",
         [&](WorkArea* a) {
             QString problem;
             if (a->verifyIndexes(&problem)) return QStringLiteral("an index short of a record passes");
             return problem.contains("holds 3 keys for 4 records") ? QString() : named(problem);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        int reads = 0;
        {
            WorkArea* a = openedBeforeAnAppend();
            ASSERT_TRUE(a);
            ScopedIoFault count([&](IoOp op, const QString& p) {
                if (armed && op == IoOp::Read && p == file) ++reads;
                return false;
            });
            armed = true;
            EXPECT_EQ(row.run(a), QString());
            armed = false;
        }
        int failures = 0;
        for (int k = 1; k <= reads; ++k) {
            SCOPED_TRACE(k);
            WorkArea* a = openedBeforeAnAppend();
            ASSERT_TRUE(a);
            int n = 0;
            ScopedIoFault fault([&](IoOp op, const QString& p) {
                return armed && op == IoOp::Read && p == file && ++n == k;
            });
            armed = true;
            const QString verdict = row.run(a);
            armed = false;
            if (verdict == "failed")
                ++failures;
            else
                EXPECT_EQ(verdict, QString());
        }
        EXPECT_GT(failures, 0);
    }
    engine.closeAll();
}

// An interrupted append leaves at most one record beyond the header's count;
// more is damage (another program's count, a bad byte). Such a table reads
// what its count says, but nothing is written to it: an append would
// overwrite the records the count leaves out and hide the rest from others.
TEST_F(Damage, ACountTooLowByMoreThanOneRecordIsReadButNotWritten) {
    const QString file = path("low.dbf");
    ASSERT_TRUE(engine.createTable(file, {{"NAME", 'C', 10}, {"N", 'N', 5}}));
    WorkArea* a = engine.use(file, {.exclusive = true});
    for (int i = 0; i < 1500; ++i) {
        ASSERT_TRUE(a->appendBlank());
        ASSERT_TRUE(a->putValue("N", i + 1));
    }
    engine.closeAll();
    const QByteArray good = readFile(file);
    const struct {
        quint32 count;
        bool exclusive;
    } cases[] = {{0, false}, {0, true}, {1400, false}, {1498, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("count %1%2").arg(c.count).arg(c.exclusive ? ", exclusive" : ""));
        ASSERT_TRUE(writeFile(file, good));
        patch(file, 4, le32(c.count));
        const QByteArray damaged = readFile(file);
        a = engine.use(file, {.exclusive = c.exclusive});
        ASSERT_TRUE(a) << engine.lastError();
        EXPECT_EQ(a->recCount(), c.count);
        EXPECT_EQ(a->goBottom(), c.count > 0);
        EXPECT_FALSE(a->appendBlank());
        EXPECT_TRUE(a->lastError().contains("low.dbf")) << a->lastError();
        if (c.count > 0) {
            ASSERT_TRUE(a->goTo(5));
            ASSERT_TRUE(a->rlock());
            ASSERT_TRUE(a->putValue("NAME", QStringLiteral("нов")));
            EXPECT_FALSE(a->unlock());
            EXPECT_TRUE(a->lastError().contains("low.dbf")) << a->lastError();
        }
        engine.closeAll();
        EXPECT_TRUE(readFile(file) == damaged);
    }
}

// A count that goes down while the table is open shared is damage as long as
// the file still holds the records it no longer counts. The damage is judged
// from the header and the file as they are at each read: a count put right,
// or the table replaced by a sound copy with fewer records (as a restore
// does), is written to again, and a damaged count is named with the counts
// the file has now.
TEST_F(Damage, ACountPutRightOrASoundCopyOverItIsWrittenToAgain) {
    const QList<FieldDef> fields = {{"NAME", 'C', 10}, {"N", 'N', 5}};
    const QString copy = path("copy.dbf");
    ASSERT_TRUE(engine.createTable(copy, fields));
    WorkArea* a = engine.use(copy);
    ASSERT_TRUE(a->appendBlank() && a->putValue("N", 1));
    engine.closeAll();
    const QByteArray soundCopy = readFile(copy);  // one record

    const QString file = path("two.dbf");
    ASSERT_TRUE(engine.createTable(file, fields));
    a = engine.use(file);
    for (int i = 1; i <= 2; ++i) ASSERT_TRUE(a->appendBlank() && a->putValue("N", i) && a->unlock());
    ASSERT_EQ(a->recCount(), 2);
    const auto damage = [&]() -> std::pair<qint64, qint64> {
        const auto d = a->countDamage();
        return d ? std::pair{d->counted, d->held} : std::pair<qint64, qint64>{-1, -1};
    };

    patch(file, 4, le32(1));
    EXPECT_EQ(a->recCount(), 1);
    EXPECT_EQ(damage(), (std::pair<qint64, qint64>{1, 2}));
    EXPECT_FALSE(a->appendBlank());
    EXPECT_TRUE(a->lastError().contains("counts 1 records, but the file holds 2")) << a->lastError();

    patch(file, 4, le32(2));
    ASSERT_TRUE(a->appendBlank()) << a->lastError();
    EXPECT_EQ(damage(), (std::pair<qint64, qint64>{-1, -1}));
    EXPECT_EQ(a->recNo(), 3);
    ASSERT_TRUE(a->putValue("N", 3) && a->unlock()) << a->lastError();

    ASSERT_TRUE(writeFile(file, soundCopy));
    EXPECT_EQ(a->recCount(), 1);
    EXPECT_EQ(damage(), (std::pair<qint64, qint64>{-1, -1}));
    ASSERT_TRUE(a->appendBlank()) << a->lastError();
    ASSERT_TRUE(a->putValue("N", 2) && a->unlock()) << a->lastError();

    // Damaged again: named with what the file holds now.
    patch(file, 4, le32(0));
    EXPECT_EQ(a->recCount(), 0);
    EXPECT_EQ(damage(), (std::pair<qint64, qint64>{0, 2}));
    EXPECT_FALSE(a->appendBlank());
    engine.closeAll();
    patch(file, 4, le32(2));
    const QJsonArray records = dbfread(file)["records"].toArray();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].toObject()["values"].toObject()["N"].toInt(), 2);
}

// A count read while another opener writes it can come out torn: a byte of
// the new count beside one of the old (here the count goes from 255 to 256).
// Such a read is no damage: a count below the one known, and at open one
// above what the file holds, is read again under the append section (where
// no write of the count is half-way) before the table is called damaged.
// Here the hook makes the first read of the table's file meet the torn count,
// and the next one the count as it was written.
TEST_F(Damage, ACountReadTornIsReadAgainBeforeItIsCalledDamage) {
    const QString file = path("torn.dbf");
    ASSERT_TRUE(engine.createTable(file, {{"N", 'N', 5}}));
    WorkArea* a = engine.use(file, {.exclusive = true});
    for (int i = 1; i <= 256; ++i) ASSERT_TRUE(a->appendBlank() && a->putValue("N", i));
    engine.closeAll();
    const QByteArray written = readFile(file);
    const struct {
        const char* name;
        QByteArray torn;
        bool opened;  // torn at the open, or at a later read of the count
    } cases[] = {
        {"below the known count", le32(0x000), true},
        {"above what the file holds, at the open", le32(0x1FF), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.opened) {
            a = engine.use(file);
            ASSERT_TRUE(a) << engine.lastError();
        }
        int stage = 0;
        ScopedIoFault tear([&](IoOp op, const QString& p) {
            if (op != IoOp::Read || p != file || stage >= 2) return false;
            patch(file, 4, ++stage == 1 ? c.torn : le32(256));
            return false;
        });
        if (!c.opened) {
            a = engine.use(file);
            ASSERT_TRUE(a) << engine.lastError();
        }
        EXPECT_EQ(a->recCount(), 256);
        EXPECT_EQ(stage, 2);
        EXPECT_FALSE(a->countDamage());
        EXPECT_TRUE(a->appendBlank()) << a->lastError();
        engine.closeAll();
        ASSERT_TRUE(writeFile(file, written));
    }
}

// Packing and index creation rewrite what the count says, so they refuse a
// count too low as every write does: each names the table and both counts,
// and the file keeps every byte (no index file is made). A sound count, with
// the end marker or with the leftover of an interrupted append (one record
// beyond it, which a pack leaves out), is packed and indexed.
TEST_F(Damage, ACountTooLowIsNeitherPackedNorIndexed) {
    const QString file = path("six.dbf");
    ASSERT_TRUE(engine.createTable(file, {{"NAME", 'C', 10}, {"N", 'N', 5}}));
    WorkArea* a = engine.use(file);
    for (int i = 1; i <= 6; ++i) {
        ASSERT_TRUE(a->appendBlank());
        ASSERT_TRUE(a->putValue("N", i));
    }
    engine.closeAll();
    const QByteArray sound = readFile(file);
    const QString index = path("six.cdx");
    const struct {
        const char* name;
        std::function<bool(WorkArea*)> write;
    } writes[] = {
        {"pack", [](WorkArea* w) { return w->pack(); }},
        {"createIndex", [&](WorkArea* w) { return w->createIndex(index, "N", "N", false); }},
        {"append", [](WorkArea* w) { return w->appendBlank(); }},
    };

    patch(file, 4, le32(2));
    const QByteArray damaged = readFile(file);
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        a = engine.use(file, {.exclusive = true});
        ASSERT_TRUE(a) << engine.lastError();
        ASSERT_TRUE(a->countDamage());
        EXPECT_EQ(a->countDamage()->counted, 2);
        EXPECT_EQ(a->countDamage()->held, 6);
        EXPECT_FALSE(w.write(a));
        for (const char* part : {"six.dbf", "counts 2 records", "holds 6"})
            EXPECT_TRUE(a->lastError().contains(QLatin1String(part))) << a->lastError();
        engine.closeAll();
        EXPECT_TRUE(readFile(file) == damaged);
        EXPECT_FALSE(QFileInfo::exists(index));
    }

    const struct {
        const char* name;
        quint32 count;
    } valid[] = {{"sound", 6}, {"leftover", 5}};
    for (const auto& v : valid) {
        SCOPED_TRACE(v.name);
        ASSERT_TRUE(writeFile(file, sound));
        patch(file, 4, le32(v.count));
        a = engine.use(file, {.exclusive = true});
        ASSERT_TRUE(a) << engine.lastError();
        EXPECT_FALSE(a->countDamage());
        EXPECT_TRUE(a->createIndex(index, "N", "N", false)) << a->lastError();
        EXPECT_TRUE(a->pack()) << a->lastError();
        EXPECT_EQ(a->recCount(), v.count);
        QString problem;
        EXPECT_TRUE(a->verifyIndexes(&problem)) << problem;
        engine.closeAll();
        EXPECT_EQ(dbfread(file)["count"].toInt(), int(v.count));
        ASSERT_TRUE(QFile::remove(index));
    }
}

// A page without keys has nothing to decode, but impossible bit widths still
// mark it as damaged (and are never shifted by).
TEST(CdxPage, AnImpossibleLeafLayoutIsDamageEvenWithoutKeys) {
    char page[kCdxPage] = {};
    page[0] = 3;  // a root leaf without keys
    page[20] = page[21] = page[22] = char(0xFF);
    page[23] = 8;
    QString why;
    EXPECT_FALSE(CdxCodec::decode(page, 10, ' ', &why));
    EXPECT_TRUE(why.contains("impossible leaf layout")) << why;
    // An empty root leaf without any layout is an empty order.
    std::memset(page + 20, 0, 4);
    EXPECT_TRUE(CdxCodec::decode(page, 10, ' ', &why)) << why;
}
