#pragma once
// The names of the temporary files the table engine writes a new table, memo
// or index file under before it renames it over the file it replaces:
// "<file>.~<pid>-<n>", the file's whole name followed by the process id and a
// number counted up within the process. A write killed before its rename
// leaves such a file beside the file it was for; the engine's rule below tells
// it, so that whoever cleans up after a killed writer finds these and nothing
// else (and, by the id, leaves those of a writer that still runs).

#include <QString>

namespace dbf {

// A new temporary name for a write of the file at `path` (a path, kept as it
// is given, whatever characters it holds).
QString temporaryNameFor(const QString& path);

// The name of the file whose temporary file `name` is (file names, not
// paths); "" when `name` is not one.
QString temporaryTarget(const QString& name);

// The id of the process that wrote the temporary file `name`; 0 when `name`
// is not one (or the id is beyond any process id).
qint64 temporaryWriter(const QString& name);

// Whether `name` is the name of a temporary file of a write of the file named
// `target` (file names, compared exactly).
bool isTemporaryFor(const QString& name, const QString& target);

}  // namespace dbf
