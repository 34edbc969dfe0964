// Saves that the firm's files cannot take: a VUDI table the user may not
// write, and a memo file that cannot grow on a full disk. The user is told
// which file and why, and a save that did not go through leaves no record
// that counts as a document.

#include <cerrno>

#include "EditorTestSupport.h"
#include "editor/DocumentCommands.h"
#include "editor/DocumentStore.h"
#include "editor/FieldValueText.h"
#include "platform/fs/Path.h"
#include "platform/table/RawFile.h"

using namespace editortest;

namespace {

const QString kAttention = QStringLiteral("Внимание!");
const QString kStoredId = QStringLiteral("123420240102567800365432");

// Whether a file call is one on a file of the firm folder of that name.
bool onFile(const QString& path, const char* name) {
    return fs::fileName(path).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Records that hold no document and would stay for good: no identifier and
// no delete mark (a pack keeps them).
int blankUndeleted(const QList<VudiRow>& rows) {
    int n = 0;
    for (const VudiRow& r : rows) n += r.id.trimmed().isEmpty() && !r.deleted;
    return n;
}

}  // namespace

class SaveFailure : public EditorFixture {
  protected:
    // A stored deposit slip in the branch "Пловдив".
    void addStored() {
        ASSERT_TRUE(
            addVudiRecord(world.firm, {kStoredId, QDate(2024, 1, 2), QStringLiteral("vb"),
                                       QStringLiteral("[FIELD:КЛОН      ]Пловдив\r\n"), QStringLiteral("Стар")}));
    }
    // The stored slip opened in its editor, its branch changed to "Варна".
    DocumentEditor* openAndChange() {
        DocumentEditor* editor = OpenStoredDocument(kStoredId);
        if (editor) editor->SetEntryValue(QStringLiteral("КЛОН"), Value(QStringLiteral("Варна")));
        return editor;
    }
};

// The store's append whose memo cannot be written (the disk is full): the
// outcome names the memo file and why; the appended record is left marked
// deleted, and a pack removes it.
TEST_F(SaveFailure, AnAppendWhoseMemoCannotGrowLeavesNoBlankRecord) {
    DocumentStore store;
    const QString data = fieldValueLine(QStringLiteral("КЛОН"), Value(QStringLiteral("Варна")));
    {
        dbf::ScopedIoFault full(
            [](dbf::IoOp op, const QString& path) {
                return op == dbf::IoOp::Write && onFile(path, "vudi.fpt");
            },
            ENOSPC);
        EXPECT_EQ(
            store.append(kStoredId, QDate(2024, 1, 2), QStringLiteral("vb"), QStringLiteral("Нов"), data),
            StoreOutcome::Failed);
    }
    EXPECT_TRUE(store.problem().startsWith(QStringLiteral("Файлът \""))) << store.problem().toStdString();
    EXPECT_TRUE(store.problem().endsWith(
        QStringLiteral("vudi.fpt\" не може да нарасне: няма свободно място на диска.")))
        << store.problem().toStdString();
    const QList<VudiRow> rows = vudiRows(world.firm);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].deleted);
    EXPECT_EQ(blankUndeleted(rows), 0);
    EXPECT_FALSE(store.find(kStoredId));

    EXPECT_TRUE(world.engine.PackAll());
    EXPECT_TRUE(world.engine.IndexAll());
    EXPECT_TRUE(vudiRows(world.firm).isEmpty());
    // With room again, the same append goes through.
    EXPECT_EQ(store.append(kStoredId, QDate(2024, 1, 2), QStringLiteral("vb"), QStringLiteral("Нов"), data),
              StoreOutcome::Written);
    ASSERT_TRUE(store.find(kStoredId));
    EXPECT_EQ(store.find(kStoredId)->data, data);
}

// The store's append whose table file itself cannot grow: the append is
// tried again as if another user held the table, but what is told is the
// full disk, naming the table, and nothing is added.
TEST_F(SaveFailure, AnAppendWhoseTableCannotGrowNamesTheTableNotAnotherUser) {
    DocumentStore store;
    const QString data = fieldValueLine(QStringLiteral("КЛОН"), Value(QStringLiteral("Варна")));
    {
        dbf::ScopedIoFault full(
            [](dbf::IoOp op, const QString& path) {
                return op == dbf::IoOp::Write && onFile(path, "vudi.dbf");
            },
            ENOSPC);
        EXPECT_EQ(
            store.append(kStoredId, QDate(2024, 1, 2), QStringLiteral("vb"), QStringLiteral("Нов"), data),
            StoreOutcome::Failed);
    }
    EXPECT_TRUE(store.problem().endsWith(
        QStringLiteral("vudi.dbf\" не може да нарасне: няма свободно място на диска.")))
        << store.problem().toStdString();
    EXPECT_TRUE(vudiRows(world.firm).isEmpty());
}

// Запис of a copy of a stored document: with the VUDI table not writable for
// the user the box says so (not that the table is damaged); with the memo
// file unable to grow it names that file. Neither leaves a record that
// counts as a document, and the editor keeps its document.
TEST_F(SaveFailure, TheSaveSaysWhichFileCouldNotBeWrittenAndWhy) {
    addStored();
    const struct {
        const char* name;
        dbf::IoOp op;
        const char* file;
        int error;
        const char16_t* told;
    } cases[] = {
        {"no rights", dbf::IoOp::Open, "vudi.dbf", EACCES,
         u"Таблицата с документи не може да бъде отворена!#Таблицата \"%1\" не може да бъде записана: "
         u"нямате права за запис в нея.#Документът не е записан."},
        {"full disk", dbf::IoOp::Write, "vudi.fpt", ENOSPC,
         u"Документът не може да бъде записан във файла!#Файлът \"%1\" не може да нарасне: няма "
         u"свободно място на диска.#Документът не е записан."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentEditor* editor = openAndChange();
        ASSERT_TRUE(editor);
        Script script;
        Seen seen;
        answer(script, kQuestion, QStringLiteral("Да"));
        answerName(script, QStringLiteral("Копие"));
        answer(script, kAttention, QStringLiteral("ОК"), &seen);
        {
            const dbf::IoOp op = c.op;
            const char* file = c.file;
            dbf::ScopedIoFault fault(
                [op, file](dbf::IoOp o, const QString& path) { return o == op && onFile(path, file); },
                c.error);
            press(editor->SaveBtn());
            settle();
        }
        ASSERT_EQ(seen.texts.size(), 1);
        const QString file = fs::displayPath(fs::resolve(world.firm + QLatin1String(c.file)));
        EXPECT_EQ(seen.texts[0], QString::fromUtf16(c.told).arg(file));
        EXPECT_EQ(editor->DocID(), kStoredId);
        const QList<VudiRow> rows = vudiRows(world.firm);
        EXPECT_EQ(blankUndeleted(rows), 0);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows[0].id, kStoredId);
        editor->Destroy();
        settle();
    }
}

// A save over whose record reached the table but whose flush to the disk
// failed (on a network share a full disk or quota is often told only then):
// the user is told which file and why, and that the table holds the
// document; the window holds the record as the file has it, so that its next
// save asks nothing about another workstation and writes the values again.
TEST_F(SaveFailure, ASaveOverWhoseFlushFailedGoesOnFromWhatTheFileHolds) {
    addStored();
    DocumentEditor* editor = openAndChange();
    ASSERT_TRUE(editor);
    {
        Script script;
        Seen seen;
        answer(script, kQuestion, QStringLiteral("Не"));
        answer(script, kAttention, QStringLiteral("ОК"), &seen);
        bool failed = false;
        dbf::ScopedIoFault once(
            [&failed](dbf::IoOp op, const QString& path) {
                if (failed || op != dbf::IoOp::Sync || !onFile(path, "vudi.dbf")) return false;
                failed = true;
                return true;
            },
            ENOSPC);
        press(editor->SaveBtn());
        settle();
        EXPECT_TRUE(failed);
        const QString file = fs::displayPath(fs::resolve(world.firm + QStringLiteral("vudi.dbf")));
        EXPECT_EQ(
            seen.texts,
            QStringList{QStringLiteral("Документът не може да бъде записан във файла!#Файлът \"") + file +
                        QStringLiteral("\" не може да нарасне: няма свободно място на диска.#"
                                       "Документът е в таблицата, но не е потвърдено, че е на диска.#"
                                       "Запишете го отново.")});
    }
    EXPECT_TRUE(vudiRows(world.firm).value(0).data.contains(QStringLiteral("[FIELD:КЛОН      ]Варна\r\n")));

    EXPECT_TRUE(savesOverWithoutAQuestion(editor)) << "no question about another workstation";
    const QList<VudiRow> rows = vudiRows(world.firm);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].data.contains(QStringLiteral("[FIELD:КЛОН      ]Варна\r\n")));
    EXPECT_EQ(rows[0].date, QDate::currentDate());
    editor->Destroy();
}

// A save over whose memo file cannot grow (the disk is full): one box names
// the memo file and the full disk, the record stays as it was, and with room
// again the next save writes it without a question.
TEST_F(SaveFailure, ASaveOverWhoseMemoCannotGrowNamesTheMemoFile) {
    addStored();
    DocumentEditor* editor = openAndChange();
    ASSERT_TRUE(editor);
    const QString before = vudiRows(world.firm).value(0).data;
    {
        Script script;
        Seen seen;
        answer(script, kQuestion, QStringLiteral("Не"));
        answer(script, kAttention, QStringLiteral("ОК"), &seen);
        dbf::ScopedIoFault full(
            [](dbf::IoOp op, const QString& path) {
                return op == dbf::IoOp::Write && onFile(path, "vudi.fpt");
            },
            ENOSPC);
        press(editor->SaveBtn());
        settle();
        const QString file = fs::displayPath(fs::resolve(world.firm + QStringLiteral("vudi.fpt")));
        EXPECT_EQ(
            seen.texts,
            QStringList{QStringLiteral("Документът не може да бъде записан във файла!#Файлът \"") + file +
                        QStringLiteral("\" не може да нарасне: няма свободно място на диска.#"
                                       "Документът не е записан.")});
    }
    EXPECT_EQ(vudiRows(world.firm).value(0).data, before);

    EXPECT_TRUE(savesOverWithoutAQuestion(editor));
    EXPECT_TRUE(vudiRows(world.firm).value(0).data.contains(QStringLiteral("[FIELD:КЛОН      ]Варна\r\n")));
    editor->Destroy();
}
