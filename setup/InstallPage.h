#pragma once
// The installation page: the choices of the settings page, read-only, and the
// button "Инсталация", which performs the whole installation and then moves
// on to the end page. A status line and a progress bar follow the steps.
//
// The installation (InstallRun.h) stops at the first step that fails and
// takes back what it made; the end page reads the outcome from the wizard
// values "Installed" (logical), "FailedStep" (the status text of the step),
// "FailureText" (what went wrong) and "LeftBehind" (what could not be taken
// back, one a line). After a successful installation "ProgramDir" and
// "DataDir" hold the folders as they are spelled on disk.

#include <QString>

#include "setup/InstallRun.h"
#include "setup/SetupPage.h"

class InstallManifest;
class ProgressBar;

namespace xb {
class MultiLineEdit;
class Static;
}  // namespace xb

class InstallPage : public SetupPage {
    Q_OBJECT
  public:
    explicit InstallPage(SetupApplication* setup);
    InstallPage* Create() override;
    void InitControls() override;
    void PrepareToShow() override;
    void DoInstall();
    // Makes an empty firm list in the program folder when there is none (and
    // records it); an existing one is kept with all its rows.
    bool CreateFiles(const QString& program, InstallManifest* manifest, QString* error);

    ProgressBar* Progress = nullptr;
    xb::Static* Status = nullptr;
    xb::MultiLineEdit* Options = nullptr;
};

// The summary of the choices, as the page shows it (lines end in CR LF).
QString installSummary(const SetupApplication& setup);
