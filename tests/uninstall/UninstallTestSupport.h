/*
 * Shared fixture and helpers for the uninstall tests. Scratch gives each test a fresh temporary
 * folder, points HOME at a home folder inside it, and fills an outside folder with two files.
 * TearDown reads those files back after every test. writeFile and exists are the file helpers the
 * tests assert with.
 */
#pragma once
// A scratch folder with a home folder in it (HOME points there, the registry
// store below it) and a folder outside every installation that must never
// be touched.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/os/RegistryStore.h"

// Lets gtest print a QString streamed into a failure message.
inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}

namespace uninstalltest {

// The parent folders are made first and mkpath's result is not checked; false comes from a failed
// open or a short write.
inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline bool exists(const QString& path) {
    // QFileInfo::exists follows links, so without isSymLink a dangling link would read as absent.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

class Scratch : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root = dir_.path();
        home = root + QStringLiteral("/home");
        outside = root + QStringLiteral("/outside");
        ASSERT_TRUE(QDir().mkpath(home));
        ASSERT_TRUE(writeFile(outside + QStringLiteral("/secret.txt"), "keep me"));
        ASSERT_TRUE(writeFile(outside + QStringLiteral("/libvudi.so"), "not ours"));
        oldHome_ = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home));
        // These are cleared so that values from the calling environment do not reach the store set
        // on the next line.
        qunsetenv("VUDI_REGISTRY");
        qunsetenv("XDG_CONFIG_HOME");
        os::RegistryStore::setGlobalFile(os::RegistryStore::defaultFileName());
    }
    void TearDown() override {
        // Runs after every test, whatever the test removed.
        EXPECT_TRUE(outsideUntouched());
        qputenv("HOME", oldHome_);
        os::RegistryStore::setGlobalFile(os::RegistryStore::defaultFileName());
    }
    bool outsideUntouched() const {
        QFile a(outside + QStringLiteral("/secret.txt")), b(outside + QStringLiteral("/libvudi.so"));
        return a.open(QIODevice::ReadOnly) && a.readAll() == "keep me" && b.open(QIODevice::ReadOnly) &&
               b.readAll() == "not ours";
    }

    QTemporaryDir dir_;
    QByteArray oldHome_;
    QString root;
    QString home;
    QString outside;
};

}  // namespace uninstalltest
