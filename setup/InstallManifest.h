#pragma once
// The record of one installation, kept in the program folder as
// "install-manifest.json": every file the installation wrote (with the
// SHA-256 of what it wrote), every link it made, and every folder it made
// (in the order they were made). The uninstaller removes exactly what it
// names. A new installation into the same program folder keeps what an older
// manifest there names and it did not write again.
//
// Paths are absolute, as the file system spells them.
//
//   {"files":   [{"path": "...", "sha256": "<hex>"}, ...],
//    "links":   [{"path": "...", "sha256": "<hex>"}, ...],
//    "folders": ["...", ...]}

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class InstallManifest {
  public:
    struct Entry {
        QString path;
        QByteArray sha256;  // hex
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    static QString fileName();
    static QString pathIn(const QString& programFolder);

    // Nothing (and a message) when the file is missing or damaged.
    static std::optional<InstallManifest> load(const QString& file, QString* error = nullptr);
    // Written under a temporary name and renamed.
    bool save(const QString& file, QString* error = nullptr) const;

    // A file or link written with these bytes (replacing an entry of that path).
    void addFile(const QString& path, const QByteArray& bytes);
    void addLink(const QString& path, const QByteArray& bytes);
    void addFolder(const QString& path);
    // Takes the entries of an older manifest that this one does not hold.
    void merge(const InstallManifest& older);

    const QList<Entry>& files() const { return files_; }
    const QList<Entry>& links() const { return links_; }
    const QStringList& folders() const { return folders_; }

  private:
    QList<Entry> files_;
    QList<Entry> links_;
    QStringList folders_;
};

// The SHA-256 of the bytes in hex, as the manifest keeps it.
QByteArray sha256Hex(const QByteArray& bytes);
