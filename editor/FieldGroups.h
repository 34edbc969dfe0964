#pragma once
// The document-field table "dbf\docnom.dbf" in the program folder: it ties the
// fields of each document type to the columns of the nomenclature tables in
// field groups. A group is the set of rows of one document type with one group
// number; its row whose group cell carries "*" after the number (the first row
// of the group) names its key field. Rows without a document field only add a
// column to the picker. The program never writes the table.
//
// Names compare exactly after the blanks at their right end are cut (field
// names, as the Parts of a field group compare them, at both ends).

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class DatabaseEngine;

struct DocumentFieldRow {
    QString docType;    // DN_DFILE: the document type code
    QString field;      // DN_DFIELD: the document field ("" on a picker-only row)
    QString table;      // DN_NFILE: the nomenclature table's logical name
    QString column;     // DN_NFIELD: the table's column
    QString title;      // DN_FTITLE: the column's heading in the picker
    QString validator;  // DN_VALID: the validator's name ("" for none)
    QString group;      // DN_GROUP: the group number, "*" after it on the key row

    // The group number without "*" and blanks.
    QString groupNumber() const;
    bool isKeyRow() const;
};

// The path of the table, relative to the program folder.
QString documentFieldTablePath();

// Every row of the table in file order (without the blanks filling the cells),
// read through the data store's Use and closed again; nothing when the table
// does not open. `engine` nullptr: the one in `D_DbEngine`.
std::optional<QList<DocumentFieldRow>> readDocumentFieldTable(DatabaseEngine* engine = nullptr);

// The rows of a field group as copying a record into it or storing it walks
// them: among the rows of the document type and the table that name a field,
// from the first row that names `fieldName` to the last, those of that row's
// group. So a group reached through its key field gives all its rows with a
// field, one reached through another field gives the rows from that field on.
// Empty when no such row exists.
QList<DocumentFieldRow> groupRowsFrom(const QList<DocumentFieldRow>& rows, const QString& docType,
                                      const QString& table, const QString& fieldName);

// The key field of the group that serves a field of a document type: the
// first row of the type that names the field decides. When that row is not
// its group's key row, the key field is the field of the first row (of any
// type) that carries the group's number with "*". So a field of several
// groups is served by the group of its first row. Rows whose table `known`
// refuses (a name the table registry does not hold) are passed over. Nothing
// when the type has no row for the field, or the group has no key row.
std::optional<QString> groupKeyField(const QList<DocumentFieldRow>& rows, const QString& docType,
                                     const QString& fieldName,
                                     const std::function<bool(const QString& table)>& known);
