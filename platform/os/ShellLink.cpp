/*
 * Turns a ShellLink into the text of a freedesktop desktop entry and back, and places links and
 * fonts in the user's folders. Writing nests two escapings: desktopExec quotes the program and
 * arguments and doubles every "%", then escapeValue escapes the result as a string value inside
 * desktopEntryText. Reading undoes them in reverse: readDesktopEntry removes the string escapes,
 * then execArguments undoes the "%%" doubling after splitExecArguments has removed the quoting.
 * Fonts are copied into fontsFolder() and then announced by running fc-cache on that folder.
 */
#include "platform/os/ShellLink.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"

namespace os {

namespace {

// Escapes for a value of type string in a desktop entry.
QString escapeValue(const QString& value) {
    // Each character is handled on its own. A blank is escaped only as the first or last
    // character, because the reader drops blanks next to "=". Example: " a b " becomes "\sa b\s",
    // and the middle blank stays as it is.
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u' ' && (i == 0 || i == value.size() - 1))
            out += QStringLiteral("\\s");
        else
            out += c;
    }
    return out;
}

QString unescapeValue(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash that is the last character is kept as it is, because nothing follows for it
        // to escape.
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        // The pre-increment consumes the escaped character, so the loop skips it. An unknown
        // escape such as "\q" keeps both characters and reads back as "\q".
        const QChar next = value.at(++i);
        if (next == u's')
            out += u' ';
        else if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else if (next == u'r')
            out += u'\r';
        else if (next == u'\\')
            out += u'\\';
        else
            out += QString(c) + next;
    }
    return out;
}

// If any of these characters appears in an argument, quoteExecArgument wraps the argument in
// double quotes.
const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
// Inside double quotes only these four get a backslash. splitExecArguments removes a backslash
// only in front of these and leaves any other backslash standing.
const QString kEscapedInQuotes = QStringLiteral("\"`$\\");

}  // namespace

QString quoteExecArgument(const QString& argument) {
    // An empty argument is quoted as well, as "". Without the quotes it would vanish when the line
    // is split on blanks.
    bool needs = argument.isEmpty();
    for (const QChar c : argument)
        if (kReserved.contains(c)) needs = true;
    if (!needs) return argument;
    // Example: the argument a $b becomes "a \$b". The blank forces the quotes, and the $ gets a
    // backslash.
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (kEscapedInQuotes.contains(c)) out += u'\\';
        out += c;
    }
    return out + u'"';
}

QString joinExecArguments(const QStringList& arguments) {
    QStringList parts;
    for (const QString& a : arguments) parts << quoteExecArgument(a);
    return parts.join(u' ');
}

// inArgument records whether characters or an opening quote have been seen since the last
// separator. That is how "" yields one empty argument while a run of blanks yields none.
std::optional<QStringList> splitExecArguments(const QString& commandLine) {
    QStringList out;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < commandLine.size(); ++i) {
        const QChar c = commandLine.at(i);
        // Inside quotes a backslash escapes the next character only when that character is one of
        // the four. A closing quote does not end the argument, so a"b"c reads as the single
        // argument abc.
        if (quoted) {
            if (c == u'"')
                quoted = false;
            else if (c == u'\\' && i + 1 < commandLine.size() &&
                     kEscapedInQuotes.contains(commandLine.at(i + 1)))
                current += commandLine.at(++i);
            else
                current += c;
        } else if (c == u' ' || c == u'\t') {
            // A separator ends an argument only if one was started. Leading blanks and runs of
            // blanks therefore add nothing.
            if (inArgument) out << current;
            current.clear();
            inArgument = false;
        } else {
            if (c == u'"')
                quoted = true;
            else
                current += c;
            inArgument = true;
        }
    }
    // An unclosed quote makes the whole line unreadable, rather than guessing where the argument
    // ends.
    if (quoted) return std::nullopt;
    if (inArgument) out << current;
    return out;
}

QString desktopExec(const QString& target, const QStringList& arguments) {
    QString line = joinExecArguments(QStringList{target} + arguments);
    // Doubling happens after quoting, so a "%" inside a quoted argument is doubled too. Blanks
    // never come into it, because "%" is not a reserved character.
    line.replace(QLatin1String("%"), QLatin1String("%%"));
    return line;
}

std::optional<QStringList> execArguments(const QString& execValue) {
    const std::optional<QStringList> split = splitExecArguments(execValue);
    if (!split) return std::nullopt;
    QStringList out;
    for (const QString& a : *split) {
        QString arg;
        for (qsizetype i = 0; i < a.size(); ++i) {
            // Each split argument is scanned for "%". A "%%" becomes one "%"; any other "%" (a
            // field code such as "%f", or a lone "%" at the end) refuses the whole value.
            if (a.at(i) != u'%') {
                arg += a.at(i);
            } else if (i + 1 < a.size() && a.at(i + 1) == u'%') {
                arg += u'%';
                ++i;
            } else {
                return std::nullopt;
            }
        }
        out << arg;
    }
    return out;
}

QString desktopEntryText(const ShellLink& link) {
    // The group header and fixed keys come first. Optional keys are written only when they are
    // non-empty, so an empty field leaves no key in the file.
    QString t = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    t += QStringLiteral("Name=") + escapeValue(link.name) + u'\n';
    if (!link.comment.isEmpty()) t += QStringLiteral("Comment=") + escapeValue(link.comment) + u'\n';
    // Exec holds the quoted, "%"-doubled command line, escaped once more as a string value. A
    // reader must undo the string escapes first and the Exec quoting second.
    t += QStringLiteral("Exec=") + escapeValue(desktopExec(link.target, link.arguments)) + u'\n';
    if (!link.workingFolder.isEmpty()) t += QStringLiteral("Path=") + escapeValue(link.workingFolder) + u'\n';
    if (!link.icon.isEmpty()) t += QStringLiteral("Icon=") + escapeValue(link.icon) + u'\n';
    t += QStringLiteral("Terminal=false\n");
    return t;
}

std::optional<QMap<QString, QString>> readDesktopEntry(const QString& text) {
    QMap<QString, QString> values;
    bool inGroup = false;
    bool found = false;
    // A trailing "\r" is dropped from each line, so text with CRLF line ends reads the same as
    // text with LF.
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#')) continue;
        if (trimmed.startsWith(u'[')) {
            // Keys are collected only inside "[Desktop Entry]"; any other group header switches
            // collection off. found remembers whether the wanted group appeared at all.
            inGroup = trimmed == QLatin1String("[Desktop Entry]");
            found = found || inGroup;
            continue;
        }
        if (!inGroup) continue;
        // Inside the group, a line with no "=", or with "=" first (no key), makes the whole text
        // unreadable. The value is everything after the first "=", so any later "=" belongs to it.
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) return std::nullopt;
        QString value = line.mid(eq + 1);
        while (value.startsWith(u' ') || value.startsWith(u'\t')) value.remove(0, 1);
        // A repeated key keeps its last value, because QMap::insert replaces the earlier one.
        values.insert(line.left(eq).trimmed(), unescapeValue(value));
    }
    if (!found) return std::nullopt;
    return values;
}

bool writeShellLink(const QString& fileName, const ShellLink& link, QString* error) {
    // A link without a program is refused before anything is written.
    if (link.target.isEmpty()) {
        if (error) *error = QStringLiteral("a link needs a program");
        return false;
    }
    // The execute bits are added only after the atomic write has succeeded.
    if (!fs::writeAtomic(fileName, desktopEntryText(link).toUtf8(), error)) return false;
    QFile f(fs::resolve(fileName));
    f.setPermissions(f.permissions() | QFileDevice::ExeUser | QFileDevice::ExeOwner);
    return true;
}

QString desktopFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString startMenuFolder(const QString& group) {
    // The group is appended after a "/" and the folder is not created. An empty group gives the
    // applications folder with a trailing "/".
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) + QLatin1Char('/') + group;
}

QString fontsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/fonts");
}

// Waits up to 5 s for fc-cache to start and up to 60 s for it to finish. On a timeout the process
// is killed and given 1 s to exit. Success needs a normal exit with code 0.
bool refreshFontCache() {
    QProcess p;
    p.start(QStringLiteral("fc-cache"), {fontsFolder()});
    if (!p.waitForStarted(5000)) return false;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool installFont(const QString& fontFile, QString* error) {
    // The steps stop at the first failure: make the fonts folder, copy the font under its own file
    // name, refresh the cache. When only the refresh fails, the copied font stays in the folder.
    const QString folder = fontsFolder();
    if (!fs::makePath(folder, error)) return false;
    if (!fs::copyFile(fontFile, fs::join(folder, fs::fileName(fontFile)), error)) return false;
    if (!refreshFontCache()) {
        if (error) *error = QStringLiteral("the font cache could not be refreshed");
        return false;
    }
    return true;
}

}  // namespace os
