#pragma once
// One installation, step by step, as the installation page performs it: the
// folders, the registry key, the payload files in their order, the firm list
// and the links. Each thing is recorded in the manifest (InstallManifest.h)
// as soon as it is made, and the folders are recorded and linked as they are
// spelled on disk (the path layer finds an existing folder whatever the
// letter case typed).
//
// The run stops at the first step that fails and takes back what it made
// before it ends: the files and links it wrote (while they hold what it
// wrote), the folders it made (while they are empty), its registry values (an
// earlier installation's values are put back) and its entries in the
// manifest. What an earlier installation into the same folder recorded stays
// recorded, a file of it that this run wrote again among them. What cannot be
// taken back stays recorded in the manifest and is listed in leftBehind().

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "setup/InstallManifest.h"
#include "setup/Payload.h"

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
    // recorded); an existing one is kept with all its rows.
    static bool createFirmList(const QString& program, InstallManifest* manifest, QString* error);

  private:
    struct RegistryValues;

    void status(const QString& text);
    void step();
    bool fail(const QString& why);
    bool record();
    bool makeFolders();
    bool writePayloadFile(const PayloadFile& file);
    bool makeLinks();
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
    std::optional<InstallManifest> earlier_;
    QString manifestFile_;
    bool manifestWritten_ = false;
    // What this run wrote and made, in order.
    QStringList writtenFiles_;
    QStringList writtenLinks_;
    QStringList madeFolders_;
    std::shared_ptr<RegistryValues> registryBefore_;
};
