#pragma once
// The agreement page: the licence agreement, read-only, and two radio buttons;
// Next is enabled only while "Съгласен съм с условията" is selected. Back is
// hidden (Back on the start page would end the wizard).

#include "setup/SetupPage.h"

namespace xb {
class MultiLineEdit;
class RadioButton;
}  // namespace xb

class WelcomePage : public SetupPage {
    Q_OBJECT
  public:
    explicit WelcomePage(SetupApplication* setup);
    WelcomePage* Create() override;
    void InitControls() override;

    xb::MultiLineEdit* agreement() const { return Agreement; }
    xb::RadioButton* declineButton() const { return Decline; }
    xb::RadioButton* acceptButton() const { return Accept; }

  private:
    xb::MultiLineEdit* Agreement = nullptr;
    xb::RadioButton* Decline = nullptr;
    xb::RadioButton* Accept = nullptr;
};

// The agreement text (the installer's string resource 100).
QString agreementText();
