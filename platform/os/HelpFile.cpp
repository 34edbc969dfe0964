/*
 * Maps a compiled resource file under a resource root of its own and builds resource paths and qrc
 * addresses of topics inside it. open() checks the file, registers it under a fresh root and keeps
 * both, so that close() can unregister it. close() also runs before each open and in the
 * destructor. An empty root marks a closed file, and every topic query then gives empty or false.
 */
#include "platform/os/HelpFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QResource>
#include <atomic>

namespace os {

namespace {

QString& programFolderOverride() {
    static QString folder;
    return folder;
}

QString normalTopic(const QString& topic) {
    QString t = topic;
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (t.startsWith(QLatin1Char('/'))) t.remove(0, 1);
    return t;
}

}  // namespace

HelpFile::~HelpFile() {
    close();
}

bool HelpFile::open(const QString& fileName, QString* error) {
    close();
    if (!QFileInfo(fileName).isFile()) {
        if (error) *error = QStringLiteral("the help file \"%1\" does not exist").arg(fileName);
        return false;
    }
    static std::atomic<int> counter{0};
    // Each open takes the next counter value, so the new root differs from every earlier one in
    // the process, also when the same file is reopened.
    const QString root = QStringLiteral("/vudi-help-%1").arg(++counter);
    if (!QResource::registerResource(fileName, root)) {
        if (error) *error = QStringLiteral("\"%1\" is not a compiled help file").arg(fileName);
        return false;
    }
    fileName_ = fileName;
    root_ = root;
    return true;
}

void HelpFile::close() {
    if (root_.isEmpty()) return;
    QResource::unregisterResource(fileName_, root_);
    root_.clear();
    fileName_.clear();
}

QString HelpFile::topicPath(const QString& topic) const {
    if (root_.isEmpty()) return QString();
    // Example: topic "html\a.html" gives ":" + root + "/html/a.html".
    return QLatin1Char(':') + root_ + QLatin1Char('/') + normalTopic(topic);
}

QUrl HelpFile::topicUrl(const QString& topic) const {
    if (root_.isEmpty()) return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("qrc"));
    url.setPath(root_ + QLatin1Char('/') + normalTopic(topic));
    return url;
}

bool HelpFile::hasTopic(const QString& topic) const {
    return !root_.isEmpty() && QFileInfo(topicPath(topic)).isFile();
}

QString programFolder() {
    // A folder set with setProgramFolder wins; an empty one falls back to the executable's folder.
    if (!programFolderOverride().isEmpty()) return programFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& folder) {
    programFolderOverride() = folder;
}

}  // namespace os
