// Damaged and interrupted files: each gives a clear error naming the file,
// leaves it as it was and never crashes or loops; an interrupted append
// leaves a table that opens with every committed record.

#include <gtest/gtest.h>

#include <QFileInfo>

#include "TableTestSupport.h"
#include "common/QtPrinters.h"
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
        const char* message;
    } cases[] = {{"    999999", "outside the file"}, {"         1", "outside the file"}};
    for (const Case& c : cases) {
        patch(file, field, c.pointer);
        a = engine.use(file);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->value("NOTE").toText(), QString());
        EXPECT_TRUE(a->lastError().contains("m.fpt")) << a->lastError();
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

    struct Case {
        const char* name;
        qint64 offset;
        QByteArray bytes;
        bool failsOnAttach;
    } cases[] = {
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
        if (attached) {
            qint64 steps = 0;
            for (a->goTop(); !a->eof() && steps < 10000; a->skip(1)) ++steps;
            EXPECT_LT(steps, 3000);
            for (a->goBottom(); !a->bof() && steps < 20000; a->skip(-1)) ++steps;
            EXPECT_LT(steps, 10000);
        }
        EXPECT_TRUE(a->lastError().contains("big.cdx")) << a->lastError();
        engine.closeAll();
        EXPECT_EQ(readFile(path("big.cdx")), damaged);
    }
}
