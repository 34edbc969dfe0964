#pragma once
// The folders of an installation, as the settings page checks them before
// anything is written: each must be a full path (beginning with "/", without
// "." or ".." components), hold no control character, no backslash (the
// program reads it as a separator of folders) and no "%" (a link's command
// line cannot carry it), and be neither the root folder nor the home folder
// (also not through a symbolic link); the data folder must leave room in the
// firm list's folder column for the firm folders below it, in the code page
// that column is written in (1251), and an existing data folder must take a
// new file (one is made there and removed at once).

#include <QString>

// The firm list's folder column F_DIR holds 100 characters: the data folder,
// then "/", the year, "/F", the firm number and "/VUDI/" (15 more).
inline constexpr int kMaxDataFolderLength = 85;

struct FolderCheck {
    QString message;            // "" when both folders can be used
    bool programFolder = true;  // which folder the message is about
    bool ok() const { return message.isEmpty(); }
};

// `ownData`: the data folder was typed (otherwise it follows the program
// folder, and its length is a matter of the program folder).
FolderCheck checkInstallationFolders(const QString& program, const QString& data, bool ownData);

// Why no file can be made in the folder ("" when one can): a hidden file is
// made there and removed at once. The file layer's fault hook is asked first
// (Op::Write, the file's path), so tests can make it fail.
QString folderWriteFailure(const QString& folder);

// The root folder or the home folder, by spelling (as clean paths) or by
// identity (a path that leads there through a symbolic link): never a folder
// of an installation, never removed.
bool isProtectedFolder(const QString& path);

// A full path in the form the checks ask for.
bool isFullPath(const QString& path);

// The data folder while none of its own is chosen: the program folder followed
// by "/data" (the text only appended, as typed).
QString dataDirOf(const QString& programDir);

// The program folder offered first: below the user's own data folder.
QString defaultProgramFolder();
