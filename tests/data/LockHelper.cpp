// A second process for the data store tests: it opens a firm table through
// the data store's own engine (its own files, so its locks are its own) and
// follows commands read line by line from stdin, answering "ok" or "fail".
//
//   data_lock_helper <program folder> <firm folder> <logical name>
//   lock <record>    unlock <record>    appendlock    appendunlock    quit
// "appendlock" holds the table's append lock as an appender between its
// write steps does, until "appendunlock".

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <iostream>
#include <string>

#include "data/AppContext.h"
#include "data/DatabaseEngine.h"
#include "platform/fs/Path.h"
#include "platform/table/LockLayout.h"
#include "platform/table/WorkArea.h"

namespace {

class Context : public AppContext {
  public:
    QString firm;
    vars::Value GetValue(const QString& name) const override {
        return name == u"%FIRM_DIR%" ? vars::Value(firm) : vars::Value();
    }
    xb::Part* AppDialog() const override { return nullptr; }
};

void reply(const char* line) {
    std::cout << line << std::endl;
}

// The append lock, taken on a description of the table file of its own.
int appendLockFd = -1;

bool setAppendLock(const QString& table, bool on) {
    if (on && appendLockFd < 0) appendLockFd = ::open(QFile::encodeName(table).constData(), O_RDWR);
    if (appendLockFd < 0) return false;
    struct flock fl {};
    fl.l_type = on ? F_WRLCK : F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(dbf::LockLayout::kAppendLock);
    fl.l_len = 1;
    return ::fcntl(appendLockFd, F_OFD_SETLK, &fl) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) return 2;
    QDir::setCurrent(args[1]);
    Context context;
    context.firm = args[2];
    DatabaseEngine engine;
    engine.SetAppContext(&context);
    const QString alias = engine.UseConf(args[3]);
    dbf::WorkArea* area = engine.tables().current();
    reply(alias.isEmpty() || !area ? "fail" : "ok");
    std::string raw;
    while (std::getline(std::cin, raw)) {
        const QStringList cmd = QString::fromStdString(raw).split(u' ', Qt::SkipEmptyParts);
        if (cmd.isEmpty()) continue;
        if (cmd[0] == u"quit") {
            reply("ok");
            break;
        }
        if (cmd.size() == 2 && cmd[0] == u"lock")
            reply(area && area->rlock(cmd[1].toLongLong()) ? "ok" : "fail");
        else if (cmd.size() == 2 && cmd[0] == u"unlock")
            reply(area && area->unlock(cmd[1].toLongLong()) ? "ok" : "fail");
        else if (cmd[0] == u"appendlock" || cmd[0] == u"appendunlock")
            reply(area && setAppendLock(fs::resolve(area->path()), cmd[0] == u"appendlock") ? "ok" : "fail");
        else
            reply("fail");
    }
    engine.Destroy();
    return 0;
}
