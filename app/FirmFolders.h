#pragma once
// The data folder of the installation and the firm folders below it:
//   <Data>\<year>\F<nn>\VUDI\ (ending in a separator)
// one folder per firm and accounting year. `Data` is a string value of the
// installation's registry key under HKEY_LOCAL_MACHINE.
//
// Folders are made by absolute paths; the current folder (the program folder)
// is never changed.

#include <QString>
#include <QStringList>

// The installation's registry key (HKEY_LOCAL_MACHINE).
QString installationKey();
// The registry value `Data`; "" when it cannot be read.
QString installationDataFolder();

// The folder prefix P (`Data` followed by "\"), or a message in Bulgarian why
// no firm folder can be made below it: an unreadable (empty) value, or one
// too long for the 100 characters of F_DIR.
struct DataPrefix {
    QString prefix;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
DataPrefix dataPrefix(const QString& dataValue);
inline constexpr int kMaxDataFolderLength = 85;

// "F" and the firm number as two digits ("F05", "F12").
QString numberFolderName(int number);
// P + year + "\" + number folder + "\VUDI\": the F_DIR of a new row.
QString firmFolderPath(const QString& prefix, const QString& year, const QString& numberFolder);

// The folder steps: makes the year folder P + C when it is missing, then the
// number folder T in it (which fails when it exists already: another
// workstation took that number) and "VUDI" in that. False at the first step
// that fails. Every folder the call made is added to `made`, in the order
// made, so that a caller can take them away again with removeFolders().
bool makeFirmFolders(const QString& prefix, const QString& year, const QString& numberFolder,
                     QStringList* made = nullptr);
// Removes folders, the last of the list first; a folder that is not empty
// (another workstation has put something in it meanwhile) stays.
void removeFolders(const QStringList& folders);

// A firm folder is used only when it is an absolute path without "." or ".."
// components whose last folder is "VUDI" (either separator, any letter case).
bool isValidFirmFolder(const QString& dir);
// The firm folder with one separator at its end (the one it ends with, else "\").
QString withTrailingSeparator(const QString& dir);

// Hosted mode: the host's folder of the firm with every "\SYSTEM" (or
// "/SYSTEM") replaced by "\VUDI" ("/VUDI").
QString hostFirmFolder(const QString& hostDir);
// A host table beside the firm folder: every "\VUDI\" of the firm folder (with
// either separator) replaced by "\Dbf\" + file.
QString hostTablePath(const QString& firmDir, const QString& file);

// Whether the firm folder (ending in a separator) exists and holds a table: a
// file matching "*.dbf" in any letter case, so "BANK.DBF" counts. The start-up
// creates the nine tables in a folder that holds none (which replaces files)
// and upgrades the tables of one that holds any.
bool firmFolderHoldsTables(const QString& firmDir);
