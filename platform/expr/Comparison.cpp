#include "platform/expr/Comparison.h"

#include <atomic>

#include "platform/text/Cp1251.h"

namespace expr {

namespace {

std::atomic<bool> exactSetting{false};

// Order of two characters: by 1251 byte, then (for characters outside the
// code page, which all encode as one byte) by Unicode value.
int compareChar(QChar a, QChar b) {
    if (a == b) return 0;
    if (a.unicode() < 0x80 && b.unicode() < 0x80) return a.unicode() < b.unicode() ? -1 : 1;
    const unsigned char x = text::toCp1251(a);
    const unsigned char y = text::toCp1251(b);
    if (x != y) return x < y ? -1 : 1;
    return a.unicode() < b.unicode() ? -1 : 1;
}

// Compares `a` and `b`, the shorter one read as if filled with `fill` when
// `fill` is given, else the shorter one first when it is a prefix of the other.
int compareRange(const QChar* a, qsizetype na, const QChar* b, qsizetype nb, bool padWithBlanks) {
    const qsizetype common = std::min(na, nb);
    for (qsizetype i = 0; i < common; ++i) {
        const int c = compareChar(a[i], b[i]);
        if (c) return c;
    }
    if (na == nb) return 0;
    if (!padWithBlanks) return na < nb ? -1 : 1;
    if (na > nb) {
        for (qsizetype i = common; i < na; ++i) {
            const int c = compareChar(a[i], u' ');
            if (c) return c;
        }
    } else {
        for (qsizetype i = common; i < nb; ++i) {
            const int c = compareChar(u' ', b[i]);
            if (c) return c;
        }
    }
    return 0;
}

}  // namespace

void setExact(bool on) {
    exactSetting.store(on, std::memory_order_relaxed);
}
bool exact() {
    return exactSetting.load(std::memory_order_relaxed);
}

int compareText(const QString& left, const QString& right, bool exactOn) {
    if (exactOn) return compareRange(left.constData(), left.size(), right.constData(), right.size(), true);
    // Only as much of the left text as the right one has.
    const qsizetype n = std::min(left.size(), right.size());
    return compareRange(left.constData(), right.size() <= left.size() ? n : left.size(), right.constData(),
                        right.size(), false);
}

}  // namespace expr
