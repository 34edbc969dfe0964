#include "app/TableInteger.h"

#include <climits>

#include "platform/table/WorkArea.h"

int tableInteger(dbf::WorkArea* area, const QString& name) {
    const double n = area->value(name).toNumber();
    // Both comparisons are false for NaN.
    if (!(n > double(INT_MIN) - 1 && n < double(INT_MAX) + 1)) return 0;
    return int(n);
}
