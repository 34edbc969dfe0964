// One workstation of the shared-folder journey: the program, driven by
// synthesised keys and clicks as in the journey test, working in a firm
// whose folder lies on a network file system that another workstation uses
// at the same time.
//
//   journey_workstation <program> <data> <registry> <side> <sync> <count>
//
// <program> is this workstation's own program folder (made here, with its own
// firm list), <data> its mount of the shared data folder, <side> "A" or "B".
// The firm "Алфа ООД" of the current year, number 1, is listed with its folder
// under <data>; the first workstation to start makes its tables. Then:
//   - "ready.<side>" in <sync> once the main window shows; waits for "go";
//   - <count> deposit slips saved under the names "<side> 1" … "<side> N";
//   - "done.<side>" once all are saved; waits for the other side's;
//   - the journal narrowed to this month and the deposit slips: every item it
//     lists goes to "listed.<side>", one a line.
// Exits 0 when the journal lists the documents of both sides, 1 with the
// failed step on standard error otherwise.

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "Installation.h"
#include "Journey.h"
#include "app/Rodiviz.h"

using namespace journey;

namespace {

bool exists(const QString& file) {
    return QFile::exists(file);
}

void touch(const QString& file) {
    QFile f(file);
    (void)f.open(QIODevice::WriteOnly);
}

Form depositSlip(const QString& side, int n) {
    Form f;
    f.menuItem = QStringLiteral("Вносна бележка");
    f.display = QStringLiteral("Вносна бележка");
    f.code = QStringLiteral("vb");
    f.typed = {{QStringLiteral("ЛЕВА"), QString::number(100 * n)},
               {QStringLiteral("ВНОСИТЕЛ"), QStringLiteral("Работно място ") + side}};
    return f;
}

struct Run {
    QString side;
    QString other;
    QString sync;
    int count = 0;
    QStringList listed;
};

Task share(Session& s, User& u, Run* run) {
    const QDate today = QDate::currentDate();
    s.step(QStringLiteral("the firm choice: the shared firm, \"Избор\""));
    co_await chooseFirm(s, u, QString::number(today.year()), QStringLiteral("Алфа ООД"));
    touch(run->sync + QStringLiteral("/ready.") + run->side);
    const auto go = [&] { return exists(run->sync + QStringLiteral("/go")); };
    co_await s.until(go, QStringLiteral("the other workstation gets ready"), 120000);

    for (int n = 1; n <= run->count; ++n) {
        const Form form = depositSlip(run->side, n);
        co_await fillNew(s, u, form);
        Kept kept;
        co_await saveUnderName(s, u, form.display, run->side + u' ' + QString::number(n), &kept);
        co_await u.press(kept.title, QStringLiteral("Изход"));
        co_await u.gone(kept.title);
    }
    touch(run->sync + QStringLiteral("/done.") + run->side);
    const auto otherDone = [&] { return exists(run->sync + QStringLiteral("/done.") + run->other); };
    co_await s.until(otherDone, QStringLiteral("the other workstation has saved its documents"), 240000);

    s.step(QStringLiteral("the journal narrowed to this month and the deposit slips"));
    co_await narrowJournal(s, u, QStringLiteral("Вносна бележка"), today, &run->listed);
    for (const QString& side : {run->side, run->other})
        for (int n = 1; n <= run->count; ++n) {
            const QString item =
                journalItem(QStringLiteral("Вносна бележка"), side + u' ' + QString::number(n), today);
            s.check(run->listed.contains(item), QStringLiteral("the journal lists \"%1\"").arg(item));
        }
    s.step(QStringLiteral("Esc closes the journal and the program"));
    u.key(Qt::Key_Escape);
    co_await u.gone(kJournal);
    u.click(User::window(kMain));
    u.key(Qt::Key_Escape);
    co_await u.gone(kMain);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr,
                     "usage: journey_workstation <program> <data> <registry> <side> <sync> <count>\n");
        return 2;
    }
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    Run run;
    run.side = args[4];
    run.other = run.side == QStringLiteral("A") ? QStringLiteral("B") : QStringLiteral("A");
    run.sync = args[5];
    run.count = args[6].toInt();

    Installation inst(args[1], args[2], args[3]);
    const int year = QDate::currentDate().year();
    const QString folder = QStringLiteral("%1/%2/F01/VUDI").arg(inst.data(), QString::number(year));
    if (!inst.ready() || !QDir().mkpath(folder) ||
        !inst.addFirm(QStringLiteral("Алфа ООД"), folder + u'\\', year, 1)) {
        std::fprintf(stderr, "%s: the installation cannot be made: %s\n", qPrintable(run.side),
                     qPrintable(inst.error()));
        return 1;
    }

    Session session(QStringLiteral("workstation ") + run.side);
    User user(session);
    session.start(share(session, user, &run));
    RODIVIZ();
    session.finish();
    QFile listed(run.sync + QStringLiteral("/listed.") + run.side);
    if (listed.open(QIODevice::WriteOnly)) listed.write((run.listed.join(u'\n') + u'\n').toUtf8());
    if (session.failed()) {
        std::fprintf(stderr, "%s\n", qPrintable(session.failures().join(u'\n')));
        return 1;
    }
    return 0;
}
