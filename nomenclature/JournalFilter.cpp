/*
 * Turns the three date texts and a type entry into optional numbers. passes tests each given part
 * for equality and ignores any part that is absent.
 */
#include "nomenclature/JournalFilter.h"

#include <cmath>

#include "platform/text/XbaseString.h"

namespace {

// The number a field holds, as its leading digits read (blank: nothing).
std::optional<int> numberIn(const QString& field) {
    if (text::isBlank(field)) return std::nullopt;
    const double v = text::val(field);
    // A huge or non-finite value becomes -1, which no date part equals, so that filter lists
    // nothing.
    return std::isfinite(v) && std::abs(v) < 1e9 ? int(v) : -1;
}

}  // namespace

JournalFilter JournalFilter::fromFields(const QString& day, const QString& month, const QString& year,
                                        int type) {
    JournalFilter f;
    f.day = numberIn(day);
    f.month = numberIn(month);
    // A year of any other length, for example "202", sets no year condition.
    if (year.size() == 4) f.year = numberIn(year);
    f.type = type;
    return f;
}

bool JournalFilter::passes(int y, int m, int d, int docType) const {
    if (type >= 0 && type != docType) return false;
    return (!day || *day == d) && (!month || *month == m) && (!year || *year == y);
}
