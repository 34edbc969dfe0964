/*
 * Tests the document's two ordered lists of name and value pairs, one of elements and one of
 * properties, together with its file load and save. SetElement and SetProperty append a new name,
 * replace in place under a known name, or remove the name when no value is given, and they return
 * false only when removing a name that is absent. Lookups are exact and case-sensitive, except
 * GetField, which compares field names by their first ten characters. Destroy and the destructor
 * release the resources of listed elements only, and SaveFile without a name writes to the name of
 * the last load or save.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "common/QtPrinters.h"
#include "platform/fs/FileSystem.h"
#include "report/ReportEngineDocument.h"

using namespace Qt::StringLiterals;
using Ptr = ReportEngineDocument::ElementPtr;

namespace {

// Makes a fresh element whose Text tags it, so a test can tell which object sits under a name.
Ptr element(const QString& text = QString()) {
    auto e = std::make_shared<ReportEngineElement>();
    e->Text = text;
    return e;
}

// Gives the element names in list order, because the ordering is what several tests check.
QStringList names(const ReportEngineDocument& doc) {
    QStringList out;
    for (const auto& pair : doc.GetElements()) out << pair.first;
    return out;
}

QStringList propertyNames(const ReportEngineDocument& doc) {
    QStringList out;
    for (const auto& pair : doc.GetProperties()) out << pair.first;
    return out;
}

TEST(ReportEngineDocument, SetElementAddsReplacesAndRemoves) {
    // present means A is added before B; given means a new element is passed rather than nullptr;
    // result is what SetElement returns; after lists the names in order afterwards.
    struct Case {
        const char* what;
        bool present;
        bool given;
        bool result;
        QStringList after;
    };
    // Adding puts A after B, replacing keeps A ahead of B, and removing a name that is not there
    // is the only call that returns false.
    const Case cases[] = {
        {"absent, no element", false, false, false, {u"B"_s}},
        {"absent, element", false, true, true, {u"B"_s, u"A"_s}},
        {"present, no element", true, false, true, {u"B"_s}},
        {"present, element", true, true, true, {u"A"_s, u"B"_s}},
    };
    for (const Case& c : cases) {
        ReportEngineDocument doc;
        auto old = element(u"old"_s);
        // A is added first, so in the present cases it stands ahead of B before the call under
        // test.
        if (c.present) doc.SetElement(u"A"_s, old);
        doc.SetElement(u"B"_s, element());
        EXPECT_EQ(doc.SetElement(u"A"_s, c.given ? element(u"new"_s) : nullptr), c.result) << c.what;
        EXPECT_EQ(names(doc), c.after) << c.what;
        if (c.given) EXPECT_EQ(doc.GetElement(u"A"_s)->Text, u"new"_s) << c.what;
        // A replaced or removed element is only taken out of the list.
        EXPECT_EQ(old->Text, u"old"_s) << c.what;
    }
}

TEST(ReportEngineDocument, ReplacingKeepsThePositionAndLeavesTheOldElementAlone) {
    ReportEngineDocument doc;
    auto e1 = element(u"e1"_s), e2 = element(u"e2"_s), e3 = element(u"e3"_s);
    // Had replacement destroyed e1, the checks further down would find this font and this header
    // cleared.
    e1->Font = 1;  // resources that Destroy would release
    e1->Headers.append(element());
    doc.SetElement(u"A"_s, e1);
    doc.SetElement(u"B"_s, e2);
    doc.SetElement(u"A"_s, e3);
    ASSERT_EQ(names(doc), (QStringList{u"A"_s, u"B"_s}));
    // The replacement takes A's first slot instead of moving to the end, and B's element is
    // untouched.
    EXPECT_EQ(doc.GetElements()[0].second, e3);
    EXPECT_EQ(doc.GetElements()[1].second, e2);
    EXPECT_TRUE(e1->Font.has_value());
    EXPECT_EQ(e1->Headers.size(), 1);

    // Passing the name alone removes the pair; the call returns true because A was present.
    EXPECT_TRUE(doc.SetElement(u"A"_s));
    EXPECT_EQ(names(doc), QStringList{u"B"_s});
    EXPECT_EQ(doc.GetElements()[0].second, e2);
}

TEST(ReportEngineDocument, LookupsAreExact) {
    ReportEngineDocument doc;
    doc.SetElement(u"С ДУМИ"_s, element());
    doc.SetProperty(u"Width"_s, u"15.0"_s);
    EXPECT_TRUE(doc.GetElement(u"С ДУМИ"_s));
    // Letter case, an extra blank on either side, a shortened name and the empty name all miss.
    for (const QString& miss : {u"с думи"_s, u"С ДУМИ "_s, u" С ДУМИ"_s, u"С ДУМ"_s, QString()})
        EXPECT_FALSE(doc.GetElement(miss)) << miss.toStdString();
    // Property values stay text, also where they stand for numbers.
    EXPECT_EQ(doc.GetProperty(u"Width"_s), std::optional<QString>(u"15.0"_s));
    EXPECT_EQ(doc.GetProperty(u"width"_s), std::nullopt);
    EXPECT_EQ(doc.GetProperty(u"Height"_s), std::nullopt);
}

TEST(ReportEngineDocument, SetPropertyFollowsTheRuleOfSetElement) {
    ReportEngineDocument doc;
    // Removing a property that was never set returns false and leaves the list empty.
    EXPECT_FALSE(doc.SetProperty(u"Type"_s));
    EXPECT_TRUE(doc.GetProperties().isEmpty());
    EXPECT_TRUE(doc.SetProperty(u"Type"_s, u"Вносна бележка"_s));
    EXPECT_TRUE(doc.SetProperty(u"Width"_s, u"15.0"_s));
    // Replacing Type keeps it ahead of Width, just as for elements.
    EXPECT_TRUE(doc.SetProperty(u"Type"_s, u"Празен документ"_s));
    EXPECT_EQ(propertyNames(doc), (QStringList{u"Type"_s, u"Width"_s}));
    EXPECT_EQ(doc.GetProperty(u"Type"_s), std::optional<QString>(u"Празен документ"_s));
    // An empty text is a value; only a missing value removes.
    EXPECT_TRUE(doc.SetProperty(u"Width"_s, QString()));
    EXPECT_EQ(doc.GetProperty(u"Width"_s), std::optional<QString>(QString()));
    EXPECT_TRUE(doc.SetProperty(u"Type"_s));
    EXPECT_EQ(propertyNames(doc), QStringList{u"Width"_s});
}

TEST(ReportEngineDocument, GetFieldMatchesTheTenCharacterName) {
    ReportEngineDocument doc;
    // A plain element named like the field is no field, so GetField must skip it.
    doc.SetElement(u"ИМЕ"_s, element(u"caption"_s));
    // This name holds the padded field name at the same place as a field key does, but without the
    // key's prefix, so it is never found.
    doc.SetElement(u"1234567ИМЕ       "_s, element(u"not a field"_s));
    doc.SetElement(u"%FIELD:ИМЕНА     :C::Replicate(\"X\",26):L:26%"_s, element(u"имена"_s));
    doc.SetElement(u"%FIELD:ИМЕ       :T:CONTRACTOR:Replicate(\"X\",26):L:26%"_s, element(u"име"_s));
    doc.SetElement(u"%FIELD:ВИД ВАЛУТА:T:CURRENCY:Replicate(\"A\",3):L:3%"_s, element(u"валута"_s));
    // A second key with the same padded name comes later in the list, so every lookup of that name
    // returns the earlier one.
    doc.SetElement(u"%FIELD:ИМЕ       :C::\"X\":L:1%"_s, element(u"second"_s));

    struct Case {
        QString field;
        QString found;  // Text of the element found, "" for none
    };
    // A short name is padded before comparing: for example, the four-letter name padded to ten
    // characters differs from the padded five-letter name at its fifth character, so a mere prefix
    // does not match.
    const Case cases[] = {
        {u"ИМЕ"_s, u"име"_s},  // the first field of that name
        {u"ИМЕНА"_s, u"имена"_s},
        {u"ИМЕН"_s, QString()},  // a field that merely begins so is not found
        {u"име"_s, QString()},   // case-sensitive
        {u"ВИД ВАЛУТА"_s, u"валута"_s},
        {u"ВИД ВАЛУТАX"_s, u"валута"_s},  // 11 characters: compared by the first 10
        {u"ИМЕ       "_s, u"име"_s},      // already padded
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        const Ptr found = doc.GetField(c.field);
        EXPECT_EQ(found ? found->Text : QString(), c.found) << c.field.toStdString();
    }
}

// Moving the last element leaves the order as it was, and an unknown name or a name in other
// letter case changes nothing.
TEST(ReportEngineDocument, BringToFrontMovesOnePairToTheEnd) {
    struct Case {
        QString name;
        QStringList after;
    };
    const Case cases[] = {
        {u"B"_s, {u"A"_s, u"C"_s, u"B"_s}}, {u"A"_s, {u"B"_s, u"C"_s, u"A"_s}},
        {u"C"_s, {u"A"_s, u"B"_s, u"C"_s}}, {u"D"_s, {u"A"_s, u"B"_s, u"C"_s}},
        {u"b"_s, {u"A"_s, u"B"_s, u"C"_s}},
    };
    for (const Case& c : cases) {
        ReportEngineDocument doc;
        auto b = element(u"e2"_s);
        doc.SetElement(u"A"_s, element());
        doc.SetElement(u"B"_s, b);
        doc.SetElement(u"C"_s, element());
        doc.BringToFront(c.name);
        EXPECT_EQ(names(doc), c.after) << c.name.toStdString();
        // The moved pair still holds the very same element object.
        EXPECT_EQ(doc.GetElement(u"B"_s), b);
    }
}

// GetElements hands out the list itself. Writes through it reach the stored elements, and an
// element added during an index walk is visited because size() is read again on every pass.
TEST(ReportEngineDocument, GetElementsIsTheLiveList) {
    ReportEngineDocument doc;
    doc.SetElement(u"A"_s, element());
    int seen = 0;
    auto& list = doc.GetElements();
    for (qsizetype i = 0; i < list.size(); ++i) {
        ++seen;
        list[i].second->Text = u"written"_s;
        if (i == 0) doc.SetElement(u"(2)"_s, element());  // added during the walk
    }
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(doc.GetElement(u"A"_s)->Text, u"written"_s);
}

TEST(ReportEngineDocument, DestroyReleasesListedElementsOnly) {
    auto listed = element();
    auto removed = element();
    listed->Font = 1;
    removed->Font = 2;
    {
        ReportEngineDocument doc;
        doc.SetElement(u"listed"_s, listed);
        doc.SetElement(u"removed"_s, removed);
        // This element is taken out of the list before Destroy, so its font must survive the
        // release.
        doc.SetElement(u"removed"_s);
        doc.SetProperty(u"Type"_s, u"x"_s);
        // Destroy empties both lists and clears the font of the element that is still listed.
        doc.Destroy();
        EXPECT_TRUE(doc.GetElements().isEmpty());
        EXPECT_TRUE(doc.GetProperties().isEmpty());
        EXPECT_FALSE(listed->Font.has_value());
        // The font is set again, so any release by the destructor would show up as a cleared value
        // after the block.
        listed->Font = 3;
    }  // the destructor finds nothing left to release
    EXPECT_TRUE(listed->Font.has_value());
    EXPECT_TRUE(removed->Font.has_value());

    auto kept = element();
    kept->Font = 4;
    {
        // Without an explicit Destroy, the destructor releases the fonts of the listed elements.
        ReportEngineDocument doc;
        doc.SetElement(u"kept"_s, kept);
    }
    EXPECT_FALSE(kept->Font.has_value());
}

// Each test gets a fresh temporary folder; files() lists every file in it, hidden ones too, so
// that leftover files are caught.
class DocumentFiles : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir dir;
};

TEST_F(DocumentFiles, SaveFileWithoutAnyNameWritesNothing) {
    ReportEngineDocument doc;
    doc.SetProperty(u"Type"_s, u"x"_s);
    EXPECT_EQ(doc.SaveFile(), ReportEngineDocument::SaveResult::NoName);
    // A name made only of blanks counts as no name at all.
    EXPECT_EQ(doc.SaveFile(u"   "_s), ReportEngineDocument::SaveResult::NoName);
    // LoadFile with no name returns -1 and reads nothing.
    EXPECT_EQ(doc.LoadFile(), -1);
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(DocumentFiles, SaveFileWithoutNameWritesTheLastFileAgain) {
    ReportEngineDocument doc;
    doc.SetProperty(u"Width"_s, u"15.0"_s);
    ASSERT_EQ(doc.SaveFile(path(u"VB.red"_s)), ReportEngineDocument::SaveResult::Written);
    const QByteArray first = *fs::readAll(path(u"VB.red"_s));
    EXPECT_TRUE(first.contains("'15.0'"));

    doc.SetProperty(u"Width"_s, u"30.0"_s);
    // With no name given, the save goes to the path of the previous save.
    EXPECT_EQ(doc.SaveFile(), ReportEngineDocument::SaveResult::Written);
    const QByteArray second = *fs::readAll(path(u"VB.red"_s));
    EXPECT_TRUE(second.contains("'30.0'"));
    // Rewriting leaves only the one file, with no temporary file beside it.
    EXPECT_EQ(files(), QStringList{u"VB.red"_s});
}

TEST_F(DocumentFiles, ConstructionLoadsOnlyANonBlankName) {
    for (const QString& blank : {QString(), u"  "_s}) {
        // A null or blank name loads nothing.
        ReportEngineDocument doc(blank);
        // Nothing was loaded, so no name is remembered.
        EXPECT_EQ(doc.SaveFile(), ReportEngineDocument::SaveResult::NoName);
    }

    ReportEngineDocument source;
    source.SetElement(u"A"_s, element(u"text"_s));
    source.SetProperty(u"Type"_s, u"Вносна бележка"_s);
    ASSERT_EQ(source.SaveFile(path(u"VB.red"_s)), ReportEngineDocument::SaveResult::Written);
    ReportEngineDocument loaded(path(u"VB.red"_s));
    EXPECT_EQ(names(loaded), QStringList{u"A"_s});
    EXPECT_EQ(loaded.GetProperty(u"Type"_s), std::optional<QString>(u"Вносна бележка"_s));

    // A missing file leaves an empty document that still remembers the name.
    ReportEngineDocument missing(path(u"NR.red"_s));
    // A missing file is no error at construction: the element list stays empty, and the name is
    // kept for a later SaveFile.
    EXPECT_TRUE(missing.GetElements().isEmpty());
    EXPECT_EQ(missing.SaveFile(), ReportEngineDocument::SaveResult::Written);
    EXPECT_TRUE(fs::isFile(path(u"NR.red"_s)));
}

TEST_F(DocumentFiles, LoadFileAddsToWhatTheDocumentHolds) {
    ReportEngineDocument source;
    source.SetElement(u"B"_s, element(u"from file"_s));
    source.SetProperty(u"Type"_s, u"file"_s);
    ASSERT_EQ(source.SaveFile(path(u"T.red"_s)), ReportEngineDocument::SaveResult::Written);

    ReportEngineDocument doc;
    doc.SetElement(u"A"_s, element(u"kept"_s));
    doc.SetElement(u"B"_s, element(u"replaced"_s));
    doc.SetProperty(u"Width"_s, u"1"_s);
    // Loading merges into what is there: A stays, B is replaced in its own slot by the file's
    // element, the file's Type is appended after Width, and the call returns 0.
    EXPECT_EQ(doc.LoadFile(path(u"T.red"_s)), 0);
    EXPECT_EQ(names(doc), (QStringList{u"A"_s, u"B"_s}));
    EXPECT_EQ(doc.GetElement(u"A"_s)->Text, u"kept"_s);
    EXPECT_EQ(doc.GetElement(u"B"_s)->Text, u"from file"_s);
    EXPECT_EQ(propertyNames(doc), (QStringList{u"Width"_s, u"Type"_s}));
    // The loaded name is remembered for a later save.
    EXPECT_EQ(doc.SaveFile(), ReportEngineDocument::SaveResult::Written);
    // The later save writes the merged document, A included, to the file that was loaded.
    EXPECT_TRUE(fs::readAll(path(u"T.red"_s))->contains("[Element Name='A']"));
}

}  // namespace
