#pragma once
// The removal of an installation. The uninstaller removes the installation it
// belongs to: the one whose record (InstallManifest.h) lies beside it, or,
// when none does, the one the registry key names (`Program`, `Data`,
// `Desktop`, `StartMenu`). The registry key goes with the installation only
// when its `Program` names that installation's folder.
//
// The program folder is used only while it holds the installation's record
// and is the folder recorded there: the same spelling on disk and the same
// real path, itself no symbolic link (a home restored from a backup or a disk
// mounted anew is still the same folder). A recorded program folder that is
// no longer there (moved or renamed by the user) is a refusal that names it.
// The data folder and the folders the installation made are used likewise
// while they are the recorded ones. Their device and inode are taken at the
// start and checked at every step, so a folder swapped meanwhile is refused.
// The root folder and the home folder are always refused. Only what the
// record names is removed, and only below those folders (SafeRemover.h):
//   1. with the firms: the firm folders that the firm list of the program
//      folder names (its F_DIR rows, read with the table engine), each only
//      below the data folder and of the form <year>/F<nn>/VUDI; then the firm
//      list, when the installation wrote it and every firm in it is gone (one
//      it did not write is never removed); a firm list that cannot be read,
//      or without a data folder known, there and usable, leaves every firm
//      and itself, whatever the answer, and says so; a row whose firm folder
//      is not found there is a firm elsewhere (a share that is not mounted),
//      which keeps the list and is named. The list and the folders are read
//      again when the removal acts. A firm folder that a removal which could
//      not finish deleted is written into the record it keeps: the list may
//      still name it, and the next run takes it for gone;
//   2. the files the program makes at run time in its folder (settings, menu
//      index, form templates, preview backups), except those that were there
//      before the first installation, with what a killed write of one of them
//      left beside it;
//   3. every file of the record whose contents are still what the
//      installation wrote, and the temporary files that an installer killed
//      while writing one of them, the record or the firm list left beside it;
//   4. the link files the installation wrote (only the four names of its
//      desktop and group folders, each while it is still what was written,
//      with the temporary files of those four names),
//      then every folder the installation made, each only while it is empty
//      and still the folder that was made;
//   5. when nothing failed and nothing was refused: the registry key (when it
//      names this installation), then the record, then the uninstaller itself,
//      then the program folder and the folders above it that the installation
//      made.
// A run that fails or refuses something leaves the registry key and the
// record, so that running the uninstaller again finishes the job once the
// cause is gone. So does a temporary file beside a file of the installation
// that a writer that runs still works on (the program running from its
// folder): it stays, and the removal waits for that writer to end. Files the
// installation did not write (the user's own, exported pictures), files the
// user changed and the firms (unless they were asked for) stay without
// holding the removal back; what stays on purpose is told
// (UninstallReport::notices).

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
    // The registry key names this installation: it is removed with it.
    bool ownsKey = true;

    // The values of the registry key; "" for a value that cannot be read.
    static Installation fromRegistry();
    // The installation whose record lies in the folder (its program folder),
    // also when the record is damaged (the removal then says so); empty when
    // there is no record.
    static Installation fromManifestIn(const QString& folder);
    // The installation an uninstaller in this folder belongs to: the one whose
    // record lies there, else the registry's when that names this folder (or
    // no folder at all); else this folder, which holds no record.
    static Installation of(const QString& uninstallerFolder);
    bool isEmpty() const {
        return program.isEmpty() && data.isEmpty() && desktop.isEmpty() && startMenu.isEmpty();
    }
};

struct UninstallReport {
    QStringList removed;
    QStringList kept;  // left on purpose, each with its reason (changed files, folders not empty, the firms)
    QStringList refused;  // each with its reason: outside the installation, links, folders not as recorded
    QStringList failed;   // each with its reason: could not be removed
    // What stays on purpose that the user did not choose, each with its
    // reason: files and links the user changed, firm folders and a firm list
    // that stay although the firms were to go, firm folders of another
    // installation.
    QStringList notices;
    bool finished = false;  // the record is gone (and the registry key, when it names the installation)
};

class Uninstaller {
  public:
    explicit Uninstaller(const Installation& installation);

    // The firm folders that this installation's firm list names and that are
    // there, as spelled on disk.
    QStringList firmFolders() const { return firms_; }
    // Whether there are firms to ask about: a firm folder the firm list names
    // that is there.
    bool hasFirmData() const;
    // The removal; the firm list and the folders are looked at again first.
    UninstallReport run(bool removeFirms);

  private:
    void checkFolders();
    // The firm list and what it names, read (again) as they are now.
    void readFirmList();
    // Whether a removal that could not finish deleted the firm folder of this
    // row of the firm list (below the recorded data folder `data`).
    bool removedBefore(const QString& row, const QString& data) const;
    // The record kept for the next run, with the firm folders this one deleted.
    void keepRecordWith(const QStringList& firmsRemoved, UninstallReport& report) const;
    // The firm folders below the data folder (<year>/F<nn>/VUDI), named or not.
    QStringList firmFoldersOnDisk() const;
    std::optional<InstallManifest::Entry> writtenFirmList() const;

    Installation inst_;
    QString program_;  // the program folder, clean, when it can be used
    QString data_;     // the data folder, clean, when it can be used
    std::optional<InstallManifest> manifest_;
    QList<InstallManifest::Place> made_;  // the folders made, each with its identity now
    QStringList refused_;
    SafeRemover remover_;
    // The firm list of the program folder and what it names.
    QString firmList_;
    std::optional<QStringList> firmRows_;
    QString firmListError_;
    QStringList firms_;      // named and there
    QStringList firmsKept_;  // named, but staying (not there among them): each with its reason
    // Every firm of the list, staying whatever the answer (each with its
    // reason): the data folder is not known, not there or cannot be used.
    QStringList firmsStay_;
    bool dataRefused_ = false;  // the data folder is there but cannot be used
};

// The two questions: whether to remove the program, and whether to remove the
// firms' data too.
QString removalQuestion();
QString firmsQuestion(const QString& data);
// What the user is told at the end ("" when nothing): what could not be
// removed, and what stays on purpose.
QString removalNotice(const UninstallReport& report);

// The main procedure of the program: the question, the question about the
// firms when there are any (its default keeps them), the removal, and a
// message when something stayed. The whole of it holds the installation lock.
// The installation is the one of the uninstaller's folder (by default the
// folder of the running program).
void UNINSTALL(const QString& uninstallerFolder = QString());
