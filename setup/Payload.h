#pragma once
// The installation payload: the files the installer carries inside itself as
// Qt resources below ":/payload", made at build time from the build's staged
// program folder (the application library, the launcher, the uninstaller,
// the help file and every delivered configuration table in "dbf"). The list
// ":/payload/payload.lst" names them in the order they are written, one a
// line: the mode ("0755" or "0644"), a blank and the name relative to the
// program folder.
//
// The runtime the program needs beside them (the toolkit's libraries, PCRE)
// comes from the system's packages, and the fonts of the printed forms are
// not carried: the forms use the free metric-compatible fonts the program
// depends on.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct PayloadFile {
    QString name;  // relative to the program folder, "/" separated
    bool executable = false;
};

// Empty when no payload is registered in the program.
QList<PayloadFile> payloadFiles();
std::optional<QByteArray> payloadBytes(const QString& name);
