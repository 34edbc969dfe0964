/*
 * Builds a program folder for one test run: the tables and the resource file copied from the
 * staged program, a new empty firm list, and registry values naming the program and data folders;
 * then the program folder becomes current. Each failure returns early with its message in error_,
 * so ready() is false and later steps are skipped. addFirm then appends to that firm list.
 */
#include "Installation.h"

#include <QDir>
#include <QFile>

#include "app/FirmFolders.h"
#include "app/FirmList.h"
#include "platform/os/RegistryStore.h"

namespace journey {

Installation::Installation(QString program, QString data, QString registry)
    : program_(std::move(program)), data_(std::move(data)) {
    // mkpath also makes the missing parents and returns true when the folder is already there.
    if (!QDir().mkpath(program_ + QStringLiteral("/dbf")) || !QDir().mkpath(data_)) {
        error_ = QStringLiteral("cannot make %1 and %2").arg(program_, data_);
        return;
    }
    const QString staged = QStringLiteral(VUDI_STAGE_PROGRAM);
    const QStringList files = {QStringLiteral("dbf/dconf.dbf"), QStringLiteral("dbf/index.dbf"),
                               QStringLiteral("dbf/Menus.DBF"), QStringLiteral("dbf/docnom.dbf"),
                               QStringLiteral("NUV_VUDI.rcc")};
    for (const QString& f : files) {
        // QFile::copy does not write over an existing file, so what an earlier run left goes
        // first.
        QFile::remove(program_ + u'/' + f);
        if (!QFile::copy(staged + u'/' + f, program_ + u'/' + f)) {
            error_ = QStringLiteral("%1 is not staged in %2").arg(f, staged);
            return;
        }
        // Read and write for the owner, whatever mode the copy came with.
        QFile(program_ + u'/' + f).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    // An empty firm list, as the installer makes it (the staged one holds
    // the firms of whoever ran the staged program).
    QFile::remove(program_ + QStringLiteral("/FIRMS.DBF"));
    if (!createFirmList(program_ + QStringLiteral("/FIRMS.DBF"), &error_)) return;
    os::RegistryStore::setGlobalFile(registry);
    os::RegistryStore& store = os::RegistryStore::global();
    store.setString(os::kHKeyLocalMachine, installationKey(), QStringLiteral("Program"), program_);
    store.setString(os::kHKeyLocalMachine, installationKey(), QStringLiteral("Data"), data_);
    // Set only once every step above has succeeded, so a failed constructor leaves the current
    // folder as it was and the destructor has nothing to restore.
    previousDir_ = QDir::currentPath();
    QDir::setCurrent(program_);
}

Installation::~Installation() {
    if (!previousDir_.isEmpty()) QDir::setCurrent(previousDir_);
}

bool Installation::addFirm(const QString& name, const QString& folder, int year, int number) {
    ExclusiveFirmList list;
    if (!list.isOpen() || !list.append({name, folder, QString::number(year), number})) {
        // The list's own error goes into error_, where ready() reads it.
        error_ = list.error();
        return false;
    }
    return true;
}

}  // namespace journey
