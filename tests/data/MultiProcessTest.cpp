// Another process holds a contractor's record lock: the write gives up with a
// message after its retries and the program goes on; once the lock is gone,
// the write goes through.

#include <QElapsedTimer>

#include "DataTestSupport.h"
#include "data/DataCommands.h"

using namespace datatest;

namespace {

class Helper {
  public:
    Helper(const QString& program, const QString& firm, const QString& table) {
        process_.start(QStringLiteral(DATA_LOCK_HELPER), {program, firm, table});
        process_.waitForStarted();
    }
    ~Helper() {
        if (process_.state() != QProcess::NotRunning) {
            process_.write("quit\n");
            if (!process_.waitForFinished(5000)) process_.kill();
            process_.waitForFinished(5000);
        }
    }
    QString line() {
        QElapsedTimer t;
        t.start();
        while (!process_.canReadLine())
            if (t.elapsed() > 30000 || !process_.waitForReadyRead(1000)) {
                if (t.elapsed() > 30000) return QStringLiteral("timeout");
            }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    QString ask(const QString& command) {
        process_.write((command + u'\n').toUtf8());
        process_.waitForBytesWritten();
        return line();
    }

  private:
    QProcess process_;
};

}  // namespace

class TwoProcesses : public DataStoreTest {};

TEST_F(TwoProcesses, ReplaceGivesUpOnALockedContractorAndWritesOnceItIsFree) {
    ASSERT_TRUE(GENERATEDBF(firm));
    ASSERT_EQ(engine.UseConf(QStringLiteral("CONTRACTOR")), QStringLiteral("CONTRACTOR"));
    for (const char* name : {"Алфа ООД", "Бета ЕООД"})
        ASSERT_TRUE(engine.Replace(QStringLiteral("CONTR_NAME"), vars::Value(QString::fromUtf8(name)), true));

    Helper other(program, firm, QStringLiteral("CONTRACTOR"));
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
