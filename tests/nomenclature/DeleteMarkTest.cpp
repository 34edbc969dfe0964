// The delete mark of a stored document, as the journal's "Изтриване" toggles
// it: under the data store's retrying lock, and when another workstation
// holds the record, with the data store's message and no change.

#include <gtest/gtest.h>

#include "JournalFixture.h"
#include "common/HelperProcess.h"
#include "editor/DocumentStore.h"

using namespace journaltest;

namespace {

class DeleteMark : public JournalTest {
  protected:
    void SetUp() override {
        JournalTest::SetUp();
        if (HasFatalFailure()) return;
        addDocuments({{"A", QDate(2024, 1, 2), "vb", ""}, {"B", QDate(2024, 1, 3), "nr", ""}});
    }

    bool marked(const QString& id) {
        bool result = false;
        DocumentStore store;
        store.walk([&](dbf::WorkArea& a) {
            if (a.value(QStringLiteral("DOC_ID")).toText().trimmed() == id) result = a.deleted();
        });
        return result;
    }
};

}  // namespace

TEST_F(DeleteMark, TogglesAndAWrongHintStillFindsTheRecord) {
    DocumentStore store;
    EXPECT_EQ(store.toggleDeleteMark(QStringLiteral("B"), 2), StoreOutcome::Written);
    EXPECT_TRUE(marked(QStringLiteral("B")));
    EXPECT_FALSE(marked(QStringLiteral("A")));
    // Record 1 holds another document now (as after a pack): B is searched for.
    EXPECT_EQ(store.toggleDeleteMark(QStringLiteral("B"), 1), StoreOutcome::Written);
    EXPECT_FALSE(marked(QStringLiteral("B")));
    EXPECT_FALSE(marked(QStringLiteral("A")));
    EXPECT_EQ(store.toggleDeleteMark(QStringLiteral("C"), 1), StoreOutcome::NotFound);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(DeleteMark, ARecordHeldElsewhereIsReportedAndLeftAsItWas) {
    HelperProcess other(QStringLiteral(DATA_LOCK_HELPER), {program, firm, QStringLiteral("VUDI")});
    ASSERT_EQ(other.line(), QStringLiteral("ok"));
    ASSERT_EQ(other.ask(QStringLiteral("lock 2")), QStringLiteral("ok"));
    const QByteArray before = vudiBytes();
    DocumentStore store;
    EXPECT_EQ(store.toggleDeleteMark(QStringLiteral("B"), 2), StoreOutcome::Busy);
    EXPECT_EQ(vudiBytes(), before);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("Записът е зает от друг потребител!#Маркировката за изтриване не е променена."));
    EXPECT_GT(ui.waits, 1);  // the lock was asked for again, not once

    ASSERT_EQ(other.ask(QStringLiteral("unlock 2")), QStringLiteral("ok"));
    EXPECT_EQ(store.toggleDeleteMark(QStringLiteral("B"), 2), StoreOutcome::Written);
    EXPECT_TRUE(marked(QStringLiteral("B")));
}
