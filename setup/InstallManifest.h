#pragma once
// The record of one installation, kept in the program folder as
// "install-manifest.json": the program and data folders as the registry
// records them, with the identity each had (FolderIdentity.h); the folders
// of the links; the names the program makes at run time that were already in
// the program folder before the first installation into it; every file the
// installation wrote and every link it made (with the SHA-256 of what it
// wrote); and every folder it made (in the order they were made, each with
// its identity). The uninstaller removes exactly what it names, and only while
// each thing is still what was recorded. A new installation into the same
// program folder keeps what an older manifest there names and it did not
// write again.
//
// Paths are absolute, as the file system spells them. Device and inode
// numbers are written as decimal texts. They tell a folder swapped while one
// run works; across runs a folder is the recorded one when its path and real
// path are (FolderIdentity.h), and each installation records the numbers anew.
//
//   {"program": {"path": "...", "real": "...", "device": "..", "inode": ".."},
//    "data":    {...},
//    "desktop": "...", "startMenu": "...",
//    "runtimeBefore": ["config.xpf", "red", ...],
//    "firmsRemoved": ["<data>/2026/F01/VUDI", ...],
//    "files":   [{"path": "...", "sha256": "<hex>"}, ...],
//    "links":   [{"path": "...", "sha256": "<hex>"}, ...],
//    "folders": [{"path": "...", "real": "...", "device": "..", "inode": ".."}, ...]}
//
// "firmsRemoved" names the firm folders that a removal of the installation
// deleted when it could not finish (the firm list stayed): the firm list
// still names them, and they are gone, not somewhere else. A record without it
// names none.
//
// A made folder that is not found again when the numbers are recorded anew
// keeps the ones it had (it is removed only while empty in any case). The
// previous version wrote only "files", "links" and "folders" (each folder a
// path text): such a record is read as an earlier installation whose program
// folder is the one it lies in, with no data folder, link folders or run-time
// names recorded; the next installation writes it in this form.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "setup/FolderIdentity.h"

class InstallManifest {
  public:
    struct Entry {
        QString path;
        QByteArray sha256;  // hex
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    // A folder as it was recorded: its path and its identity then.
    struct Place {
        QString path;
        FolderIdentity identity;
        friend bool operator==(const Place&, const Place&) = default;
    };

    static QString fileName();
    static QString pathIn(const QString& programFolder);

    // Nothing (and a message) when the file is missing or damaged.
    static std::optional<InstallManifest> load(const QString& file, QString* error = nullptr);
    // Written under a temporary name and renamed.
    bool save(const QString& file, QString* error = nullptr) const;

    // The program and data folders, recorded with their identity now; false
    // when no folder is there.
    bool setProgram(const QString& path);
    bool setData(const QString& path);
    const Place& program() const { return program_; }
    const Place& data() const { return data_; }
    // The folders of the links, as the registry records them ("" for none).
    QString desktop;
    QString startMenu;
    // Run-time names, relative to the program folder and spelled as found,
    // that were there before the first installation into it.
    QStringList runtimeBefore;
    // The firm folders a removal that could not finish has deleted, as they
    // were spelled on disk.
    QStringList firmsRemoved;

    // A file or link written with these bytes (replacing an entry of that path).
    void addFile(const QString& path, const QByteArray& bytes);
    void addLink(const QString& path, const QByteArray& bytes);
    void addFile(const Entry& entry);
    void addLink(const Entry& entry);
    // A folder just made, recorded with its identity; false when no folder is
    // there.
    bool addFolder(const QString& path);
    void addFolder(const Place& folder);
    // What an older record's run-time names say: all that was in the folder
    // before the first installation (a record that took its place), or only
    // part of it (the record a run killed before its rename left names what
    // was there when that run began; the user may have put more there since).
    enum class Before { Known, Partial };
    // Takes the entries of an older manifest that this one does not hold, its
    // link folders when this one has none, the firm folders a removal
    // deleted, and its run-time names found before the first installation:
    // in place of those this one found when the older one knows them (what
    // the earlier installation's program made since is not the user's), else
    // together with them.
    void merge(const InstallManifest& older, Before before = Before::Known);
    // The program and data folders and the link folders of another manifest.
    void takePlacesOf(const InstallManifest& other);
    // Takes the device and inode of every made folder anew, where the folder
    // is still the recorded one (recordedFolderNow()).
    void renewFolders();
    // Written by the previous version (no folders of the installation recorded).
    bool earlierVersion() const { return earlierVersion_; }
    // Leaves out an entry (of any of the three lists) of that path.
    void forget(const QString& path);

    const QList<Entry>& files() const { return files_; }
    const QList<Entry>& links() const { return links_; }
    const QList<Place>& folders() const { return folders_; }
    std::optional<Entry> file(const QString& path) const;
    std::optional<Entry> link(const QString& path) const;
    std::optional<Place> folder(const QString& path) const;

  private:
    bool earlierVersion_ = false;
    Place program_;
    Place data_;
    QList<Entry> files_;
    QList<Entry> links_;
    QList<Place> folders_;
};

// The SHA-256 of the bytes in hex, as the manifest keeps it.
QByteArray sha256Hex(const QByteArray& bytes);
