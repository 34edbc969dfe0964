// Tables and memos written by the engine, read back by it and by
// python3-dbfread; values checked on the way in.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QRegularExpression>

#include "TableTestSupport.h"
#include "common/QtPrinters.h"
#include "platform/table/FieldCodec.h"
#include "platform/table/RawFile.h"
#include "platform/table/TemporaryName.h"
#include "platform/text/Cp1251.h"

using namespace dbf;
using namespace tabletest;

namespace {

QString cyrillicMemo(int length) {
    const QString alphabet =
        QStringLiteral("абвгдежзийклмнопрстуфхцчшщъьюяАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯ №,.");
    QString s;
    for (int i = 0; i < length; ++i) s += alphabet[(i * 7) % alphabet.size()];
    return s;
}

const QList<FieldDef> kAllTypes = {
    {"NAME", 'C', 20}, {"AMOUNT", 'N', 12, 2}, {"COUNT", 'N', 5},
    {"WHEN", 'D', 8},  {"OK", 'L', 1},         {"NOTE", 'M', 10},
};

}  // namespace

class TableFormat : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    Engine engine;
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
};

TEST_F(TableFormat, EveryFieldTypeRoundTripsAndMatchesDbfread) {
    const QString file = path("types.dbf");
    ASSERT_TRUE(engine.createTable(file, kAllTypes)) << engine.lastError();
    WorkArea* a = engine.use(file);
    ASSERT_TRUE(a) << engine.lastError();
    const QString memo = cyrillicMemo(5000);

    ASSERT_TRUE(a->appendBlank());
    EXPECT_TRUE(a->putValue("name", QStringLiteral("Български лев")));
    EXPECT_TRUE(a->putValue("AMOUNT", 1234.56));
    EXPECT_TRUE(a->putValue("COUNT", -42));
    EXPECT_TRUE(a->putValue("WHEN", QDate(2024, 2, 29)));
    EXPECT_TRUE(a->putValue("OK", true));
    EXPECT_TRUE(a->putValue("NOTE", memo));

    ASSERT_TRUE(a->appendBlank());  // left blank

    ASSERT_TRUE(a->appendBlank());
    EXPECT_TRUE(a->putValue(1, QStringLiteral("доларa и още много думи, които не се побират")));  // cut to 20
    EXPECT_TRUE(a->putValue(2, -0.5));
    EXPECT_TRUE(a->putValue(5, false));
    EXPECT_TRUE(a->putValue(6, QStringLiteral("ред 1\r\nред 2")));
    EXPECT_TRUE(a->deleteRecord());
    engine.closeAll();

    // Read back through the engine.
    a = engine.use(file, {.readOnly = true});
    ASSERT_TRUE(a) << engine.lastError();
    EXPECT_EQ(a->recCount(), 3);
    ASSERT_TRUE(a->goTo(1));
    EXPECT_EQ(a->value("NAME").toText(), QStringLiteral("Български лев       "));
    EXPECT_DOUBLE_EQ(a->value("AMOUNT").toNumber(), 1234.56);
    EXPECT_EQ(a->value("AMOUNT").decimals(), 2);
    EXPECT_EQ(a->value("COUNT").toNumber(), -42);
    EXPECT_EQ(a->value("WHEN").toDate(), QDate(2024, 2, 29));
    EXPECT_TRUE(a->value("OK").toLogical());
    EXPECT_EQ(a->value("NOTE").toText(), memo);
    EXPECT_FALSE(a->deleted());
    // The stored bytes as they are: 1251 text padded to its width, the date as yyyymmdd.
    EXPECT_EQ(a->rawValue(1), text::toCp1251(QStringLiteral("Български лев       ")));
    EXPECT_EQ(a->rawValue(4), QByteArrayView("20240229"));
    int y = 0, m = 0, d = 0;
    EXPECT_TRUE(dbf::FieldCodec::decodeDate(a->rawValue(4).data(), &y, &m, &d));
    EXPECT_EQ(QDate(y, m, d), QDate(2024, 2, 29));
    for (const char* empty : {"        ", "20230229", "2024-2-1"}) {
        EXPECT_FALSE(dbf::FieldCodec::decodeDate(empty, &y, &m, &d)) << empty;
        EXPECT_EQ(y + m + d, 0) << empty;
    }
    EXPECT_TRUE(a->rawValue(0).isEmpty());
    EXPECT_TRUE(a->rawValue(a->fieldCount() + 1).isEmpty());
    ASSERT_TRUE(a->goTo(2));
    EXPECT_EQ(a->value(1).toText(), QString(20, u' '));
    EXPECT_TRUE(a->value(2).isNumber());
    EXPECT_EQ(a->value(2).toNumber(), 0);  // blank N reads as 0
    EXPECT_TRUE(a->value(4).isDate());
    EXPECT_FALSE(a->value(4).toDate().isValid());
    EXPECT_FALSE(a->value(5).toLogical());
    EXPECT_EQ(a->value(6).toText(), QString());
    ASSERT_TRUE(a->goTo(3));
    EXPECT_EQ(a->value(1).toText(), QStringLiteral("доларa и още много д"));
    EXPECT_TRUE(a->deleted());
    engine.closeAll();

    // The Latin "a" of "доларa" is the byte 0x61, the Cyrillic letters are 1251.
    const QByteArray raw = readFile(file);
    EXPECT_TRUE(raw.contains(QByteArray("\xE4\xEE\xEB\xE0\xF0\x61", 6)));

    // python3-dbfread sees the same table.
    QString error;
    const QJsonObject t = dbfread(file, "cp1251", &error);
    ASSERT_FALSE(t.isEmpty()) << error;
    EXPECT_EQ(t["version"].toInt(), 0xF5);
    EXPECT_EQ(t["language"].toInt(), 0xC9);
    EXPECT_EQ(t["count"].toInt(), 3);
    const QJsonArray records = t["records"].toArray();
    ASSERT_EQ(records.size(), 3);
    const QJsonObject r1 = records[0].toObject()["values"].toObject();
    EXPECT_EQ(r1["NAME"].toString(), QStringLiteral("Български лев"));
    EXPECT_DOUBLE_EQ(r1["AMOUNT"].toDouble(), 1234.56);
    EXPECT_EQ(r1["COUNT"].toInt(), -42);
    EXPECT_EQ(r1["WHEN"].toString(), QStringLiteral("2024-02-29"));
    EXPECT_TRUE(r1["OK"].toBool());
    EXPECT_EQ(r1["NOTE"].toString(), memo);
    const QJsonObject r2 = records[1].toObject()["values"].toObject();
    EXPECT_EQ(r2["NAME"].toString(), QString());
    EXPECT_TRUE(r2["WHEN"].isNull());
    const QJsonObject r3 = records[2].toObject();  // deleted records come last
    EXPECT_TRUE(r3["deleted"].toBool());
    EXPECT_EQ(r3["values"].toObject()["NAME"].toString(), QStringLiteral("доларa и още много д"));
    EXPECT_DOUBLE_EQ(r3["values"].toObject()["AMOUNT"].toDouble(), -0.5);
    EXPECT_EQ(r3["values"].toObject()["NOTE"].toString(), QStringLiteral("ред 1\r\nред 2"));
}

TEST_F(TableFormat, TableWithoutMemoIsDbaseIIIWithTheRequestedHeaderBytes) {
    const QString file = path("dconf.dbf");
    ASSERT_TRUE(engine.createTable(file, {{"DBF_NAME", 'C', 20}, {"DBF_PATH", 'C', 100}},
                                   {.language = 3, .lastUpdate = QDate(2006, 6, 9)}));
    WorkArea* a = engine.use(file);
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->appendBlank());
    a->putValue("DBF_NAME", QStringLiteral("BANK"));
    a->putValue("DBF_PATH", QStringLiteral("%FIRM_DIR%\\bank.dbf"));
    engine.closeAll();

    EXPECT_FALSE(QFile::exists(path("dconf.fpt")));
    const QByteArray raw = readFile(file);
    ASSERT_GE(raw.size(), 32);
    EXPECT_EQ(quint8(raw[0]), 0x03);
    EXPECT_EQ(quint8(raw[29]), 3);
    EXPECT_EQ(quint8(raw[8]) | (quint8(raw[9]) << 8), 32 + 2 * 32 + 1);  // 97-byte header
    EXPECT_EQ(quint8(raw[10]) | (quint8(raw[11]) << 8), 121);
    EXPECT_EQ(raw.at(raw.size() - 1), '\x1A');

    // Opened again, the language byte does not change how text is read.
    a = engine.use(file);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->value("DBF_NAME").toText().trimmed(), QStringLiteral("BANK"));
    const QJsonObject t = dbfread(file, "cp1251");
    EXPECT_EQ(t["version"].toInt(), 3);
    EXPECT_EQ(t["records"].toArray()[0].toObject()["values"].toObject()["DBF_PATH"].toString(),
              QStringLiteral("%FIRM_DIR%\\bank.dbf"));
}

TEST_F(TableFormat, EmptyTablesReadAsEmpty) {
    const QString file = path("empty.dbf");
    ASSERT_TRUE(engine.createTable(file, kAllTypes));
    WorkArea* a = engine.use(file);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->recCount(), 0);
    EXPECT_TRUE(a->eof());
    EXPECT_TRUE(a->bof());
    EXPECT_EQ(a->recNo(), 1);
    // The empty record of the end position: the engine's empty values.
    EXPECT_EQ(a->value("NAME").toText(), QString(20, u' '));
    EXPECT_EQ(a->value("COUNT").toNumber(), 0);
    EXPECT_FALSE(a->putValue("NAME", QStringLiteral("x")));
    engine.closeAll();
    const QJsonObject t = dbfread(file);
    EXPECT_EQ(t["count"].toInt(), 0);
    EXPECT_TRUE(t["records"].toArray().isEmpty());
    EXPECT_EQ(t["fields"].toArray().size(), 6);
}

TEST_F(TableFormat, WritesThatCannotBeStoredAreRefusedAndChangeNothing) {
    const QString file = path("checks.dbf");
    ASSERT_TRUE(engine.createTable(file, kAllTypes));
    WorkArea* a = engine.use(file);
    ASSERT_TRUE(a->appendBlank());
    ASSERT_TRUE(a->putValue("COUNT", 99999));
    struct Case {
        const char* field;
        vars::Value value;
    } refused[] = {
        {"COUNT", 100000},  // needs 6 digits
        {"AMOUNT", 1e12},   // 13 digits before the point
        {"COUNT", vars::Value(QDate(2024, 1, 1))},
        {"WHEN", vars::Value(QStringLiteral("31.02.2024"))},
        // Years a date field cannot hold in its eight digits.
        {"WHEN", vars::Value(QDate(-5, 1, 1))},
        {"WHEN", vars::Value(QDate(-1, 12, 31))},
        {"WHEN", vars::Value(QDate(10000, 1, 1))},
        {"OK", vars::Value(QStringLiteral("T"))},
        {"NAME", vars::Value(5)},
        {"NOTE", vars::Value(true)},
        {"NOSUCH", vars::Value(QStringLiteral("x"))},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(a->putValue(QString::fromLatin1(c.field), c.value)) << c.field;
        EXPECT_FALSE(a->lastError().isEmpty());
    }
    EXPECT_EQ(a->value("COUNT").toNumber(), 99999);
    EXPECT_TRUE(a->value("NAME").toText().trimmed().isEmpty());
    EXPECT_EQ(a->rawValue(a->fieldPos("WHEN")), QByteArrayView("        "));
    // Accepted conversions: text into a date, NIL blanks a field, a character
    // outside code page 1251 becomes "?".
    EXPECT_TRUE(a->putValue("WHEN", QStringLiteral("01.03.2024")));
    EXPECT_EQ(a->value("WHEN").toDate(), QDate(2024, 3, 1));
    EXPECT_TRUE(a->putValue("WHEN", vars::Value()));
    EXPECT_FALSE(a->value("WHEN").toDate().isValid());
    EXPECT_TRUE(a->putValue("NAME", QStringLiteral("Ü€")));
    EXPECT_EQ(a->value("NAME").toText().left(2), QStringLiteral("?€"));
}

TEST_F(TableFormat, CreatingReplacesTheTableAndItsMemo) {
    const QString file = path("doc.dbf");
    ASSERT_TRUE(engine.createTable(file, kAllTypes));
    WorkArea* a = engine.use(file);
    ASSERT_TRUE(a->appendBlank());
    a->putValue("NOTE", cyrillicMemo(3000));
    engine.closeAll();
    const qint64 oldMemoSize = QFileInfo(path("doc.fpt")).size();
    EXPECT_GT(oldMemoSize, 3000);

    // A new table with a memo: empty table, fresh memo file.
    ASSERT_TRUE(engine.createTable(path("DOC.DBF"), {{"X", 'C', 3}, {"M", 'M', 10}}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // the name is found without regard to case
    EXPECT_EQ(QFileInfo(path("doc.fpt")).size(), 512);
    a = engine.use(file);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->recCount(), 0);
    EXPECT_EQ(a->fieldCount(), 2);
    engine.closeAll();

    // Without memo fields the old memo file goes.
    ASSERT_TRUE(engine.createTable(file, {{"X", 'C', 3}}));
    EXPECT_FALSE(QFile::exists(path("doc.fpt")));

    // A table open elsewhere is not replaced.
    Engine other;
    ASSERT_TRUE(other.use(file));
    EXPECT_FALSE(engine.createTable(file, kAllTypes));
    EXPECT_TRUE(engine.netErr());
    other.closeAll();
    a = engine.use(file);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->fieldCount(), 1);
}

// An open file is the one its path names while nothing else has taken the
// name: also through a symbolic link, and after writes in place. Once another
// file is renamed over the path, or the file is removed, it is not; a table
// reached through a link opens and takes appends as any other.
TEST_F(TableFormat, AnOpenFileIsTheOneItsPathNamesUntilAnotherTakesTheName) {
    const QString file = path("t.dbf");
    const QString link = path("link.dbf");
    ASSERT_TRUE(engine.createTable(file, {{"K", 'C', 4}}));
    ASSERT_TRUE(QFile::link(file, link));
    RawFile held;
    ASSERT_TRUE(held.open(file, RawFile::Mode::ReadWrite));
    EXPECT_TRUE(held.isNamedBy(file));
    EXPECT_TRUE(held.isNamedBy(link));
    ASSERT_TRUE(held.writeAt(held.size(), QByteArray("x")));
    EXPECT_TRUE(held.isNamedBy(file));

    WorkArea* a = engine.use(link);
    ASSERT_TRUE(a) << engine.lastError();
    ASSERT_TRUE(a->appendBlank() && a->putValue("K", QStringLiteral("ab")) && a->unlock()) << a->lastError();
    engine.closeAll();

    const QString other = path("other.dbf");
    ASSERT_TRUE(engine.createTable(other, {{"K", 'C', 4}}));
    ASSERT_TRUE(RawFile::rename(other, file));
    EXPECT_FALSE(held.isNamedBy(file));
    EXPECT_FALSE(held.isNamedBy(link));
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_FALSE(held.isNamedBy(file));
}

// Every file the engine replaces is written under a temporary name beside
// it first; the engine's rule knows that name, so that what a killed write
// left can be found (and nothing else).
TEST_F(TableFormat, TheTemporaryFileOfAWriteIsKnownByItsName) {
    const QString table = path("doc.dbf");
    // The files that lie beside each target just before the rename (a kill
    // then leaves them), by target.
    QMap<QString, QStringList> before;
    {
        ScopedIoFault watch([&](IoOp op, const QString& target) {
            if (op == IoOp::Rename)
                before[QFileInfo(target).fileName()]
                    << QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
            return false;
        });
        ASSERT_TRUE(engine.createTable(table, kAllTypes));
        WorkArea* a = engine.use(table, {.exclusive = true});
        ASSERT_TRUE(a);
        ASSERT_TRUE(a->appendBlank());
        ASSERT_TRUE(a->deleteRecord());
        ASSERT_TRUE(a->pack());
        ASSERT_TRUE(a->createIndex(path("doc.cdx"), QStringLiteral("NAME"), QStringLiteral("NAME"), false));
        engine.closeAll();
    }
    ASSERT_EQ(before.keys(), (QStringList{"doc.cdx", "doc.dbf", "doc.fpt"}));
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        int temporaries = 0;
        for (const QString& name : it.value()) {
            if (name == u"doc.dbf" || name == u"doc.fpt" || name == u"doc.cdx") continue;
            ++temporaries;
            EXPECT_TRUE(isTemporaryFor(name, it.key()) || isTemporaryFor(name, u"doc.fpt"_qs))
                << name.toStdString();
            EXPECT_FALSE(isTemporaryFor(name, u"other.dbf"_qs)) << name.toStdString();
        }
        EXPECT_GT(temporaries, 0);
    }

    EXPECT_EQ(temporaryTarget(u"FIRMS.DBF.~4242-1"_qs), u"FIRMS.DBF"_qs);
    // A temporary file of a temporary file names the one it was written for.
    EXPECT_EQ(temporaryTarget(u"FIRMS.DBF.~4242-1.~4242-2"_qs), u"FIRMS.DBF.~4242-1"_qs);
    for (const char16_t* other : {u"doc.dbf", u"doc.dbf.~4242", u"doc.dbf.~4242-1.bak", u"doc.dbf~4242-1",
                                  u"doc.dbf.~x-1", u".~4242-1", u"doc.dbf.4242-1", u"other.dbf.~4242-1"}) {
        EXPECT_FALSE(isTemporaryFor(QString::fromUtf16(other), u"doc.dbf"_qs))
            << QString::fromUtf16(other).toStdString();
    }
}

// A temporary name is the path it is for, whatever that holds, followed by
// the writer's id and a number: a "%" in a folder or file name is kept as it
// is, and the name is known again by the rule. A name with anything after the
// number (a line feed) is no temporary name.
TEST_F(TableFormat, ATemporaryNameKeepsEveryCharacterOfItsPath) {
    const QString pid = QString::number(::getpid());
    const QRegularExpression number(QStringLiteral("^\\d+\\z"));
    for (const QString& odd : {u"%0"_qs, u"%1"_qs, u"%2"_qs, u"%3"_qs, u"%%"_qs, u"100%"_qs}) {
        for (const QString& path :
             {dir.path() + u'/' + odd + u"/doc.dbf"_qs, dir.path() + u"/doc"_qs + odd + u".dbf"_qs}) {
            SCOPED_TRACE(path.toStdString());
            const QString made = temporaryNameFor(path);
            const QString head = path + u".~"_qs + pid + u'-';
            ASSERT_TRUE(made.startsWith(head)) << made;
            EXPECT_TRUE(number.match(made.mid(head.size())).hasMatch()) << made;
            const QString name = QFileInfo(made).fileName();
            EXPECT_TRUE(isTemporaryFor(name, QFileInfo(path).fileName())) << name;
            EXPECT_EQ(temporaryWriter(name), ::getpid());
        }
    }
    for (const char16_t* fed :
         {u"FIRMS.DBF.~4242-1\n", u"FIRMS.DBF.~4242-1\r\n", u"FIRMS.DBF.~4242-1\n.~4242-2"}) {
        const QString name = QString::fromUtf16(fed);
        EXPECT_EQ(temporaryTarget(name), QString()) << name;
        EXPECT_FALSE(isTemporaryFor(name, u"FIRMS.DBF"_qs)) << name;
        EXPECT_EQ(temporaryWriter(name), 0) << name;
    }
    EXPECT_EQ(temporaryWriter(u"FIRMS.DBF.~4242-1.~77-2"_qs), 77);
    EXPECT_EQ(temporaryWriter(u"FIRMS.DBF"_qs), 0);

    // A table with memo and index, made, written, packed and reopened in a
    // folder whose name holds "%1".
    const QString folder = dir.path() + u"/50%1"_qs;
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString table = folder + u"/t.dbf"_qs;
    ASSERT_TRUE(engine.createTable(table, kAllTypes)) << engine.lastError();
    WorkArea* a = engine.use(table, {.exclusive = true});
    ASSERT_TRUE(a) << engine.lastError();
    for (const char* name : {"Второ", "Първо", "Трето"}) {
        ASSERT_TRUE(a->appendBlank()) << engine.lastError();
        ASSERT_TRUE(a->putValue("NAME", QString::fromUtf8(name))) << engine.lastError();
        ASSERT_TRUE(a->putValue("NOTE", QString::fromUtf8(name) + u" бележка"_qs)) << engine.lastError();
    }
    ASSERT_TRUE(a->createIndex(folder + u"/t.cdx"_qs, u"NAME"_qs, u"NAME"_qs, false)) << engine.lastError();
    ASSERT_TRUE(a->goTop());
    ASSERT_TRUE(a->deleteRecord());
    ASSERT_TRUE(a->pack()) << engine.lastError();
    engine.closeAll();
    a = engine.use(table);
    ASSERT_TRUE(a) << engine.lastError();
    ASSERT_TRUE(a->attachIndex(folder + u"/t.cdx"_qs)) << engine.lastError();
    ASSERT_TRUE(a->setOrder(u"NAME"_qs));
    QStringList read;
    for (a->goTop(); !a->eof(); a->skip())
        read << a->value("NAME").toText().trimmed() + u'/' + a->value("NOTE").toText();
    EXPECT_EQ(read, (QStringList{u"Първо/Първо бележка"_qs, u"Трето/Трето бележка"_qs}));
    engine.closeAll();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{u"t.cdx"_qs, u"t.dbf"_qs, u"t.fpt"_qs}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{u"50%1"_qs});
}

// What the engine says names a table, an alias and a key as they are
// written, "%" and all.
TEST_F(TableFormat, MessagesKeepTheNamesTheyQuote) {
    const QString table = path("w%1.dbf");
    ASSERT_TRUE(engine.createTable(table, {{"X", 'C', 3}})) << engine.lastError();
    WorkArea* a = engine.use(table);
    WorkArea* again = engine.use(table);
    ASSERT_TRUE(a && again) << engine.lastError();
    EXPECT_EQ(a->alias(), u"W%1"_qs);
    EXPECT_EQ(again->alias(), u"W%1_2"_qs);
    a->value(9);
    EXPECT_EQ(a->lastError(), u"work area W%1: no field 9"_qs);
    EXPECT_FALSE(a->setOrder(3));
    EXPECT_EQ(a->lastError(), u"work area W%1 has no order 3"_qs);
    EXPECT_FALSE(a->createIndex(path("w.cdx"), u"LONG"_qs, u"Replicate(\"%1\",300)"_qs, false));
    EXPECT_TRUE(a->lastError().contains(
        u"key expression \"Replicate(\"%1\",300)\": key length 600 is outside 1..240"_qs))
        << a->lastError();
}

TEST_F(TableFormat, BadFieldListsAreRefused) {
    const QList<QList<FieldDef>> bad = {
        {},
        {{"", 'C', 5}},
        {{"TOOLONGNAME", 'C', 5}},
        {{"A", 'C', 0}},
        {{"A", 'C', 255}},
        {{"A", 'N', 21}},
        {{"A", 'N', 5, 4}},
        {{"A", 'X', 5}},
        {{"A", 'C', 5}, {"a", 'C', 5}},
        {{"ИМЕ", 'C', 5}},
    };
    for (const auto& fields : bad) {
        EXPECT_FALSE(engine.createTable(path("bad.dbf"), fields));
        EXPECT_FALSE(engine.lastError().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(path("bad.dbf")));
}

TEST_F(TableFormat, LongMemosAndRewrittenMemos) {
    const QString file = path("memo.dbf");
    ASSERT_TRUE(engine.createTable(file, {{"ID", 'N', 3}, {"NOTE", 'M', 10}}));
    const QString longText = cyrillicMemo(300000);
    for (bool exclusive : {false, true}) {
        SCOPED_TRACE(exclusive ? "exclusive" : "shared");
        WorkArea* a = engine.use(file, {.exclusive = exclusive});
        ASSERT_TRUE(a);
        ASSERT_TRUE(a->appendBlank());
        a->putValue("NOTE", longText);
        ASSERT_TRUE(a->appendBlank());
        a->putValue("NOTE", QStringLiteral("кратко"));
        ASSERT_TRUE(a->goTo(a->recCount() - 1));
        EXPECT_EQ(a->value("NOTE").toText(), longText);
        // Shorter and longer texts over an existing memo; an empty one clears it.
        a->putValue("NOTE", QStringLiteral("по-кратко"));
        a->skip(1);
        a->putValue("NOTE", cyrillicMemo(700));
        a->skip(-1);
        EXPECT_EQ(a->value("NOTE").toText(), QStringLiteral("по-кратко"));
        a->skip(1);
        EXPECT_EQ(a->value("NOTE").toText(), cyrillicMemo(700));
        a->putValue("NOTE", QString());
        engine.closeAll();
    }
    const QJsonArray records = dbfread(file)["records"].toArray();
    ASSERT_EQ(records.size(), 4);
    for (int i : {0, 2})
        EXPECT_EQ(records[i].toObject()["values"].toObject()["NOTE"].toString(), QStringLiteral("по-кратко"));
    for (int i : {1, 3}) EXPECT_TRUE(records[i].toObject()["values"].toObject()["NOTE"].toString().isEmpty());
}
