#pragma once
// RodIvizApplication: the application object. Exactly one is alive at a time,
// held in `D_TheApp`. It owns the main window with its menu bar and status
// line, the named values, the window queue and the loading window, and it
// carries the start-up sequence, the main event loop and the shut-down.
//
// Life cycle: construction (Init: run-time settings, table driver, the main
// window object), Create() (the window, its menu from "Dbf\Menus.DBF", the
// status line, icons), Run() (the start-up in PreRun, then the main loop until
// Destroy). Destroy() runs from the main window's close (close box, or Esc in
// it), from Run when no firm was chosen, or from the menu command ChoiceFirm,
// which replaces the object by a new one for another firm.
//
// Windows that join the window queue (document editors, previews, nomenclature
// windows, the journal, the settings dialog, the about box) call AddWindow
// when they are made and RemoveWindow in their own Destroy; the application
// destroys what is still queued, newest first, through each window's
// destroy(), which runs the window's Destroy.

#include <QEventLoop>
#include <QIcon>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

#include "data/AppContext.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Static.h"
#include "platform/vars/Value.h"
#include "ui/AppWindows.h"
#include "ui/HelpLink.h"
#include "ui/XMenuBar.h"
#include "ui/controls/ProgressBar.h"

class RodIvizApplication : public AppWindows, public AppContext {
  public:
    using NamedValue = QPair<QString, vars::Value>;

    // Init: run-time settings, table driver and the main window object (not
    // yet created).
    RodIvizApplication();
    ~RodIvizApplication() override;
    RodIvizApplication(const RodIvizApplication&) = delete;
    RodIvizApplication& operator=(const RodIvizApplication&) = delete;

    // Creates the main window (hidden), its menu bar, the value store, the
    // status line, the icons and the help link.
    RodIvizApplication* Create();
    // The start-up (PreRun), then the main event loop until Destroy.
    void Run();
    // Takes the application down: the host's window enabled again (hosted
    // mode), every queued window destroyed once, newest first, the menu bar
    // and the main window destroyed, the loop ended. Nothing is saved.
    void Destroy();

    // ---- named values
    QList<NamedValue> SaveValues() const;
    void LoadValues(const QList<NamedValue>& values);
    // Names compare exactly (same case, same length).
    void SetValue(const QString& name, const vars::Value& value);
    vars::Value GetValue(const QString& name) const override;

    // ---- status line: a pane given is replaced, one left out stays.
    void SetStatus(const std::optional<QString>& left,
                   const std::optional<QString>& right = std::nullopt) override;

    // ---- firm choice: the modal dialog over FIRMS.DBF; true when a firm and a
    // year were confirmed (then "%FIRM_DIR%", "Firm" and "Year" are set, the
    // firm variables blank and the settings files loaded). Opened from the menu
    // (overWindows), it disables the main window and every queued window while it
    // runs, and the caller enables them again.
    bool ChoiceFirm(bool overWindows = false);

    // ---- window queue
    void AddWindow(xb::Part* oWindow) override;
    void RemoveWindow(xb::Part* oWindow) override;
    bool CheckWindow(xb::Part* oWindow) const;
    void DisableWindows(xb::Dialog* by = nullptr) override;
    void EnableWindows() override;
    // The key handler of the main window's drawing area: F1 opens the help link,
    // Ctrl+P the test command, every other key goes to the dialog navigation.
    void Controller(int nKey);

    // Saves "config.xpf" (N_*) and, with a firm folder, its "firm.xpf" (F_*).
    void SaveGlobalVariables() override;

    // The main window (for the toolkit and, as the owner of its messages, for
    // the data store).
    xb::Dialog* AppDialog() const override { return oAppDialog; }

    // ---- our own
    bool isRunning() const { return lRun; }
    bool isDestroyed() const { return destroyed_; }
    XMenuBar* menuBar() const { return MenuBar; }
    // Pane 1 (left) or 2 (right) of the status line.
    xb::Static* statusPane(int n) const;
    // "Фирма: " + firm + ", година: " + year, the firm's name shortened in its
    // middle so that the whole text fits the left pane.
    QString firmStatusText(const QString& firm, const QString& year) const;
    QList<xb::Part*> windowQueue() const;
    // Hosted mode: the host's main window `oMain`, or nullptr.
    static xb::Part* hostWindow();
    // The application object in `D_TheApp`, or nullptr.
    static RodIvizApplication* current();
    // Makes `app` the application object: kept in `D_TheApp` and given to the
    // data store engine in `D_DbEngine` as its context. nullptr empties
    // `D_TheApp` and leaves the engine without a context.
    static void makeCurrent(RodIvizApplication* app);

  private:
    void PreRun();
    void MainMenu(XMenuBar* bar);
    XMenu* SubMenu(XMenu* menu, int nClass);
    void AppSys();
    void DbeSys();
    void ImportNom();
    void LoadGlobalVariables();

    // The start-up's firm step in hosted mode: named values from the host's
    // variables; false (after a message) when the firm folder is unusable.
    bool hostedFirm();
    void makeLoader();
    void destroyLoader();
    // An item action that evaluates a command text.
    std::function<void()> commandAction(const QString& command);

    QPointer<xb::Dialog> oAppDialog;
    QPointer<xb::Static> StatusLine;
    QList<NamedValue> Values;
    bool valuesDropped_ = false;  // `Values` is nothing after Destroy
    QIcon nSmallIcon;
    QIcon nBigIcon;
    QPointer<XMenuBar> MenuBar;
    bool lRun = false;
    QPointer<xb::Dialog> Loader;
    QPointer<ProgressBar> LoaderBar;
    QList<QPointer<xb::Part>> WindowQueue;
    std::unique_ptr<HelpLink> helpLink_;

    QEventLoop* loop_ = nullptr;
    bool destroyed_ = false;
};
