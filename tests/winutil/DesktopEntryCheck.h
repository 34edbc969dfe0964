#pragma once
// Independent readings of desktop entries for the tests: GLib's reading (as a
// desktop starts the entry, and whether its loader of applications takes the
// entry at all) through read_desktop_entries.py, and the verdict of
// desktop-file-validate.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace desktopcheck {

struct Reading {
    QStringList exec;
    QString name;
    QString path;
    bool loads = false;  // GLib's loader of applications takes it
};

inline QList<Reading> readWithGLib(const QStringList& files) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(VUDI_SOURCE_DIR "/tests/winutil/read_desktop_entries.py")} + files);
    p.waitForFinished(60000);
    QList<Reading> out;
    for (const QJsonValue& v : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        const QJsonObject o = v.toObject();
        Reading r;
        for (const QJsonValue& a : o.value(QStringLiteral("exec")).toArray()) r.exec << a.toString();
        r.name = o.value(QStringLiteral("name")).toString();
        r.path = o.value(QStringLiteral("path")).toString();
        r.loads = o.value(QStringLiteral("loads")).toBool();
        out << r;
    }
    return out;
}

// "" when the file is a valid desktop entry, else what the validator says.
inline QString validate(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("desktop-file-validate"), {file});
    p.waitForFinished(60000);
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

}  // namespace desktopcheck
