#pragma once
// The base of the wizard's pages: a window of fixed size pinned in the middle
// of the wizard window, with the product picture on the left, a line above
// the button row and the buttons "Изход", "<< Назад" and "Напред >>". Its
// keyboard is the dialog navigation of every window (Controller): Esc closes
// the page and with it the whole wizard.
//
// A page is built in two steps: construction (Init) with the wizard, then
// Create(), which makes the window and runs the page's InitControls() once.
// The wizard calls the hooks: Prepare() once before it is shown,
// PrepareToShow() each time the page becomes current, PrepareToHide() each
// time it is left. Leaving a page cannot be refused.

#include <QPointF>

#include "platform/gui/Dialog.h"
#include "platform/gui/PushButton.h"

class SetupApplication;

class SetupPage : public xb::Dialog {
    Q_OBJECT
  public:
    explicit SetupPage(SetupApplication* setup);

    virtual SetupPage* Create();
    virtual void Destroy();
    virtual void PrepareToShow() {}
    virtual void PrepareToHide() {}
    virtual void Prepare() {}
    // The common controls; every page calls this first and then makes its own.
    virtual void InitControls();

    xb::PushButton* NextButton = nullptr;
    xb::PushButton* PrevButton = nullptr;
    xb::PushButton* ExitButton = nullptr;
    SetupApplication* Setup;

    // The page's size before the frame allowance.
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 444;

  protected:
    bool widgetEvent(QObject* watched, QEvent* event) override;

  private:
    QPointF pinned_;
};
