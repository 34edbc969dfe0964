#include "platform/table/TemporaryName.h"

#include <unistd.h>
#include <QAtomicInteger>
#include <QRegularExpression>

namespace dbf {

namespace {

QAtomicInteger<int> counter;

}  // namespace

QString temporaryNameFor(const QString& path) {
    return QStringLiteral("%1.~%2-%3").arg(path).arg(::getpid()).arg(counter.fetchAndAddRelaxed(1) + 1);
}

QString temporaryTarget(const QString& name) {
    static const QRegularExpression suffix(QStringLiteral("^(.+)\\.~\\d+-\\d+$"));
    const QRegularExpressionMatch m = suffix.match(name);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool isTemporaryFor(const QString& name, const QString& target) {
    return !target.isEmpty() && temporaryTarget(name) == target;
}

}  // namespace dbf
