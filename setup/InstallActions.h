#pragma once
// The functions of the installer that change the machine: the folders of an
// installation, its registry key and its links, and the binding of the shell
// helper library. They are called by the installation page in the order
// CREATEDIRS, CREATEREGS, (the payload is written), CREATESHORTCUTS. Each
// answers whether it did all it was asked, with a message when not, and
// hands back what it made so that the installation can record it.
//
// The registry key of the installation lies under HKEY_LOCAL_MACHINE of the
// registry store (installationKeyPath(), "Software\Tiveron Ltd\НУВ Документи");
// its string values `Program` and `Data` are always written, `Desktop` and
// `StartMenu` when a link was asked for (the folder of the link, or "" for a
// link not made). Values are written by direct calls, never by a command line.
//
// Links are desktop entries written by the helper library's WinShortCut,
// which is loaded by its file name for each call and unloaded again.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Makes every missing level of the program folder, then of the data folder
// (also when the data folder follows the program folder: by the name the
// registry records), and adds each folder it made to `made`, spelled as on
// disk. False at the first level that cannot be made (something that is not a
// folder stands in its place), with a message that names it.
bool CREATEDIRS(const QString& program, const QString& data, QStringList* made, QString* error = nullptr);

// The key of the installation below HKEY_LOCAL_MACHINE.
QString installationKeyPath();

// Makes every missing level of a folder, from the root down, adding each
// folder made to `made`.
bool makeFolderLevels(const QString& folder, QStringList* made, QString* error = nullptr);

// The key, its parent, and the values `Data` and `Program`. The message names
// the registry store; the store's own words go to standard error.
bool CREATEREGS(const QString& program, const QString& data, QString* error = nullptr);

struct Shortcuts {
    QString desktopFolder;  // the folder of the desktop link once it is there, else ""
    QString groupFolder;    // the folder of the start-menu group once it is there, else ""
    QStringList links;      // the link files made
    QStringList madeFolders;
    bool ok = true;
    QString error;
};

// The desktop link "НУВ Документи" and the start-menu group "Tiveron Ltd/НУВ
// Документи" with the links "НУВ Документи", "Помощна информация" and
// "Премахване", as asked; then the values `Desktop` and `StartMenu`, always
// both, also after a link that failed (each the folder in which links were
// to be made, once it was there). A missing desktop or menu folder is made
// (and reported in madeFolders). It stops at the first link that fails.
// `beforeLink` is told each link file before it is written, with the bytes it
// is to hold and what is made so far (the link folders, the folders made and
// the links written before it), so that the link can be recorded before it is
// there; a text it returns stops the links there, as the reason.
using BeforeLink =
    std::function<QString(const QString& linkFile, const QByteArray& bytes, const Shortcuts& sofar)>;
Shortcuts CREATESHORTCUTS(const QString& program, bool desktop, bool startMenu,
                          const BeforeLink& beforeLink = {});

// The link files an installation writes into its desktop folder and its group
// folder (none for a folder that is "").
QStringList linkFiles(const QString& desktopFolder, const QString& groupFolder);

// One call of the helper library's WinShortCut; the path of the link made, or
// "" (with a message) when the library or the link failed.
QString WINSHORTCUT(const QString& target, const QString& linkFolder, const QString& arguments,
                    const QString& workingFolder, const QString& linkName, QString* error = nullptr);
// One call of the helper library's WinFolders.
QString WINFOLDERS(const QString& name, QString* error = nullptr);

// Deletes a key of the registry store: 0 when it was deleted, 2 (not found)
// when it does not exist, 5 when the store cannot be written.
int REGDELETEKEYA(unsigned root, const QString& keyPath);
// Deletes the installation's key (and the product's key in the system's list
// of programs, which this installer does not write). True when neither key
// is left.
bool REMOVEREGS();

// The helper library: "libwinutil.so" beside the running program, unless
// another file is named (tests).
QString winUtilLibrary();
void setWinUtilLibrary(const QString& path);

// The group below the applications menu, and the names of the links.
QString startMenuGroup();
QString programLinkName();
QString helpLinkName();
QString removeLinkName();
// The arguments with which the launcher shows the help file.
QStringList helpArguments(const QString& program);
