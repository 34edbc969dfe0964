// A second process for the data store tests: it opens a firm table through
// the data store's own engine (its own files, so its locks are its own) and
// follows commands read line by line from stdin, answering "ok" or "fail".
//
//   data_lock_helper <program folder> <firm folder> <logical name>
//   lock <record>    unlock <record>    quit

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <iostream>
#include <string>

#include "data/AppContext.h"
#include "data/DatabaseEngine.h"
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
        else
            reply("fail");
    }
    engine.Destroy();
    return 0;
}
