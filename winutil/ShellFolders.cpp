// WinShortCut and WinFolders: desktop entries and the user's shell folders.

#include <QStandardPaths>
#include <QString>
#include <algorithm>
#include <string>

#include "platform/fs/Path.h"
#include "platform/os/ShellLink.h"
#include "winutil/WinUtil.h"

namespace {

QString text(const char* utf8) {
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// Characters of code 32 and below removed at both ends.
QString trimmedLow(const QString& s) {
    qsizetype from = 0, to = s.size();
    while (from < to && s.at(from).unicode() <= 32) ++from;
    while (to > from && s.at(to - 1).unicode() <= 32) --to;
    return s.mid(from, to - from);
}

// A full path ("/" first, no "." or ".." step): a link folder is never taken
// from the current folder or led out of the folder it names.
bool isFullFolder(const QString& folder) {
    return folder.startsWith(u'/') && fs::isCleanAbsolute(folder);
}

// The control characters of both code tables (C0, DEL, C1) and the line and
// paragraph separators, which a desktop reads as the end of a line as well.
bool hasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 32 || (u >= 127 && u <= 159) || u == 0x2028 || u == 0x2029;
    });
}

QString folderOf(const QString& name) {
    const QString n = name.trimmed().toLower();
    auto at = [](QStandardPaths::StandardLocation l) { return QStandardPaths::writableLocation(l); };
    if (n == u"desktop") return os::desktopFolder();
    if (n == u"programs" || n == u"start menu") return at(QStandardPaths::ApplicationsLocation);
    if (n == u"personal" || n == u"my documents") return at(QStandardPaths::DocumentsLocation);
    if (n == u"my music") return at(QStandardPaths::MusicLocation);
    if (n == u"my pictures") return at(QStandardPaths::PicturesLocation);
    if (n == u"my video") return at(QStandardPaths::MoviesLocation);
    if (n == u"templates") return at(QStandardPaths::TemplatesLocation);
    if (n == u"fonts") return os::fontsFolder();
    if (n == u"appdata" || n == u"local appdata") return at(QStandardPaths::GenericDataLocation);
    if (n == u"cache") return at(QStandardPaths::GenericCacheLocation);
    return QString();
}

}  // namespace

extern "C" const char* WinFolders(const char* name) {
    static std::string result;
    result = folderOf(text(name)).toStdString();
    return result.c_str();
}

extern "C" const char* WinShortCut(const char* target, const char* linkFolder, const char* arguments,
                                   const char* workingFolder, const char* linkName) {
    static std::string result;
    result.clear();
    QString folder = text(linkFolder);
    if (trimmedLow(folder).isEmpty()) folder = text(WinFolders("desktop"));
    QString name = text(linkName);
    const QString program = text(target);
    if (trimmedLow(name).isEmpty()) name = fs::fileName(program);
    const std::optional<QStringList> args = os::splitExecArguments(text(arguments));
    // A relative target would be looked up in whatever folder the desktop
    // starts the link from.
    if (!isFullFolder(folder) || !program.startsWith(u'/') || !args || !fs::isSafeName(name) ||
        hasControlCharacter(name))
        return result.c_str();

    os::ShellLink link;
    link.name = name;
    link.target = program;
    link.arguments = *args;
    link.workingFolder = text(workingFolder);
    const QString path = fs::join(folder, name + QStringLiteral(".desktop"));
    if (os::writeShellLink(path, link)) result = path.toStdString();
    return result.c_str();
}
