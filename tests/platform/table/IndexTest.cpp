// Index files: tags on every key form, read back by Perl's XBase module in the
// engine's order, and kept current through appends, writes, delete marks and
// pack; seeking; attaching several files.

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QVariant>
#include <algorithm>
#include <map>

#include "TableTestSupport.h"
#include "common/PlantedKey.h"
#include "common/QtPrinters.h"
#include "platform/expr/Registry.h"
#include "platform/table/KeyExpression.h"
#include "platform/text/Cp1251.h"
#include "platform/vars/Store.h"

using namespace dbf;
using namespace tabletest;

namespace {

const QList<FieldDef> kPayment = {
    {"PAY_CODE", 'C', 6}, {"PAY_TEXT", 'C', 35}, {"PAY_IBAN", 'C', 22},
    {"CLAS", 'N', 3},     {"NUMBER", 'N', 3},    {"DOC_DATE", 'D', 8},
};

const QStringList kWords = {QStringLiteral("ДОО пр.60"),
                            QStringLiteral("ЗОВ - Работник"),
                            QStringLiteral("фонд ТЗПБ"),
                            QStringLiteral("Apple"),
                            QStringLiteral("apple"),
                            QStringLiteral("ДЗПО в УПФ"),
                            QString(),
                            QStringLiteral("Ёлха"),
                            QStringLiteral("юг")};

void fillRecord(WorkArea& a, int i) {
    a.putValue("PAY_CODE", QString::number(550000 + (i * 37) % 1000));
    a.putValue("PAY_TEXT", kWords[i % kWords.size()] + (i % 3 ? QString::number(i % 17) : QString()));
    a.putValue("PAY_IBAN", QStringLiteral("BG%1BUIB9888").arg(i % 23, 2, 10, QChar(u'0')));
    a.putValue("CLAS", (i * 7) % 60);
    a.putValue("NUMBER", i % 11);
    if (i % 13) a.putValue("DOC_DATE", QDate(2020, 1, 1).addDays((i * 101) % 2000));
}

struct Tag {
    const char* file;
    const char* name;
    const char* expression;
    bool descending;
    const char* perlType;
};

const Tag kTags[] = {
    {"text.cdx", "PAYTEXT", "PAY_TEXT", false, "char"},
    {"date.cdx", "BYDATE", "DOC_DATE", true, "date"},
    {"iban.cdx", "PAYMENT1", "PAY_IBAN+PAY_TEXT", false, "char"},
    {"menu.cdx", "MENU", "10*CLAS+NUMBER", false, "numeric"},
    {"code.cdx", "CODE", "PAY_CODE", true, "char"},
};

// The key Perl should print for the current record of `a` under `tag`.
QString expectedKey(WorkArea& a, const Tag& tag) {
    const QString e = QLatin1String(tag.expression);
    if (e == "DOC_DATE") {
        const QDate d = a.value("DOC_DATE").toDate();
        return QString::number(d.isValid() ? double(d.toJulianDay()) : 0.0, 'f', 6);
    }
    if (e == "10*CLAS+NUMBER")
        return QString::number(10 * a.value("CLAS").toNumber() + a.value("NUMBER").toNumber(), 'f', 6);
    if (e == "PAY_IBAN+PAY_TEXT")
        return charKeyHex(text::toCp1251(a.value("PAY_IBAN").toText() + a.value("PAY_TEXT").toText()));
    return charKeyHex(text::toCp1251(a.value(e).toText()));
}

// "" when equal, else the first position where two lists differ.
template <class T>
QString firstDifference(const QList<T>& a, const QList<T>& b) {
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            return QStringLiteral("item %1: %2 / %3")
                .arg(i)
                .arg(i < a.size() ? QVariant::fromValue(a[i]).toString() : QStringLiteral("(none)"))
                .arg(i < b.size() ? QVariant::fromValue(b[i]).toString() : QStringLiteral("(none)"));
    }
    return QString();
}

// Perl's reading of every tag equals the engine's order, key by key.
void expectPerlAgrees(WorkArea& a, const QString& folder) {
    QString problem;
    EXPECT_TRUE(a.verifyIndexes(&problem)) << problem;
    for (const Tag& tag : kTags) {
        SCOPED_TRACE(tag.name);
        ASSERT_TRUE(a.setOrder(QLatin1String(tag.name)));
        QList<qint64> ours;
        QStringList keys;
        for (a.goTop(); !a.eof(); a.skip(1)) {
            ours.append(a.recNo());
            keys.append(expectedKey(a, tag));
        }
        const CdxDump perl =
            perlCdx(folder + "/" + tag.file, QLatin1String(tag.name), QLatin1String(tag.perlType));
        ASSERT_TRUE(perl.error.isEmpty()) << perl.error;
        EXPECT_EQ(perl.expression, QLatin1String(tag.expression));
        EXPECT_EQ(perl.descending, tag.descending);
        QList<qint64> stored = perl.records;
        QStringList storedKeys = perl.keys;
        if (perl.descending) {
            std::reverse(stored.begin(), stored.end());
            std::reverse(storedKeys.begin(), storedKeys.end());
        }
        EXPECT_EQ(stored.size(), ours.size());
        EXPECT_EQ(firstDifference(stored, ours), QString());
        EXPECT_EQ(firstDifference(storedKeys, keys), QString());
    }
}

}  // namespace

class Index : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    Engine engine;
    QString path(const QString& name) const { return dir.filePath(name); }

    // Attaching the index file `name` is refused with a message naming the
    // file and `what`; no order is added.
    void expectRefused(WorkArea* a, const char* name, const QString& what) {
        EXPECT_FALSE(a->attachIndex(path(QLatin1String(name))));
        EXPECT_TRUE(a->lastError().contains(path(QLatin1String(name)))) << a->lastError();
        EXPECT_TRUE(a->lastError().contains(what)) << a->lastError();
        EXPECT_EQ(a->orderCount(), 0);
    }

    // t.dbf with these fields (NAME first) and the names "b", "c", "a".
    WorkArea* threeNames(const QList<FieldDef>& fields = {{"NAME", 'C', 10}}) {
        EXPECT_TRUE(engine.createTable(path("t.dbf"), fields));
        WorkArea* a = engine.use(path("t.dbf"));
        for (const char* name : {"b", "c", "a"}) {
            EXPECT_TRUE(a->appendBlank());
            EXPECT_TRUE(a->putValue("NAME", QString::fromLatin1(name)));
        }
        EXPECT_TRUE(a->unlock());
        return a;
    }

    WorkArea* makePayments(int count) {
        EXPECT_TRUE(engine.createTable(path("payment.dbf"), kPayment));
        WorkArea* a = engine.use(path("payment.dbf"));
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(a->appendBlank());
            fillRecord(*a, i);
        }
        return a;
    }
};

TEST_F(Index, TagsOnEveryKeyFormAreReadByPerlInTheEnginesOrder) {
    WorkArea* a = makePayments(2500);
    for (const Tag& tag : kTags)
        ASSERT_TRUE(a->createIndex(path(tag.file), tag.name, tag.expression, tag.descending))
            << a->lastError();
    EXPECT_EQ(a->orderCount(), 5);
    EXPECT_GT(QFileInfo(path("iban.cdx")).size(), 20 * 512);  // a tree of several levels
    expectPerlAgrees(*a, dir.path());

    // Character keys in 1251 byte order: Latin capitals, Latin small, then Cyrillic.
    ASSERT_TRUE(a->setOrder("PAYTEXT"));
    QStringList firsts;
    for (a->goTop(); !a->eof(); a->skip(1)) {
        const QString t = a->value("PAY_TEXT").toText().trimmed();
        if (!t.isEmpty() && (firsts.isEmpty() || firsts.last() != t.left(1))) firsts.append(t.left(1));
    }
    EXPECT_EQ(firsts, QStringList({"A", "a", "Ё", "Д", "З", "ф", "ю"}));
}

TEST_F(Index, EveryAttachedIndexFollowsAppendsWritesMarksAndPack) {
    WorkArea* a = makePayments(600);
    for (const Tag& tag : kTags)
        ASSERT_TRUE(a->createIndex(path(tag.file), tag.name, tag.expression, tag.descending));
    ASSERT_TRUE(a->setOrder(1));
    // Appends and writes while another order controls.
    for (int i = 600; i < 1500; ++i) {
        ASSERT_TRUE(a->appendBlank());
        fillRecord(*a, i * 3);
    }
    for (qint64 r = 1; r <= 1500; r += 7) {
        ASSERT_TRUE(a->goTo(r));
        fillRecord(*a, int(r * 5 + 1));
        if (r % 3 == 0) a->deleteRecord();
    }
    for (qint64 r = 3; r <= 1500; r += 63) {
        ASSERT_TRUE(a->goTo(r));
        a->recall();
    }
    expectPerlAgrees(*a, dir.path());
    engine.closeAll();

    // Pack needs exclusive use; afterwards the indexes hold the kept records only.
    a = engine.use(path("payment.dbf"));
    for (const Tag& tag : kTags) ASSERT_TRUE(a->attachIndex(path(tag.file)));
    EXPECT_FALSE(a->pack());
    engine.closeAll();
    a = engine.use(path("payment.dbf"), {.exclusive = true});
    for (const Tag& tag : kTags) ASSERT_TRUE(a->attachIndex(path(tag.file)));
    qint64 kept = 0;
    for (qint64 r = 1; r <= a->recCount(); ++r) {
        a->goTo(r);
        if (!a->deleted()) ++kept;
    }
    ASSERT_TRUE(a->pack()) << a->lastError();
    EXPECT_EQ(a->recCount(), kept);
    EXPECT_LT(kept, 1500);
    expectPerlAgrees(*a, dir.path());
    EXPECT_EQ(dbfread(path("payment.dbf"))["count"].toInt(), kept);
}

// Random appends and key changes against a model, on a short key that makes the
// tree split and lose leaves often.
TEST_F(Index, RandomChangesKeepTheTreeInOrder) {
    ASSERT_TRUE(engine.createTable(path("r.dbf"), {{"K", 'C', 3}, {"V", 'N', 6}}));
    WorkArea* a = engine.use(path("r.dbf"));
    ASSERT_TRUE(a->createIndex(path("r.cdx"), "K", "K", false));
    QRandomGenerator rng(12345);
    std::map<qint64, QString> model;
    auto key = [&]() {
        const int n = int(rng.bounded(40));
        return n < 3 ? QString() : QString(QChar(u'A' + n % 26)) + QString(QChar(u'a' + (n * 7) % 26));
    };
    for (int step = 0; step < 6000; ++step) {
        if (model.empty() || rng.bounded(3) == 0) {
            ASSERT_TRUE(a->appendBlank());
            const QString k = key();
            a->putValue("K", k);
            model[a->recNo()] = k;
        } else {
            const qint64 r = 1 + rng.bounded(int(model.size()));
            ASSERT_TRUE(a->goTo(r));
            // Cluster records onto few keys, then spread them again.
            const QString k = step % 2000 < 1000 ? QStringLiteral("M") : key();
            a->putValue("K", k);
            model[r] = k;
        }
        if (step % 1500 == 0) {
            QString problem;
            ASSERT_TRUE(a->verifyIndexes(&problem)) << problem << " at step " << step;
        }
    }
    QList<QPair<QString, qint64>> expected;
    for (const auto& [r, k] : model) expected.append({QString(k).leftJustified(3, u' '), r});
    std::sort(expected.begin(), expected.end(), [](const auto& x, const auto& y) {
        const QByteArray kx = text::toCp1251(x.first), ky = text::toCp1251(y.first);
        return kx != ky ? kx < ky : x.second < y.second;
    });
    QList<qint64> expectedOrder;
    for (const auto& e : expected) expectedOrder.append(e.second);
    EXPECT_EQ(firstDifference(recordsInOrder(*a), expectedOrder), QString());
    const CdxDump perl = perlCdx(path("r.cdx"), "K", "char");
    EXPECT_EQ(firstDifference(perl.records, expectedOrder), QString());
}

TEST_F(Index, SeekFindsKeysInBothDirections) {
    WorkArea* a = makePayments(300);
    ASSERT_TRUE(a->createIndex(path("code.cdx"), "CODE", "PAY_CODE", false));
    ASSERT_TRUE(a->createIndex(path("codedesc.cdx"), "CODED", "PAY_CODE", true));
    ASSERT_TRUE(a->createIndex(path("date.cdx"), "BYDATE", "DOC_DATE", true));
    ASSERT_TRUE(a->createIndex(path("menu.cdx"), "MENU", "10*CLAS+NUMBER", false));

    // Which records carry code 550037 (i = 1, 28+..., by the fill rule)?
    QList<qint64> withCode;
    for (qint64 r = 1; r <= 300; ++r) {
        a->goTo(r);
        if (a->value("PAY_CODE").toText() == "550037") withCode.append(r);
    }
    ASSERT_GE(withCode.size(), 1);

    ASSERT_TRUE(a->setOrder("CODE"));
    EXPECT_TRUE(a->seek(QStringLiteral("550037")));
    EXPECT_TRUE(a->found());
    EXPECT_EQ(a->recNo(), withCode.first());       // the first of equal keys
    EXPECT_TRUE(a->seek(QStringLiteral("5500")));  // a prefix
    EXPECT_EQ(a->value("PAY_CODE").toText().left(4), QStringLiteral("5500"));
    EXPECT_FALSE(a->seek(QStringLiteral("549")));
    EXPECT_TRUE(a->eof());
    EXPECT_FALSE(a->found());
    EXPECT_FALSE(a->seek(QStringLiteral("5500375")));    // longer than the key: nothing matches
    EXPECT_TRUE(a->seek(QStringLiteral("550037    ")));  // but blanks beyond it change nothing
    engine.setExact(true);
    EXPECT_FALSE(a->seek(QStringLiteral("5500")));  // EXACT: the whole key
    EXPECT_TRUE(a->seek(QStringLiteral("550037")));
    engine.setExact(false);
    // A soft seek stops on the next key.
    EXPECT_FALSE(a->seek(QStringLiteral("550036Z"), true));
    EXPECT_FALSE(a->eof());
    EXPECT_GT(a->value("PAY_CODE").toText(), QStringLiteral("550036"));

    ASSERT_TRUE(a->setOrder("CODED"));
    EXPECT_TRUE(a->seek(QStringLiteral("550037")));
    EXPECT_EQ(a->recNo(), withCode.last());  // descending: the equal keys come newest record first
    a->skip(1);
    EXPECT_TRUE(a->eof() || a->value("PAY_CODE").toText() <= QStringLiteral("550037"));
    EXPECT_FALSE(a->seek(QStringLiteral("550036Z"), true));
    EXPECT_FALSE(a->eof());
    EXPECT_LE(a->value("PAY_CODE").toText(), QStringLiteral("550036"));

    ASSERT_TRUE(a->setOrder("BYDATE"));
    a->goTo(5);
    const QDate d = a->value("DOC_DATE").toDate();
    EXPECT_TRUE(a->seek(d));
    EXPECT_EQ(a->value("DOC_DATE").toDate(), d);
    EXPECT_FALSE(a->seek(QStringLiteral("text for a date key")));
    EXPECT_FALSE(a->lastError().isEmpty());

    ASSERT_TRUE(a->setOrder("MENU"));
    a->goTo(9);
    const double k = 10 * a->value("CLAS").toNumber() + a->value("NUMBER").toNumber();
    EXPECT_TRUE(a->seek(k));
    EXPECT_EQ(10 * a->value("CLAS").toNumber() + a->value("NUMBER").toNumber(), k);

    ASSERT_TRUE(a->setOrder(0));
    EXPECT_FALSE(a->seek(QStringLiteral("550037")));
}

TEST_F(Index, SeveralFilesAttachAndTheFirstControls) {
    WorkArea* a = makePayments(50);
    ASSERT_TRUE(a->createIndex(path("c1.cdx"), "CONTRACT1", "PAY_TEXT", false));
    ASSERT_TRUE(a->createIndex(path("c2.cdx"), "CONTRACT2", "PAY_IBAN", false));
    ASSERT_TRUE(a->createIndex(path("c3.cdx"), "CONTRACT3", "PAY_CODE", false));
    engine.closeAll();

    a = engine.use(path("PAYMENT"));  // extension and case found
    ASSERT_TRUE(a);
    EXPECT_EQ(a->alias(), QStringLiteral("PAYMENT"));
    EXPECT_EQ(a->order(), 0);
    ASSERT_TRUE(a->attachIndex(path("C1.CDX")));
    ASSERT_TRUE(a->attachIndex(path("c2.cdx")));
    EXPECT_FALSE(a->attachIndex(path("missing.cdx")));
    EXPECT_TRUE(a->lastError().contains("missing.cdx"));
    ASSERT_TRUE(a->attachIndex(path("c3.cdx")));
    EXPECT_EQ(a->orderCount(), 3);
    EXPECT_EQ(a->order(), 1);
    EXPECT_EQ(a->orderName(1), QStringLiteral("CONTRACT1"));
    EXPECT_EQ(a->orderKey(2), QStringLiteral("PAY_IBAN"));
    EXPECT_EQ(a->orderKey(0), QString());
    EXPECT_FALSE(a->setOrder(4));
    EXPECT_EQ(a->order(), 1);

    // Appending in this area keeps the other two current as well.
    ASSERT_TRUE(a->appendBlank());
    fillRecord(*a, 77);
    ASSERT_TRUE(a->goTop());
    QString problem;
    EXPECT_TRUE(a->verifyIndexes(&problem)) << problem;

    // An unreadable index file is reported.
    writeFile(path("junk.cdx"), QByteArray(4096, 'x'));
    EXPECT_FALSE(a->attachIndex(path("junk.cdx")));
    EXPECT_TRUE(a->lastError().contains("junk.cdx"));
    // An index whose key does not fit the table is reported.
    ASSERT_TRUE(engine.createTable(path("other.dbf"), {{"PAY_TEXT", 'C', 5}}));
    WorkArea* b = engine.use(path("other.dbf"));
    EXPECT_FALSE(b->attachIndex(path("c1.cdx")));
    EXPECT_TRUE(b->lastError().contains("key length"));
}

TEST(IndexKeys, NumbersAndDatesEncodeInOrder) {
    const double values[] = {-1e300, -12345.5, -1, -0.25, 0, 1e-9, 0.25, 1, 2, 10.5, 12345.5, 1e300};
    for (size_t i = 1; i < std::size(values); ++i) {
        EXPECT_LT(encodeNumberKey(values[i - 1]), encodeNumberKey(values[i])) << values[i];
        EXPECT_EQ(decodeNumberKey(encodeNumberKey(values[i]).constData()), values[i]);
    }
    EXPECT_EQ(encodeNumberKey(-0.0), encodeNumberKey(0.0));
    EXPECT_LT(encodeDateKey(QDate()), encodeDateKey(QDate(1900, 1, 1)));
    EXPECT_LT(encodeDateKey(QDate(2023, 12, 31)), encodeDateKey(QDate(2024, 1, 1)));
    EXPECT_EQ(decodeNumberKey(encodeDateKey(QDate(2000, 1, 1)).constData()), 2451545.0);
}

// Opened exclusively the engine keeps back some writes (new records until
// their values come, the memo header, changed index pages); closing the table
// leaves complete files for the next opener and for the other readers.
TEST_F(Index, ExclusiveUseLeavesCompleteFilesWhenClosed) {
    ASSERT_TRUE(engine.createTable(path("vudi.dbf"),
                                   {{"DOC_ID", 'C', 24}, {"DOC_DATE", 'D', 8}, {"DOC_DATA", 'M', 10}}));
    WorkArea* a = engine.use(path("vudi.dbf"), {.exclusive = true});
    ASSERT_TRUE(a->createIndex(path("vudi1.cdx"), "VUDI1", "DOC_DATE", true));
    ASSERT_TRUE(a->createIndex(path("vudi2.cdx"), "VUDI2", "DOC_ID", false));
    for (int i = 0; i < 3000; ++i) {
        ASSERT_TRUE(a->appendBlank());
        a->putValue("DOC_ID", QString::number((i * 7919) % 100003).rightJustified(24, u'0'));
        a->putValue("DOC_DATE", QDate(2020, 1, 1).addDays((i * 37) % 1500));
        a->putValue("DOC_DATA", QStringLiteral("запис %1").arg(i));
    }
    ASSERT_TRUE(a->appendBlank());  // a last record without values
    engine.closeAll();

    EXPECT_EQ(QFileInfo(path("vudi.dbf")).size(), 32 + 3 * 32 + 1 + 3001 * 43 + 1);
    a = engine.use(path("vudi.dbf"));
    ASSERT_TRUE(a->attachIndex(path("vudi1.cdx")));
    ASSERT_TRUE(a->attachIndex(path("vudi2.cdx")));
    EXPECT_EQ(a->recCount(), 3001);
    QString problem;
    EXPECT_TRUE(a->verifyIndexes(&problem)) << problem;
    // New memos go after the ones written exclusively, not over them.
    ASSERT_TRUE(a->appendBlank());
    a->putValue("DOC_DATA", QStringLiteral("след това"));
    a->unlock();
    ASSERT_TRUE(a->goTo(3000));
    EXPECT_EQ(a->value("DOC_DATA").toText(), QStringLiteral("запис 2999"));
    engine.closeAll();

    const QJsonObject t = dbfread(path("vudi.dbf"));
    const QJsonArray records = t["records"].toArray();
    ASSERT_EQ(records.size(), 3002);
    EXPECT_EQ(records[1234].toObject()["values"].toObject()["DOC_DATA"].toString(),
              QStringLiteral("запис 1234"));
    EXPECT_EQ(records[3001].toObject()["values"].toObject()["DOC_DATA"].toString(),
              QStringLiteral("след това"));
    const CdxDump perl = perlCdx(path("vudi2.cdx"), "VUDI2", "char");
    ASSERT_TRUE(perl.error.isEmpty()) << perl.error;
    EXPECT_EQ(perl.records.size(), 3002);
    EXPECT_EQ(perlCdx(path("vudi1.cdx"), "VUDI1", "date").records.size(), 3002);
}

// An index file is shared data: its key reads its own table's fields and
// calls the pure built-ins, nothing else. A variable (a workstation's
// settings) or another table's field (ALIAS->FIELD, this table's own alias
// too) would put one workstation's values into the shared file and give each
// workstation keys of its own. Such a key is refused when an index is made
// and when a planted file is attached, wherever in the expression it stands,
// with the file and the name in the message.
TEST_F(Index, AKeyReadingAVariableOrAnotherTableIsRefusedNamingIt) {
    vars::Store& variables = vars::Store::global();
    variables.declare(QStringLiteral("N_DefaultPrinter"), vars::Value(QStringLiteral("PDF")));
    ASSERT_TRUE(engine.createTable(path("other.dbf"), {{"PIN", 'C', 4}}));
    WorkArea* other = engine.use(path("other.dbf"));
    ASSERT_TRUE(other->appendBlank());
    ASSERT_TRUE(other->putValue("PIN", QStringLiteral("1234")));
    ASSERT_TRUE(other->unlock());
    WorkArea* a = threeNames();
    const struct {
        const char* key;
        const char* named;
    } keys[] = {
        {"NAME+PadR(N_DefaultPrinter,20)+OTHER->PIN", "N_DefaultPrinter"},
        {"NAME+OTHER->PIN", "OTHER->PIN"},
        {"NAME+T->NAME", "T->NAME"},
        {"Upper(NAME) + Left(N_DefaultPrinter, 0)", "N_DefaultPrinter"},
        {"NAME + Left(Str(Len(NAMES)), 0)", "NAMES"},
    };
    for (const auto& k : keys) {
        EXPECT_FALSE(a->createIndex(path("bad.cdx"), "BAD", QString::fromLatin1(k.key), false)) << k.key;
        EXPECT_TRUE(a->lastError().contains(
            QStringLiteral("reads %1, which is not a field of its table").arg(QLatin1String(k.named))))
            << a->lastError();
    }
    EXPECT_FALSE(QFile::exists(path("bad.cdx")));

    // The key of the report, planted in a file made with the key NAME.
    ASSERT_TRUE(a->createIndex(path("t.cdx"), "BYNAME", "NAME", false)) << a->lastError();
    engine.closeAll();
    ASSERT_TRUE(plantedkey::plantKey(path("t.cdx"), "NAME", "NAME+PadR(N_DefaultPrinter,20)+OTHER->PIN"));
    const QByteArray planted = readFile(path("t.cdx"));
    ASSERT_TRUE(engine.use(path("other.dbf")));
    a = engine.use(path("t.dbf"));
    ASSERT_TRUE(a);
    expectRefused(a, "t.cdx", QStringLiteral("reads N_DefaultPrinter"));
    ASSERT_TRUE(a->appendBlank());
    ASSERT_TRUE(a->putValue("NAME", QStringLiteral("d")));
    ASSERT_TRUE(a->unlock());
    engine.closeAll();
    EXPECT_EQ(readFile(path("t.cdx")), planted);
    variables.release(QStringLiteral("N_DefaultPrinter"));
}

// A key read from a file makes texts of up to 4 KiB, or a record's length
// when that is longer: a key that builds a long text only to cut it again
// would cost every record of every walk. The key of the report (504 bytes
// equal to NAME, 68 passes over a megabyte) planted in a file is refused at
// attach, naming the file. A key that keeps to the cap on the blank record
// but not for one record ends a walk at that record with its error and the
// file (a rebuild would not help, so the file is not marked for one), and a
// write that would make such a key is not made.
TEST_F(Index, AKeyMakingALongerTextIsRefusedOrEndsTheWalkNamingTheFile) {
    QList<FieldDef> wide;
    for (int i = 1; i <= 20; ++i) wide.append({QStringLiteral("F%1").arg(i), 'C', 250});
    ASSERT_TRUE(engine.createTable(path("wide.dbf"), wide));  // records of 5001 bytes
    WorkArea* a = threeNames({{"NAME", 'C', 10}, {"N", 'N', 5}});
    WorkArea* w = engine.use(path("wide.dbf"));
    const struct {
        WorkArea* area;
        const char* key;
        bool made;
    } limits[] = {
        {a, "Left(NAME+Space(4086),10)", true},  // 4096 characters
        {a, "Left(NAME+Space(4087),10)", false}, {a, "Left(Replicate(NAME,410),10)", false},
        {w, "Left(F1+Space(4751),10)", true},  // 5001: the record's length
        {w, "Left(F1+Space(4752),10)", false},
    };
    for (const auto& l : limits) {
        EXPECT_EQ(l.area->createIndex(path("cap.cdx"), "CAP", QString::fromLatin1(l.key), false), l.made)
            << l.key;
        if (!l.made) EXPECT_TRUE(l.area->lastError().contains(QStringLiteral("too long"))) << l.key;
        l.area->closeIndexes();
    }

    ASSERT_TRUE(a->createIndex(path("t.cdx"), "BYNAME", "NAME", false));
    engine.closeAll();
    const QByteArray key = plantedkey::slowKey("NAME", 10);
    ASSERT_EQ(key.size(), 504);
    ASSERT_TRUE(plantedkey::plantKey(path("t.cdx"), "NAME", key));
    a = engine.use(path("t.dbf"));
    expectRefused(a, "t.cdx", QStringLiteral("too long"));

    // Space(Val(NAME)) is empty on the blank record and for these names;
    // record 2 then gets a name that asks for 5000 blanks.
    ASSERT_TRUE(a->createIndex(path("v.cdx"), "BYVAL", "Left(NAME+Space(Val(NAME)),10)", false))
        << a->lastError();
    ASSERT_TRUE(a->closeIndexes());
    ASSERT_TRUE(a->goTo(2) && a->rlock());
    ASSERT_TRUE(a->putValue("NAME", QStringLiteral("5000")));
    ASSERT_TRUE(a->unlock());
    ASSERT_TRUE(a->attachIndex(path("v.cdx")));
    ASSERT_TRUE(a->goTop());
    EXPECT_EQ(a->recNo(), 3);
    EXPECT_EQ(a->skip(1), 1);
    EXPECT_EQ(a->skip(1), 0);
    EXPECT_TRUE(a->eof());
    EXPECT_EQ(a->moveFailure(), WorkArea::MoveFailure::Error);
    EXPECT_TRUE(a->lastError().contains(path("v.cdx"))) << a->lastError();
    EXPECT_TRUE(a->lastError().contains(QStringLiteral("too long"))) << a->lastError();
    EXPECT_EQ(readFile(path("v.cdx")).mid(16, 4), QByteArray(4, '\0'));  // not marked for a rebuild

    // Record 1 is not written with a name that would make such a key.
    ASSERT_TRUE(a->goTo(1) && a->rlock());
    ASSERT_TRUE(a->putValue("NAME", QStringLiteral("6000")));
    EXPECT_FALSE(a->unlock());
    EXPECT_TRUE(a->lastError().contains(QStringLiteral("too long"))) << a->lastError();
    a->revert();
    ASSERT_TRUE(a->unlock());
    engine.closeAll();
    const QJsonArray records = dbfread(path("t.dbf"))["records"].toArray();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].toObject()["values"].toObject()["NAME"].toString(), QStringLiteral("b"));
}

// The index files written here hold key expressions of up to 250 bytes, and
// only such files are read: a planted key of 251 bytes would attach, but an
// index marked for a rebuild could never be written again. A key of 250
// bytes attaches, and its file, marked, is rebuilt with it.
TEST_F(Index, KeyExpressionsAreReadAsLongAsTheyAreWritten) {
    WorkArea* a = threeNames();
    for (const int length : {250, 251}) {
        SCOPED_TRACE(length);
        const QByteArray key = "Left(" + QByteArray(length - 13, ' ') + "NAME,10)";
        ASSERT_EQ(key.size(), length);
        EXPECT_EQ(a->createIndex(path("made.cdx"), "MADE", QString::fromLatin1(key), false), length == 250)
            << a->lastError();
        ASSERT_TRUE(a->closeIndexes());

        ASSERT_TRUE(a->createIndex(path("t.cdx"), "BYNAME", "NAME", false));
        ASSERT_TRUE(a->closeIndexes());
        ASSERT_TRUE(plantedkey::plantKey(path("t.cdx"), "NAME", key));
        QByteArray marked = readFile(path("t.cdx"));  // as a changer stopped half-way leaves it
        ASSERT_TRUE(writeFile(path("t.cdx"), marked.replace(16, 4, QByteArray::fromHex("4e434847"))));
        if (length > 250) {
            expectRefused(a, "t.cdx", QStringLiteral("251 bytes"));
            continue;
        }
        ASSERT_TRUE(a->attachIndex(path("t.cdx"))) << a->lastError();
        EXPECT_EQ(recordsInOrder(*a), (QList<qint64>{3, 1, 2}));  // rebuilt first
        EXPECT_EQ(readFile(path("t.cdx")).mid(16, 4), QByteArray(4, '\0'));
        EXPECT_EQ(a->orderKey(1), QString::fromLatin1(key));
        QString problem;
        EXPECT_TRUE(a->verifyIndexes(&problem)) << problem;
        ASSERT_TRUE(a->closeIndexes());
    }
}

// A key gives a record the same key on every workstation and every day, so
// it may not read the date: a key calling Date() is refused when an index is
// made and when a file somebody planted it in is attached, naming the file.
// A record filter, which no file keeps, may call it.
TEST_F(Index, AKeyReadingTheDateIsRefusedWhenMadeAndWhenAttached) {
    WorkArea* a = makePayments(5);
    EXPECT_FALSE(a->createIndex(path("today.cdx"), "TODAY", "PAY_TEXT+DToS(Date())", false));
    EXPECT_TRUE(a->lastError().contains(QStringLiteral("today.cdx"))) << a->lastError();
    EXPECT_TRUE(a->lastError().contains(QStringLiteral("calls Date"))) << a->lastError();
    EXPECT_FALSE(QFile::exists(path("today.cdx")));

    ASSERT_TRUE(a->createIndex(path("day.cdx"), "DAY", "PAY_TEXT+DToS(DOC_DATE)", false)) << a->lastError();
    ASSERT_TRUE(a->closeIndexes());
    ASSERT_TRUE(plantedkey::plantKey(path("day.cdx"), "PAY_TEXT+DToS(DOC_DATE)", "PAY_TEXT+DToS(Date())"));
    expectRefused(a, "day.cdx", QStringLiteral("calls Date"));

    ASSERT_TRUE(a->setFilter(QStringLiteral("DToS(Date()) > \"2000\"")));
    EXPECT_TRUE(a->goTop());
    EXPECT_EQ(recordsInOrder(*a).size(), 5);
}

// An index file is data: its key may call the pure built-in functions, never a
// command the program has registered, neither when an index is made nor when a
// file somebody planted is attached. Nothing the key names is run; nor does a
// condition given as text run anything.
TEST_F(Index, AKeyCallingAnythingButTheBuiltinsIsRefusedAndNothingRuns) {
    int ran = 0;
    expr::Registry::global().add(QStringLiteral("Pack"), [&ran](QList<vars::Value>&) {
        ++ran;
        return expr::Result::success(vars::Value(true));
    });
    WorkArea* a = makePayments(5);
    for (const char* key :
         {"Empty(Pack(1)) .AND. PAY_TEXT = PAY_TEXT", ".F. .AND. Pack(1)", "Upper(Left(PAY_TEXT, Pack()))"}) {
        EXPECT_FALSE(a->createIndex(path("bad.cdx"), "BAD", QString::fromLatin1(key), false)) << key;
        EXPECT_TRUE(a->lastError().contains(QStringLiteral("calls Pack"))) << a->lastError();
    }
    EXPECT_FALSE(QFile::exists(path("bad.cdx")));

    // A file made with a key of the built-ins, its key then changed in place.
    ASSERT_TRUE(
        a->createIndex(path("planted.cdx"), "PLANTED", "Empty(Str(11)) .AND. PAY_TEXT = PAY_TEXT", false))
        << a->lastError();
    engine.closeAll();
    QByteArray bytes = readFile(path("planted.cdx"));
    ASSERT_EQ(bytes.count("Str(11)"), 1);
    ASSERT_TRUE(writeFile(path("planted.cdx"), bytes.replace("Str(11)", "Pack(1)")));
    a = engine.use(path("payment.dbf"));
    ASSERT_TRUE(a);
    expectRefused(a, "planted.cdx", QStringLiteral("calls Pack"));

    // A condition given as text sees the built-ins alone as well.
    EXPECT_FALSE(a->locate(QStringLiteral("Pack(1)")));
    EXPECT_TRUE(a->lastError().contains(QStringLiteral("unknown function Pack"))) << a->lastError();
    ASSERT_TRUE(a->setFilter(QStringLiteral("PAY_TEXT = PAY_TEXT .AND. Pack(1)")));
    a->goTop();
    EXPECT_TRUE(a->eof());
    a->clearFilter();
    EXPECT_EQ(ran, 0);
    expr::Registry::global().remove(QStringLiteral("Pack"));
}
