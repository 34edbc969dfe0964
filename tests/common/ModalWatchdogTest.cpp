// The watchdog of the shared test runner, seen from outside: a test program
// whose box nobody answers (tests/common/UnansweredBox.cpp) runs with a
// deadline of two seconds. The test with the box fails once the deadline has
// passed, naming the box's title and text; its box is closed and the next
// test of the program runs. A box that ignores its close box ends the
// program, with the failure printed, instead of hanging it.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

namespace {

constexpr int kDeadlineMs = 2000;

struct ProgramRun {
    bool finished = false;
    int exitCode = 0;
    QString output;
    qint64 elapsedMs = 0;
};

ProgramRun runProgram(const QString& filter) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VUDI_TEST_MODAL_DEADLINE_MS"), QString::number(kDeadlineMs));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral(UNANSWERED_BOX), {QStringLiteral("--gtest_filter=") + filter});
    ProgramRun run;
    // Far below the test runner's limit, far above what the program needs.
    run.finished = p.waitForFinished(120000);
    if (!run.finished) {
        p.kill();
        p.waitForFinished();
    }
    run.elapsedMs = t.elapsed();
    run.exitCode = p.exitCode();
    run.output = QString::fromUtf8(p.readAll());
    return run;
}

// The time GoogleTest reports for a test ("[  FAILED  ] Suite.Name (2034 ms)"),
// or -1.
qint64 reportedMs(const QString& output, const QString& verdict, const QString& test) {
    const QRegularExpression re(QRegularExpression::escape(verdict + u' ' + test) +
                                QStringLiteral(" \\((\\d+) ms\\)"));
    const QRegularExpressionMatch m = re.match(output);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

}  // namespace

TEST(ModalWatchdog, FailsTheTestOfABoxNobodyAnswersAndTheNextTestRuns) {
    const ProgramRun run = runProgram(QStringLiteral(
        "UnansweredBox.StandsUntilTheWatchdogClosesIt:UnansweredBox.TheNextTestRunsAndItsBoxIsAnswered"));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(
        QStringLiteral("the modal window \"Въпрос без отговор\" stood for 2 s without an answer; it says "
                       "\"Никой не отговаря.\"")))
        << run.output.toStdString();
    const qint64 failedAfter = reportedMs(run.output, QStringLiteral("[  FAILED  ]"),
                                          QStringLiteral("UnansweredBox.StandsUntilTheWatchdogClosesIt"));
    EXPECT_GE(failedAfter, kDeadlineMs) << run.output.toStdString();
    EXPECT_GE(reportedMs(run.output, QStringLiteral("[       OK ]"),
                         QStringLiteral("UnansweredBox.TheNextTestRunsAndItsBoxIsAnswered")),
              0)
        << run.output.toStdString();
}

TEST(ModalWatchdog, ABoxThatIgnoresItsCloseBoxEndsTheProgram) {
    const ProgramRun run = runProgram(
        QStringLiteral("UnansweredBox.IgnoresItsCloseBox:UnansweredBox.TheNextTestRunsAndItsBoxIsAnswered"));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(QStringLiteral("the modal window \"Упорит въпрос\" stood for 2 s")))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral(
        "The modal window \"Упорит въпрос\" did not close with its close box; the test program ends")))
        << run.output.toStdString();
    // The program ended there: the test after it did not run.
    EXPECT_FALSE(run.output.contains(QStringLiteral("TheNextTestRunsAndItsBoxIsAnswered (")))
        << run.output.toStdString();
}
