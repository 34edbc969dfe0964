// Saving over a stored document that another user changed or deleted after it
// was opened: the store compares the record under its lock with what the
// window loaded or last wrote, writes nothing when they differ, and the editor
// asks whether to save a copy, write over it or cancel.

#include <QTest>

#include "EditorTestSupport.h"
#include "editor/DocumentCommands.h"
#include "editor/DocumentStore.h"
#include "editor/FieldValueText.h"

using namespace editortest;

namespace {

const QString kYes = QStringLiteral("Да");
const QString kNo = QStringLiteral("Не");
const QString kAttention = QStringLiteral("Внимание!");
const QString kAsCopy = QStringLiteral("Като копие");
const QString kOverIt = QStringLiteral("Върху него");
const QString kCancel = QStringLiteral("Отказ");
const QString kId = QStringLiteral("123420240102567800365432");

QString slip(const QString& branch, int leva) {
    return fieldValueLine(QStringLiteral("КЛОН"), Value(branch)) +
           fieldValueLine(QStringLiteral("ЛЕВА"), Value(double(leva), 0));
}

QString otherChange(bool deleted) {
    return QStringLiteral("Документът е ") +
           (deleted ? QStringLiteral("маркиран за изтриване") : QStringLiteral("променен")) +
           QStringLiteral(" на друга работна станция или в друг прозорец, след като е отворен тук.#") +
           (deleted ? QStringLiteral("\"Върху него\" го записва със стойностите от този прозорец и премахва "
                                     "маркировката за изтриване.#")
                    : QString()) +
           QStringLiteral("Как да бъде записан?");
}

}  // namespace

class SavingOver : public EditorFixture {
  protected:
    void addStored(bool deleted = false, const QString& id = kId) {
        ASSERT_TRUE(addVudiRecord(
            world.firm, {id, QDate(2024, 1, 2), QStringLiteral("vb"), slip(QStringLiteral("Пловдив"), 75),
                         QStringLiteral("Стар"), deleted}));
    }
    void save(DocumentEditor* editor) {
        press(editor->SaveBtn());
        settle();
    }
    VudiRow stored(const QString& id = kId) {
        for (const VudiRow& r : vudiRows(world.firm))
            if (text::rTrim(r.id) == id) return r;
        return {};
    }
};

// Two workstations: each has a data store of its own over one firm folder.
// Document X is loaded through the first, then the second does something with
// it, then the first saves over it.
TEST_F(SavingOver, TheStoreComparesTheRecordWithWhatTheCallerLoaded) {
    dbf::Engine otherTables;
    DatabaseEngine other(otherTables);
    other.SetAppContext(world.app);
    other.SetRetryInterval(10);
    const QDate today = QDate::currentDate();
    const QString mine = slip(QStringLiteral("Варна"), 80);
    const QString theirs = slip(QStringLiteral("Русе"), 90);

    enum Elsewhere { Nothing, Changed, MarkedDeleted, PackedAway, Recalled };
    const struct {
        const char* name;
        bool deletedAtLoad;
        Elsewhere elsewhere;
        StoreOutcome outcome;
    } rows[] = {
        {"changed", false, Changed, StoreOutcome::ChangedElsewhere},
        {"marked deleted", false, MarkedDeleted, StoreOutcome::DeletedElsewhere},
        {"packed away", false, PackedAway, StoreOutcome::NotFound},
        {"nothing", false, Nothing, StoreOutcome::Written},
        // A mark that was there at loading is no difference, nor one taken away since.
        {"nothing, marked deleted at loading", true, Nothing, StoreOutcome::Written},
        {"the mark taken away", true, Recalled, StoreOutcome::Written},
        {"changed, marked deleted at loading", true, Changed, StoreOutcome::ChangedElsewhere},
    };
    int n = 10;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // A document of its own for each row.
        const QString id = kId.left(22) + QString::number(n++);
        addStored(r.deletedAtLoad, id);
        DocumentStore first;
        const std::optional<StoredDocument> loaded = first.find(id);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->date, QDate(2024, 1, 2));
        EXPECT_EQ(loaded->deleted, r.deletedAtLoad);

        DocumentStore second(&other);
        const std::optional<StoredDocument> theirsLoaded = second.find(id);
        ASSERT_TRUE(theirsLoaded);
        switch (r.elsewhere) {
            case Changed:
                ASSERT_EQ(second.overwrite(id, today, theirs, theirsLoaded->state()), StoreOutcome::Written);
                break;
            case MarkedDeleted:
            case Recalled:
                ASSERT_EQ(second.toggleDeleteMark(id), StoreOutcome::Written);
                break;
            case PackedAway: {
                ASSERT_EQ(second.toggleDeleteMark(id), StoreOutcome::Written);
                const QString alias = other.UseConf(QStringLiteral("VUDI"), true);
                ASSERT_FALSE(alias.isEmpty());
                ASSERT_TRUE(other.Pack());
                other.Close(alias);
                break;
            }
            case Nothing:
                break;
        }
        const QByteArray before = vudiBytes(world.firm);
        const VudiRow was = stored(id);

        RecordState now;
        EXPECT_EQ(first.overwrite(id, today, mine, loaded->state(), &now), r.outcome);
        if (r.outcome == StoreOutcome::Written) {
            const VudiRow is = stored(id);
            EXPECT_EQ(is.data, mine);
            EXPECT_EQ(is.date, today);
            EXPECT_EQ(is.deleted, was.deleted) << "the mark stays as it is";
            EXPECT_EQ(now, (RecordState{today, mine, was.deleted}));
            continue;
        }
        EXPECT_EQ(vudiBytes(world.firm), before) << "nothing is written";
        if (r.outcome == StoreOutcome::NotFound) continue;
        // `now` is the record as the other user left it; written over as that,
        // it goes through, and the mark stays.
        EXPECT_EQ(now, (RecordState{was.date, was.data, was.deleted}));
        EXPECT_EQ(first.overwrite(id, today, mine, now, &now), StoreOutcome::Written);
        EXPECT_EQ(stored(id).data, mine);
        EXPECT_EQ(stored(id).deleted, was.deleted);
        EXPECT_EQ(now, (RecordState{today, mine, was.deleted}));
    }
}

// Written over with the mark taken away: the record holds the values and no
// mark; a record without a mark stays without one.
TEST_F(SavingOver, TheStoreTakesTheMarkAwayWithTheValuesWhenAsked) {
    const QDate today = QDate::currentDate();
    const QString mine = slip(QStringLiteral("Варна"), 80);
    for (const bool deleted : {true, false}) {
        SCOPED_TRACE(deleted ? "marked" : "not marked");
        const QString id = kId.left(22) + (deleted ? QStringLiteral("01") : QStringLiteral("02"));
        addStored(deleted, id);
        DocumentStore store;
        const std::optional<StoredDocument> loaded = store.find(id);
        ASSERT_TRUE(loaded);
        RecordState now;
        EXPECT_EQ(store.overwrite(id, today, mine, loaded->state(), &now, true), StoreOutcome::Written);
        EXPECT_EQ(now, (RecordState{today, mine, false}));
        EXPECT_EQ(stored(id).data, mine);
        EXPECT_FALSE(stored(id).deleted);
    }
}

// One document open in two windows: the second window's save over changes
// the record; the first is asked, and "Като копие" keeps both versions. After
// each save a window's next save over goes through without a question.
TEST_F(SavingOver, ACopyKeepsBothVersionsAndEachWindowGoesOnFromWhatItWrote) {
    addStored();
    DocumentEditor* a = OpenStoredDocument(kId);
    DocumentEditor* b = OpenStoredDocument(kId);
    ASSERT_TRUE(a && b);
    b->SetEntryValue(QStringLiteral("КЛОН"), Value(QStringLiteral("Русе")));
    EXPECT_TRUE(savesOverWithoutAQuestion(b));
    ASSERT_TRUE(stored().data.contains(QStringLiteral("[FIELD:КЛОН      ]Русе\r\n")));
    const VudiRow theirs = stored();

    a->SetEntryValue(QStringLiteral("ЛЕВА"), Value(80.0, 0));
    {
        Script script;
        Seen seen, named;
        answer(script, kQuestion, kNo);
        answer(script, kAttention, kAsCopy, &seen);
        answerName(script, QStringLiteral("Мое"), &named);
        save(a);
        EXPECT_EQ(seen.texts, QStringList{otherChange(false)});
        EXPECT_EQ(named.proposedName, QStringLiteral("Стар"));
    }
    QList<VudiRow> rows = vudiRows(world.firm);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].data, theirs.data) << "the other window's version stays";
    EXPECT_EQ(rows[0].date, theirs.date);
    EXPECT_NE(a->DocID(), kId);
    EXPECT_EQ(rows[1].id, a->DocID());
    EXPECT_TRUE(rows[1].data.contains(QStringLiteral("[FIELD:КЛОН      ]Пловдив\r\n")));
    EXPECT_TRUE(rows[1].data.contains(QStringLiteral("[FIELD:ЛЕВА      ]80\r\n")));
    EXPECT_EQ(a->title(), QStringLiteral("Вносна бележка \"Мое\" (") + a->DocID() + u')');

    // Each window holds what it wrote last: no question at their next saves.
    for (DocumentEditor* editor : {a, b}) {
        editor->SetEntryValue(QStringLiteral("ЛЕВА"), Value(99.0, 0));
        EXPECT_TRUE(savesOverWithoutAQuestion(editor));
        EXPECT_TRUE(stored(editor->DocID()).data.contains(QStringLiteral("[FIELD:ЛЕВА      ]99\r\n")));
    }
    EXPECT_EQ(vudiRows(world.firm).size(), 2);
}

// The record marked deleted in the journal after the window opened it: the
// question says so, and that "Върху него" keeps the document; "Върху него"
// writes over it and takes the mark away, "Отказ", Esc, or a window closed
// while the question is open write nothing.
TEST_F(SavingOver, ARecordDeletedElsewhereIsWrittenOverOnlyWhenTheUserSaysSo) {
    const struct {
        const char* name;
        QString caption;  // "" presses Esc
        bool closeFirst;  // the window is closed while the question is open
        bool written;
    } rows[] = {
        {"Отказ", kCancel, false, false},
        {"Esc", QString(), false, false},
        {"the window closed", kOverIt, true, false},
        {"Върху него", kOverIt, false, true},
    };
    addStored();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        DocumentEditor* editor = OpenStoredDocument(kId);
        ASSERT_TRUE(editor);
        const QString title = editor->title();
        const QPointer<DocumentEditor> alive(editor);
        // Marked deleted while the window is open; taken away again after the row.
        DocumentStore journal;
        ASSERT_EQ(journal.toggleDeleteMark(kId), StoreOutcome::Written);
        const QByteArray before = vudiBytes(world.firm);
        editor->SetEntryValue(QStringLiteral("КЛОН"), Value(QStringLiteral("Бургас")));

        Script script;
        Seen seen;
        answer(script, kQuestion, kNo);
        script.when(kAttention, [&](xb::Dialog* d) {
            if (auto* box = qobject_cast<ButtonsBox*>(d)) seen.texts << box->text();
            if (r.closeFirst) editor->close();
            if (r.caption.isEmpty())
                apptest::pressKey(d, xb::key::Esc);
            else
                press(d, r.caption);
        });
        guitest::ShowWatch prompt(DocumentName::titleText());
        save(editor);
        EXPECT_EQ(seen.texts, QStringList{otherChange(true)});
        EXPECT_FALSE(prompt.shown);
        if (!r.written) {
            EXPECT_EQ(vudiBytes(world.firm), before);
        } else {
            const VudiRow row = stored();
            EXPECT_TRUE(row.data.contains(QStringLiteral("[FIELD:КЛОН      ]Бургас\r\n")));
            EXPECT_FALSE(row.deleted) << "the document is kept";
            EXPECT_EQ(vudiRows(world.firm).size(), 1);
            EXPECT_EQ(editor->DocID(), kId);
            EXPECT_EQ(editor->title(), title);
            // The window now holds the record as written, without the mark.
            EXPECT_TRUE(savesOverWithoutAQuestion(editor));
        }
        if (alive) alive->close();
        settle();
        if (stored().deleted) ASSERT_EQ(journal.toggleDeleteMark(kId), StoreOutcome::Written);
    }
}

// Two workstations on one firm folder. The window loads a document; the
// other workstation marks it deleted in its journal; the window's user
// writes over it. The document is kept: the record holds the window's values
// and no mark, the other workstation's pack leaves it, and the window's next
// save asks nothing. A document that carried the mark when the window opened
// it keeps the mark when it is written over another user's change.
TEST_F(SavingOver, WrittenOverADeletionElsewhereTheDocumentIsKeptThroughAPack) {
    dbf::Engine otherTables;
    DatabaseEngine other(otherTables);
    other.SetAppContext(world.app);
    other.SetRetryInterval(10);
    DocumentStore theirs(&other);
    const QString markedAtOpening = kId.left(22) + QStringLiteral("99");
    addStored();
    addStored(true, markedAtOpening);

    DocumentEditor* editor = OpenStoredDocument(kId);
    DocumentEditor* marked = OpenStoredDocument(markedAtOpening);
    ASSERT_TRUE(editor && marked);
    ASSERT_EQ(theirs.toggleDeleteMark(kId), StoreOutcome::Written);
    {
        const std::optional<StoredDocument> loaded = theirs.find(markedAtOpening);
        ASSERT_TRUE(loaded);
        ASSERT_EQ(theirs.overwrite(markedAtOpening, QDate::currentDate(), slip(QStringLiteral("Русе"), 90),
                                   loaded->state()),
                  StoreOutcome::Written);
    }
    for (DocumentEditor* e : {editor, marked}) {
        e->SetEntryValue(QStringLiteral("КЛОН"), Value(QStringLiteral("Бургас")));
        Script script;
        Seen seen;
        answer(script, kQuestion, kNo);
        answer(script, kAttention, kOverIt, &seen);
        save(e);
        EXPECT_EQ(seen.texts, QStringList{otherChange(e == editor)});
    }
    EXPECT_TRUE(stored(kId).data.contains(QStringLiteral("[FIELD:КЛОН      ]Бургас\r\n")));
    EXPECT_FALSE(stored(kId).deleted) << "the document is kept";
    EXPECT_TRUE(stored(markedAtOpening).data.contains(QStringLiteral("[FIELD:КЛОН      ]Бургас\r\n")));
    EXPECT_TRUE(stored(markedAtOpening).deleted) << "marked when it was opened, it stays marked";

    // The other workstation packs the tables: the document kept stays.
    const QString alias = other.UseConf(QStringLiteral("VUDI"), true);
    ASSERT_FALSE(alias.isEmpty());
    ASSERT_TRUE(other.Pack());
    other.Close(alias);
    const QList<VudiRow> rows = vudiRows(world.firm);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(text::rTrim(rows[0].id), kId);
    EXPECT_TRUE(rows[0].data.contains(QStringLiteral("[FIELD:ЛЕВА      ]75\r\n")));

    editor->SetEntryValue(QStringLiteral("ЛЕВА"), Value(99.0, 0));
    EXPECT_TRUE(savesOverWithoutAQuestion(editor));
    EXPECT_TRUE(stored(kId).data.contains(QStringLiteral("[FIELD:ЛЕВА      ]99\r\n")));
    EXPECT_FALSE(stored(kId).deleted);
    marked->Destroy();
}
