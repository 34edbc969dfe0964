#pragma once
// The settings page: the installation type, the program folder, optionally a
// data folder apart from it, and whether a desktop link and a start-menu
// group are made. Whenever the page is left it reads its controls back and
// stores six wizard values: "StandAlone", "ProgramDir", "DoDataDir",
// "DataDir" (the program folder followed by "/data" while "DoDataDir" is
// false), "Desktop" and "StartMenu".
//
// Next checks the two folders first (FolderRules.h): a folder that cannot be
// used is named in a message and the page stays. Back leaves without a check.

#include <QString>

#include "setup/SetupPage.h"

namespace xb {
class CheckBox;
class EntryField;
}  // namespace xb

class TypePage : public SetupPage {
    Q_OBJECT
  public:
    explicit TypePage(SetupApplication* setup);
    TypePage* Create() override;
    void InitControls() override;
    void PrepareToHide() override;
    // Every value control writes its state into its variable / is loaded from it.
    void GetData();
    void SetData();

    bool StandAlone = true;
    QString ProgramDir;
    QString DataDir;
    bool DoDataDir = false;
    xb::EntryField* DataDirBox = nullptr;
    bool Desktop = true;
    bool StartMenu = true;

    xb::EntryField* programDirBox() const { return ProgramDirBox; }

  private:
    // Next: the folders as they would be stored, checked before the wizard moves on.
    void nextPressed();

    xb::EntryField* ProgramDirBox = nullptr;
    xb::CheckBox* DoDataBox = nullptr;
};
