#pragma once
// The registry of this system on Linux: a key/value store in one INI file
// (QSettings). The root keys of the Windows registry (HKEY_CURRENT_USER,
// HKEY_LOCAL_MACHINE, ...) are the top groups of the file; a key path
// "Software\Maker\Product" becomes nested groups below its root.
//
// Like the Windows registry, key paths and value names are found without
// regard to letter case, and a value is either a string or binary data (an
// empty binary value has zero bytes). The file is the one named by the
// environment variable VUDI_REGISTRY, so that tests and the staged program
// folder use a private store; without it the user's config folder holds
// "vudi/registry.ini".
//
// Failures are values: a missing key or value is std::nullopt / false, a file
// that cannot be written is false.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace os {

// Root key handles as Windows numbers them.
inline constexpr quint32 kHKeyClassesRoot = 0x80000000u;
inline constexpr quint32 kHKeyCurrentUser = 0x80000001u;   // 2147483649
inline constexpr quint32 kHKeyLocalMachine = 0x80000002u;  // 2147483650
inline constexpr quint32 kHKeyUsers = 0x80000003u;

// Value types, numbered as Windows numbers them.
enum class RegType { String = 1, Binary = 3 };

struct RegValue {
    RegType type = RegType::String;
    QString text;     // String values
    QByteArray data;  // Binary values

    // The bytes a Windows ANSI query returns: a string in code page 1251
    // followed by its terminating zero byte, binary data as it is.
    QByteArray rawBytes() const;
};

class RegistryStore {
  public:
    // The store of the process: the file of VUDI_REGISTRY, or the default.
    static RegistryStore& global();
    // Points the store of the process at another file (tests).
    static void setGlobalFile(const QString& fileName);
    static QString defaultFileName();

    explicit RegistryStore(const QString& fileName);
    const QString& fileName() const { return fileName_; }

    // Name of a root key ("HKEY_LOCAL_MACHINE"), "" for a number that is none.
    static QString rootName(quint32 root);

    bool keyExists(quint32 root, const QString& keyPath) const;
    std::optional<RegValue> value(quint32 root, const QString& keyPath, const QString& name) const;
    // Subkeys and value names of a key, as written.
    QStringList subKeys(quint32 root, const QString& keyPath) const;
    QStringList valueNames(quint32 root, const QString& keyPath) const;

    // Makes the key (and every missing level).
    bool createKey(quint32 root, const QString& keyPath, QString* error = nullptr);
    // Writes a value, making its key when needed. An existing value of the same
    // name (in any letter case) is replaced.
    bool setString(quint32 root, const QString& keyPath, const QString& name, const QString& text,
                   QString* error = nullptr);
    bool setBinary(quint32 root, const QString& keyPath, const QString& name, const QByteArray& data,
                   QString* error = nullptr);
    bool deleteValue(quint32 root, const QString& keyPath, const QString& name, QString* error = nullptr);
    // Deletes a key with everything below it. False when it does not exist.
    bool deleteKey(quint32 root, const QString& keyPath, QString* error = nullptr);

  private:
    QString fileName_;
};

}  // namespace os
