#pragma once
// What an installed program folder holds, by name: the files the payload
// puts there and the files the program makes there at run time.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/table/FieldDef.h"

class SafeRemover;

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

// The hidden temporary files that a write of `file` (a full path below a root
// of the walk) leaves beside it when it is killed before its rename, as the
// file layer names them: ".<name>.<pid>-<n>-<8 hex digits>.tmp", the name cut
// to 40 characters. Links are left out.
QStringList leftoverTemporaries(const SafeRemover& walk, const QString& file);
