#pragma once
// One row of the table registry "dbf\dconf.dbf", as DatabaseEngine::
// GetFileProperties finds it.

#include <QString>

namespace dbf {
class WorkArea;
}

class DbfFileProperties {
  public:
    // Empty members (no row found).
    DbfFileProperties() = default;
    // Init: the row the last search in `area` found (empty members when the
    // search found nothing); "%FIRM_DIR%" in the path becomes `firmDir`.
    DbfFileProperties(dbf::WorkArea* area, const QString& firmDir);

    QString ID;           // DBF_NAME
    QString FileName;     // DBF_PATH with the firm folder put in
    QString Description;  // DBF_DESC
    QString IndexID;      // DBF_INDX
};
