// The journal's list without windows: its type list from the folder "red",
// the filter over a firm's stored documents, the order and the item texts.

#include <gtest/gtest.h>

#include "JournalFixture.h"
#include "data/TableFailure.h"
#include "editor/DocumentStore.h"
#include "nomenclature/DocFiles.h"
#include "nomenclature/JournalList.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/table/RawFile.h"
#include "report/ReportEngineDocument.h"

using namespace journaltest;

namespace {

const QString kVb = QStringLiteral("Вносна бележка");
const QString kPnvb = QStringLiteral("Пр. нареждане/вн.бележка за плащане към бюджета");
const QString kPnvbm = QStringLiteral("Пр.нар./вн.бел. за пл. към бюджета(многоредово)");

// Ten documents: two budget forms of one stem, three of one date, a type
// without a template, a document without a date, a type code with blanks and
// capitals around it, a name with blanks around it, one marked deleted.
const QList<Doc> kDocs = {
    {"01", QDate(2024, 3, 4), "pnkp", "Наем"},
    {"02", QDate(2024, 3, 4), "pnvb", ""},
    {"03", QDate(2024, 4, 14), "pnvbm", "Данък", true},
    {"04", QDate(2023, 3, 4), "vb", "  Каса  "},
    {"05", QDate(2024, 12, 31), "nr", ""},
    {"06", QDate(2024, 3, 5), "sdd", ""},
    {"07", QDate(2024, 4, 4), "pndd", "Ток"},
    {"08", QDate(2024, 4, 4), "xyz", "Без шаблон"},
    {"09", QDate(), "vb", ""},
    {"10", QDate(2024, 3, 4), " PNKP", ""},
};

class JournalList_ : public JournalTest {
  protected:
    void SetUp() override {
        JournalTest::SetUp();
        if (HasFatalFailure()) return;
        addDocuments(kDocs);
        files = readDocFiles();
    }

    int typeOf(const char* code) const { return docFileOf(files, QString::fromLatin1(code)); }

    QStringList listed(const JournalFilter& filter) {
        DocumentStore store;
        JournalList list;
        EXPECT_TRUE(list.rebuild(store, filter, files));
        QStringList ids;
        for (int i = 0; i < list.size(); ++i) ids.append(list.at(i).id);
        return ids;
    }

    QList<DocFile> files;
};

}  // namespace

TEST_F(JournalList_, TheTypeListHoldsTheSevenTemplatesByDisplayName) {
    QStringList names;
    for (const DocFile& f : files) names.append(f.name);
    EXPECT_EQ(names, (QStringList{kVb, QStringLiteral("Нареждане разписка"), kPnvb, kPnvbm,
                                  QStringLiteral("Преводно нареждане за директен дебит"),
                                  QStringLiteral("Преводно нареждане за кредитен превод"),
                                  QStringLiteral("Съгласие за директен дебит")}));
    EXPECT_EQ(files.at(typeOf("pnvbm")).code, QStringLiteral("PNVBM"));
}

TEST_F(JournalList_, OtherFilesInRedAreNoDocumentTypes) {
    // A print preview's backup of a template, another template under another
    // name, a second spelling of a type's file, a template without a display
    // name, and a file that is no template at all.
    const QString vb = TemplatePath(QStringLiteral("vb"));
    ASSERT_TRUE(fs::copyFile(vb, QStringLiteral("red/temp0123.red")));
    ASSERT_TRUE(fs::copyFile(vb, QStringLiteral("red/Kopie.red")));
    ASSERT_TRUE(fs::copyFile(vb, QStringLiteral("red/vb.red")));
    ASSERT_TRUE(fs::writeAtomic(QStringLiteral("red/NOTES.RED"), "not a template"));
    {
        ReportEngineDocument nameless(TemplatePath(QStringLiteral("sdd")));
        nameless.SetProperty(QStringLiteral("Type"));
        ASSERT_EQ(nameless.SaveFile(TemplatePath(QStringLiteral("sdd"))),
                  ReportEngineDocument::SaveResult::Written);
    }
    QStringList codes;
    for (const DocFile& f : readDocFiles()) codes.append(f.code.toUpper());
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"NR", "PNDD", "PNKP", "PNVB", "PNVBM", "VB"}));
}

TEST_F(JournalList_, TheFilterTakesDayMonthFourDigitYearAndTheExactType) {
    struct Case {
        const char* day;
        const char* month;
        const char* year;
        const char* type;  // nullptr: every type
        QStringList ids;
    };
    const QList<Case> cases = {
        {"", "", "", nullptr, {"05", "03", "07", "06", "10", "02", "01", "04", "09"}},
        {"4", "", "", nullptr, {"07", "10", "02", "01", "04"}},
        {"04", "", "", nullptr, {"07", "10", "02", "01", "04"}},
        {"", "3", "", nullptr, {"06", "10", "02", "01", "04"}},
        {"", "", "2024", nullptr, {"05", "03", "07", "06", "10", "02", "01"}},
        // Fewer than four year digits make no year condition.
        {"", "", "202", nullptr, {"05", "03", "07", "06", "10", "02", "01", "04", "09"}},
        {"", "", "2023", nullptr, {"04"}},
        {"", "", "", "pnvb", {"02"}},
        {"", "", "", "pnvbm", {"03"}},
        {"", "", "", "pnkp", {"10", "01"}},
        {"", "", "", "pndd", {"07"}},
        {"", "", "", "sdd", {"06"}},
        {"", "", "", "nr", {"05"}},
        {"", "", "", "vb", {"04", "09"}},
        {"4", "3", "2024", "pnkp", {"10", "01"}},
        {"31", "2", "", nullptr, {}},
    };
    for (const Case& c : cases) {
        const int type = c.type ? typeOf(c.type) : -1;
        ASSERT_TRUE(!c.type || type >= 0) << c.type;
        const JournalFilter filter = JournalFilter::fromFields(
            QString::fromLatin1(c.day), QString::fromLatin1(c.month), QString::fromLatin1(c.year), type);
        EXPECT_EQ(listed(filter), c.ids)
            << c.day << "." << c.month << "." << c.year << " " << (c.type ? c.type : "");
    }
}

TEST_F(JournalList_, TextThatIsNoNumberSelectsNothingAndRunsNothing) {
    // Whatever a field holds is read as a number, never as a condition.
    const JournalFilter filter =
        JournalFilter::fromFields(QStringLiteral("1) .OR. (.T."), QString(), QStringLiteral("\"\"+\""), -1);
    EXPECT_EQ(filter.day, 1);
    EXPECT_EQ(filter.year, 0);
    EXPECT_EQ(listed(filter), QStringList());
}

TEST_F(JournalList_, TheOrderIsTheDateIndexOrder) {
    // The date index of the table, walked from its top as the data store opens it.
    QStringList indexOrder;
    const QString alias = engine.UseConf(QStringLiteral("VUDI"));
    ASSERT_FALSE(alias.isEmpty());
    dbf::WorkArea* a = current();
    ASSERT_GT(a->order(), 0);
    for (a->goTop(); !a->eof(); a->skip(1)) {
        const QString id = a->value(QStringLiteral("DOC_ID")).toText().trimmed();
        if (id != u"08") indexOrder.append(id);
    }
    engine.Close(alias);
    EXPECT_EQ(listed(JournalFilter()), indexOrder);
}

TEST_F(JournalList_, ItemTextsShowTheDeleteMarkTypeNameAndDate) {
    DocumentStore store;
    JournalList list;
    ASSERT_TRUE(list.rebuild(store, JournalFilter(), files));
    QHash<QString, QString> texts;
    for (int i = 0; i < list.size(); ++i)
        texts.insert(list.at(i).id, journalItemText(list.at(i), files.at(list.at(i).type).name));
    EXPECT_EQ(texts.value("03"),
              QStringLiteral("(ИЗТРИТ) ") + kPnvbm + QStringLiteral(" \"Данък\" от 14.04.2024г."));
    EXPECT_EQ(texts.value("02"), kPnvb + QStringLiteral(" от 04.03.2024г."));
    EXPECT_EQ(texts.value("04"), kVb + QStringLiteral(" \"Каса\" от 04.03.2023г."));
    EXPECT_EQ(texts.value("10"), QStringLiteral("Преводно нареждане за кредитен превод от 04.03.2024г."));
    EXPECT_EQ(texts.value("09"), kVb + QStringLiteral(" от   .  .    г."));
}

// A table that does not open is told, as a save tells it, with the table
// and why: an empty list alone would say that there are no documents.
TEST_F(JournalList_, ATableThatDoesNotOpenIsToldAndGivesAnEmptyList) {
    const QString table = fs::resolve(firm + QStringLiteral("vudi.dbf"));
    ASSERT_TRUE(QFile::remove(table));
    DocumentStore store;
    JournalList list;
    EXPECT_FALSE(list.rebuild(store, JournalFilter(), files));
    EXPECT_EQ(list.size(), 0);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Внимание!"));
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Таблицата с документи не може да бъде отворена!#") +
                                       tableFailureText(TableFailure::Missing, table));
    EXPECT_TRUE(ui.messages[0].text.endsWith(QStringLiteral("vudi.dbf\" не съществува.")));
}

// A walk or a search through the stored documents that stops short (here the
// table's records cannot be read once it is open) ends: the walk's caller is
// told which table and why, and a search that stopped short is never taken
// for a document that is not there.
TEST_F(JournalList_, AWalkOrSearchThatStopsShortSaysWhyAndFindsNoMiss) {
    const QString table = fs::resolve(firm + QStringLiteral("vudi.dbf"));
    const QString why = tableFailureText(TableFailure::Damaged, table);
    dbf::ScopedIoFault unreadable([&](dbf::IoOp op, const QString& path) {
        if (op != dbf::IoOp::Read || fs::resolve(path) != table) return false;
        for (const DatabaseEngine::Registration& r : engine.registrations())
            if (r.key == u"VUDI.dbf") return true;
        return false;
    });
    DocumentStore store;
    JournalList list;
    EXPECT_FALSE(list.rebuild(store, JournalFilter(), files));
    EXPECT_EQ(list.size(), 0);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Внимание!"));
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Таблицата с документи не беше прочетена докрай.#") + why);
    EXPECT_EQ(store.problem(), why);

    bool opened = true;
    EXPECT_FALSE(store.find(QStringLiteral("01"), &opened));
    EXPECT_FALSE(opened);
    EXPECT_EQ(store.problem(), why);
    EXPECT_EQ(store.overwrite(QStringLiteral("01"), QDate(2025, 1, 1), QStringLiteral("x"), RecordState()),
              StoreOutcome::NoTable);
    EXPECT_EQ(store.problem(), why);
    EXPECT_EQ(store.toggleDeleteMark(QStringLiteral("01")), StoreOutcome::NoTable);
    EXPECT_EQ(ui.messages.size(), 1);  // the search's callers say it themselves
}
