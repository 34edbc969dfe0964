#pragma once
// The nine tables of a firm folder: their files, logical names, columns and
// default rows, in the order in which they are created.

#include <QList>
#include <QString>

#include "data/DbfStructure.h"

struct FirmTable {
    QString name;                    // file name without ".dbf", lower case
    QString logicalName;             // the table registry's name
    DbfStructure structure() const;  // a copy of columns and rows, named `name`

    QList<dbf::FieldDef> columns;
    QList<QList<vars::Value>> rows;
};

// BANK, BUDGET, CONTRACTOR, CURRENCY, VUDI, PEOPLE, REASON, PAYMENT, TDOC.
const QList<FirmTable>& firmTables();
// The table of a logical name; nullptr when there is none.
const FirmTable* firmTable(const QString& logicalName);

// Width of CONTR_ID: a company number has 9 or 13 digits, a personal number 10.
inline constexpr int kContractorIdWidth = 13;
