#pragma once
// A firm to edit documents in, made in a temporary folder: a program folder
// (the current folder) with the shipped tables and the seven templates, a firm
// folder with every firm table, the process-wide variables the entry declares,
// and an application object with the firm chosen. The firm is "Тест ООД" with
// the company number 831642181. Used by the editor's tests and its demo.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/ProcessVariables.h"
#include "app/RodIvizApplication.h"
#include "app/SystemEntries.h"
#include "app/WindowedDataStoreUi.h"
#include "common/WindowActivation.h"
#include "data/DataCommands.h"
#include "data/DatabaseEngine.h"
#include "editor/DocumentEditor.h"
#include "platform/expr/Expression.h"
#include "platform/gui/Events.h"
#include "platform/table/Engine.h"
#include "platform/text/XbaseString.h"
#include "platform/vars/Store.h"
#include "templates/GenerateRed.h"

namespace editortest {

inline void settle(int rounds = 3) {
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

class EditorWorld {
  public:
    EditorWorld() {
        if (!scratch_.isValid()) {
            fail(QStringLiteral("no temporary folder"));
            return;
        }
        program = scratch_.path() + QStringLiteral("/program");
        firm = scratch_.path() + QStringLiteral("/data/2024/F01/VUDI/");
        if (!QDir().mkpath(program + QStringLiteral("/dbf")) || !QDir().mkpath(firm)) {
            fail(QStringLiteral("cannot make the folders"));
            return;
        }
        const QString staged = QStringLiteral(VUDI_BINARY_DIR "/stage/program/dbf/");
        for (const char* name : {"dconf.dbf", "index.dbf", "Menus.DBF", "docnom.dbf"})
            if (!QFile::copy(staged + QLatin1String(name),
                             program + QStringLiteral("/dbf/") + QLatin1String(name))) {
                fail(QStringLiteral("%1 is not staged").arg(QLatin1String(name)));
                return;
            }
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(program);

        engine.SetUi(&windowedDataStoreUi());
        vars::Store& s = vars::Store::global();
        s.declare(QStringLiteral("D_StandAlone"), vars::Value(true));
        s.declare(QStringLiteral("D_TheApp"), vars::Value());
        s.declare(QStringLiteral("D_DbEngine"), dbEngineValue(&engine));
        declareSettingsVariables();
        registerSystemEntries();

        app = new RodIvizApplication();
        app->Create();
        RodIvizApplication::makeCurrent(app);
        app->SetValue(QStringLiteral("%FIRM_DIR%"), vars::Value(firm));
        if (!GENERATEDBF(firm)) {
            fail(QStringLiteral("GENERATEDBF failed"));
            return;
        }
        GENERATERED();
        engine.SetRetryInterval(10);
        s.set(QStringLiteral("F_FirmName"), vars::Value(text::padR(QStringLiteral("Тест ООД"), 26)));
        s.set(QStringLiteral("F_BULSTAT"), vars::Value(text::padR(QStringLiteral("831642181"), 13)));
        ready = true;
    }

    ~EditorWorld() {
        if (app) {
            if (!app->isDestroyed()) app->Destroy();
            RodIvizApplication::makeCurrent(nullptr);
            delete app;
        }
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        engine.Destroy();
        releaseProcessVariables();
        dbf::Engine::global().closeAll();
        vars::Store::global().clear();
        if (!previousDir_.isEmpty()) QDir::setCurrent(previousDir_);
    }
    EditorWorld(const EditorWorld&) = delete;
    EditorWorld& operator=(const EditorWorld&) = delete;

    // Runs a menu command text as the menu does ("VB()") and returns the
    // editor it opened (the newest window of the queue), or nullptr.
    DocumentEditor* fromMenu(const QString& command) {
        const int before = int(app->windowQueue().size());
        expr::evaluate(command, expr::commandContext());
        settle();
        const QList<xb::Part*> queue = app->windowQueue();
        if (queue.size() <= before) return nullptr;
        auto* editor = qobject_cast<DocumentEditor*>(queue.last());
        // Under a window manager the editor becomes active a little later;
        // its fields take keys only then.
        if (editor) guitest::waitActive(editor->widget());
        return editor;
    }

    // Sets a named variable of the process.
    static void setVariable(const char* name, const vars::Value& value) {
        vars::Store::global().set(QString::fromLatin1(name), value);
    }

    bool ready = false;
    QString error;
    QString program;
    QString firm;  // ends with "/"
    DatabaseEngine engine;
    RodIvizApplication* app = nullptr;

  private:
    void fail(const QString& why) { error = why; }

    QTemporaryDir scratch_;
    QString previousDir_;
};

}  // namespace editortest
