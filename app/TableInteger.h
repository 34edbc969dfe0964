// A numeric field of a table read as an int.

#pragma once

#include <QString>

namespace dbf {
class WorkArea;
}

// The whole part of the number the field holds, or 0 when no int holds it,
// as a damaged number field reads. A table in a shared folder may declare a
// numeric field 20 digits wide, so its value is never cast to int unchecked.
int tableInteger(dbf::WorkArea* area, const QString& name);
