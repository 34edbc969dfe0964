#pragma once
// Public helpers of the data grid (SuperBrowse) and its columns (XbpCol):
// translation between the stored value and the shown text of a list column,
// the shading of alternate rows and the test whether a character column
// holds only numbers. They act on the current work area of the table engine.
// Dropping the input that waits in the event queue is CLEAREVENTQUEUE of the
// window toolkit's services.

#include <QList>
#include <QString>

#include "platform/vars/Value.h"
#include "ui/WindowsServices.h"  // CLEAREVENTQUEUE

namespace dbf {
class Engine;
}
namespace expr {
class Registry;
}

// One pair of a list column: the value stored in the field and the text shown.
struct ListPair {
    vars::Value stored;
    QString shown;
    bool operator==(const ListPair& other) const = default;
};

// The plain text form of a field value: a text as it is, a number in its
// shortest form, a date as "dd.mm.yyyy", a logical as "T" or "F"
// (vars::Value::plainText).
QString plainValueText(const vars::Value& value);

// The table engine the grid works with: the data store's, or the process-wide one.
dbf::Engine& gridTables();

// The number (1-based) of the first pair whose stored value equals the stored
// value given, converted to text and trimmed on both sides; 0 when none does.
int ListPairOf(const vars::Value& stored, const QList<ListPair>& pairs);
// The shown text of the pair that holds the stored value; the first pair's
// shown text when none does ("" for no pairs).
QString ReadListCol(const vars::Value& stored, const QList<ListPair>& pairs);
// The stored value of the first pair that shows the text (trimmed); nothing
// when no pair shows it.
vars::Value WriteListCol(const QString& shown, const QList<ListPair>& pairs);

// Whether the current record's row is shaded: never under a record filter;
// otherwise by the parity of its position (its key number in an index order,
// else records × relative position / 100 rounded, else 1).
bool EvenRow();

// Whether the character field holds a number with a decimal point (or
// nothing) in every record from the current one to the end; the table is left
// on its first record once it has been walked. False for a field that is not
// a text and for an empty table, without moving.
bool ALLRECSNUMERIC(const QString& fieldName);
// The same with the decimal separator given (the user's locale's above).
bool allRecsNumeric(const QString& fieldName, QChar decimalSeparator);

// Registers ReadListCol, WriteListCol, EvenRow, ALLRECSNUMERIC and
// CLEAREVENTQUEUE by name. List pairs are passed as arrays of {stored, shown}.
void registerGridFunctions(expr::Registry& registry);
