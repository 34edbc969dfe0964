// Another process holds a contractor's record lock: the write gives up with a
// message after its retries and the program goes on; once the lock is gone,
// the write goes through.

#include "DataTestSupport.h"
#include "common/HelperProcess.h"
#include "data/DataCommands.h"

using namespace datatest;

class TwoProcesses : public DataStoreTest {};

TEST_F(TwoProcesses, ReplaceGivesUpOnALockedContractorAndWritesOnceItIsFree) {
    ASSERT_TRUE(GENERATEDBF(firm));
    ASSERT_EQ(engine.UseConf(QStringLiteral("CONTRACTOR")), QStringLiteral("CONTRACTOR"));
    for (const char* name : {"Алфа ООД", "Бета ЕООД"})
        ASSERT_TRUE(engine.Replace(QStringLiteral("CONTR_NAME"), vars::Value(QString::fromUtf8(name)), true));

    HelperProcess other(QStringLiteral(DATA_LOCK_HELPER), {program, firm, QStringLiteral("CONTRACTOR")});
    ASSERT_EQ(other.line(), QStringLiteral("ok"));
    ASSERT_EQ(other.ask(QStringLiteral("lock 1")), QStringLiteral("ok"));

    engine.SetRetryInterval(2);
    current()->goTo(1);
    EXPECT_FALSE(engine.Replace(QStringLiteral("CONTR_ID"), vars::Value(QStringLiteral("1234567890123"))));
    EXPECT_EQ(ui.waits, DatabaseEngine::kMaxAttempts - 1);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Внимание!"));
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("Записът е зает от друг потребител!#Промяната не е записана."));
    EXPECT_EQ(dbfreadRows(firm + QStringLiteral("contractor.dbf"), {"CONTR_ID"}),
              (QList<QStringList>{{""}, {""}}));

    // The caller keeps running: the other record is free.
    current()->goTo(2);
    EXPECT_TRUE(engine.Replace(QStringLiteral("CONTR_ID"), vars::Value(QStringLiteral("831642181"))));

    ASSERT_EQ(other.ask(QStringLiteral("unlock 1")), QStringLiteral("ok"));
    current()->goTo(1);
    ui.waits = 0;
    EXPECT_TRUE(engine.Replace(QStringLiteral("CONTR_ID"), vars::Value(QStringLiteral("1234567890123"))));
    EXPECT_EQ(ui.waits, 0);
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(dbfreadRows(firm + QStringLiteral("contractor.dbf"), {"CONTR_ID"}),
              (QList<QStringList>{{"1234567890123"}, {"831642181"}}));
}

TEST_F(TwoProcesses, AnAppendHeldElsewhereIsGivenUpWithinTheRetryBudget) {
    ASSERT_TRUE(GENERATEDBF(firm));
    ASSERT_EQ(engine.UseConf(QStringLiteral("CONTRACTOR")), QStringLiteral("CONTRACTOR"));
    HelperProcess other(QStringLiteral(DATA_LOCK_HELPER), {program, firm, QStringLiteral("CONTRACTOR")});
    ASSERT_EQ(other.line(), QStringLiteral("ok"));
    ASSERT_EQ(other.ask(QStringLiteral("appendlock")), QStringLiteral("ok"));

    // Every failed append first waits for the other opener's section; those
    // waits count against the budget of 60 intervals (here 60 x 100 ms), so the
    // append is given up after a few attempts, not after 60 of them.
    engine.SetRetryInterval(100);
    QElapsedTimer took;
    took.start();
    EXPECT_FALSE(engine.AppBlank());
    EXPECT_LT(ui.waits, 10);
    EXPECT_LT(took.elapsed(), 20000);
    EXPECT_EQ(dbfreadRows(firm + QStringLiteral("contractor.dbf"), {"CONTR_NAME"}), QList<QStringList>{});

    ASSERT_EQ(other.ask(QStringLiteral("appendunlock")), QStringLiteral("ok"));
    EXPECT_TRUE(engine.AppBlank());
}
