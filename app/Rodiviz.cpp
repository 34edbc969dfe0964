#include "app/Rodiviz.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <memory>
#include <vector>

#include "app/DefaultPrinter.h"
#include "app/ProcessVariables.h"
#include "app/RodIvizApplication.h"
#include "app/SystemEntries.h"
#include "app/WindowedDataStoreUi.h"
#include "data/DatabaseEngine.h"
#include "platform/gui/AppServices.h"
#include "platform/gui/Application.h"
#include "platform/table/Engine.h"
#include "platform/vars/Store.h"
#include "ui/AppWindows.h"
#include "ui/HelpLink.h"

namespace {

std::vector<std::unique_ptr<RodIvizApplication>>& applications() {
    static std::vector<std::unique_ptr<RodIvizApplication>> list;
    return list;
}

std::function<void()>& engineDestroyedHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void keepApplicationObject(RodIvizApplication* app) {
    applications().emplace_back(app);
}

void setEngineDestroyedHook(std::function<void()> hook) {
    engineDestroyedHook() = std::move(hook);
}

namespace {

// The application object of an entry called without one (by the launcher),
// for the time the entry runs.
std::unique_ptr<xb::Application> applicationOfEntry() {
    if (xb::Application::exists()) return nullptr;
    static int argc = 1;
    static char name[] = "vudi";
    static char* argv[] = {name, nullptr};
    return std::make_unique<xb::Application>(argc, argv);
}

}  // namespace

extern "C" void VUDIHELP(const char* fileUtf8) {
    std::unique_ptr<xb::Application> ownApplication = applicationOfEntry();
    QPointer<QWidget> window =
        HelpLink(nullptr, HelpLink::contentsTopic(), QString::fromUtf8(fileUtf8 ? fileUtf8 : "")).Show();
    if (!window) return;
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

extern "C" void RODIVIZ() {
    std::unique_ptr<xb::Application> ownApplication = applicationOfEntry();
    // The loading window and the dialogs come and go before the main window
    // shows: no window closing may end the event loops.
    const bool quitOnLastWindow = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    registerSystemEntries();

    dbf::Engine& tables = dbf::Engine::global();
    const int workArea = tables.selected();

    vars::Store& store = vars::Store::global();
    const bool standAlone = !store.exists(QStringLiteral("oMain"));
    store.declare(QStringLiteral("D_StandAlone"), vars::Value(standAlone));
    store.declare(QStringLiteral("D_TheApp"), vars::Value());
    auto engine = std::make_unique<DatabaseEngine>(tables);
    engine->SetUi(&windowedDataStoreUi());
    store.declare(QStringLiteral("D_DbEngine"), dbEngineValue(engine.get()));
    declareSettingsVariables();

    auto* app = new RodIvizApplication();
    keepApplicationObject(app);
    app->Create();
    RodIvizApplication::makeCurrent(app);
    app->Run();

    engine->Destroy();
    store.set(QStringLiteral("D_DbEngine"), vars::Value());
    engine.reset();
    if (engineDestroyedHook()) engineDestroyedHook()();
    tables.select(workArea);

    releaseDefaultPrinterObject();
    store.set(QStringLiteral("D_TheApp"), vars::Value());
    applications().clear();
    releaseProcessVariables();
    // The shared colours and font that the toolkit made for a stand-alone run
    // go as well; a host keeps its own.
    if (standAlone) {
        for (const QString& name : toolkitSharedVariableNames()) store.release(name);
        xb::setWindowFont(std::nullopt);
    }

    // The windows of the run are deleted before the entry returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindow);
    ownApplication.reset();
}
