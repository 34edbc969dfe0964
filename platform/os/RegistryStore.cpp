/*
 * Keeps registry-like keys and values in an INI file through QSettings. A root constant names a
 * top-level group, the key path components name nested groups below it, and value names become
 * encoded INI keys. Lookups ignore case but keep the stored spelling. Each operation opens its own
 * QSettings on the file, walks down with enterKey, acts, and climbs back with leave so that the
 * groups balance. Writes end in finish(), which syncs and reports errors. A ".key" marker keeps an
 * otherwise empty key in the file. global() creates one process-wide store on first use, and
 * setGlobalFile replaces it.
 */
#include "platform/os/RegistryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

#include "platform/text/Cp1251.h"

namespace os {

namespace {

std::unique_ptr<RegistryStore>& globalHolder() {
    static std::unique_ptr<RegistryStore> holder;
    return holder;
}

// Components of a key path: "\" and "/" separate, empty components (a doubled
// separator) are dropped.
QStringList components(const QString& keyPath) {
    QString p = keyPath;
    // Example: "Software//App/Cfg" gives ["Software","App","Cfg"].
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return p.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// Marker entry that keeps a key without values in the file (an INI group exists
// only while it holds something).
const QString kMarker = QStringLiteral(".key");

// A key or value name as it is written into the INI file: "%" and the group
// separators are escaped; the default value of a key (empty name) is "@", so a
// name that really begins with "@" is escaped too, and so is a leading "." (the
// marker's).
QString encodeName(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("@");
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char('%'))
            out += QStringLiteral("%25");
        else if (c == QLatin1Char('/'))
            out += QStringLiteral("%2F");
        else if (c == QLatin1Char('\\'))
            out += QStringLiteral("%5C");
        else if (c == QLatin1Char('@') && i == 0)
            out += QStringLiteral("%40");
        else if (c == QLatin1Char('.') && i == 0)
            out += QStringLiteral("%2E");
        else
            out += c;
    }
    return out;
}

QString decodeName(const QString& stored) {
    if (stored == QLatin1String("@")) return QString();
    QString out;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        // A "%" needs two characters after it; one that is not followed by two hex digits is
        // copied as is. Example: "%2Fb" decodes to "/b".
        if (stored.at(i) == QLatin1Char('%') && i + 2 < stored.size()) {
            bool ok = false;
            const int code = stored.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 2;
                continue;
            }
        }
        out += stored.at(i);
    }
    return out;
}

// The stored spelling of the child group that matches `name` without regard to
// case, or "" when there is none.
QString findGroup(QSettings& s, const QString& name) {
    const QString wanted = encodeName(name);
    const QStringList groups = s.childGroups();
    for (const QString& g : groups)
        if (g.compare(wanted, Qt::CaseInsensitive) == 0) return g;
    return QString();
}

QString findKey(QSettings& s, const QString& name) {
    const QString wanted = encodeName(name);
    const QStringList keys = s.childKeys();
    for (const QString& k : keys)
        if (k.compare(wanted, Qt::CaseInsensitive) == 0) return k;
    return QString();
}

// Enters the groups of root and key path. With `create` missing levels are
// entered with the spelling given; without it the walk fails at the first
// missing level. Returns the number of groups entered, or -1 on failure.
int enterKey(QSettings& s, quint32 root, const QString& keyPath, bool create) {
    const QString rootGroup = RegistryStore::rootName(root);
    if (rootGroup.isEmpty()) return -1;
    QStringList path{rootGroup};
    path += components(keyPath);
    int depth = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        QString stored = i == 0 ? path.at(0) : findGroup(s, path.at(i));
        if (i == 0) {
            // The root group is matched with its exact spelling; only deeper levels ignore case.
            if (!s.childGroups().contains(stored) && !create) {
                while (depth-- > 0) s.endGroup();
                return -1;
            }
        } else if (stored.isEmpty()) {
            if (!create) {
                while (depth-- > 0) s.endGroup();
                return -1;
            }
            // A missing level gets the encoded spelling the caller gave; nothing is written until
            // a value is set below it.
            stored = encodeName(path.at(i));
        }
        s.beginGroup(stored);
        ++depth;
    }
    // The depth is one for the root plus one per component: "Software\App" gives 3.
    return depth;
}

void leave(QSettings& s, int depth) {
    while (depth-- > 0) s.endGroup();
}

bool finish(QSettings& s, QString* error) {
    s.sync();
    if (s.status() != QSettings::NoError) {
        if (error)
            *error = QStringLiteral("the registry store \"%1\" cannot be %2")
                         .arg(s.fileName(), s.status() == QSettings::AccessError ? QStringLiteral("written")
                                                                                 : QStringLiteral("read"));
        return false;
    }
    return true;
}

bool setValue(const QString& file, quint32 root, const QString& keyPath, const QString& name,
              const QVariant& value, QString* error) {
    if (RegistryStore::rootName(root).isEmpty()) {
        if (error) *error = QStringLiteral("unknown root key %1").arg(root);
        return false;
    }
    // The parent folder is made first so that QSettings can write into a new config folder.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings s(file, QSettings::IniFormat);
    const int depth = enterKey(s, root, keyPath, true);
    const QString existing = findKey(s, name);
    // A value stored under other case is removed first: setting "Color" and then "COLOR" leaves
    // one entry, spelled "COLOR".
    if (!existing.isEmpty()) s.remove(existing);
    s.setValue(encodeName(name), value);
    leave(s, depth);
    return finish(s, error);
}

}  // namespace

QByteArray RegValue::rawBytes() const {
    if (type == RegType::Binary) return data;
    // Text is returned as CP1251 bytes plus a terminating zero: "ab" gives 3 bytes.
    QByteArray bytes = text::toCp1251(text);
    bytes.append('\0');
    return bytes;
}

QString RegistryStore::defaultFileName() {
    const QByteArray env = qgetenv("VUDI_REGISTRY");
    // The environment variable wins over the default place under the user's config folder.
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vudi/registry.ini");
}

RegistryStore& RegistryStore::global() {
    auto& holder = globalHolder();
    // setGlobalFile destroys the store this returns, so a reference obtained here must not be kept
    // across that call.
    if (!holder) holder = std::make_unique<RegistryStore>(defaultFileName());
    return *holder;
}

void RegistryStore::setGlobalFile(const QString& fileName) {
    globalHolder() = std::make_unique<RegistryStore>(fileName);
}

RegistryStore::RegistryStore(const QString& fileName) : fileName_(fileName) {}

QString RegistryStore::rootName(quint32 root) {
    switch (root) {
        case kHKeyClassesRoot:
            return QStringLiteral("HKEY_CLASSES_ROOT");
        case kHKeyCurrentUser:
            return QStringLiteral("HKEY_CURRENT_USER");
        case kHKeyLocalMachine:
            return QStringLiteral("HKEY_LOCAL_MACHINE");
        case kHKeyUsers:
            return QStringLiteral("HKEY_USERS");
        default:
            return QString();
    }
}

bool RegistryStore::keyExists(quint32 root, const QString& keyPath) const {
    QSettings s(fileName_, QSettings::IniFormat);
    const int depth = enterKey(s, root, keyPath, false);
    if (depth < 0) return false;
    leave(s, depth);
    return true;
}

std::optional<RegValue> RegistryStore::value(quint32 root, const QString& keyPath,
                                             const QString& name) const {
    QSettings s(fileName_, QSettings::IniFormat);
    const int depth = enterKey(s, root, keyPath, false);
    if (depth < 0) return std::nullopt;
    std::optional<RegValue> result;
    const QString stored = findKey(s, name);
    if (!stored.isEmpty()) {
        const QVariant v = s.value(stored);
        RegValue rv;
        // Only a value stored as a byte array reads back as Binary; every other stored type is
        // read as text.
        if (v.typeId() == QMetaType::QByteArray) {
            rv.type = RegType::Binary;
            rv.data = v.toByteArray();
        } else if (v.typeId() == QMetaType::QStringList) {
            // A hand-edited value with commas outside quotes reads as a list.
            rv.text = v.toStringList().join(QStringLiteral(", "));
        } else {
            rv.text = v.toString();
        }
        result = rv;
    }
    leave(s, depth);
    return result;
}

QStringList RegistryStore::subKeys(quint32 root, const QString& keyPath) const {
    QSettings s(fileName_, QSettings::IniFormat);
    const int depth = enterKey(s, root, keyPath, false);
    // A missing key gives the same empty list as a key without subkeys.
    if (depth < 0) return {};
    QStringList out;
    for (const QString& g : s.childGroups()) out << decodeName(g);
    leave(s, depth);
    return out;
}

QStringList RegistryStore::valueNames(quint32 root, const QString& keyPath) const {
    QSettings s(fileName_, QSettings::IniFormat);
    const int depth = enterKey(s, root, keyPath, false);
    if (depth < 0) return {};
    QStringList out;
    for (const QString& k : s.childKeys())
        if (k != kMarker) out << decodeName(k);
    leave(s, depth);
    return out;
}

bool RegistryStore::createKey(quint32 root, const QString& keyPath, QString* error) {
    if (rootName(root).isEmpty()) {
        if (error) *error = QStringLiteral("unknown root key %1").arg(root);
        return false;
    }
    // A key that already exists, in any case, is left as it is, and no marker is added.
    if (keyExists(root, keyPath)) return true;
    QDir().mkpath(QFileInfo(fileName_).absolutePath());
    QSettings s(fileName_, QSettings::IniFormat);
    const int depth = enterKey(s, root, keyPath, true);
    // The marker gives the new group an entry, without which the INI file would not keep it.
    s.setValue(kMarker, true);
    leave(s, depth);
    return finish(s, error);
}

bool RegistryStore::setString(quint32 root, const QString& keyPath, const QString& name, const QString& text,
                              QString* error) {
    // Both setters share setValue; the QVariant's type decides whether the value reads back as
    // text or Binary.
    return setValue(fileName_, root, keyPath, name, QVariant(text), error);
}

bool RegistryStore::setBinary(quint32 root, const QString& keyPath, const QString& name,
                              const QByteArray& data, QString* error) {
    return setValue(fileName_, root, keyPath, name, QVariant(data), error);
}

bool RegistryStore::deleteValue(quint32 root, const QString& keyPath, const QString& name, QString* error) {
    QSettings s(fileName_, QSettings::IniFormat);
    const int depth = enterKey(s, root, keyPath, false);
    if (depth < 0) {
        if (error) *error = QStringLiteral("the key does not exist");
        return false;
    }
    const QString stored = findKey(s, name);
    if (stored.isEmpty()) {
        leave(s, depth);
        if (error) *error = QStringLiteral("the value does not exist");
        return false;
    }
    s.remove(stored);
    // When the last entry goes, the marker is put back so the key itself stays: a key whose only
    // value was "A" ends up holding ".key".
    if (s.childKeys().isEmpty() && s.childGroups().isEmpty()) s.setValue(kMarker, true);
    leave(s, depth);
    return finish(s, error);
}

bool RegistryStore::deleteKey(quint32 root, const QString& keyPath, QString* error) {
    if (components(keyPath).isEmpty()) {
        if (error) *error = QStringLiteral("a root key cannot be deleted");
        return false;
    }
    QSettings s(fileName_, QSettings::IniFormat);
    const int depth = enterKey(s, root, keyPath, false);
    if (depth < 0) {
        if (error) *error = QStringLiteral("the key does not exist");
        return false;
    }
    // Removing the empty key inside a group removes that group and everything below it.
    s.remove(QString());  // the current group with everything below it
    // Leaving the deleted group puts s in the parent key, so depth - 1 groups remain to be left.
    s.endGroup();
    // The parent key stays, also when it held nothing else.
    if (depth > 1 && s.childKeys().isEmpty() && s.childGroups().isEmpty()) s.setValue(kMarker, true);
    leave(s, depth - 1);
    return finish(s, error);
}

}  // namespace os
