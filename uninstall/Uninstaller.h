#pragma once
// The removal of an installation. The installation is learnt from the
// registry key the installer wrote (`Program`, `Data`, `Desktop`, `StartMenu`)
// and from the manifest in the program folder; only what they name is
// removed, and only below those folders (SafeRemover):
//   1. with the firms: every firm folder below the data folder
//      (<year>/F<nn>/VUDI with everything in it), then the firm list;
//   2. the files the program makes at run time in its folder (settings, menu
//      index, form templates, preview backups);
//   3. every file of the manifest whose contents are still what the
//      installation wrote (the uninstaller itself last);
//   4. the links of the manifest, then every folder the installation made and
//      the data folder, each only when it is empty;
//   5. when nothing failed: the registry key, then the manifest, then the
//      program folder and the folders above it that the installation made,
//      again each only when it is empty.
// A run that fails somewhere leaves the registry key and the manifest, so that
// running the uninstaller again finishes the job. Files the installation did
// not write (the user's own, exported pictures) stay, and so do the firms
// unless they were asked for.

#include <QString>
#include <QStringList>

struct Installation {
    QString program;
    QString data;
    QString desktop;
    QString startMenu;

    // The values of the registry key; "" for a value that cannot be read.
    static Installation fromRegistry();
    bool isEmpty() const {
        return program.isEmpty() && data.isEmpty() && desktop.isEmpty() && startMenu.isEmpty();
    }
};

struct UninstallReport {
    QStringList removed;
    QStringList kept;       // left on purpose (changed files, folders not empty, the firms)
    QStringList refused;    // outside the installation, links, the root or home folder
    QStringList failed;     // could not be removed
    bool finished = false;  // the registry key and the manifest are gone
};

class Uninstaller {
  public:
    explicit Uninstaller(const Installation& installation);

    // The firm folders below the data folder.
    QStringList firmFolders() const;
    UninstallReport run(bool removeFirms);

  private:
    Installation inst_;
};

// The two questions: whether to remove the program, and whether to remove the
// firms' data below the data folder too.
QString removalQuestion();
QString firmsQuestion(const QString& data);

// The main procedure of the program: the question, the question about the
// firms when there are any (its default keeps them), the removal, and a
// message when something could not be removed.
void UNINSTALL();
