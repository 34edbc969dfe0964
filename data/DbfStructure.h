#pragma once
// The description of one table to create: its column definitions, its
// default rows (each a list of values in column order) and its file name
// without folder and extension.

#include <QList>
#include <QString>

#include "platform/table/FieldDef.h"
#include "platform/vars/Value.h"

class DbfStructure {
  public:
    // Init: no columns, no rows, an empty name.
    DbfStructure() = default;
    // Drops every row and every column definition.
    void Destroy() {
        Values.clear();
        Columns.clear();
    }

    QList<QList<vars::Value>> Values;
    QList<dbf::FieldDef> Columns;
    QString Name;
};
