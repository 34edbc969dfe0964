// Feeds arbitrary bytes to the settings-file reader. A text it accepts must save
// and read back to the very same values.

#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/vars/Store.h"

namespace {

// One variable of every savable type (a file sets a variable only with a value
// of its type), and some that no file may set.
void declareAll(vars::Store& s) {
    s.declare(QStringLiteral("A"), vars::Value(QStringLiteral("a")));
    s.declare(QStringLiteral("B"), vars::Value(1));
    s.declare(QStringLiteral("N_X"), vars::Value(QDate(2024, 1, 1)));
    s.declare(QStringLiteral("N_FontName"), vars::Value(QStringLiteral("Arial")));
    s.declare(QStringLiteral("F_FirmName"), vars::Value(false));
    s.declare(QStringLiteral("x\ty"), vars::Value(2.5, 1));
    s.declare(QString::fromUtf8("Ж"), vars::Value());
}

bool sameBits(const vars::Value& a, const vars::Value& b) {
    if (a.type() != b.type()) return false;
    if (a.isNumber()) {
        const double x = a.toNumber(), y = b.toNumber();
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(x) && std::isnan(y) && a.decimals() == b.decimals();
        return std::memcmp(&x, &y, sizeof x) == 0 && a.decimals() == b.decimals();
    }
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    vars::Store first;
    declareAll(first);
    const QByteArray untouched = first.saveToBytes(QStringLiteral("*"));
    QString error;
    QStringList loaded;
    if (!first.restoreFromBytes(bytes, QStringLiteral("*"), &error, &loaded)) {
        // A refused text changes nothing and says why.
        if (first.saveToBytes(QStringLiteral("*")) != untouched || error.isEmpty()) std::abort();
        return 0;
    }
    const QByteArray saved = first.saveToBytes(QStringLiteral("*"));
    vars::Store second;
    declareAll(second);
    if (!second.restoreFromBytes(saved, QStringLiteral("*"), &error)) std::abort();
    for (const QString& name : first.names())
        if (!sameBits(first.get(name), second.get(name))) std::abort();
    if (second.saveToBytes(QStringLiteral("*")) != saved) std::abort();
    return 0;
}
