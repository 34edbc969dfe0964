/*
 * Fills the four members from the trimmed registry columns of the work area's current row and puts
 * the firm folder into the path. Without a found row, all members stay empty.
 */
#include "data/DbfFileProperties.h"

#include "platform/table/WorkArea.h"

DbfFileProperties::DbfFileProperties(dbf::WorkArea* area, const QString& firmDir) {
    if (!area || !area->found() || area->eof()) return;
    ID = area->value(QStringLiteral("DBF_NAME")).toText().trimmed();
    FileName = area->value(QStringLiteral("DBF_PATH"))
                   .toText()
                   .trimmed()
                   .replace(QStringLiteral("%FIRM_DIR%"), firmDir);
    Description = area->value(QStringLiteral("DBF_DESC")).toText().trimmed();
    IndexID = area->value(QStringLiteral("DBF_INDX")).toText().trimmed();
}
