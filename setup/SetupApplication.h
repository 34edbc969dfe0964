#pragma once
// The installer's wizard: one window over the desktop work area with the
// painted background, and the pages laid over it one at a time. It is a small
// state machine: the states are the pages, a link from one page to another
// says where Next leads and, read backwards, where Back leads; Next on the
// final page or Back on the start page ends the wizard.
//
// The pages hand each other the installation choices as wizard values: named
// values (names compared exactly, case included) of any type; a name never
// stored gives NIL.
//
// The wizard owns its pages (they are parts of its drawing area) and destroys
// them in Destroy(). Run() serves events until Destroy() has run.

#include <QList>
#include <QPair>
#include <QString>

#include "platform/gui/Dialog.h"
#include "platform/vars/Value.h"

class SetupPage;

class SetupApplication : public xb::Dialog {
    Q_OBJECT
  public:
    // Init: a hidden window on the desktop whose close ends the wizard.
    SetupApplication();

    // Makes the window over the work area, hidden, with the background made
    // for its drawing area from the title and the maker's name.
    SetupApplication* Create(const QString& title, const QString& maker);
    // Destroys every page, stops the event loop and destroys the window.
    void Destroy();
    // Prepares every page, gives the focus to the current page's Next button
    // and shows the window.
    void PreRun();
    // Makes the start page current, runs PreRun() and serves events until the
    // wizard is destroyed.
    void Run();

    void AddState(SetupPage* page);
    void AddLink(SetupPage* from, SetupPage* to);
    void SetStart(SetupPage* page);
    void SetFinal(SetupPage* page);
    // Makes the page current: the old page's PrepareToHide, the new page's
    // PrepareToShow, the new page shown and focused, then the old one hidden.
    void SetState(SetupPage* page);
    void NextState();
    void PrevState();

    void SetGlobalVar(const QString& name, const vars::Value& value);
    vars::Value GetGlobalVar(const QString& name) const;

    SetupPage* CurrentState = nullptr;

    bool isRunning() const { return Running; }
    const QList<SetupPage*>& states() const { return States; }
    // The number of wizard values (each name is held once).
    int valueCount() const { return int(Values.size()); }

  private:
    QList<SetupPage*> States;
    QList<QPair<SetupPage*, SetupPage*>> Links;
    SetupPage* Start = nullptr;
    SetupPage* Final = nullptr;
    bool Running = false;
    QList<QPair<QString, vars::Value>> Values;
};
