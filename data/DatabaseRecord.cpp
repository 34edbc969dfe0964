/*
 * Builds a list of every field name and value of the selected work area's current record when
 * constructed. GetValue then searches that list in order, so later moves in the table do not
 * affect it.
 */
#include "data/DatabaseRecord.h"

#include "platform/table/WorkArea.h"

namespace {

QString withoutTrailingBlanks(QString s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ') --n;
    s.truncate(n);
    return s;
}

}  // namespace

DatabaseRecord::DatabaseRecord(dbf::Engine& tables) {
    dbf::WorkArea* area = tables.current();
    if (!area || !area->isOpen()) return;
    // Field numbers start at 1, so n runs from 1 through fieldCount() inclusive.
    for (int n = 1; n <= area->fieldCount(); ++n) Pairs.append({area->fieldName(n), area->value(n)});
}

vars::Value DatabaseRecord::GetValue(const QString& cName) const {
    const QString name = withoutTrailingBlanks(cName);
    for (const auto& pair : Pairs)
        if (pair.first == name) return pair.second;
    return vars::Value();
}
