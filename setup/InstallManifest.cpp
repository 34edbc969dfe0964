/*
 * Reads, builds, merges and writes the JSON record of one installation. The file, link and folder
 * lists are keyed by path: put replaces an entry of the same path where it stands or appends a new
 * one, while find and holds look entries up by path. load checks every part and rejects the whole
 * record when any piece is malformed, accepting a reduced shape for records of the previous
 * version. save always writes the full shape through fs::writeAtomic. merge folds an older record
 * into this one, and this one's entries win where paths clash.
 */
#include "setup/InstallManifest.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "platform/fs/FileSystem.h"

namespace {

using Entry = InstallManifest::Entry;
using Place = InstallManifest::Place;

template <class T>
void put(QList<T>& list, const T& item) {
    // A replaced entry keeps its position, so the order in which things were made is kept.
    for (T& e : list) {
        if (e.path == item.path) {
            e = item;
            return;
        }
    }
    list.append(item);
}

template <class T>
std::optional<T> find(const QList<T>& list, const QString& path) {
    // The first entry with that path is returned.
    for (const T& e : list)
        if (e.path == path) return e;
    return std::nullopt;
}

template <class T>
bool holds(const QList<T>& list, const QString& path) {
    return std::any_of(list.begin(), list.end(), [&](const T& e) { return e.path == path; });
}

QJsonArray toJson(const QList<Entry>& list) {
    QJsonArray out;
    for (const Entry& e : list)
        out.append(QJsonObject{{QStringLiteral("path"), e.path},
                               {QStringLiteral("sha256"), QString::fromLatin1(e.sha256)}});
    return out;
}

QJsonObject toJson(const Place& p) {
    return QJsonObject{{QStringLiteral("path"), p.path},
                       {QStringLiteral("real"), p.identity.real},
                       {QStringLiteral("device"), QString::number(p.identity.device)},
                       {QStringLiteral("inode"), QString::number(p.identity.inode)}};
}

std::optional<QList<Entry>> entriesOf(const QJsonValue& value) {
    if (!value.isArray()) return std::nullopt;
    QList<Entry> out;
    for (const QJsonValue& v : value.toArray()) {
        const QJsonObject o = v.toObject();
        const QString path = o.value(QStringLiteral("path")).toString();
        const QByteArray hash = o.value(QStringLiteral("sha256")).toString().toLatin1();
        // A SHA-256 digest is 32 bytes, so its hex form has 64 characters. An element that is not
        // an object reads as an empty path, and any bad element rejects the whole list.
        if (path.isEmpty() || hash.size() != 64) return std::nullopt;
        out.append({path, hash});
    }
    return out;
}

std::optional<Place> placeOf(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    Place p;
    p.path = o.value(QStringLiteral("path")).toString();
    p.identity.real = o.value(QStringLiteral("real")).toString();
    bool device = false, inode = false;
    p.identity.device = o.value(QStringLiteral("device")).toString().toULongLong(&device);
    p.identity.inode = o.value(QStringLiteral("inode")).toString().toULongLong(&inode);
    // toULongLong fails on a missing or non-numeric text, so a record without device or inode is
    // rejected as well.
    if (p.path.isEmpty() || p.identity.real.isEmpty() || !device || !inode) return std::nullopt;
    return p;
}

// A folder the installation made: with its identity, or (recorded by the
// previous version, or not found again at a later installation) its path alone.
std::optional<Place> madeFolderOf(const QJsonValue& value) {
    // Three shapes are accepted: a plain path text, an object holding only a path, and a full
    // place. An empty text is rejected.
    if (value.isString()) {
        if (value.toString().isEmpty()) return std::nullopt;
        return Place{value.toString(), FolderIdentity()};
    }
    const QJsonObject o = value.toObject();
    // This one-key object is what madeFolderToJson writes for a place without a real path, so such
    // folders read back with an empty identity.
    if (o.size() == 1 && !o.value(QStringLiteral("path")).toString().isEmpty())
        return Place{o.value(QStringLiteral("path")).toString(), FolderIdentity()};
    return placeOf(value);
}

QJsonObject madeFolderToJson(const Place& p) {
    if (p.identity.real.isEmpty()) return QJsonObject{{QStringLiteral("path"), p.path}};
    return toJson(p);
}

std::optional<Place> placeAt(const QString& path) {
    // When no identity can be taken, setProgram, setData and addFolder return false and leave the
    // manifest unchanged.
    const std::optional<FolderIdentity> identity = folderIdentity(path);
    if (!identity) return std::nullopt;
    return Place{path, *identity};
}

}  // namespace

QByteArray sha256Hex(const QByteArray& bytes) {
    // The lowercase hex result is 64 characters long, the length that entriesOf requires when
    // reading.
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
    // A parse failure is not returned at once. doc.object() is then empty, and the error is
    // checked with the rest of ok below.
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &parse);
    const QJsonObject root = doc.object();
    const auto program = placeOf(root.value(QStringLiteral("program")));
    const auto data = placeOf(root.value(QStringLiteral("data")));
    const auto files = entriesOf(root.value(QStringLiteral("files")));
    const auto links = entriesOf(root.value(QStringLiteral("links")));
    const QJsonValue folders = root.value(QStringLiteral("folders"));
    const QJsonValue before = root.value(QStringLiteral("runtimeBefore"));
    const QJsonValue firmsRemoved = root.value(QStringLiteral("firmsRemoved"));
    InstallManifest m;
    // The previous version recorded only the files, the links and the folders
    // it made (as paths): an earlier installation, not damage. Its program
    // folder is the one the record lies in.
    m.earlierVersion_ = doc.isObject() && !root.contains(QStringLiteral("program")) &&
                        !root.contains(QStringLiteral("data")) &&
                        !root.contains(QStringLiteral("runtimeBefore"));
    // Only a current record must carry program, data and runtimeBefore. Every record needs valid
    // file and link lists and a folders array.
    bool ok = parse.error == QJsonParseError::NoError && files && links && folders.isArray() &&
              (m.earlierVersion_ || (program && data && before.isArray()));
    // The loops run even once ok is false. What they collect is thrown away with the whole record
    // below.
    for (const QJsonValue& v : folders.toArray()) {
        const std::optional<Place> f = madeFolderOf(v);
        ok = ok && f.has_value();
        if (f) m.folders_.append(*f);
    }
    for (const QJsonValue& v : before.toArray()) {
        ok = ok && v.isString() && !v.toString().isEmpty();
        m.runtimeBefore << v.toString();
    }
    // "firmsRemoved" may be absent, but when present it must be an array of non-empty texts.
    ok = ok && (firmsRemoved.isUndefined() || firmsRemoved.isArray());
    for (const QJsonValue& v : firmsRemoved.toArray()) {
        ok = ok && v.isString() && !v.toString().isEmpty();
        m.firmsRemoved << v.toString();
    }
    if (!ok) {
        if (error) *error = QStringLiteral("\"%1\" is damaged").arg(file);
        return std::nullopt;
    }
    // An earlier-version record keeps default places whose paths are empty.
    if (!m.earlierVersion_) {
        m.program_ = *program;
        m.data_ = *data;
    }
    // A missing "desktop" or "startMenu" reads as an empty text, which means no link folder.
    m.desktop = root.value(QStringLiteral("desktop")).toString();
    m.startMenu = root.value(QStringLiteral("startMenu")).toString();
    m.files_ = *files;
    m.links_ = *links;
    return m;
}

bool InstallManifest::save(const QString& file, QString* error) const {
    QJsonArray folders;
    // Every folder is written in the current shape, so a record read from the previous version is
    // saved in full form from then on.
    for (const Place& f : folders_) folders.append(madeFolderToJson(f));
    const QJsonObject root{{QStringLiteral("program"), toJson(program_)},
                           {QStringLiteral("data"), toJson(data_)},
                           {QStringLiteral("desktop"), desktop},
                           {QStringLiteral("startMenu"), startMenu},
                           {QStringLiteral("runtimeBefore"), QJsonArray::fromStringList(runtimeBefore)},
                           {QStringLiteral("firmsRemoved"), QJsonArray::fromStringList(firmsRemoved)},
                           {QStringLiteral("files"), toJson(files_)},
                           {QStringLiteral("links"), toJson(links_)},
                           {QStringLiteral("folders"), folders}};
    return fs::writeAtomic(file, QJsonDocument(root).toJson(QJsonDocument::Indented), error);
}

bool InstallManifest::setProgram(const QString& path) {
    const std::optional<Place> p = placeAt(path);
    if (p) program_ = *p;
    return p.has_value();
}

bool InstallManifest::setData(const QString& path) {
    const std::optional<Place> p = placeAt(path);
    if (p) data_ = *p;
    return p.has_value();
}

void InstallManifest::addFile(const QString& path, const QByteArray& bytes) {
    put(files_, Entry{path, sha256Hex(bytes)});
}

void InstallManifest::addLink(const QString& path, const QByteArray& bytes) {
    put(links_, Entry{path, sha256Hex(bytes)});
}

void InstallManifest::addFile(const Entry& entry) {
    put(files_, entry);
}

void InstallManifest::addLink(const Entry& entry) {
    put(links_, entry);
}

bool InstallManifest::addFolder(const QString& path) {
    const std::optional<Place> p = placeAt(path);
    if (p) addFolder(*p);
    return p.has_value();
}

void InstallManifest::addFolder(const Place& folder) {
    put(folders_, folder);
}

void InstallManifest::merge(const InstallManifest& older, Before before) {
    // An older entry is added only when its path is new here, at the end of the list.
    for (const Entry& e : older.files_)
        if (!holds(files_, e.path)) files_.append(e);
    for (const Entry& e : older.links_)
        if (!holds(links_, e.path)) links_.append(e);
    // Folders made earlier come first: they lie above the ones made later.
    QList<Place> folders = older.folders_;
    // For example, older folders [A, B] and these [B, C] give [A, B, C], where B keeps the older
    // record's identity.
    for (const Place& f : folders_)
        if (!holds(folders, f.path)) folders.append(f);
    folders_ = folders;
    // What was in the folder before the first installation stays the user's.
    // A record that took its place knows it; what is found now besides is
    // what that installation's program made. A killed run's record names only
    // what was there when its run began, so what is found now counts as well.
    if (before == Before::Known) {
        // Partial adds the older names that are missing to those found now, after them.
        runtimeBefore = older.runtimeBefore;
    } else {
        for (const QString& name : older.runtimeBefore)
            if (!runtimeBefore.contains(name)) runtimeBefore << name;
    }
    for (const QString& firm : older.firmsRemoved)
        if (!firmsRemoved.contains(firm)) firmsRemoved << firm;
    // The older link folders are taken only when this record names neither, never one of them
    // alone.
    if (desktop.isEmpty() && startMenu.isEmpty()) {
        desktop = older.desktop;
        startMenu = older.startMenu;
    }
}

void InstallManifest::renewFolders() {
    for (Place& f : folders_)
        if (const std::optional<FolderIdentity> now = recordedFolderNow(f.path, f.identity.real))
            f.identity = *now;
}

void InstallManifest::takePlacesOf(const InstallManifest& other) {
    // Only the places are copied; the file, link and folder lists are not touched.
    program_ = other.program_;
    data_ = other.data_;
    desktop = other.desktop;
    startMenu = other.startMenu;
}

void InstallManifest::forget(const QString& path) {
    // Every entry of that path is dropped, from each of the three lists.
    auto drop = [&](auto& list) { list.removeIf([&](const auto& e) { return e.path == path; }); };
    drop(files_);
    drop(links_);
    drop(folders_);
}

std::optional<Entry> InstallManifest::file(const QString& path) const {
    return find(files_, path);
}

std::optional<Entry> InstallManifest::link(const QString& path) const {
    return find(links_, path);
}

std::optional<Place> InstallManifest::folder(const QString& path) const {
    return find(folders_, path);
}
