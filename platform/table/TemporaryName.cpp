#include "platform/table/TemporaryName.h"

#include <unistd.h>
#include <QAtomicInteger>
#include <QRegularExpression>

namespace dbf {

namespace {

QAtomicInteger<int> counter;

// "<target>.~<pid>-<n>" to the very end of the text (no line feed after it).
QRegularExpressionMatch temporaryMatch(const QString& name) {
    static const QRegularExpression form(QStringLiteral("^(.+)\\.~(\\d+)-\\d+\\z"));
    return form.match(name);
}

}  // namespace

QString temporaryNameFor(const QString& path) {
    // The path is joined outside the format: a "%1" in it stays as it is.
    return path + QStringLiteral(".~%1-%2").arg(::getpid()).arg(counter.fetchAndAddRelaxed(1) + 1);
}

QString temporaryTarget(const QString& name) {
    const QRegularExpressionMatch m = temporaryMatch(name);
    return m.hasMatch() ? m.captured(1) : QString();
}

qint64 temporaryWriter(const QString& name) {
    const QRegularExpressionMatch m = temporaryMatch(name);
    bool ok = false;
    const qint64 pid = m.hasMatch() ? m.captured(2).toLongLong(&ok) : 0;
    return ok ? pid : 0;
}

bool isTemporaryFor(const QString& name, const QString& target) {
    return !target.isEmpty() && temporaryTarget(name) == target;
}

}  // namespace dbf
