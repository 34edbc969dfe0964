#pragma once
// One column of a table as the engine describes it.

#include <QString>

namespace dbf {

struct FieldDef {
    QString name;      // up to 10 characters, held in capitals
    char type = 'C';   // C character, N numeric (F reads as N), D date, L logical, M memo
    int length = 0;    // bytes in the record (D 8, L 1, M 10)
    int decimals = 0;  // N only
    int offset = 0;    // position in the record; the delete-mark byte is at 0

    bool operator==(const FieldDef& o) const {
        return name == o.name && type == o.type && length == o.length && decimals == o.decimals;
    }
};

}  // namespace dbf
