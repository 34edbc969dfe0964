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
    QString out;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString quoteArgument(const QString& arg) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needs = arg.isEmpty();
    for (const QChar c : arg)
        if (reserved.contains(c)) needs = true;
    QString out;
    if (!needs) {
        out = arg;
    } else {
        out = QStringLiteral("\"");
        for (const QChar c : arg) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                out += QLatin1Char('\\');
            out += c;
        }
        out += QLatin1Char('"');
    }
    out.replace(QLatin1String("%"), QLatin1String("%%"));
    return out;
}

}  // namespace

QString desktopExec(const QString& target, const QStringList& arguments) {
    QStringList parts{quoteArgument(target)};
    for (const QString& a : arguments) parts << quoteArgument(a);
    return parts.join(QLatin1Char(' '));
}

QString desktopEntryText(const ShellLink& link) {
    QString t = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    t += QStringLiteral("Name=") + escapeValue(link.name) + QLatin1Char('\n');
    if (!link.comment.isEmpty())
        t += QStringLiteral("Comment=") + escapeValue(link.comment) + QLatin1Char('\n');
    t += QStringLiteral("Exec=") + escapeValue(desktopExec(link.target, link.arguments)) + QLatin1Char('\n');
    if (!link.workingFolder.isEmpty())
        t += QStringLiteral("Path=") + escapeValue(link.workingFolder) + QLatin1Char('\n');
    if (!link.icon.isEmpty()) t += QStringLiteral("Icon=") + escapeValue(link.icon) + QLatin1Char('\n');
    t += QStringLiteral("Terminal=false\n");
    return t;
}

bool writeShellLink(const QString& fileName, const ShellLink& link, QString* error) {
    if (link.target.isEmpty()) {
        if (error) *error = QStringLiteral("a link needs a program");
        return false;
    }
    if (!fs::writeAtomic(fileName, desktopEntryText(link).toUtf8(), error)) return false;
    QFile f(fs::resolve(fileName));
    f.setPermissions(f.permissions() | QFileDevice::ExeUser | QFileDevice::ExeOwner);
    return true;
}

QString desktopFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString startMenuFolder(const QString& group) {
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) + QLatin1Char('/') + group;
}

QString fontsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/fonts");
}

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
