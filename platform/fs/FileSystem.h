#pragma once
// Folder and file services over Windows-style paths (see Path.h). Every function
// resolves its path arguments case-insensitively and answers with a value: a
// failure is false / std::nullopt with an optional message, never an exception.
// An empty path, or one holding a NUL character, names no file: every service
// refuses it.
//
// Tests make failures by injection: setFaultHook() installs a hook that is asked
// before each operation and fails it on demand (tests run as root, so file
// permissions cannot make failures).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace fs {

enum class Op { MakeDir, Copy, Erase, Rename, Read, Write, List };

// Returns true to make the operation on `path` fail. Empty hook = no faults.
// The hook gets real (resolved) paths. An operation asks about each path it
// touches; writeAtomic() and copyFile() ask Write (target) before writing the
// temporary file and Rename (target) before renaming it over the target, and
// copyFile() asks Copy (source, then target) and Read (source) first. The hook may
// be set from any thread; it costs nothing while unset.
using FaultHook = std::function<bool(Op op, const QString& path)>;
void setFaultHook(FaultHook hook);
// Asks the hook about an operation, for file services outside this layer that
// must fail on demand as well (with a message when it says fail).
bool injectedFault(Op op, const QString& path, QString* error = nullptr);
// RAII helper for tests: installs a hook for its lifetime.
class ScopedFault {
  public:
    explicit ScopedFault(FaultHook hook) { setFaultHook(std::move(hook)); }
    ~ScopedFault() { setFaultHook({}); }
    ScopedFault(const ScopedFault&) = delete;
    ScopedFault& operator=(const ScopedFault&) = delete;
};

QString currentDir();
bool setCurrentDir(const QString& path);

bool exists(const QString& path);
bool isFile(const QString& path);
bool isDir(const QString& path);

// Makes one folder level. False when it already exists, when its parent is
// missing, or when it cannot be made.
bool makeDir(const QString& path, QString* error = nullptr);
// Makes every missing level. True when the folder exists afterwards.
bool makePath(const QString& path, QString* error = nullptr);

// Files (not folders) whose names match a wildcard pattern ("red\temp*.red",
// "*.dbf"; "*" and "?"), without regard to case; the folder part is resolved
// case-insensitively. Returns full real paths, sorted by name.
QStringList list(const QString& pattern);

// Copies a file, replacing the target (through a temporary file and a rename).
bool copyFile(const QString& from, const QString& to, QString* error = nullptr);
// Erases a file. False when missing or when it cannot be erased.
bool erase(const QString& path, QString* error = nullptr);
// Renames a file, replacing the target atomically when it exists.
bool renameFile(const QString& from, const QString& to, QString* error = nullptr);
// Erases a folder and everything below it.
bool eraseTree(const QString& path, QString* error = nullptr);
// Removes one empty folder. False when it is missing, not a folder, not empty,
// or cannot be removed.
bool removeDir(const QString& path, QString* error = nullptr);

std::optional<QByteArray> readAll(const QString& path, QString* error = nullptr);
// Writes a file completely under a temporary name in the same folder, flushes it
// to disk and renames it over `path`; on any failure the old file is untouched
// and no temporary file is left.
bool writeAtomic(const QString& path, const QByteArray& data, QString* error = nullptr);
// writeAtomic() unless the file already holds exactly `data`, compared byte for
// byte (a file that cannot be read counts as different): then nothing is
// written, and a file that is rewritten at every start costs a read instead of
// a write and two flushes to disk. `written` tells which happened.
bool writeAtomicIfChanged(const QString& path, const QByteArray& data, QString* error = nullptr,
                          bool* written = nullptr);
// Whether `name` (a file name) is one that a write of the file named `target`
// gives its temporary file beside it: ".<target>.<pid>-<n>-<8 hex digits>.tmp",
// the target's name cut to 40 characters. A write killed before its rename
// leaves such a file.
bool isTemporaryFor(const QString& name, const QString& target);
// The id of the process whose write gave the temporary file `name` (of the
// form above); 0 when `name` is not of that form.
qint64 temporaryWriter(const QString& name);
// The target's name as the temporary file `name` (of the form above) carries
// it, cut to 40 characters; "" when `name` is not of that form.
QString temporaryTarget(const QString& name);
// copyFile() unless the target already holds exactly the source's bytes.
bool copyFileIfChanged(const QString& from, const QString& to, QString* error = nullptr);

// File size in bytes, -1 when missing.
qint64 fileSize(const QString& path);

}  // namespace fs
