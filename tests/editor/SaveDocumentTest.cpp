// Saving documents into a real firm's VUDI table and opening them again by
// identifier: a new document under a name, the question of a stored one
// ("Да" makes a copy, "Не" writes over it, Esc writes nothing), the field value
// text read back into equal values, and the saves that cannot be made.

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>

#include "EditorTestSupport.h"
#include "common/HelperProcess.h"
#include "editor/DocumentCommands.h"
#include "editor/FieldValueText.h"
#include "nomenclature/OpenDocument.h"
#include "platform/table/RawFile.h"

using namespace editortest;

namespace {

// Button captions handed to answer(): the scripted answer presses the button with this text in the
// named box.
const QString kYes = QStringLiteral("Да");
const QString kNo = QStringLiteral("Не");
const QString kAttention = QStringLiteral("Внимание!");
// Identifier of the record that addStored() writes and that the tests open again with
// OpenStoredDocument().
const QString kStoredId = QStringLiteral("123420240102567800365432");

// The field value text of a deposit slip with the branch and the amount given.
QString slipText(const DocumentEditor& editor) {
    // Builds the stored text a save should give: one fieldValueLine per edit field, in the order
    // EditFields() lists them. A row's data is compared with it whole, so both the field order and
    // each line's form must match.
    QString text;
    for (const DocumentEditor::EditField& e : editor.EditFields())
        text += fieldValueLine(e.name, e.get->value);
    return text;
}

// Two lines, the branch and "75" leva, in the stored form: the name is padded to ten characters
// inside "[FIELD:" and "]", and each line ends in CRLF.
QString storedSlip(const QString& branch) {
    return QStringLiteral("[FIELD:КЛОН      ]") + branch + QStringLiteral("\r\n[FIELD:ЛЕВА      ]75\r\n");
}

}  // namespace

// Each test scripts its answers in a Script before calling save(). The answers are given when the
// dialogs appear inside the press.
class Saving : public EditorFixture {
  protected:
    // Presses "Запис" of an editor; the answers are scripted before.
    void save(DocumentEditor* editor) {
        press(editor->SaveBtn());
        // Lets the scripted dialogs run and the save finish before the test looks at the table or
        // the editor.
        settle();
    }
    // Writes one VUDI record: kStoredId, dated 2024-01-02, type "vb", branch "Пловдив", name
    // "Стар". `deleted` sets its delete mark, which the overwrite test needs to see kept.
    void addStored(bool deleted = false) {
        ASSERT_TRUE(addVudiRecord(world.firm,
                                  {kStoredId, QDate(2024, 1, 2), QStringLiteral("vb"),
                                   storedSlip(QStringLiteral("Пловдив")), QStringLiteral("Стар"), deleted}));
    }
};

TEST_F(Saving, ANewDocumentSavedUnderANameGetsAnIdentifierARecordAndItsTitle) {
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    typeInto(editor->editField(QStringLiteral("КЛОН"))->get, QStringLiteral("Централен"));
    // A number with no decimals, which fieldValueText writes as "1250", the line checked below.
    editor->SetEntryValue(QStringLiteral("ЛЕВА"), Value(1250.0, 0));

    // answerName types the name into the prompt and presses OK. Seen records what the prompt
    // offered, which for a new document is nothing.
    Script script;
    Seen seen;
    answerName(script, QStringLiteral("Наем за март"), &seen);
    // Records whether a box titled kQuestion is ever shown while the watch lives.
    guitest::ShowWatch question(kQuestion);
    save(editor);
    EXPECT_FALSE(question.shown) << "a new document is not asked about";
    EXPECT_EQ(seen.proposedName, QString());

    const QString id = editor->DocID();
    // The identifier is exactly 24 digits, with no other characters.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{24}$")).match(id).hasMatch()) << id.toStdString();
    // The eight characters from index 4 hold the date of the save as yyyyMMdd, and index 16 holds
    // '0'.
    EXPECT_EQ(id.mid(4, 8), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(id.at(16), u'0');
    const QList<VudiRow> rows = vudiRows(world.firm);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].id, id);
    EXPECT_EQ(rows[0].date, QDate::currentDate());
    // The type column holds the type padded with blanks to 10 characters.
    EXPECT_EQ(rows[0].type, text::padR(QStringLiteral("vb"), 10));
    // The name is compared after right-trimming, because the column is stored wider than the name.
    EXPECT_EQ(text::rTrim(rows[0].name), QStringLiteral("Наем за март"));
    EXPECT_EQ(rows[0].data, slipText(*editor));
    // One CRLF per edit field, so every field is written, the empty ones included.
    EXPECT_EQ(rows[0].data.count(QStringLiteral("\r\n")), editor->EditFields().size());
    EXPECT_TRUE(rows[0].data.contains(QStringLiteral("[FIELD:ЛЕВА      ]1250\r\n")));
    // The title is the type's caption, the name in quotes, then the identifier in parentheses.
    EXPECT_EQ(editor->title(), QStringLiteral("Вносна бележка \"Наем за март\" (") + id + u')');

    // Opened again by its identifier: the same values, name and title.
    DocumentEditor* again = OpenStoredDocument(id);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->title(), editor->title());
    EXPECT_EQ(again->DocName(), QStringLiteral("Наем за март"));
    EXPECT_EQ(again->DocID(), id);
    // Reading the stored text back gives every field the value the saving editor held.
    EXPECT_EQ(fieldValues(*again), fieldValues(*editor));
}

// A name pasted into the prompt (Ctrl+V through its window) or dropped on it
// comes in as typing would give it: a tab or a line break becomes a blank, and
// what code page 1251 cannot hold is left out with a tone instead of being
// stored as "?". The stored name is what the prompt showed; the journal shows
// it on one line and the editor opened again has it in its title.
TEST_F(Saving, APastedOrDroppedNameIsStoredAsTypingWouldGiveIt) {
    // The emoji and the CJK characters are outside code page 1251 and are left out. The tab and
    // the LF become blanks. "—" and "€" are in 1251 and stay. The blank before the emoji also
    // stays, which gives "Име —€ TAB LF".
    const QString given = QStringLiteral("Име 😀中文—€\tTAB\nLF");
    const QString typed = QStringLiteral("Име —€ TAB LF");
    // The two ways of giving the text, each run on its own new editor.
    const struct {
        const char* way;
        std::function<void(DocumentName*)> give;
    } ways[] = {
        {"Ctrl+V",
         [&](DocumentName* prompt) {
             // The text goes to the clipboard and Ctrl+V is pressed in the prompt's window, so it
             // arrives as a paste.
             QApplication::clipboard()->setText(given);
             guitest::keyboardKey(prompt->widget(), Qt::Key_V, Qt::ControlModifier);
         }},
        {"a drop",
         [&](DocumentName* prompt) {
             EXPECT_TRUE(guitest::dropThroughWindow(prompt->NameField->widget(), given));
         }},
    };
    QStringList ids;
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
        ASSERT_TRUE(editor);
        Script script;
        QString shown;
        int tones = 0;
        bool answered = false;
        // The handler runs when a box with the prompt's title appears. `answered` shows that it
        // did.
        script.when(
            DocumentName::titleText(),
            [&](xb::Dialog* d) {
                auto* prompt = static_cast<DocumentName*>(d);
                // Only the tones sounded while the text is given are counted, not any from before.
                const int before = xb::tonesSounded();
                w.give(prompt);
                tones = xb::tonesSounded() - before;
                // What the prompt shows before OK, which is also what must reach the record.
                shown = prompt->NameField->editBuffer();
                press(d, QStringLiteral("ОК"));
            },
            &answered);
        save(editor);
        ASSERT_TRUE(answered);
        EXPECT_EQ(shown, typed);
        // A single tone for the whole paste or drop, though several characters are left out.
        EXPECT_EQ(tones, 1) << "what is left out is heard";
        ASSERT_FALSE(editor->DocID().isEmpty());
        ids << editor->DocID();
        EXPECT_EQ(editor->DocName(), typed);
        // Finds this editor's record among all rows; on the second pass the table holds both
        // records.
        for (const VudiRow& row : vudiRows(world.firm))
            if (row.id == editor->DocID()) EXPECT_EQ(text::rTrim(row.name), typed);
        DocumentEditor* again = OpenStoredDocument(editor->DocID());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->title(), QStringLiteral("Вносна бележка \"") + typed + QStringLiteral("\" (") +
                                      editor->DocID() + u')');
    }
    // One record per way of giving the name.
    ASSERT_EQ(vudiRows(world.firm).size(), 2);

    // Opens the document journal through the "OpenDoc()" command. After settling, it is the last
    // window in the queue.
    expr::evaluate(QStringLiteral("OpenDoc()"), expr::commandContext());
    settle();
    const QList<xb::Part*> queue = world.app->windowQueue();
    auto* journal = queue.isEmpty() ? nullptr : qobject_cast<OpenDocument*>(queue.last());
    ASSERT_TRUE(journal);
    // A journal line is the caption, the quoted name, "от", the date as dtoc gives it, and "г.".
    // Both records share name and date, so the two lines are equal.
    const QString line = QStringLiteral("Вносна бележка \"") + typed + QStringLiteral("\" от ") +
                         text::dtoc(QDate::currentDate()) + QStringLiteral("г.");
    QStringList items;
    // The list's items are numbered from 1.
    for (int p = 1; p <= journal->oList->numItems(); ++p) items << journal->oList->getItem(p);
    EXPECT_EQ(items, (QStringList{line, line}));
    // Closes the journal before the test ends.
    journal->Destroy();
    settle();
}

TEST_F(Saving, AnEmptyNameIsANameAndTheTitleHasNoQuotes) {
    DocumentEditor* editor = world.fromMenu(QStringLiteral("NR()"));
    ASSERT_TRUE(editor);
    Script script;
    // An empty string is an answer given with OK, unlike std::nullopt, which cancels the prompt.
    answerName(script, QString());
    save(editor);
    ASSERT_FALSE(editor->DocID().isEmpty());
    EXPECT_EQ(editor->title(), QStringLiteral("Нареждане разписка (") + editor->DocID() + u')');
    // With no quotes in the title, the stored name column is blank.
    EXPECT_EQ(text::rTrim(vudiRows(world.firm).value(0).name), QString());
}

TEST_F(Saving, NoWritesOverTheStoredRecordInPlaceAndItsDeleteMarkStays) {
    // The stored record carries the delete mark.
    addStored(true);
    DocumentEditor* editor = OpenStoredDocument(kStoredId);
    ASSERT_TRUE(editor);
    const QString title = QStringLiteral("Вносна бележка \"Стар\" (") + kStoredId + u')';
    EXPECT_EQ(editor->title(), title);
    EXPECT_EQ(editor->DocName(), QStringLiteral("Стар"));
    EXPECT_EQ(editor->editField(QStringLiteral("КЛОН"))->get->value, Value(QStringLiteral("Пловдив")));
    EXPECT_EQ(editor->editField(QStringLiteral("ЛЕВА"))->get->value, Value(75.0));
    editor->SetEntryValue(QStringLiteral("КЛОН"), Value(QStringLiteral("Варна")));

    Script script;
    Seen seen;
    // "Не" at the question means writing over the record. Seen keeps the question's text.
    answer(script, kQuestion, kNo, &seen);
    // Writing over keeps the stored name, so the name prompt must not appear.
    guitest::ShowWatch prompt(DocumentName::titleText());
    save(editor);
    EXPECT_EQ(seen.texts,
              QStringList{QStringLiteral("Документът вече съществува, да бъде ли създадено копие?")});
    EXPECT_FALSE(prompt.shown);

    const QList<VudiRow> rows = vudiRows(world.firm);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].id, kStoredId);
    // The date column takes the date of the save, while the name and the type stay as stored.
    EXPECT_EQ(rows[0].date, QDate::currentDate());
    EXPECT_EQ(text::rTrim(rows[0].name), QStringLiteral("Стар"));
    EXPECT_EQ(text::rTrim(rows[0].type), QStringLiteral("vb"));
    // The whole text is rewritten from the editor's fields, with the changed branch in it.
    EXPECT_EQ(rows[0].data, slipText(*editor));
    EXPECT_TRUE(rows[0].data.contains(QStringLiteral("[FIELD:КЛОН      ]Варна")));
    EXPECT_TRUE(rows[0].deleted);
    EXPECT_EQ(editor->title(), title);
    EXPECT_EQ(editor->DocID(), kStoredId);
}

TEST_F(Saving, YesSavesACopyUnderANewIdentifierAndLeavesTheOriginal) {
    addStored();
    // Taken before the save, to show the original record is left unchanged byte for byte.
    const VudiRow original = vudiRows(world.firm).value(0);
    DocumentEditor* editor = OpenStoredDocument(kStoredId);
    ASSERT_TRUE(editor);
    editor->SetEntryValue(QStringLiteral("КЛОН"), Value(QStringLiteral("Варна")));

    Script script;
    Seen seen;
    answer(script, kQuestion, kYes);
    // The prompt for the copy offers the stored name "Стар"; it is answered with "Копие".
    answerName(script, QStringLiteral("Копие"), &seen);
    save(editor);
    EXPECT_EQ(seen.proposedName, QStringLiteral("Стар"));

    const QList<VudiRow> rows = vudiRows(world.firm);
    ASSERT_EQ(rows.size(), 2);
    // The original stays first; the copy is appended as the second record.
    EXPECT_EQ(rows[0].id, original.id);
    EXPECT_EQ(rows[0].date, original.date);
    EXPECT_EQ(rows[0].data, original.data);
    EXPECT_EQ(rows[0].name, original.name);
    EXPECT_NE(rows[1].id, kStoredId);
    EXPECT_EQ(rows[1].id, editor->DocID());
    EXPECT_EQ(text::rTrim(rows[1].name), QStringLiteral("Копие"));
    EXPECT_TRUE(rows[1].data.contains(QStringLiteral("[FIELD:КЛОН      ]Варна")));
    // The editor now carries the copy's identifier and name in its title.
    EXPECT_EQ(editor->title(), QStringLiteral("Вносна бележка \"Копие\" (") + editor->DocID() + u')');
}

TEST_F(Saving, EscAtTheQuestionOrACancelledPromptWritesNothing) {
    addStored();
    // The table file's bytes before any save, so "nothing written" covers the header as well as
    // the records.
    const QByteArray before = vudiBytes(world.firm);
    DocumentEditor* editor = OpenStoredDocument(kStoredId);
    ASSERT_TRUE(editor);
    const QString title = editor->title();
    editor->SetEntryValue(QStringLiteral("КЛОН"), Value(QStringLiteral("Варна")));

    {
        Script script;
        bool asked = false;
        // The question is answered with no button, which is the Esc case. `asked` confirms it was
        // shown.
        answer(script, kQuestion, QString(), nullptr, &asked);
        save(editor);
        EXPECT_TRUE(asked);
    }
    EXPECT_EQ(vudiBytes(world.firm), before);
    EXPECT_EQ(editor->DocID(), kStoredId);
    EXPECT_EQ(editor->title(), title);

    // "Да" and then no name: nothing written, and the editor keeps no identifier.
    {
        Script script;
        answer(script, kQuestion, kYes);
        // std::nullopt cancels the name prompt after "Да".
        answerName(script, std::nullopt);
        save(editor);
    }
    EXPECT_EQ(vudiBytes(world.firm), before);
    EXPECT_TRUE(editor->DocID().isEmpty());
    EXPECT_EQ(editor->title(), title);
    // So the next save is a new document's: no question, a new record.
    {
        Script script;
        guitest::ShowWatch question(kQuestion);
        answerName(script, QStringLiteral("Трети"));
        save(editor);
        EXPECT_FALSE(question.shown);
    }
    // The original record plus the one saved as "Трети".
    EXPECT_EQ(vudiRows(world.firm).size(), 2);

    // A new document whose prompt is cancelled.
    DocumentEditor* fresh = world.fromMenu(QStringLiteral("SDD()"));
    ASSERT_TRUE(fresh);
    // The table's bytes with its two records, compared after the cancelled prompt.
    const QByteArray twoRecords = vudiBytes(world.firm);
    Script script;
    answerName(script, std::nullopt);
    save(fresh);
    EXPECT_EQ(vudiBytes(world.firm), twoRecords);
    EXPECT_TRUE(fresh->DocID().isEmpty());
    // A document never saved has only its caption and "*" as its title.
    EXPECT_EQ(fresh->title(), QStringLiteral("Съгласие за директен дебит*"));
}

TEST_F(Saving, ARecordOrTheAppendHeldByAnotherWorkstationIsReportedAndNothingIsWritten) {
    addStored();
    // Another workstation: a process with a data store of its own.
    HelperProcess other(QStringLiteral(DATA_LOCK_HELPER),
                        {world.program, world.firm, QStringLiteral("VUDI")});
    ASSERT_EQ(other.line(), QStringLiteral("ok"));
    // Locks record 1, the stored document.
    ASSERT_EQ(other.ask(QStringLiteral("lock 1")), QStringLiteral("ok"));
    const QByteArray before = vudiBytes(world.firm);

    DocumentEditor* stored = OpenStoredDocument(kStoredId);
    ASSERT_TRUE(stored);
    const QString title = stored->title();
    stored->SetEntryValue(QStringLiteral("КЛОН"), Value(QStringLiteral("Варна")));
    {
        Script script;
        Seen seen;
        // "Не" asks for an overwrite, which meets the lock. The box that follows is answered with
        // OK and its text kept.
        answer(script, kQuestion, kNo);
        answer(script, kAttention, QStringLiteral("ОК"), &seen);
        save(stored);
        EXPECT_EQ(
            seen.texts,
            QStringList{QStringLiteral("Документът е зает от друг потребител!#Документът не е записан.")});
    }
    EXPECT_EQ(vudiBytes(world.firm), before);
    EXPECT_EQ(stored->DocID(), kStoredId);
    EXPECT_EQ(stored->title(), title);
    // The edited value stays in the editor after the refused save.
    EXPECT_EQ(stored->editField(QStringLiteral("КЛОН"))->get->value, Value(QStringLiteral("Варна")));
    ASSERT_EQ(other.ask(QStringLiteral("unlock 1")), QStringLiteral("ok"));

    // The append lock held elsewhere: a new document is not stored.
    ASSERT_EQ(other.ask(QStringLiteral("appendlock")), QStringLiteral("ok"));
    DocumentEditor* fresh = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(fresh);
    // Times the refused save, checked below against 20 seconds.
    QElapsedTimer took;
    took.start();
    {
        Script script;
        Seen seen;
        answerName(script, QStringLiteral("Нов"));
        answer(script, kAttention, QStringLiteral("ОК"), &seen);
        save(fresh);
        // The table's index is held with it: the table does not open, and the
        // box says which file another user has.
        ASSERT_EQ(seen.texts.size(), 1);
        EXPECT_TRUE(
            seen.texts[0].startsWith(QStringLiteral("Таблицата с документи не може да бъде отворена!#")));
        EXPECT_TRUE(seen.texts[0].endsWith(
            QStringLiteral("vudi1.cdx\" се използва в момента от друг потребител.#Документът не е записан.")))
            << seen.texts[0].toStdString();
    }
    EXPECT_LT(took.elapsed(), 20000) << "the store's retries end within their budget";
    EXPECT_EQ(vudiBytes(world.firm), before);
    EXPECT_TRUE(fresh->DocID().isEmpty());
    EXPECT_EQ(fresh->title(), QStringLiteral("Вносна бележка*"));

    // Once the other workstation is done, both saves go through.
    ASSERT_EQ(other.ask(QStringLiteral("appendunlock")), QStringLiteral("ok"));
    {
        Script script;
        answerName(script, QStringLiteral("Нов"));
        save(fresh);
    }
    EXPECT_FALSE(fresh->DocID().isEmpty());
    // The stored record and the new one.
    EXPECT_EQ(vudiRows(world.firm).size(), 2);
}

TEST_F(Saving, ATableThatDoesNotOpenIsReportedAndNothingIsWritten) {
    DocumentEditor* editor = world.fromMenu(QStringLiteral("PNKP()"));
    ASSERT_TRUE(editor);
    const QByteArray before = vudiBytes(world.firm);
    Script script;
    Seen seen;
    answerName(script, QStringLiteral("Нов"));
    answer(script, kAttention, QStringLiteral("ОК"), &seen);
    {
        // Within this block, opening any file whose path ends in "vudi.dbf" (in any case) is made
        // to fail. Other files open normally, and the fault ends with the scope.
        dbf::ScopedIoFault fault([](dbf::IoOp op, const QString& path) {
            return op == dbf::IoOp::Open && path.endsWith(QStringLiteral("vudi.dbf"), Qt::CaseInsensitive);
        });
        save(editor);
    }
    ASSERT_EQ(seen.texts.size(), 1);
    EXPECT_TRUE(seen.texts[0].startsWith(QStringLiteral("Таблицата с документи не може да бъде отворена!#")));
    // The box names the table file and says it is damaged or cannot be read.
    EXPECT_TRUE(seen.texts[0].endsWith(
        QStringLiteral("vudi.dbf\" е повредена или не може да бъде прочетена.#Документът не е записан.")))
        << seen.texts[0].toStdString();
    EXPECT_EQ(vudiBytes(world.firm), before);
    // With nothing written, the new document keeps no identifier.
    EXPECT_TRUE(editor->DocID().isEmpty());
}

TEST_F(Saving, AnOverwriteThatFindsNoRecordOffersToSaveTheDocumentAsANewOne) {
    addStored();
    DocumentEditor* editor = OpenStoredDocument(kStoredId);
    ASSERT_TRUE(editor);
    // Meanwhile the record is deleted and the tables packed.
    {
        // Opens the table exclusively outside the editor, deletes record 1 and packs it away. The
        // editor's identifier then matches no record. The area is closed so the save can open the
        // table.
        dbf::Engine& e = dbf::Engine::global();
        dbf::OpenOptions o;
        o.exclusive = true;
        dbf::WorkArea* a = e.use(world.firm + QStringLiteral("vudi.dbf"), o);
        ASSERT_TRUE(a);
        a->goTo(1);
        a->deleteRecord();
        ASSERT_TRUE(a->pack());
        e.closeArea(a->number());
    }
    editor->SetEntryValue(QStringLiteral("КЛОН"), Value(QStringLiteral("Варна")));
    const QString offer = QStringLiteral(
        "Документът не е намерен в таблицата с документи.#Да бъде ли записан като нов документ?");
    {
        Script script;
        Seen seen;
        // "Не" asks for an overwrite. The offer to save as a new document follows under kAttention
        // and is refused.
        answer(script, kQuestion, kNo);
        answer(script, kAttention, kNo, &seen);
        save(editor);
        EXPECT_EQ(seen.texts, QStringList{offer});
    }
    // The refused offer writes nothing, and the editor keeps the stale identifier and the edited
    // value.
    EXPECT_TRUE(vudiRows(world.firm).isEmpty());
    EXPECT_EQ(editor->DocID(), kStoredId);
    EXPECT_EQ(editor->editField(QStringLiteral("КЛОН"))->get->value, Value(QStringLiteral("Варна")));
    {
        Script script;
        Seen seen;
        answer(script, kQuestion, kNo);
        // This time the offer is taken, and the name prompt then offers the stored name.
        answer(script, kAttention, kYes);
        answerName(script, QStringLiteral("Пак"), &seen);
        save(editor);
        EXPECT_EQ(seen.proposedName, QStringLiteral("Стар"));
    }
    const QList<VudiRow> rows = vudiRows(world.firm);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].id, editor->DocID());
    // The new record gets a fresh identifier; kStoredId is not reused.
    EXPECT_NE(editor->DocID(), kStoredId);
    EXPECT_TRUE(rows[0].data.contains(QStringLiteral("[FIELD:КЛОН      ]Варна")));
}

TEST_F(Saving, EveryKindOfValueComesBackEqualWhenTheDocumentIsOpenedAgain) {
    // Each row gives a field's name, its type letter, its picture and its length first. "СУМА" has
    // two decimals, "БРОЙ" two digits, and the "D" fields use the date picture.
    ASSERT_TRUE(writeTemplate(QStringLiteral("kinds"), QStringLiteral("Всички видове"),
                              {{u"ТЕКСТ", "C", "Replicate(\"X\",20)", 20, 1, 9, 8, 0.8},
                               {u"ИМЕ", "T", "Replicate(\"X\",26)", 26, 1, 8, 8, 0.8, "CONTRACTOR"},
                               {u"СУМА", "N", "\"99999999.99\"", 12, 1, 7, 4, 0.8},
                               {u"ЧИСЛО", "N", "\"9999999999\"", 10, 1, 6, 4, 0.8},
                               {u"БРОЙ", "N", "\"99\"", 2, 1, 5, 2, 0.8},
                               {u"СРОК", "D", "\"@D\"", 10, 1, 4, 3, 0.8},
                               {u"ПЛАЩАНЕ", "D", "\"@D\"", 10, 1, 3, 3, 0.8}}));
    DocumentEditor* editor = OpenNewDocument(QStringLiteral("kinds"));
    ASSERT_TRUE(editor);
    typeInto(editor->editField(QStringLiteral("ТЕКСТ"))->get, QStringLiteral("   водещи"));
    typeInto(editor->editField(QStringLiteral("ИМЕ"))->get, QStringLiteral("Ъгъл ЕООД"));
    // Typed with a comma; it comes back below as 1234.5.
    typeInto(editor->editField(QStringLiteral("СУМА"))->get, QStringLiteral("1234,5"));
    editor->SetEntryValue(QStringLiteral("БРОЙ"), Value(5.0, 0));
    editor->SetEntryValue(QStringLiteral("СРОК"), Value(QDate(2024, 3, 15)));
    // "ЧИСЛО" is never filled and "ПЛАЩАНЕ" keeps the empty date.
    Script script;
    answerName(script, QStringLiteral("Видове"));
    save(editor);
    ASSERT_FALSE(editor->DocID().isEmpty());

    const struct {
        const char16_t* field;
        Value value;
        const char16_t* text;
    } expected[] = {
        {u"ТЕКСТ", Value(text::padR(QStringLiteral("   водещи"), 20)), u"   водещи           "},
        {u"ИМЕ", Value(text::padR(QStringLiteral("Ъгъл ЕООД"), 26)), u"Ъгъл ЕООД                 "},
        {u"СУМА", Value(1234.5), u"1234.50"},
        {u"ЧИСЛО", Value(0), u"0"},
        {u"БРОЙ", Value(5.0), u"5"},
        {u"СРОК", Value(QDate(2024, 3, 15)), u"20240315"},
        {u"ПЛАЩАНЕ", Value(QDate()), u"        "},
    };
    const QString data = vudiRows(world.firm).value(0).data;
    DocumentEditor* again = OpenStoredDocument(editor->DocID());
    ASSERT_TRUE(again);
    for (const auto& e : expected) {
        SCOPED_TRACE(QString::fromUtf16(e.field).toStdString());
        const QString field = QString::fromUtf16(e.field);
        // Both the editor that saved and the one opened again must hold the value.
        EXPECT_EQ(editor->editField(field)->get->value, e.value);
        EXPECT_EQ(again->editField(field)->get->value, e.value);
        // Each field's line: the name padded to 10 inside "[FIELD:" and "]", the value text, then
        // CRLF.
        EXPECT_TRUE(data.contains(QStringLiteral("[FIELD:") + text::padR(field, 10) + u']' +
                                  QString::fromUtf16(e.text) + QStringLiteral("\r\n")));
    }
    EXPECT_EQ(fieldValues(*again), fieldValues(*editor));
}

TEST_F(Saving, ADamagedStoredTextLoadsWhatItCanAndIsNotRewritten) {
    // The КЛОН value has control characters in it, and one line has no mark. One line names a
    // field the form lacks, and ИМЕ is 40 characters. ЛЕВА ends in a bare LF, and ДАТА holds no
    // digits. The last line has no "]".
    const QString damaged = QStringLiteral(
                                "[FIELD:КЛОН      ]Пло\x01вдив\x98\r\n"
                                "без разделител\r\n"
                                "[FIELD:НЕПОЗНАТО ]нещо\r\n"
                                "[FIELD:ИМЕ       ]") +
                            QString(40, u'Щ') +
                            QStringLiteral(
                                "\r\n[FIELD:ЛЕВА      ]12.5\n"
                                "[FIELD:ДАТА      ]kъсо\r\n"
                                "[FIELD:МЯСТО");
    ASSERT_TRUE(addVudiRecord(world.firm, {kStoredId, QDate(2024, 1, 2), QStringLiteral("vb"), damaged,
                                           QStringLiteral("Повреден"), false}));
    const QByteArray before = vudiBytes(world.firm);
    Script script;
    Seen seen;
    // The one box expected while opening, answered with OK.
    answer(script, kAttention, QStringLiteral("ОК"), &seen);
    DocumentEditor* editor = OpenStoredDocument(kStoredId);
    ASSERT_TRUE(editor);
    settle();
    // The line of a field the form lacks is named (and kept).
    ASSERT_EQ(seen.texts.size(), 1);
    EXPECT_TRUE(seen.texts[0].contains(QStringLiteral("няма полетата:#НЕПОЗНАТО#")))
        << seen.texts[0].toStdString();
    // The control characters are left out of the branch.
    EXPECT_EQ(editor->editField(QStringLiteral("КЛОН"))->get->value, Value(QStringLiteral("Пловдив")));
    EXPECT_EQ(editor->editField(QStringLiteral("ИМЕ"))->get->value, Value(QString(26, u'Щ')))
        << "cut to what the field holds";
    EXPECT_EQ(editor->editField(QStringLiteral("ЛЕВА"))->get->value, Value(12.5));
    // Every character of "kъсо" is a non-digit and counts as 0, and the missing places give day 0,
    // so the value is the empty date.
    EXPECT_EQ(editor->editField(QStringLiteral("ДАТА"))->get->value, Value(QDate())) << "no date in it";
    // The last line lacks its "]" and is not read, so МЯСТО stays empty.
    EXPECT_EQ(editor->editField(QStringLiteral("МЯСТО"))->get->value, Value(QString()));
    // Esc closes the editor without saving, so the table keeps the damaged text as it was.
    apptest::pressKey(editor, xb::key::Esc);
    settle();
    EXPECT_EQ(vudiBytes(world.firm), before);
}

TEST_F(Saving, AStoredEmptyDateIsFilledWithTodayAndAStoredNameIsKept) {
    // No name is stored, so the title below has no quotes. The date is eight blanks.
    ASSERT_TRUE(addVudiRecord(world.firm, {kStoredId, QDate(2024, 1, 2), QStringLiteral("pnkp"),
                                           QStringLiteral("[FIELD:ДАТА      ]        \r\n"
                                                          "[FIELD:НАРЕДИТЕЛ ]Друга фирма\r\n"),
                                           QString(), false}));
    DocumentEditor* editor = OpenStoredDocument(kStoredId);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title(), QStringLiteral("Преводно нареждане за кредитен превод (") + kStoredId + u')');
    // The blank stored date is read as no date and filled with today's date, while the stored
    // НАРЕДИТЕЛ text is kept.
    EXPECT_EQ(editor->editField(QStringLiteral("ДАТА"))->get->value, Value(QDate::currentDate()));
    EXPECT_EQ(editor->editField(QStringLiteral("НАРЕДИТЕЛ"))->get->value,
              Value(QStringLiteral("Друга фирма")));
}

TEST_F(Saving, AWindowClosedWhileItsNamePromptRunsSavesNothing) {
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    const QByteArray before = vudiBytes(world.firm);
    // Becomes null once the editor is deleted, which CheckWindow checks at the end.
    QPointer<DocumentEditor> alive(editor);
    Script script;
    script.when(DocumentName::titleText(), [editor](xb::Dialog* d) {
        editor->close();  // the application ends, say, and closes its windows
        // A name is typed and OK pressed after the close, yet nothing may be written.
        static_cast<DocumentName*>(d)->NameField->setEditBuffer(QStringLiteral("Късно"));
        press(d, QStringLiteral("ОК"));
    });
    press(editor->SaveBtn());
    settle();
    EXPECT_EQ(vudiBytes(world.firm), before);
    EXPECT_FALSE(world.app->CheckWindow(alive));
}

// The name prompt answered through its window as the window system delivers
// it, the events processed (deferred deletes included) before the prompt's
// loop gets back control, as on a busy desktop: "ОК" still gives the name,
// the other ways nothing, and the editor takes input again each time.
TEST_F(Saving, TheNamePromptsAnswerSurvivesEventsProcessedBeforeItsLoopReturns) {
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    // Clicks a button through the dialog's window handle at the button's centre, mapped into the
    // dialog's coordinates. The click thus travels the way a window-system event would.
    const auto click = [](const QString& caption) {
        return [caption](xb::Dialog* d) {
            xb::PushButton* b = buttonOf(d, caption);
            ASSERT_TRUE(b);
            QWidget* target = b->widget();
            QTest::mouseClick(d->widget()->windowHandle(), Qt::LeftButton, {},
                              target->mapTo(d->widget(), target->rect().center()));
        };
    };
    const struct {
        const char* way;
        std::function<void(xb::Dialog*)> answer;
        std::optional<QString> name;
    } ways[] = {
        {"ОК", click(QStringLiteral("ОК")), QStringLiteral("Наем")},
        {"Отказ", click(QStringLiteral("Отказ")), std::nullopt},
        {"Esc", [](xb::Dialog* d) { QTest::keyClick(d->widget()->windowHandle(), Qt::Key_Escape); },
         std::nullopt},
        {"the close box", [](xb::Dialog* d) { d->widget()->windowHandle()->close(); }, std::nullopt},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        QPointer<xb::Dialog> prompt;
        // Runs once the prompt's own loop has started. It checks that the editor is disabled while
        // the prompt is up, answers, and then processes events and deferred deletes before Run
        // returns.
        QTimer::singleShot(0, [&] {
            settle();
            prompt = guitest::visibleDialog(DocumentName::titleText());
            ASSERT_TRUE(prompt);
            EXPECT_FALSE(editor->isEnabled());
            w.answer(prompt);
            settle();
            guitest::flushDeletes();
        });
        // A new prompt is created over the editor with "  Наем " offered. OK must give "Наем", and
        // each other way nothing.
        EXPECT_EQ((new DocumentName(editor))->Create(QStringLiteral("  Наем "))->Run(), w.name);
        settle();
        guitest::flushDeletes();
        // The prompt has been deleted by the time Run has returned and events are settled.
        EXPECT_FALSE(prompt);
        EXPECT_TRUE(editor->isEnabled());
    }
}
