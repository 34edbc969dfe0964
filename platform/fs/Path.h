#pragma once
// Paths written the Windows way ("Dbf\Menus.DBF", "red\temp*.red") resolved on a
// case-sensitive file system.
//
// - "\" and "/" both separate; runs of separators collapse to one (so the doubled
//   "\\" of registry paths reads as one).
// - A relative path is taken from the current folder (or from `base`).
// - Every component that exists is found without regard to letter case
//   ("Dbf\MENUS.CDX" finds "dbf/Menus.cdx"); components that do not exist keep the
//   spelling given, so a new file is created with that spelling.
// - "." components are dropped; ".." is kept as a real parent step, taken on the
//   text of the path as Windows does ("a\b\..\c" is "a\c", also when "a\b" does
//   not exist; ".." at the root stays at the root). Callers that build a path from
//   outside data check it with isPlainRelative()/isSafeName()/isCleanAbsolute().
// - A drive prefix ("C:") has no meaning here and is dropped: "C:\data" is the
//   absolute "/data", "C:data" is the relative "data".
// - An empty path names the current folder (or `base`); the file services of
//   FileSystem.h refuse an empty path instead.

#include <QString>
#include <QStringList>

namespace fs {

// Separators made "/", runs collapsed, a drive prefix dropped; no case resolution
// and "." / ".." left as they stand.
QString normalize(const QString& windowsPath);

// A path as the user is shown it: written with the separators of this system,
// runs of them collapsed.
QString displayPath(const QString& windowsPath);

// The real path of an existing file or folder found case-insensitively, or the
// path as it would be created (existing prefix resolved, the rest as given).
QString resolve(const QString& windowsPath, const QString& base = QString());

// Joins a folder and a name with one separator.
QString join(const QString& folder, const QString& name);

// True for a relative path with no "." or "..", no empty component, no NUL and no
// drive or root; one trailing separator ("Dbf\") is allowed.
bool isPlainRelative(const QString& windowsPath);
// True for one file or folder name: not empty, not "." or "..", no separator, no
// NUL, no drive prefix (a path "C:" would name the current folder).
bool isSafeName(const QString& name);
// True for an absolute path (a leading separator, or a drive letter like "C:\")
// without "." or ".." components and without NUL.
bool isCleanAbsolute(const QString& windowsPath);

// File name with and without folder; extension with its dot ("" when none).
QString fileName(const QString& windowsPath);
QString folderOf(const QString& windowsPath);  // "" for a bare name
QString baseName(const QString& windowsPath);  // name without the last extension
QString extension(const QString& windowsPath);

// Whether `name` matches a wildcard pattern ("*" any run, "?" one character),
// without regard to letter case.
bool wildcardMatch(const QString& pattern, const QString& name);

}  // namespace fs
