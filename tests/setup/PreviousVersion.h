#pragma once
// The record of an installation as the previous version of the installer
// wrote it: the files, the links and the folders made, each folder by its
// path alone, and nothing about the program and data folders.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "setup/InstallManifest.h"
#include "setup/ScratchHome.h"

namespace previousversion {

inline QByteArray recordOf(const InstallManifest& m) {
    auto entries = [](const QList<InstallManifest::Entry>& list) {
        QJsonArray out;
        for (const InstallManifest::Entry& e : list)
            out.append(QJsonObject{{QStringLiteral("path"), e.path},
                                   {QStringLiteral("sha256"), QString::fromLatin1(e.sha256)}});
        return out;
    };
    QJsonArray folders;
    for (const InstallManifest::Place& f : m.folders()) folders.append(f.path);
    return QJsonDocument(QJsonObject{{QStringLiteral("files"), entries(m.files())},
                                     {QStringLiteral("links"), entries(m.links())},
                                     {QStringLiteral("folders"), folders}})
        .toJson(QJsonDocument::Indented);
}

// Rewrites the record in the program folder in the previous version's form.
inline bool rewrite(const QString& programFolder) {
    const std::optional<InstallManifest> m = InstallManifest::load(InstallManifest::pathIn(programFolder));
    return m && scratchhome::writeFile(InstallManifest::pathIn(programFolder), recordOf(*m));
}

}  // namespace previousversion
