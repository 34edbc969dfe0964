#pragma once
// A scratch folder with a home folder in it (HOME points there, the registry
// store below it) and a folder outside every installation that must never
// be touched; and the switch to a private home folder that the installer's
// tests share.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/os/RegistryStore.h"

inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}

namespace scratchhome {

// Points HOME at a folder, unsets the XDG variables that could point
// elsewhere and takes the registry store below it; returns the HOME before.
inline QByteArray enterHome(const QString& home) {
    const QByteArray old = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
    for (const char* v :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DESKTOP_DIR", "VUDI_REGISTRY"})
        qunsetenv(v);
    os::RegistryStore::setGlobalFile(os::RegistryStore::defaultFileName());
    return old;
}

inline void leaveHome(const QByteArray& old) {
    qputenv("HOME", old);
    os::RegistryStore::setGlobalFile(os::RegistryStore::defaultFileName());
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline bool exists(const QString& path) {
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
        oldHome_ = enterHome(home);
    }
    void TearDown() override {
        EXPECT_TRUE(outsideUntouched());
        leaveHome(oldHome_);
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

}  // namespace scratchhome
