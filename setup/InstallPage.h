#pragma once
// The installation page: the choices of the settings page, read-only, and the
// button "Инсталация", which performs the whole installation and then moves
// on to the end page. A status line and a progress bar follow the steps.
//
// The installation stops at the first step that fails. What it wrote up to
// then is recorded in the manifest (InstallManifest.h), so the uninstaller
// can remove it; the end page reads the outcome from the wizard values
// "Installed" (logical), "FailedStep" (the status text of the step) and
// "FailureText" (what went wrong).

#include <QString>

#include "setup/SetupPage.h"

class InstallManifest;
class ProgressBar;
struct PayloadFile;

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

  private:
    bool writePayloadFile(const QString& program, const PayloadFile& file, InstallManifest* manifest,
                          QString* error);
};

// The summary of the choices, as the page shows it (lines end in CR LF).
QString installSummary(const SetupApplication& setup);
// The steps of an installation of `files` payload files: the folders, the
// registry, one per file, the links when asked for, and the final one. The
// progress bar's maximum.
int installStepCount(int files, bool links);
