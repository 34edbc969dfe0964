#pragma once
// Shell links on Linux are freedesktop desktop entries (".desktop" files): the
// program with its arguments in `Exec` (quoted by the rules of that format),
// the working folder in `Path`, the picture in `Icon`. The desktop is the XDG
// desktop folder; a start-menu group is a folder of the user's applications
// menu.

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace os {

struct ShellLink {
    QString name;           // shown under the icon
    QString target;         // program file
    QStringList arguments;  // each one argument
    QString workingFolder;  // "" for none
    QString icon;           // picture file or icon name; "" for none
    QString comment;
};

// A command line in the quoting of the `Exec` key, without its field codes:
// arguments separated by one blank; an argument that is empty or holds a blank
// or another reserved character (tab, newline, " ' \ > < ~ | & ; $ * ? # ( ) `)
// stands in double quotes, with `"`, "`", `$` and `\` escaped by a backslash.
QString quoteExecArgument(const QString& argument);
QString joinExecArguments(const QStringList& arguments);
// The arguments of such a command line; nothing when a quote is not closed.
// Blanks and tabs outside quotes separate; inside quotes a backslash escapes
// the four characters above (any other backslash stands for itself).
std::optional<QStringList> splitExecArguments(const QString& commandLine);

// The `Exec` value of a program and its arguments: the command line above with
// every "%" doubled (a lone "%" would start a field code).
QString desktopExec(const QString& target, const QStringList& arguments);
// The program and its arguments of an `Exec` value (quoting undone, "%%" read
// as "%"); nothing when the quoting is broken or another field code stands in it.
std::optional<QStringList> execArguments(const QString& execValue);

// The whole text of the desktop entry. Every value is escaped as a string of
// that format: backslash, newline, tab, carriage return, and a blank at either
// end of the value (readers drop the blanks around "=").
QString desktopEntryText(const ShellLink& link);

// The keys of the group "[Desktop Entry]" of a desktop entry's text, with the
// string escapes undone; nothing when there is no such group or a line of it
// is neither a key, a comment nor blank.
std::optional<QMap<QString, QString>> readDesktopEntry(const QString& text);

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
