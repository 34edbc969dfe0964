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
// - "." components are dropped; ".." is kept as a real parent step. Callers that
//   build a path from outside data check it with isPlainRelative()/isSafeName().

#include <QString>
#include <QStringList>

namespace fs {

// Separators made "/", runs collapsed, no case resolution.
QString normalize(const QString& specPath);

// The real path of an existing file or folder found case-insensitively, or the
// path as it would be created (existing prefix resolved, the rest as given).
QString resolve(const QString& specPath, const QString& base = QString());

// Joins a folder and a name with one separator.
QString join(const QString& folder, const QString& name);

// True for a relative path with no "..", no empty component and no drive or root.
bool isPlainRelative(const QString& specPath);
// True for one file or folder name: not empty, not "." or "..", no separator, no NUL.
bool isSafeName(const QString& name);
// True for an absolute path (a leading separator, or a drive letter like "C:\")
// without "." or ".." components.
bool isCleanAbsolute(const QString& specPath);

// File name with and without folder; extension with its dot ("" when none).
QString fileName(const QString& specPath);
QString folderOf(const QString& specPath);  // "" for a bare name
QString baseName(const QString& specPath);  // name without the last extension
QString extension(const QString& specPath);

}  // namespace fs
