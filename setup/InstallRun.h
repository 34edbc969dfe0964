#pragma once
// One installation, step by step, as the installation page performs it: the
// folders, the registry key, the payload files in their order, the firm list
// and the links. Each thing is recorded in the manifest (InstallManifest.h)
// as soon as it is made, and the folders are recorded and linked as they are
// spelled on disk (the path layer finds an existing folder whatever the
// letter case typed).
//
// Each new file and link is named in the record before it is written, and each
// folder the run makes is in the record before anything is written into it
// (the program folder: with the record itself, whose written temporary file a
// later run takes as the record when the rename did not happen).
//
// One run at a time: the whole run holds the installation lock
// (InstallLock.h), and a run that finds it taken stops before it writes
// anything. The temporary files that a killed earlier run left beside the
// files and links an installation writes are removed (isLeftoverOf() of
// InstallLayout.h).
//
// The run stops at the first step that fails and takes back what it did
// before it ends, and only that: a file or link it made (while it holds what
// it wrote) is removed, and one that was there before the run (an earlier
// installation's, a second installation's link of the same name, the user's)
// gets back the bytes it had, which the run keeps before it writes over it;
// the folders it made go (while they are empty), the registry values are put
// back as they were, and so is the record in the program folder (its earlier
// bytes, also when this version cannot read them). What cannot be taken back
// is recorded in the manifest (when the earlier record can be read, or there
// was none) and listed in leftBehind().
//
// An earlier installation's record is read in both forms (InstallManifest.h);
// a successful run writes it anew with what it keeps of it.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "setup/InstallManifest.h"
#include "setup/Payload.h"

struct Shortcuts;

struct InstallChoices {
    QString program;
    QString data;
    bool ownData = false;  // the data folder was typed (it does not follow the program folder)
    bool desktop = true;
    bool startMenu = true;
};

// The steps of an installation of `files` payload files: the folders, the
// registry, one per file, the links when asked for, and the final one.
int installStepCount(int files, bool links);

class InstallRun {
  public:
    using PayloadReader = std::function<std::optional<QByteArray>(const QString& name)>;

    // The installer's own payload unless another is given (tests).
    explicit InstallRun(const InstallChoices& choices, QList<PayloadFile> files = payloadFiles(),
                        PayloadReader read = payloadBytes);

    // Told the status text as each step begins, and when a step is done.
    std::function<void(const QString& status)> onStatus;
    std::function<void()> onStep;

    // The whole installation; false when a step failed (and was taken back).
    bool run();

    // The program and data folders as spelled on disk (once the folders are
    // made; before that, as chosen).
    const QString& program() const { return program_; }
    const QString& data() const { return data_; }
    // The status text of the step that failed, and why, in the user's words.
    const QString& failedStep() const { return failedStep_; }
    const QString& failure() const { return failure_; }
    // What the taking back could not remove, each with its reason.
    const QStringList& leftBehind() const { return leftBehind_; }

    // The firm list of the program folder, made empty when there is none (and
    // recorded); an existing one is kept with all its rows. The table is made
    // under a name of the run's own and then renamed into place, so no file of
    // the user's is written over.
    static bool createFirmList(const QString& program, InstallManifest* manifest, QString* error);

  private:
    struct RegistryValues;
    // What stood at a path before this run wrote there, and what it wrote.
    struct Before {
        enum class Kind { Nothing, File, Link } kind = Kind::Nothing;
        QByteArray bytes;    // a file's bytes, or where a link pointed
        int mode = 0;        // a file's permission bits
        QByteArray written;  // SHA-256 of what this run wrote; "" before it wrote
        bool link = false;   // a desktop or menu link (outside the program folder)
    };

    void status(const QString& text);
    void step();
    bool fail(const QString& why);
    // Writes the record; "" when written, else why not.
    QString saveRecord();
    // Writes the record, or fails the run.
    bool record();
    // A folder this run made, recorded (once).
    void madeFolder(const QString& folder);
    bool makeFolders();
    bool writePayloadFile(const PayloadFile& file);
    bool makeFirmList(const QString& list);
    bool makeLinks();
    QString beforeLink(const QString& link, const QByteArray& bytes, const Shortcuts& sofar);
    void removeLeftovers();
    // Keeps what is at the path before the run first writes there; "" when it
    // is kept, else why it cannot be (and nothing may be written there).
    QString keep(const QString& path, bool link);
    void wrote(const QString& path, const QByteArray& bytes);
    // Puts back what was at the path; "" when done, else why not.
    QString restore(const QString& path, const Before& before) const;
    void takeBack();
    void restoreRegistry();

    InstallChoices choices_;
    QList<PayloadFile> files_;
    PayloadReader read_;
    QString program_;
    QString data_;
    QString step_;
    QString failedStep_;
    QString failure_;
    QStringList leftBehind_;

    InstallManifest manifest_;
    // The record in the program folder before the run: its bytes, and what
    // they say when this version can read them.
    std::optional<QByteArray> recordBefore_;
    std::optional<InstallManifest> earlier_;
    QString manifestFile_;
    bool manifestWritten_ = false;
    // The files and links this run wrote, in order, and what was there before.
    QStringList written_;
    QMap<QString, Before> before_;
    QStringList madeFolders_;
    std::shared_ptr<RegistryValues> registryBefore_;
};
