#include "setup/InstallManifest.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/fs/FileSystem.h"

namespace {

void put(QList<InstallManifest::Entry>& list, const InstallManifest::Entry& entry) {
    for (InstallManifest::Entry& e : list) {
        if (e.path == entry.path) {
            e = entry;
            return;
        }
    }
    list.append(entry);
}

QJsonArray toJson(const QList<InstallManifest::Entry>& list) {
    QJsonArray out;
    for (const InstallManifest::Entry& e : list)
        out.append(QJsonObject{{QStringLiteral("path"), e.path},
                               {QStringLiteral("sha256"), QString::fromLatin1(e.sha256)}});
    return out;
}

std::optional<QList<InstallManifest::Entry>> entriesOf(const QJsonValue& value) {
    if (!value.isArray()) return std::nullopt;
    QList<InstallManifest::Entry> out;
    for (const QJsonValue& v : value.toArray()) {
        const QJsonObject o = v.toObject();
        const QString path = o.value(QStringLiteral("path")).toString();
        const QByteArray hash = o.value(QStringLiteral("sha256")).toString().toLatin1();
        if (path.isEmpty() || hash.size() != 64) return std::nullopt;
        out.append({path, hash});
    }
    return out;
}

}  // namespace

QByteArray sha256Hex(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QString InstallManifest::fileName() {
    return QStringLiteral("install-manifest.json");
}

QString InstallManifest::pathIn(const QString& programFolder) {
    return programFolder + u'/' + fileName();
}

std::optional<InstallManifest> InstallManifest::load(const QString& file, QString* error) {
    const std::optional<QByteArray> bytes = fs::readAll(file, error);
    if (!bytes) return std::nullopt;
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &parse);
    const QJsonObject root = doc.object();
    const auto files = entriesOf(root.value(QStringLiteral("files")));
    const auto links = entriesOf(root.value(QStringLiteral("links")));
    const QJsonValue folders = root.value(QStringLiteral("folders"));
    if (parse.error != QJsonParseError::NoError || !files || !links || !folders.isArray()) {
        if (error) *error = QStringLiteral("\"%1\" is damaged").arg(file);
        return std::nullopt;
    }
    InstallManifest m;
    m.files_ = *files;
    m.links_ = *links;
    for (const QJsonValue& v : folders.toArray())
        if (!v.toString().isEmpty()) m.folders_ << v.toString();
    return m;
}

bool InstallManifest::save(const QString& file, QString* error) const {
    QJsonArray folders;
    for (const QString& f : folders_) folders.append(f);
    const QJsonObject root{{QStringLiteral("files"), toJson(files_)},
                           {QStringLiteral("links"), toJson(links_)},
                           {QStringLiteral("folders"), folders}};
    return fs::writeAtomic(file, QJsonDocument(root).toJson(QJsonDocument::Indented), error);
}

void InstallManifest::addFile(const QString& path, const QByteArray& bytes) {
    put(files_, {path, sha256Hex(bytes)});
}

void InstallManifest::addLink(const QString& path, const QByteArray& bytes) {
    put(links_, {path, sha256Hex(bytes)});
}

void InstallManifest::addFolder(const QString& path) {
    if (!folders_.contains(path)) folders_.append(path);
}

void InstallManifest::merge(const InstallManifest& older) {
    auto missing = [](const QList<Entry>& list, const QString& path) {
        return std::none_of(list.begin(), list.end(), [&](const Entry& e) { return e.path == path; });
    };
    for (const Entry& e : older.files_)
        if (missing(files_, e.path)) files_.append(e);
    for (const Entry& e : older.links_)
        if (missing(links_, e.path)) links_.append(e);
    // Folders made earlier come first: they lie above the ones made later.
    QStringList folders = older.folders_;
    for (const QString& f : folders_)
        if (!folders.contains(f)) folders.append(f);
    folders_ = folders;
}
