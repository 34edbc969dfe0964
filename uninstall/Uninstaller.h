#pragma once
// The removal of an installation. The installation is learnt from the
// registry key the installer wrote (`Program`, `Data`, `Desktop`, `StartMenu`)
// and from the manifest in the program folder (InstallManifest.h). The
// program folder is used only while it holds this installation's manifest and
// is still the folder the manifest recorded (the same spelling, device, inode
// and real path), and the data folder only while it is still the one recorded
// there; a folder that is a symbolic link, the root or the home folder, or
// spelled otherwise on disk is refused. Only what they name is removed, and
// only below those folders (SafeRemover.h):
//   1. with the firms: every firm folder below the data folder
//      (<year>/F<nn>/VUDI with everything in it), then the firm list the
//      installation wrote (one it did not write is never removed);
//   2. the files the program makes at run time in its folder (settings, menu
//      index, form templates, preview backups), except those that were there
//      before the installation;
//   3. every file of the manifest whose contents are still what the
//      installation wrote;
//   4. the link files the installation wrote (only the four names of its
//      desktop and group folders, each while it is still what was written),
//      then every folder the installation made, each only while it is empty
//      and still the folder that was made;
//   5. when nothing failed and nothing was refused: the registry key, then the
//      manifest, then the uninstaller itself, then the program folder and the
//      folders above it that the installation made.
// A run that fails or refuses something leaves the registry key and the
// manifest, so that running the uninstaller again finishes the job once the
// cause is gone; without the key, the uninstaller in the program folder finds
// the installation by the manifest beside it. Files the installation did not
// write (the user's own, exported pictures), files the user changed and the
// firms (unless they were asked for) stay without holding the removal back.

#include <QString>
#include <QStringList>
#include <optional>

#include "setup/InstallManifest.h"
#include "setup/SafeRemover.h"

struct Installation {
    QString program;
    QString data;
    QString desktop;
    QString startMenu;

    // The values of the registry key; "" for a value that cannot be read.
    static Installation fromRegistry();
    // The installation whose manifest lies in the folder, when the folder is
    // its program folder; empty otherwise.
    static Installation fromManifestIn(const QString& folder);
    bool isEmpty() const {
        return program.isEmpty() && data.isEmpty() && desktop.isEmpty() && startMenu.isEmpty();
    }
};

struct UninstallReport {
    QStringList removed;
    QStringList kept;  // left on purpose, each with its reason (changed files, folders not empty, the firms)
    QStringList refused;    // each with its reason: outside the installation, links, folders not as recorded
    QStringList failed;     // each with its reason: could not be removed
    bool finished = false;  // the registry key and the manifest are gone
};

class Uninstaller {
  public:
    explicit Uninstaller(const Installation& installation);

    // The firm folders below the data folder.
    QStringList firmFolders() const;
    // Whether the firms' data are there to ask about: a firm folder below the
    // data folder, or a firm list in the program folder that the installation
    // did not write or that is no longer what it wrote (it holds a firm).
    bool hasFirmData() const;
    UninstallReport run(bool removeFirms);

  private:
    void checkFolders();
    std::optional<InstallManifest::Entry> writtenFirmList() const;

    Installation inst_;
    QString program_;  // the program folder, clean, when it can be used
    QString data_;     // the data folder, clean, when it can be used
    std::optional<InstallManifest> manifest_;
    QStringList refused_;
    SafeRemover remover_;
};

// The two questions: whether to remove the program, and whether to remove the
// firms' data too.
QString removalQuestion();
QString firmsQuestion(const QString& data);

// The main procedure of the program: the question, the question about the
// firms when there are any (its default keeps them), the removal, and a
// message when something stayed that a later run is to remove.
void UNINSTALL();
