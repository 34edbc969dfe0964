// The engine's fast conversions checked against their plain definitions:
// field text against the code page's own converter, dates against QDate,
// memo block numbers against the rules of a numeric field, and index pages
// changed key by key against pages encoded afresh.

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <cstring>

#include "TableTestSupport.h"
#include "platform/table/CdxFile.h"
#include "platform/table/CdxNode.h"
#include "platform/table/FieldCodec.h"
#include "platform/text/Cp1251.h"
#include "platform/text/XbaseDate.h"

using namespace dbf;
using namespace tabletest;

// Blocks of ASCII and of the letters А..я convert without the table, other
// bytes through it: every byte value at every place of texts long and short
// enough to meet each kind of block and each end of a block.
TEST(FieldText, EveryByteAtEveryPlaceReadsAsTheCodePageSays) {
    for (const char filler : {'a', char(0xE0), char(0x90)}) {
        for (int length = 1; length <= 40; ++length) {
            QByteArray bytes(length, filler);
            QString reused;
            for (int at = 0; at < length; ++at) {
                for (int b = 0; b < 256; ++b) {
                    bytes[at] = char(b);
                    const QString expected = text::fromCp1251(bytes);
                    ASSERT_EQ(FieldCodec::decodeText(bytes.constData(), length), expected)
                        << "byte " << b << " at " << at << " of " << length;
                    FieldCodec::decodeTextInto(reused, bytes.constData(), length);
                    ASSERT_EQ(reused, expected) << "byte " << b << " at " << at << " of " << length;
                }
                bytes[at] = filler;
            }
        }
    }
    EXPECT_EQ(FieldCodec::decodeText("", 0), QString());
}

TEST(FieldText, EveryCharacterAtEveryPlaceIsWrittenAsTheCodePageSays) {
    // Blocks of eight characters from the start, then one by one: a place in
    // each block, at each end of one, and in the tail.
    const struct {
        int length;
        QList<int> places;
    } texts[] = {{1, {0}}, {17, {0, 7, 8, 16}}};
    for (const char16_t filler : {u'a', u'\u0430'}) {
        for (const auto& [length, places] : texts) {
            QString text(length, QChar(filler));
            QByteArray out(length, '\0');
            for (int at : places) {
                for (int u = 0; u < 0x10000; ++u) {
                    text[at] = QChar(char16_t(u));
                    FieldCodec::encodeText(text.constData(), length, out.data());
                    ASSERT_EQ(out, text::toCp1251(text)) << "U+" << QString::number(u, 16) << " at " << at;
                }
                text[at] = QChar(filler);
            }
        }
    }
}

// A text read into a reused buffer never changes a value handed out before.
TEST(FieldText, AValueHandedOutKeepsItsTextWhenTheNextRecordIsRead) {
    QString buffer;
    FieldCodec::decodeTextInto(buffer, "first record", 12);
    const QString held = buffer;
    FieldCodec::decodeTextInto(buffer, "second one!!", 12);
    EXPECT_EQ(held, QStringLiteral("first record"));
    EXPECT_EQ(buffer, QStringLiteral("second one!!"));

    QTemporaryDir dir;
    Engine engine;
    const QString table = dir.filePath("t.dbf");
    ASSERT_TRUE(engine.createTable(table, {{"NAME", 'C', 12}, {"NOTE", 'M', 10}}));
    for (bool exclusive : {true, false}) {
        WorkArea* a = engine.use(table, {.exclusive = exclusive});
        ASSERT_TRUE(a);
        if (exclusive) {
            for (const char* name : {"Първи", "Втори", "Трети"}) {
                ASSERT_TRUE(a->appendBlank());
                a->putValue(1, QString::fromUtf8(name));
                a->putValue(2, QString::fromUtf8(name) + QStringLiteral(" запис, по-дълга бележка"));
                ASSERT_TRUE(a->unlock());
            }
        }
        QList<vars::Value> held;
        for (a->goTop(); !a->eof(); a->skip(1)) {
            held.append(a->value(1));
            held.append(a->value(2));
            a->value(1);  // read and let go: its buffer may be reused
        }
        ASSERT_EQ(held.size(), 6);
        EXPECT_EQ(held[0].toText(), QStringLiteral("Първи       "));
        EXPECT_EQ(held[1].toText(), QStringLiteral("Първи запис, по-дълга бележка"));
        EXPECT_EQ(held[2].toText(), QStringLiteral("Втори       "));
        EXPECT_EQ(held[5].toText(), QStringLiteral("Трети запис, по-дълга бележка"));
        engine.closeAll();
    }
}

// Dates read as QDate reads their digits: no year 0, month and day within
// the calendar, leap years by the Gregorian rule, also before 1582.
TEST(FieldCodec, DateDigitsReadAsQDateReadsThem) {
    const FieldDef date{"D", 'D', 8, 0, 0};
    for (int y :
         {0, 1, 4, 99, 100, 200, 400, 1582, 1600, 1899, 1900, 1999, 2000, 2023, 2024, 2100, 2400, 9999}) {
        for (int m = 0; m <= 13; ++m) {
            for (int d = 0; d <= 32; ++d) {
                const QByteArray digits = QByteArray::number(y).rightJustified(4, '0') +
                                          QByteArray::number(m).rightJustified(2, '0') +
                                          QByteArray::number(d).rightJustified(2, '0');
                const QDate expected(y, m, d);
                const vars::Value v = FieldCodec::decode(date, digits.constData());
                ASSERT_EQ(v.toDate(), expected.isValid() ? expected : QDate()) << digits.constData();
                if (!expected.isValid()) continue;
                // And a valid date is written back as the same digits.
                char out[8];
                QString why;
                ASSERT_TRUE(FieldCodec::encode(date, vars::Value(expected), out, &why)) << why;
                EXPECT_EQ(QByteArray(out, 8), text::dtos(expected).toLatin1());
            }
        }
    }
}

// Block numbers of a memo field: the usual digits between blanks, and what
// the general rules of a numeric field accept or refuse.
TEST(FieldCodec, MemoBlockNumbersAreReadByTheRulesOfANumber) {
    const FieldDef memo{"M", 'M', 10, 0, 0};
    const struct {
        const char* bytes;
        std::optional<quint32> block;
    } cases[] = {
        {"         1", 1u},           {"12        ", 12u},          {"  000012  ", 12u},
        {"          ", 0u},           {"0000000008", 8u},  // ten digits
        {"4294967295", 4294967295u},  {"4294967296", std::nullopt}, {"   12.0   ", 12u},
        {"   12.5   ", std::nullopt}, {"   -1     ", std::nullopt}, {"   -0     ", 0u},
        {"  +8      ", 8u},           {"  8 8     ", std::nullopt}, {"    1e3   ", std::nullopt},
        {"   abc    ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(FieldCodec::memoBlock(memo, c.bytes), c.block) << c.bytes;
    const char nuls[10] = {0, 0, 0, 0, 0, 0, 0, 0, '7', 0};
    EXPECT_EQ(FieldCodec::memoBlock(memo, nuls), 7u);
}

namespace {

// The plain definitions of how a leaf stores a key.
int sharedBytesOneByOne(const char* prev, int prevTrail, const char* key, int trail, int len) {
    int i = 0;
    while (i < qMin(len - trail, len - prevTrail) && prev[i] == key[i]) ++i;
    return i;
}

int trailingBlanksOneByOne(const char* key, int len) {
    int t = 0;
    while (t < len && key[len - 1 - t] == ' ') ++t;
    return t;
}

QByteArray randomKey(QRandomGenerator& rng, int length, const QByteArray& like) {
    QByteArray k(length, ' ');
    const int same = like.isEmpty() ? 0 : int(rng.bounded(length + 1));
    const int text = int(rng.bounded(length + 1));
    static const char pool[] = {'0', '1', '2', '9', ' ', 'A', 'Z', 'a', 'z', '\xC0', '\xFF', '\0'};
    for (int i = 0; i < text; ++i) k[i] = i < same ? like[i] : pool[rng.bounded(int(sizeof pool))];
    return k;
}

QByteArray page(const CdxNode& n, bool compress) {
    QByteArray p(kCdxPage, '\0');
    return CdxCodec::encode(n, compress, p.data()) ? p : QByteArray();
}

// The same entries in a node that has never been encoded.
CdxNode afresh(const CdxNode& n) {
    CdxNode f;
    f.attributes = n.attributes;
    f.keyLength = n.keyLength;
    f.left = n.left;
    f.right = n.right;
    for (int i = 0; i < n.count(); ++i) f.insert(i, n.key(i), n.recs[i]);
    return f;
}

}  // namespace

TEST(CdxCodec, SharedAndTrailingBytesCountAsByteByByte) {
    QRandomGenerator rng(3);
    for (int round = 0; round < 20000; ++round) {
        const int len = 1 + int(rng.bounded(40));
        const QByteArray prev = randomKey(rng, len, QByteArray());
        const QByteArray key = randomKey(rng, len, prev);
        const int prevTrail = trailingBlanksOneByOne(prev.constData(), len);
        const int trail = trailingBlanksOneByOne(key.constData(), len);
        ASSERT_EQ(CdxCodec::trailingCount(key.constData(), len, true), trail) << key.toHex().constData();
        ASSERT_EQ(CdxCodec::trailingCount(key.constData(), len, false), 0);
        ASSERT_EQ(CdxCodec::duplicateCount(prev.constData(), prevTrail, key.constData(), trail, len),
                  sharedBytesOneByOne(prev.constData(), prevTrail, key.constData(), trail, len))
            << prev.toHex().constData() << " " << key.toHex().constData();
    }
}

// A leaf keeps how its keys are stored through inserts, removals, changed
// keys and slices; its page must be the one encoded from its entries afresh,
// also when record numbers outgrow the bits of an entry, and must read back.
TEST(CdxCodec, ALeafChangedKeyByKeyEncodesAsIfBuiltAfresh) {
    QRandomGenerator rng(11);
    for (const bool compress : {true, false}) {
        for (const int len : {1, 7, 8, 9, 16, 24, 50}) {
            CdxNode n;
            n.attributes = 2;
            n.keyLength = len;
            QByteArray last;
            for (int step = 0; step < 600; ++step) {
                const int op = int(rng.bounded(10));
                if (op < 6 || n.count() < 2) {
                    // A new entry in its place in the order.
                    const QByteArray k = randomKey(rng, len, last);
                    const quint32 rec = 1 + rng.bounded(step < 300 ? 200u : 5000000u);
                    int at = 0;
                    while (at < n.count() &&
                           CdxCodec::compareEntry(n.key(at), n.recs[at], k.constData(), rec, len) < 0)
                        ++at;
                    if (at < n.count() &&
                        CdxCodec::compareEntry(n.key(at), n.recs[at], k.constData(), rec, len) == 0)
                        continue;
                    n.insert(at, k.constData(), rec);
                    last = k;
                } else if (op < 8) {
                    n.remove(int(rng.bounded(n.count())));
                } else if (op < 9) {
                    // A key changed in place and still in order: the key before it, the next record.
                    const int i = 1 + int(rng.bounded(n.count() - 1));
                    const QByteArray k(n.key(i - 1), len);
                    const quint32 rec = n.recs[i - 1] + 1;
                    if (i + 1 < n.count() &&
                        CdxCodec::compareEntry(k.constData(), rec, n.key(i + 1), n.recs[i + 1], len) >= 0)
                        continue;
                    n.set(i, k.constData(), rec);
                } else {
                    const int from = int(rng.bounded(n.count()));
                    n = n.slice(from, from + int(rng.bounded(n.count() - from)) + 1);
                }
                const QByteArray fresh = page(afresh(n), compress);
                ASSERT_EQ(CdxCodec::fits(n, compress), !fresh.isEmpty()) << "step " << step;
                ASSERT_EQ(page(n, compress), fresh) << "length " << len << ", step " << step;
                if (fresh.isEmpty()) {
                    while (n.count() > 1 && !CdxCodec::fits(n, compress)) n.remove(0);
                    continue;
                }
                QString why;
                const auto back = CdxCodec::decode(fresh.constData(), len, compress ? ' ' : '\0', &why);
                ASSERT_TRUE(back) << why << " at step " << step;
                ASSERT_EQ(back->recs, n.recs);
                ASSERT_EQ(back->keys, n.keys);
            }
        }
    }
}

// A seek looks at each page on its path once: as many pages as a walk to the
// first key, and one more for each level the tree grows.
TEST(CdxCodec, ASeekCountsEachPageOfItsPathOnce) {
    QTemporaryDir dir;
    int lastDepth = 0;
    for (const int keys : {10, 1000, 40000}) {
        CdxFile::Build b;
        b.tagName = QStringLiteral("T");
        b.expression = QStringLiteral("K");
        b.keyLength = 12;
        for (int i = 0; i < keys; ++i) {
            b.keys.append(QByteArray::number(i * 7919 % 1000003).rightJustified(12, '0'));
            b.recs.append(quint32(i + 1));
        }
        const QString path = dir.filePath(QStringLiteral("t%1.cdx").arg(keys));
        QString why;
        ASSERT_TRUE(CdxFile::create(path, b, &why)) << why;
        CdxFile f;
        ASSERT_TRUE(f.open(path, false, &why)) << why;
        CdxPos pos;
        quint64 before = CdxFile::pagesTouched();
        ASSERT_TRUE(f.first(0, pos));
        const quint64 depth = CdxFile::pagesTouched() - before;
        EXPECT_GT(int(depth), lastDepth) << keys << " keys";
        lastDepth = int(depth);
        for (int i = 0; i < qMin(keys, 20); ++i) {
            const QByteArray key = QByteArray::number(i * 7919 % 1000003).rightJustified(12, '0');
            before = CdxFile::pagesTouched();
            ASSERT_TRUE(f.prefixLowerBound(0, key.constData(), 12, pos));
            EXPECT_EQ(CdxFile::pagesTouched() - before, depth) << keys << " keys";
            EXPECT_EQ(QByteArray(f.keyAt(pos), 12), key);
        }
    }
    EXPECT_EQ(lastDepth, 3);
}
