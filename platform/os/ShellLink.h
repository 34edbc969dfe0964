#pragma once
// Shell links on Linux are freedesktop desktop entries (".desktop" files): the
// program with its arguments in `Exec` (quoted by the rules of that format),
// the working folder in `Path`, the picture in `Icon`. The desktop is the XDG
// desktop folder; a start-menu group is a folder of the user's applications
// menu.

#include <QString>
#include <QStringList>

namespace os {

struct ShellLink {
    QString name;           // shown under the icon
    QString target;         // program file
    QStringList arguments;  // each one argument
    QString workingFolder;  // "" for none
    QString icon;           // picture file or icon name; "" for none
    QString comment;
};

// The `Exec` value of a program and its arguments: each argument that holds a
// reserved character is put in double quotes with `"`, "`", `$` and `\`
// escaped, and every "%" is doubled.
QString desktopExec(const QString& target, const QStringList& arguments);

// The whole text of the desktop entry.
QString desktopEntryText(const ShellLink& link);

// Writes the entry (atomically) to `fileName`, which should end in ".desktop";
// the file is made executable, as desktops ask of a trusted launcher.
bool writeShellLink(const QString& fileName, const ShellLink& link, QString* error = nullptr);

// The user's desktop folder, and the folder of a start-menu group (a folder of
// the user's applications menu; not made here).
QString desktopFolder();
QString startMenuFolder(const QString& group);

// The user's fonts folder (XDG data home "fonts"), and the font cache refresh
// (`fc-cache` on that folder, started with an argument list). A font is
// installed by copying it into the folder and refreshing the cache.
QString fontsFolder();
bool refreshFontCache();
bool installFont(const QString& fontFile, QString* error = nullptr);

}  // namespace os
