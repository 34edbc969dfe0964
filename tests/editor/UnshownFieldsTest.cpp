// A stored document whose form lacks one of its fields (a template damaged
// and not written anew): opening says which fields the form lacks, a save
// keeps the stored lines that no field shows, and printing does not pass the
// rules without them.

#include "EditorTestSupport.h"
#include "editor/DocumentCommands.h"
#include "editor/DocumentStore.h"
#include "editor/FieldValueText.h"

using namespace editortest;

namespace {

const QString kAttention = QStringLiteral("Внимание!");
const QString kId = QStringLiteral("432120240102567800365432");
const QString kIbanLine = QStringLiteral("[FIELD:IBAN      ]BG80BNBG96611020345678\r\n");

// What opening says of a credit transfer whose form lacks these fields.
QString lacking(const QString& names) {
    return QStringLiteral("Шаблонът \"red\\pnkp.red\" на документите от вид \"pnkp\" няма полетата:#") +
           names + QStringLiteral("#Стойностите им в документа не се показват, но се пазят при запис.");
}

}  // namespace

class UnshownFields : public EditorFixture {
  protected:
    // "red\PNKP.red" without the field "IBAN", as a damaged file that the
    // start could not write anew leaves it.
    void SetUp() override {
        EditorFixture::SetUp();
        ReportEngineDocument doc;
        ASSERT_EQ(doc.LoadFile(QStringLiteral("red/PNKP.red")), 0);
        const auto iban = doc.GetField(QStringLiteral("IBAN"));
        ASSERT_TRUE(iban);
        QString key;
        for (const auto& [name, element] : doc.GetElements())
            if (element == iban) key = name;
        ASSERT_TRUE(doc.SetElement(key));
        ASSERT_FALSE(doc.GetField(QStringLiteral("IBAN")));
        ASSERT_EQ(doc.SaveFile(QStringLiteral("red/PNKP.red")), ReportEngineDocument::SaveResult::Written);
    }
    void addStored(const QString& data) {
        ASSERT_TRUE(addVudiRecord(world.firm, {kId, QDate(2024, 1, 2), QStringLiteral("pnkp"), data,
                                               QStringLiteral("Наем"), false}));
    }
    // Opens the stored document and answers what opening says.
    DocumentEditor* open(Seen* seen) {
        Script script;
        answer(script, kAttention, QStringLiteral("ОК"), seen);
        DocumentEditor* editor = OpenStoredDocument(kId);
        settle();
        return editor;
    }
};

TEST_F(UnshownFields, OpeningNamesThemAndASaveOverKeepsTheirLines) {
    const QString lost = fieldValueLine(QStringLiteral("СТАРО"), Value(QStringLiteral("  а б  ")));
    addStored(QStringLiteral("[FIELD:КЛОН      ]Централен\r\n") + kIbanLine + lost +
              QStringLiteral("[FIELD:ЛЕВА      ]150\r\n"));
    Seen seen;
    DocumentEditor* editor = open(&seen);
    ASSERT_TRUE(editor);
    EXPECT_EQ(seen.texts, QStringList{lacking(QStringLiteral("IBAN, СТАРО"))});
    EXPECT_EQ(editor->editField(QStringLiteral("КЛОН"))->get->value, Value(QStringLiteral("Централен")));
    EXPECT_FALSE(editor->editField(QStringLiteral("IBAN")));

    editor->SetEntryValue(QStringLiteral("КЛОН"), Value(QStringLiteral("Варна")));
    {
        Script script;
        answer(script, kQuestion, QStringLiteral("Не"));
        press(editor->SaveBtn());
        settle();
    }
    const QString data = vudiRows(world.firm).value(0).data;
    EXPECT_TRUE(data.contains(QStringLiteral("[FIELD:КЛОН      ]Варна")));
    EXPECT_TRUE(data.contains(kIbanLine)) << data.toStdString();
    EXPECT_TRUE(data.contains(lost)) << "a value is kept as it was stored, blanks included";
    EXPECT_EQ(data.count(QStringLiteral("\r\n")), editor->EditFields().size() + 2);

    // Printing: the rules do not pass the order without the payee's IBAN.
    {
        Script script;
        Seen refused;
        answer(script, QStringLiteral("Грешка!"), QStringLiteral("ОК"), &refused);
        press(editor->PrintBtn());
        settle();
        ASSERT_EQ(refused.texts.size(), 1);
        EXPECT_TRUE(refused.texts[0].contains(QStringLiteral("Поле 'IBAN' - липсва в шаблона на документа#")))
            << refused.texts[0].toStdString();
        EXPECT_FALSE(refused.texts[0].contains(QStringLiteral("СТАРО"))) << "no rule needs it";
    }
}

// A window closed before the box comes says nothing; a document whose every
// line has its field says nothing either.
TEST_F(UnshownFields, NothingIsSaidForAWindowGoneOrADocumentWithEveryField) {
    addStored(QStringLiteral("[FIELD:КЛОН      ]Централен\r\n") + kIbanLine);
    {
        guitest::ShowWatch told(kAttention);
        DocumentEditor* editor = OpenStoredDocument(kId);
        ASSERT_TRUE(editor);
        editor->close();
        settle();
        EXPECT_FALSE(told.shown);
    }
    ASSERT_TRUE(GENERATERED().isEmpty());  // the form has its IBAN again
    guitest::ShowWatch told(kAttention);
    DocumentEditor* editor = OpenStoredDocument(kId);
    ASSERT_TRUE(editor);
    settle();
    EXPECT_FALSE(told.shown);
    EXPECT_EQ(editor->editField(QStringLiteral("IBAN"))->get->value,
              Value(QStringLiteral("BG80BNBG96611020345678")));
    EXPECT_TRUE(editor->unshownFields().isEmpty());
}

// Another workstation, whose form is whole, changes the IBAN after this
// window loaded the document; this window's user changes the branch and
// writes over the other change. The user could neither see nor mean the
// IBAN: it stays as the other workstation stored it, also at the next save.
TEST_F(UnshownFields, WrittenOverAnotherUsersChangeTheyAreTakenAsStoredNow) {
    const QString theirIban = QStringLiteral("[FIELD:IBAN      ]BG18RZBB91550123456789\r\n");
    addStored(QStringLiteral("[FIELD:КЛОН      ]Централен\r\n") + kIbanLine);
    Seen opening;
    DocumentEditor* editor = open(&opening);
    ASSERT_TRUE(editor);
    ASSERT_EQ(opening.texts, QStringList{lacking(QStringLiteral("IBAN"))});

    dbf::Engine otherTables;
    DatabaseEngine other(otherTables);
    other.SetAppContext(world.app);
    other.SetRetryInterval(10);
    DocumentStore theirs(&other);
    const std::optional<StoredDocument> loaded = theirs.find(kId);
    ASSERT_TRUE(loaded);
    QString changed = loaded->data;
    changed.replace(kIbanLine, theirIban);
    ASSERT_EQ(theirs.overwrite(kId, QDate::currentDate(), changed, loaded->state()), StoreOutcome::Written);

    editor->SetEntryValue(QStringLiteral("КЛОН"), Value(QStringLiteral("Варна")));
    {
        Script script;
        Seen seen;
        answer(script, kQuestion, QStringLiteral("Не"));
        answer(script, kAttention, QStringLiteral("Върху него"), &seen);
        press(editor->SaveBtn());
        settle();
        ASSERT_EQ(seen.texts.size(), 1);
        EXPECT_TRUE(seen.texts[0].startsWith(QStringLiteral("Документът е променен")))
            << seen.texts[0].toStdString();
    }
    QString data = vudiRows(world.firm).value(0).data;
    EXPECT_TRUE(data.contains(QStringLiteral("[FIELD:КЛОН      ]Варна\r\n"))) << data.toStdString();
    EXPECT_TRUE(data.contains(theirIban)) << data.toStdString();
    EXPECT_FALSE(data.contains(kIbanLine)) << data.toStdString();

    // The window holds the IBAN as stored now: its next save asks nothing and keeps it.
    editor->SetEntryValue(QStringLiteral("КЛОН"), Value(QStringLiteral("Русе")));
    EXPECT_TRUE(savesOverWithoutAQuestion(editor));
    data = vudiRows(world.firm).value(0).data;
    EXPECT_TRUE(data.contains(QStringLiteral("[FIELD:КЛОН      ]Русе\r\n"))) << data.toStdString();
    EXPECT_TRUE(data.contains(theirIban)) << data.toStdString();
}
