// The column definitions of the stand-alone nomenclature windows over a real
// firm's tables, in the layouts of today and in the older ones that lack the
// conditional columns; the lists of choices read from the firm's tables.

#include "NomenclatureTestSupport.h"
#include "app/AppMessage.h"
#include "data/TableFailure.h"
#include "nomenclature/NomEdit.h"
#include "platform/fs/Path.h"
#include "platform/table/RawFile.h"

using namespace nomtest;

namespace {

dbf::FieldDef column(const char* name, int length) {
    dbf::FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = 'C';
    f.length = length;
    return f;
}

// A descriptor as one text: the heading, "*" when required, then "=" and the
// shown texts of its choices, or ":" and its validator.
QString describe(const ColumnDescriptor& d) {
    QString s = d.headingText() + (d.isRequired() ? QStringLiteral("*") : QString());
    if (d.kindOf() == ColumnDescriptor::List) {
        QStringList shown;
        for (const ListPair& p : d.listPairs()) shown << p.shown.trimmed();
        s += u'=' + shown.join(u',');
    }
    if (!d.validatorName().isEmpty()) s += u':' + d.validatorName();
    return s;
}

QStringList describe(const QList<ColumnDescriptor>& columns) {
    QStringList list;
    for (const ColumnDescriptor& d : columns) list << describe(d);
    return list;
}

}  // namespace

class NomEditColumns : public NomenclatureFixture {
  protected:
    // Makes a table of the firm anew with these columns, empty and without
    // its index files, as an older program left it.
    void olderLayout(const char* file, const QList<dbf::FieldDef>& fields) {
        const QString stem = world.firm + QLatin1String(file);
        for (const QString& f : QDir(world.firm).entryList({QLatin1String(file) + QStringLiteral("*.cdx")}))
            QFile::remove(world.firm + f);
        ASSERT_TRUE(dbf::Engine::global().createTable(stem + QStringLiteral(".dbf"), fields));
    }
};

TEST_F(NomEditColumns, EveryNomenclatureInTheOldAndTheNewLayout) {
    const QStringList banks = QString::fromUtf8("Банка*|IBAN:ValidIBAN|BIC|Адрес|Град|Клон").split(u'|');
    const QStringList currencies{QStringLiteral("Код*"), QStringLiteral("Наименование")};
    const QStringList words = QString::fromUtf8(
                                  "С думи-валута ед.ч.|С думи-валута мн.ч.|С думи-стотни ед.ч.|"
                                  "С думи-стотни мн.ч.|Род*=мъжки,женски,среден")
                                  .split(u'|');
    const struct {
        const char* table;
        bool older;
        QStringList expected;
    } cases[] = {
        {"BANK", false,
         QStringList{QStringLiteral("Вид*=,РАЗПЛ,ДДС"), QStringLiteral("Валута*=,BGN,EUR,USD")} + banks},
        {"BANK", true, banks},
        {"CONTRACTOR", false,
         QString::fromUtf8("Наименование*|Ид.номер:TestID|IBAN:ValidIBAN|BIC|Банка|Адрес|Държава")
             .split(u'|')},
        {"CURRENCY", false, currencies + words},
        {"CURRENCY", true, currencies},
        {"REASON", false, {QStringLiteral("Основание*")}},
        {"PEOPLE", false, QString::fromUtf8("Име*|№ на личната карта|ЕГН:ValidEGN|ЛНЧ").split(u'|')},
        {"BUDGET", false, QString::fromUtf8("Наименование*|IBAN:ValidIBAN|BIC|Банка").split(u'|')},
        {"PAYMENT",
         false,
         {QStringLiteral("Код*"), QStringLiteral("Описание"),
          QStringLiteral("Към IBAN=,BG40BUIB98888592829700,BG19BUIB98888692829900,BG79BUIB98888792830000,"
                         "BG42BUIB98888892830100,BG05BUIB98888992830200,BG19BUIB98883392808003")}},
        {"TDOC", false, {}},
        {"NOSUCH", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + (c.older ? " (older layout)" : ""));
        if (c.older && QLatin1String(c.table) == u"BANK")
            olderLayout("bank", {column("BANK_IBAN", 22), column("BANK_NAME", 35), column("BANK_TOWN", 20),
                                 column("BANK_BRNCH", 20), column("BANK_ADDRS", 50), column("BANK_BIC", 8)});
        if (c.older && QLatin1String(c.table) == u"CURRENCY")
            olderLayout("currency", {column("CURR_NAME", 30), column("CURR_CODE", 3)});
        const QList<ColumnDescriptor> columns = nomenclatureColumns(QLatin1String(c.table), world.engine);
        EXPECT_EQ(describe(columns), c.expected);
        for (const ColumnDescriptor& d : columns) {
            EXPECT_TRUE(d.isEditable()) << d.field.toStdString();
            // A list stores what it shows.
            for (const ListPair& p : d.listPairs()) EXPECT_EQ(p.stored.toText(), p.shown);
        }
        EXPECT_FALSE(firmTableOpen()) << "every table opened for the checks is closed again";
        EXPECT_TRUE(world.engine.registrations().isEmpty());
    }
}

TEST_F(NomEditColumns, TheTableMadeListsKeepDuplicatesMarkedRecordsAndTheOpeningOrder) {
    // Currency codes come in the order of the code index, as stored (three
    // characters wide), duplicates and records marked deleted included,
    // blank codes left out.
    addRecord(QStringLiteral("CURRENCY"), {{QStringLiteral("CURR_CODE"), QStringLiteral("CH")}});
    addRecord(QStringLiteral("CURRENCY"), {{QStringLiteral("CURR_CODE"), QStringLiteral("AUD")}}, true);
    addRecord(QStringLiteral("CURRENCY"), {{QStringLiteral("CURR_NAME"), QStringLiteral("без код")}});
    addRecord(QStringLiteral("CURRENCY"), {{QStringLiteral("CURR_CODE"), QStringLiteral("EUR")}});
    const QList<ColumnDescriptor> bank = nomenclatureColumns(QStringLiteral("BANK"), world.engine);
    ASSERT_GE(bank.size(), 2);
    QStringList stored;
    for (const ListPair& p : bank[1].listPairs()) stored << p.stored.toText();
    EXPECT_EQ(stored,
              (QStringList{QString(), QStringLiteral("AUD"), QStringLiteral("BGN"), QStringLiteral("CH "),
                           QStringLiteral("EUR"), QStringLiteral("EUR"), QStringLiteral("USD")}));

    // Budget IBANs in record order (the table has no index), blank-filled to 22.
    addRecord(QStringLiteral("BUDGET"), {{QStringLiteral("BUDG_IBAN"), QStringLiteral("BG40")}});
    const QList<ColumnDescriptor> payment = nomenclatureColumns(QStringLiteral("PAYMENT"), world.engine);
    ASSERT_EQ(payment.size(), 3);
    const QList<ListPair> ibans = payment[2].listPairs();
    ASSERT_EQ(ibans.size(), 8);
    EXPECT_EQ(ibans.first().stored, Value(QString()));
    EXPECT_EQ(ibans.last().stored, Value(text::padR(QStringLiteral("BG40"), 22)));
}

TEST_F(NomEditColumns, AnEmptyCurrencyTableLeavesOnlyTheEmptyChoice) {
    olderLayout("currency",
                {column("CURR_NAME", 30), column("CURR_CODE", 3), column("WORD1", 10), column("WORDN", 10),
                 column("CENT1", 10), column("CENTN", 10), column("ROD", 6)});
    const QList<ColumnDescriptor> bank = nomenclatureColumns(QStringLiteral("BANK"), world.engine);
    ASSERT_GE(bank.size(), 2);
    EXPECT_EQ(bank[1].headingText(), QStringLiteral("Валута"));
    EXPECT_EQ(bank[1].listPairs(), (QList<ListPair>{{Value(QString()), QString()}}));
}

// A list whose table cannot be read to its end says so, naming the table and
// why, and keeps what it read: here another workstation holds the currency
// table (appending, rebuilding an index) longer than a reader waits once the
// table is open.
TEST_F(NomEditColumns, AChoiceListThatCannotBeReadToItsEndSaysWhy) {
    const QString table = fs::resolve(world.firm + QStringLiteral("currency.dbf"));
    const auto registered = [this] {
        for (const DatabaseEngine::Registration& r : world.engine.registrations())
            if (r.key == u"CURRENCY.dbf") return true;
        return false;
    };
    QStringList shown;
    setMessageResponder([&](const QString& title, const QString& text, const QStringList&) {
        shown << title + u'|' + text;
        return 1;
    });
    QList<ColumnDescriptor> bank;
    {
        dbf::ScopedIoFault held([&](dbf::IoOp op, const QString& path) {
            return op == dbf::IoOp::Lock && fs::resolve(path) == table && registered();
        });
        bank = nomenclatureColumns(QStringLiteral("BANK"), world.engine);
    }
    setMessageResponder({});
    ASSERT_GE(bank.size(), 2);
    EXPECT_EQ(bank[1].listPairs(), (QList<ListPair>{{Value(QString()), QString()}}));
    EXPECT_EQ(shown, QStringList{QStringLiteral("Внимание!|Изборът в колона \"Валута\" не е пълен:#") +
                                 tableFailureText(TableFailure::InUse, table)});
    EXPECT_FALSE(firmTableOpen());

    // An index it may not rebuild (another program changed a code without it)
    // does not cut the list short: it is read in the table's order.
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    const int headerLength = quint8(bytes[8]) | (quint8(bytes[9]) << 8);
    const qsizetype at = bytes.indexOf("BGN", headerLength);
    ASSERT_GT(at, 0);
    ASSERT_TRUE(file.seek(at));
    ASSERT_EQ(file.write("ZZZ"), 3);
    file.close();
    shown.clear();
    setMessageResponder([&](const QString& title, const QString& text, const QStringList&) {
        shown << title + u'|' + text;
        return 1;
    });
    bank = nomenclatureColumns(QStringLiteral("BANK"), world.engine);
    setMessageResponder({});
    QStringList codes;
    for (const ListPair& p : bank[1].listPairs()) codes << p.shown;
    EXPECT_EQ(codes,
              (QStringList{QString(), QStringLiteral("ZZZ"), QStringLiteral("EUR"), QStringLiteral("USD")}));
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n');
}
