/*
 * Checks a registry emulation kept in one file. Values live under a numeric root and a backslash
 * key path, are found in any letter case, and are either strings or binary blobs. Each test writes
 * to a fresh temporary file, and several instances on one file see each other's writes. The tests
 * cover round trips, separate roots, empty and default values, missing keys, deleting subtrees,
 * and a global store whose file comes from the VUDI_REGISTRY variable.
 */
#include "platform/os/RegistryStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/QtPrinters.h"

namespace {

// A key path with Cyrillic letters, so that case folding and code page conversion are exercised
// beyond ASCII.
const QString kInstallKey = QStringLiteral("Software\\Tiveron Ltd\\НУВ Документи");

// QTemporaryDir gives each test an empty folder, and registry.ini does not exist there until the
// first write.
class RegistryStoreTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString file() const { return dir.filePath(QStringLiteral("registry.ini")); }
};

TEST_F(RegistryStoreTest, StringValuesRoundTripWithoutRegardToCase) {
    os::RegistryStore store(file());
    ASSERT_TRUE(store.setString(os::kHKeyLocalMachine, kInstallKey, QStringLiteral("Data"),
                                QStringLiteral("/home/user/НУВ данни")));
    // Commas and a semicolon in the text must come back unchanged.
    ASSERT_TRUE(store.setString(os::kHKeyLocalMachine, kInstallKey, QStringLiteral("Program"),
                                QStringLiteral("/opt/x, y; z")));

    // Another instance on the same file sees the values; key path and value
    // name are found in any letter case, and a doubled separator reads as one.
    os::RegistryStore other(file());
    auto data = other.value(os::kHKeyLocalMachine, QStringLiteral("SOFTWARE\\\\tiveron ltd\\нув документи"),
                            QStringLiteral("DATA"));
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->type, os::RegType::String);
    EXPECT_EQ(data->text, QStringLiteral("/home/user/НУВ данни"));
    EXPECT_EQ(other.value(os::kHKeyLocalMachine, kInstallKey, QStringLiteral("program"))->text,
              QStringLiteral("/opt/x, y; z"));

    // The bytes a Windows ANSI query gives: code page 1251 and a zero byte.
    QByteArray expected("/home/user/\xcd\xd3\xc2 \xe4\xe0\xed\xed\xe8", 20);
    expected.append('\0');
    EXPECT_EQ(data->rawBytes(), expected);

    // Replacing in another letter case keeps one value.
    ASSERT_TRUE(
        store.setString(os::kHKeyLocalMachine, kInstallKey, QStringLiteral("data"), QStringLiteral("x")));
    // The stored name takes the case of the latest write, so Data becomes data, and the list is
    // expected in exactly this order.
    EXPECT_EQ(store.valueNames(os::kHKeyLocalMachine, kInstallKey),
              (QStringList{QStringLiteral("Program"), QStringLiteral("data")}));
}

TEST_F(RegistryStoreTest, RootKeysAreSeparate) {
    os::RegistryStore store(file());
    ASSERT_TRUE(store.setString(os::kHKeyCurrentUser, QStringLiteral("Software\\A"), QStringLiteral("v"),
                                QStringLiteral("user")));
    EXPECT_FALSE(store.value(os::kHKeyLocalMachine, QStringLiteral("Software\\A"), QStringLiteral("v")));
    // A root handle the store does not know is refused rather than creating a new root.
    EXPECT_FALSE(
        store.setString(12345, QStringLiteral("Software"), QStringLiteral("v"), QStringLiteral("x")));
    // rootName turns the numeric root handles into their names.
    EXPECT_EQ(os::RegistryStore::rootName(2147483650u), QStringLiteral("HKEY_LOCAL_MACHINE"));
    EXPECT_EQ(os::RegistryStore::rootName(2147483649u), QStringLiteral("HKEY_CURRENT_USER"));
}

TEST_F(RegistryStoreTest, BinaryEmptyAndDefaultValues) {
    os::RegistryStore store(file());
    // A 92-byte binary blob with a few nonzero bytes must come back byte for byte and typed
    // Binary.
    QByteArray logfont(92, '\0');
    logfont[0] = char(0xF5);  // height -11
    logfont[16] = char(0x90);
    logfont[17] = char(0x01);
    ASSERT_TRUE(store.setBinary(os::kHKeyCurrentUser, QStringLiteral("Control Panel\\Desktop\\WindowMetrics"),
                                QStringLiteral("MenuFont"), logfont));
    // An empty blob still creates a value, which is distinct from a missing one.
    ASSERT_TRUE(store.setBinary(os::kHKeyCurrentUser, QStringLiteral("Control Panel\\Desktop\\WindowMetrics"),
                                QStringLiteral("Empty"), QByteArray()));
    // A null name addresses the key's default value.
    ASSERT_TRUE(store.setString(os::kHKeyCurrentUser, QStringLiteral("Control Panel"), QString(),
                                QStringLiteral("default")));
    // Characters such as @ and / in the name, and a leading @ in the text, must survive storage.
    ASSERT_TRUE(store.setString(os::kHKeyCurrentUser, QStringLiteral("Control Panel"),
                                QStringLiteral("@odd/name"), QStringLiteral("@text")));

    auto font = store.value(os::kHKeyCurrentUser, QStringLiteral("control panel\\desktop\\windowmetrics"),
                            QStringLiteral("menufont"));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->type, os::RegType::Binary);
    EXPECT_EQ(font->rawBytes(), logfont);
    auto empty = store.value(os::kHKeyCurrentUser, QStringLiteral("Control Panel\\Desktop\\WindowMetrics"),
                             QStringLiteral("Empty"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->rawBytes().isEmpty());
    EXPECT_EQ(store.value(os::kHKeyCurrentUser, QStringLiteral("Control Panel"), QString())->text,
              QStringLiteral("default"));
    EXPECT_EQ(
        store.value(os::kHKeyCurrentUser, QStringLiteral("Control Panel"), QStringLiteral("@odd/name"))->text,
        QStringLiteral("@text"));
    // Writing to a deep path creates the keys in between; subKeys lists only direct children, with
    // their stored case.
    EXPECT_EQ(store.subKeys(os::kHKeyCurrentUser, QStringLiteral("Control Panel")),
              QStringList{QStringLiteral("Desktop")});
}

TEST_F(RegistryStoreTest, MissingKeysAndValues) {
    os::RegistryStore store(file());
    EXPECT_FALSE(store.keyExists(os::kHKeyLocalMachine, kInstallKey));  // no file yet
    EXPECT_FALSE(store.value(os::kHKeyLocalMachine, kInstallKey, QStringLiteral("Data")));
    // createKey makes a key with no values; the key then exists, but every value lookup under it
    // still fails.
    ASSERT_TRUE(store.createKey(os::kHKeyLocalMachine, kInstallKey));
    EXPECT_TRUE(store.keyExists(os::kHKeyLocalMachine, kInstallKey));
    EXPECT_TRUE(store.valueNames(os::kHKeyLocalMachine, kInstallKey).isEmpty());
    EXPECT_FALSE(store.value(os::kHKeyLocalMachine, kInstallKey, QStringLiteral("Data")));
    // A missing subkey of an existing key is reported the same way as a missing value.
    EXPECT_FALSE(
        store.value(os::kHKeyLocalMachine, kInstallKey + QStringLiteral("\\Sub"), QStringLiteral("x")));
    // Deleting a value that was never set reports failure.
    EXPECT_FALSE(store.deleteValue(os::kHKeyLocalMachine, kInstallKey, QStringLiteral("Data")));
}

TEST_F(RegistryStoreTest, DeletingAKeyTakesItsSubtreeAndKeepsTheParent) {
    os::RegistryStore store(file());
    ASSERT_TRUE(
        store.setString(os::kHKeyLocalMachine, kInstallKey, QStringLiteral("Data"), QStringLiteral("d")));
    ASSERT_TRUE(store.setString(os::kHKeyLocalMachine, kInstallKey + QStringLiteral("\\Sub"),
                                QStringLiteral("x"), QStringLiteral("1")));
    // The path is given in lower case, and the delete removes both the key's values and its Sub
    // child.
    ASSERT_TRUE(
        store.deleteKey(os::kHKeyLocalMachine, QStringLiteral("software\\tiveron ltd\\нув документи")));
    EXPECT_FALSE(store.keyExists(os::kHKeyLocalMachine, kInstallKey));
    EXPECT_FALSE(store.keyExists(os::kHKeyLocalMachine, kInstallKey + QStringLiteral("\\Sub")));
    // The parent key created along the way stays after its only child is removed.
    EXPECT_TRUE(store.keyExists(os::kHKeyLocalMachine, QStringLiteral("Software\\Tiveron Ltd")));
    // A second delete of the same key fails.
    EXPECT_FALSE(store.deleteKey(os::kHKeyLocalMachine, kInstallKey));
    EXPECT_FALSE(store.deleteKey(os::kHKeyLocalMachine, QString()));  // a root is never deleted

    // Deleting the last value leaves the key in place.
    ASSERT_TRUE(
        store.setString(os::kHKeyCurrentUser, QStringLiteral("K"), QStringLiteral("v"), QStringLiteral("1")));
    // Key and value names also match case-insensitively when deleting.
    ASSERT_TRUE(store.deleteValue(os::kHKeyCurrentUser, QStringLiteral("k"), QStringLiteral("V")));
    EXPECT_TRUE(store.keyExists(os::kHKeyCurrentUser, QStringLiteral("K")));
}

TEST_F(RegistryStoreTest, GlobalStoreFollowsTheEnvironment) {
    // The variable decides defaultFileName; pointing the global store there makes its write create
    // the file.
    qputenv("VUDI_REGISTRY", file().toLocal8Bit());
    EXPECT_EQ(os::RegistryStore::defaultFileName(), file());
    os::RegistryStore::setGlobalFile(os::RegistryStore::defaultFileName());
    ASSERT_TRUE(os::RegistryStore::global().setString(os::kHKeyCurrentUser, QStringLiteral("A"),
                                                      QStringLiteral("b"), QStringLiteral("c")));
    EXPECT_TRUE(QFile::exists(file()));
    // Unset so that later tests see the default again.
    qunsetenv("VUDI_REGISTRY");
}

}  // namespace
