// A second process for the table engine tests. It opens the tables itself (a
// forked child would share the parent's open files and so its locks) and
// follows commands read line by line from stdin, answering each with a line
// on stdout: "ok ..." or "fail <message>".
//
//   open <path> shared|exclusive|readonly    attach <index path>
//   lock <record>      unlock <record>       close
//   append <count> <prefix> [field]   appends records with prefix + number
//                      in the field (K unless named) and the number in N (when
//                      the table has one)
//   appendloop <prefix>        appends until killed, "committed <n>" after each
//   index <path> <tag> <key>   builds that one-tag index file anew (a rebuild)
//   holdappend <path>  holdrecord <path> <record>   the append lock or a
//                      record's lock byte, held by hand; release lets go
//   fault <kind> <path>  the file layer's fault for the next commands, on the
//                      file <path> (an index that `index` rebuilds):
//                      killbeforerename / killafterrename kill this process
//                      right before the rename over <path> / at the next
//                      operation on <path> after it; failmark fails the
//                      writes to <path>, failrename the rename;
//                      pausefirstlock answers "paused" at the first lock of
//                      <path> (an open's open lock) and holds it back until
//                      the next line ("resume"); none ends it
//   quit

#include <signal.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "platform/fs/Path.h"
#include "platform/table/Engine.h"
#include "platform/table/LockLayout.h"
#include "platform/table/RawFile.h"

using namespace dbf;

namespace {

void reply(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}

// Appends one record, retrying while another process holds the append lock.
bool appendOne(WorkArea* a, const QString& field, const QString& key, int n) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (a->appendBlank()) {
            if (!a->putValue(field, key)) return false;
            if (a->fieldPos("N") > 0) a->putValue("N", n);
            return a->unlock();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The fault hook of `fault <kind> <path>`; false for an unknown kind.
bool setFault(const QString& kind, const QString& path) {
    const auto die = [] { ::kill(::getpid(), SIGKILL); };
    if (kind == "none") {
        setIoFaultHook({});
    } else if (kind == "killbeforerename") {
        setIoFaultHook([=](IoOp op, const QString& p) {
            if (op == IoOp::Rename && p == path) die();
            return false;
        });
    } else if (kind == "killafterrename") {
        auto renamed = std::make_shared<bool>(false);
        setIoFaultHook([=](IoOp op, const QString& p) {
            if (p != path) return false;
            if (*renamed) die();
            *renamed = op == IoOp::Rename;
            return false;
        });
    } else if (kind == "failmark") {
        setIoFaultHook([=](IoOp op, const QString& p) { return op == IoOp::Write && p == path; });
    } else if (kind == "failrename") {
        setIoFaultHook([=](IoOp op, const QString& p) { return op == IoOp::Rename && p == path; });
    } else if (kind == "pausefirstlock") {
        const QString table = fs::resolve(path);
        auto paused = std::make_shared<bool>(false);
        setIoFaultHook([=](IoOp op, const QString& p) {
            if (op != IoOp::Lock || p != table || *paused) return false;
            *paused = true;
            reply("paused");
            std::string resume;
            std::getline(std::cin, resume);
            return false;
        });
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Engine engine;
    WorkArea* area = nullptr;
    RawFile handLock;
    std::string raw;
    while (std::getline(std::cin, raw)) {
        const QStringList cmd = QString::fromStdString(raw).split(u' ', Qt::SkipEmptyParts);
        if (cmd.isEmpty()) continue;
        const QString& c = cmd[0];
        if (c == "quit") {
            reply("ok");
            break;
        } else if (c == "open" && cmd.size() == 3) {
            OpenOptions o;
            o.exclusive = cmd[2] == "exclusive";
            o.readOnly = cmd[2] == "readonly";
            area = engine.use(cmd[1], o);
            reply(area ? QStringLiteral("ok") : "fail " + engine.lastError());
        } else if (c == "close") {
            engine.closeAll();
            area = nullptr;
            reply("ok");
        } else if (!area && c != "holdappend" && c != "holdrecord" && c != "release" && c != "fault") {
            reply("fail no table");
        } else if (c == "attach" && cmd.size() == 2) {
            reply(area->attachIndex(cmd[1]) ? QStringLiteral("ok") : "fail " + area->lastError());
        } else if (c == "lock" && cmd.size() == 2) {
            reply(area->rlock(cmd[1].toLongLong()) ? QStringLiteral("ok") : "fail " + area->lastError());
        } else if (c == "unlock" && cmd.size() == 2) {
            reply(area->unlock(cmd[1].toLongLong()) ? QStringLiteral("ok") : "fail " + area->lastError());
        } else if (c == "append" && (cmd.size() == 3 || cmd.size() == 4)) {
            const int count = cmd[1].toInt();
            const QString field = cmd.size() == 4 ? cmd[3] : QStringLiteral("K");
            bool ok = true;
            for (int i = 0; i < count && ok; ++i) ok = appendOne(area, field, cmd[2] + QString::number(i), i);
            reply(ok ? QStringLiteral("ok") : "fail " + area->lastError());
        } else if (c == "appendloop" && cmd.size() == 2) {
            for (int i = 0;; ++i) {
                if (!appendOne(area, QStringLiteral("K"), cmd[1] + QString::number(i), i)) {
                    reply("fail " + area->lastError());
                    break;
                }
                reply(QStringLiteral("committed %1").arg(area->recNo()));
            }
        } else if (c == "index" && cmd.size() == 4) {
            const bool ok = area->createIndex(cmd[1], cmd[2], cmd[3], false);
            reply(ok ? QStringLiteral("ok") : "fail " + area->lastError());
        } else if (c == "holdappend" && cmd.size() == 2) {
            const bool ok = handLock.open(cmd[1], RawFile::Mode::ReadWrite) &&
                            handLock.tryLock(LockLayout::kAppendLock, 1, RawFile::LockKind::Exclusive);
            reply(ok ? QStringLiteral("ok") : QStringLiteral("fail cannot lock"));
        } else if (c == "holdrecord" && cmd.size() == 3) {
            const bool ok = handLock.open(cmd[1], RawFile::Mode::ReadWrite) &&
                            handLock.tryLock(LockLayout::recordLock(cmd[2].toLongLong()), 1,
                                             RawFile::LockKind::Exclusive);
            reply(ok ? QStringLiteral("ok") : QStringLiteral("fail cannot lock"));
        } else if (c == "fault" && cmd.size() == 3) {
            reply(setFault(cmd[1], cmd[2]) ? QStringLiteral("ok") : QStringLiteral("fail unknown fault"));
        } else if (c == "release") {
            handLock.close();
            reply("ok");
        } else {
            reply("fail unknown command");
        }
    }
    return 0;
}
