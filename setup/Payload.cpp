/*
 * Reads the payload that the build placed in the registered resources below ":/payload/".
 * payloadFiles turns each line of payload.lst into a name and an executable flag, keeping the
 * list's order. payloadBytes reads one named file from the same root.
 */
#include "setup/Payload.h"

#include <QFile>

#include "platform/fs/Path.h"

namespace {

const QString kRoot = QStringLiteral(":/payload/");

}  // namespace

QList<PayloadFile> payloadFiles() {
    QFile list(kRoot + QStringLiteral("payload.lst"));
    if (!list.open(QIODevice::ReadOnly)) return {};
    QList<PayloadFile> files;
    for (const QByteArray& raw : list.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype blank = line.indexOf(u' ');
        // A blank at position 0 or no blank at all skips the line, e.g. the empty last piece after
        // the final newline.
        if (blank <= 0) continue;
        const QString name = line.mid(blank + 1);
        // A name from the list becomes a path in the program folder.
        if (!fs::isPlainRelative(name)) continue;
        // Any mode other than exactly "0755", "0644" included, gives a file that is not
        // executable.
        files.append({name, line.left(blank) == u"0755"});
    }
    return files;
}

std::optional<QByteArray> payloadBytes(const QString& name) {
    QFile f(kRoot + name);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}
