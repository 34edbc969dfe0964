#pragma once
// Helpers of the table engine tests: scratch folders, the independent readers
// (python3-dbfread for tables and memos, Perl's XBase for index tags) and a
// small builder of table files.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>

#include "platform/table/Engine.h"

// Lets messages of the engine follow a failed expectation: EXPECT_TRUE(x) << error.
inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}

namespace tabletest {

inline QString scriptPath(const char* name) {
    return QStringLiteral(TABLE_SCRIPTS "/") + QLatin1String(name);
}

// Runs a program; stdout on success, an error text (starting with "!") otherwise.
inline QByteArray run(const QString& program, const QStringList& args, QString* error = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error) *error = QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        return QByteArray();
    }
    return p.readAllStandardOutput();
}

// python3-dbfread's view of a table (see read_dbf.py).
inline QJsonObject dbfread(const QString& path, const QString& encoding = QStringLiteral("cp1251"),
                           QString* error = nullptr) {
    const QByteArray out =
        run(QStringLiteral("/usr/bin/python3"), {scriptPath("read_dbf.py"), path, encoding}, error);
    return QJsonDocument::fromJson(out).object();
}

struct CdxDump {
    QString expression;
    bool descending = false;
    int keyLength = 0;
    QStringList keys;       // hex (character tags, trailing blanks trimmed) or numbers
    QList<qint64> records;  // in stored order
    QString error;
};

// Perl XBase's view of one tag (see read_cdx.pl).
inline CdxDump perlCdx(const QString& path, const QString& tag, const QString& type) {
    CdxDump d;
    const QByteArray out =
        run(QStringLiteral("perl"), {scriptPath("read_cdx.pl"), path, tag, type}, &d.error);
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() != 2) continue;
        if (parts[0] == "expression") {
            d.expression = QString::fromUtf8(parts[1]);
        } else if (parts[0] == "descending") {
            d.descending = parts[1].toInt() != 0;
        } else if (parts[0] == "keylength") {
            d.keyLength = parts[1].toInt();
        } else {
            d.keys.append(QString::fromLatin1(parts[0]));
            d.records.append(parts[1].toLongLong());
        }
    }
    return d;
}

// Hex of a character key as Perl prints it (1251 bytes, trailing blanks trimmed).
inline QString charKeyHex(const QByteArray& cp1251) {
    QByteArray k = cp1251;
    while (k.endsWith(' ')) k.chop(1);
    return QString::fromLatin1(k.toHex());
}

// Records of a work area in its controlling order (all of them). A walk that
// does not end shows as one record more than the table holds.
inline QList<qint64> recordsInOrder(dbf::WorkArea& a) {
    QList<qint64> out;
    const qint64 most = a.recCount() + 1;
    for (a.goTop(); !a.eof() && out.size() < most; a.skip(1)) out.append(a.recNo());
    return out;
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

}  // namespace tabletest
