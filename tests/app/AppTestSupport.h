#pragma once
// Helpers of the application core tests: a scratch installation (a program
// folder that is the current folder, with the shipped tables, an empty firm
// list and a data folder named by a private registry store), recorded message
// boxes, firm list rows, and scripted steps that run inside the entry's event
// loops.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/AppMessage.h"
#include "app/FirmFolders.h"
#include "app/FirmList.h"
#include "app/ProcessVariables.h"
#include "app/RodIvizApplication.h"
#include "app/SystemEntries.h"
#include "app/WindowedDataStoreUi.h"
#include "common/GuiTestSupport.h"
#include "common/QtPrinters.h"
#include "data/DatabaseEngine.h"
#include "platform/expr/Registry.h"
#include "platform/fs/FileSystem.h"
#include "platform/gui/Toolkit.h"
#include "platform/os/RegistryStore.h"
#include "platform/table/Engine.h"
#include "platform/table/WorkArea.h"
#include "platform/vars/Store.h"

inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}

namespace apptest {

using guitest::settle;

struct Shown {
    QString title;
    QString text;
    QStringList buttons;
};

// Answers message boxes from a queue (1 when it is empty) and records them.
struct Messages {
    QList<Shown> shown;
    QList<int> answers;
    Messages() {
        setMessageResponder([this](const QString& title, const QString& text, const QStringList& buttons) {
            shown.append({title, text, buttons});
            return answers.isEmpty() ? 1 : answers.takeFirst();
        });
    }
    ~Messages() { setMessageResponder({}); }
    QStringList titles() const {
        QStringList t;
        for (const Shown& s : shown) t << s.title;
        return t;
    }
};

// A program folder (the current folder) holding the shipped tables in "dbf"
// and an empty "FIRMS.DBF", a data folder `data`, and a registry store whose
// installation key names the data folder.
class Installation : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.isValid());
        root = scratch_.path();
        program = root + QStringLiteral("/program");
        data = root + QStringLiteral("/data");
        ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/dbf")));
        ASSERT_TRUE(QDir().mkpath(data));
        const QString staged = QStringLiteral(VUDI_BINARY_DIR "/stage/program/dbf/");
        for (const char* name : {"dconf.dbf", "index.dbf", "Menus.DBF"})
            ASSERT_TRUE(QFile::copy(staged + QLatin1String(name),
                                    program + QStringLiteral("/dbf/") + QLatin1String(name)))
                << name << " is not staged";
        previousDir_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(program));
        ASSERT_TRUE(createFirmList(program + QStringLiteral("/FIRMS.DBF")));
        os::RegistryStore::setGlobalFile(root + QStringLiteral("/registry.ini"));
        setData(data);
        registerSystemEntries();
    }
    void TearDown() override {
        dbf::Engine::global().closeAll();
        vars::Store::global().clear();
        QDir::setCurrent(previousDir_);
        os::RegistryStore::setGlobalFile(os::RegistryStore::defaultFileName());
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void setData(const QString& value) {
        os::RegistryStore::global().setString(os::kHKeyLocalMachine, installationKey(),
                                              QStringLiteral("Data"), value);
    }
    // Appends rows to the firm list.
    void addFirms(const QList<FirmRow>& rows) {
        ExclusiveFirmList list;
        ASSERT_TRUE(list.isOpen()) << list.error();
        for (const FirmRow& r : rows) ASSERT_TRUE(list.append(r)) << list.error();
    }
    QList<FirmRow> firmRows() { return readFirmList().value_or(QList<FirmRow>()); }
    // A firm folder below the data folder (made when `make`).
    QString firmDir(const QString& year, int number, bool make = true) {
        const QString dir = data + u'/' + year + u'/' + numberFolderName(number) + QStringLiteral("/VUDI/");
        if (make) QDir().mkpath(dir);
        return dir;
    }

    QTemporaryDir scratch_;
    QString previousDir_;
    QString root;
    QString program;
    QString data;
};

// Declares what the entry declares before it makes the application object:
// the mode, the engine and the settings. Released again at the end.
struct EntryVariables {
    DatabaseEngine engine;
    explicit EntryVariables(bool standAlone = true) {
        engine.SetUi(&windowedDataStoreUi());
        vars::Store& s = vars::Store::global();
        s.declare(QStringLiteral("D_StandAlone"), vars::Value(standAlone));
        s.declare(QStringLiteral("D_TheApp"), vars::Value());
        s.declare(QStringLiteral("D_DbEngine"), dbEngineValue(&engine));
        declareSettingsVariables();
    }
    ~EntryVariables() {
        engine.Destroy();
        releaseProcessVariables();
    }
};

// An application object made and created as the entry makes it, kept in
// `D_TheApp`; destroyed at the end.
struct MadeApp {
    RodIvizApplication* app;
    MadeApp() : app(new RodIvizApplication()) {
        app->Create();
        RodIvizApplication::makeCurrent(app);
    }
    ~MadeApp() {
        if (!app->isDestroyed()) app->Destroy();
        RodIvizApplication::makeCurrent(nullptr);
        delete app;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    RodIvizApplication* operator->() const { return app; }
};

using guitest::ShowWatch;
using guitest::visibleDialog;

// Runs `step` once a dialog of that title is visible (checked every 10 ms, up
// to `limitMs`); the step runs inside whatever loop is running then. A step
// that never runs is reported by the flag.
struct Script {
    QList<bool*> pending;
    void when(const QString& title, std::function<void(xb::Dialog*)> step, bool* ran = nullptr,
              int limitMs = 20000) {
        auto* timer = new QTimer();
        timer->setInterval(10);
        auto started = std::make_shared<int>(0);
        auto seen = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, [timer, title, step, ran, limitMs, started, seen] {
            *started += 10;
            xb::Dialog* d = visibleDialog(title);
            // Shown, then given the focus: the step runs once the window is
            // the active one and has been visible for a few rounds (or for
            // half a second, should it never become active).
            if (d) ++*seen;
            if (d && ((d->widget()->isActiveWindow() && *seen >= 3) || *seen >= 50)) {
                timer->stop();
                timer->deleteLater();
                if (ran) *ran = true;
                step(d);
            } else if (*started > limitMs) {
                timer->stop();
                timer->deleteLater();
                // Nothing came: close whatever is open so that the run ends.
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* dlg = qobject_cast<xb::Dialog*>(xb::Part::ofWidget(w)))
                        if (w->isVisible()) xb::postAppEvent(xb::event::Close, {}, {}, dlg);
            }
        });
        timer->start();
    }
};

// Presses a key in a dialog the way the keyboard does: to the focused control
// of the dialog, or to its drawing area.
inline void pressKey(xb::Dialog* dialog, int key) {
    xb::Part* target = xb::focusPart();
    if (!target || !dialog->widget() || !target->widget() || target->widget()->window() != dialog->widget())
        target = dialog->drawingArea();
    // A dialog hands its keys to its drawing area.
    if (auto* focusedDialog = qobject_cast<xb::Dialog*>(target)) target = focusedDialog->drawingArea();
    xb::sendAppEvent(xb::event::Keyboard, vars::Value(key), {}, target);
}

}  // namespace apptest
