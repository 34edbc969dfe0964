#pragma once
// What an index file must hold when its user knows what it was built from:
// exactly one tag of this name over this key expression (both without leading
// and trailing blanks, letter case ignored), descending or not. A file that
// holds anything else is not attached (and, once attached, is not taken in
// place of its file when another user replaces that), so a key planted in a
// shared folder is never evaluated for the table's records.

#include <QString>

namespace dbf {

class CdxFile;

struct ExpectedTag {
    QString name;
    QString expression;
    bool descending = false;

    // Whether the file holds more or fewer tags than this one; "" when it
    // holds exactly one, else why not.
    QString tagCountMismatch(const CdxFile& file) const;
    // How the file's one tag differs from this one; "" when it does not.
    QString tagMismatch(const CdxFile& file) const;
};

}  // namespace dbf
