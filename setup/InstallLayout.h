#pragma once
// What an installed program folder holds, by name: the files the payload
// puts there and the files the program makes there at run time.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/table/FieldDef.h"

QString launcherFileName();     // "vudi"
QString uninstallerFileName();  // "uninstall"
QString helpFileName();         // "NUV_VUDI.rcc"
QString firmListFileName();     // "FIRMS.DBF"
// The fields of the firm list the installer makes when there is none:
// F_NAME C 50, F_DIR C 100, F_YEAR C 4, F_NO N 2.
const QList<dbf::FieldDef>& firmListFields();

// The files the program makes at run time in its folder, relative to it, as
// wildcard patterns matched without regard to case: the settings, the menu
// table's index, the seven form templates and the preview backups. The firm
// list is one as well, but it goes only with the firms (it names them).
QStringList runtimeFilePatterns();
// The folders the program makes at run time in its folder.
QStringList runtimeFolders();
// The run-time files and folders in a folder now, relative to it and spelled
// as found (every spelling of each name, links left out).
QStringList runtimeNamesIn(const QString& folder);

// The files in the program folder that an installation writes besides the
// payload's: its record and the firm list, and "FIRMS.DBF.new", under which
// the previous version made the firm list.
QStringList installerFileNames();

// What the file `name` is beside the file named `target` (file names): no
// temporary file of a write of it; a leftover, which a write killed before
// its rename left; or one that a writer that runs still works on. A temporary
// file is the file layer's of the target, or the table engine's, also the
// engine's temporary file of such a file (a table made under a work name
// first); it is a leftover only while no process whose id the name carries
// runs on this machine. The layer that makes a temporary name tells it
// (fs::isTemporaryFor, dbf::temporaryTarget, and their writers).
enum class TemporaryFile { None, Leftover, BeingWritten };
TemporaryFile temporaryFileOf(const QString& name, const QString& target);
// The same for the files whose names match a wildcard pattern, without regard
// to case: the files the program writes at run time ("temp??????????.red").
TemporaryFile temporaryFileMatching(const QString& name, const QString& pattern);
// Whether `name` is a leftover of a write of the file named `target`.
bool isLeftoverOf(const QString& name, const QString& target);
