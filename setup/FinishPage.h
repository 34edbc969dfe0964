#pragma once
// The end page. After an installation it says so and offers two picture
// buttons: one starts the installed program, the other its help window on the
// installed help file; either, like "Изход", ends the wizard. After an
// installation that failed it names the step that failed and what went wrong,
// and offers only "Изход".

#include <QString>

#include "setup/SetupPage.h"

namespace xb {
class PushButton;
class Static;
}  // namespace xb

class FinishPage : public SetupPage {
    Q_OBJECT
  public:
    explicit FinishPage(SetupApplication* setup);
    FinishPage* Create() override;
    void InitControls() override;
    void PrepareToShow() override;

    QString ProgramDir;

    xb::PushButton* programButton() const { return ProgramButton; }
    xb::PushButton* helpButton() const { return HelpButton; }
    xb::Static* resultText() const { return TextA; }
    // The process id of the program the page started last (0 for none).
    qint64 startedProcess() const { return Started; }

  private:
    // Starts a program of the program folder with its arguments, the program
    // folder as its working folder, without waiting; a message when it cannot
    // be started. Then the wizard ends.
    void start(const QString& program, const QStringList& arguments);

    xb::Static* TextA = nullptr;
    xb::Static* TextB = nullptr;
    xb::Static* TextC = nullptr;
    xb::PushButton* ProgramButton = nullptr;
    xb::PushButton* HelpButton = nullptr;
    qint64 Started = 0;
};
