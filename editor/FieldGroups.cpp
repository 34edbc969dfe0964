/*
 * Reads the document-field table into DocumentFieldRow values and answers two questions about
 * field groups from them. readDocumentFieldTable opens the table through the data store, copies
 * every row with its cells right-trimmed, and closes it again. groupRowsFrom and groupKeyField
 * work only on that list, never on the table.
 */
#include "editor/FieldGroups.h"

#include "data/DatabaseEngine.h"
#include "platform/table/WorkArea.h"
#include "platform/text/XbaseString.h"

QString DocumentFieldRow::groupNumber() const {
    QString g = group;
    // "*" is removed wherever it stands, then blanks at both ends: " 12*" gives "12".
    g.remove(u'*');
    return text::allTrim(g);
}

bool DocumentFieldRow::isKeyRow() const {
    return group.contains(u'*');
}

QString documentFieldTablePath() {
    return QStringLiteral("dbf\\docnom.dbf");
}

std::optional<QList<DocumentFieldRow>> readDocumentFieldTable(DatabaseEngine* engine) {
    DatabaseEngine* store = engine ? engine : DbEngine();
    if (!store) return std::nullopt;
    const QString alias = store->Use(documentFieldTablePath(), false, true);
    if (alias.isEmpty()) return std::nullopt;
    QList<DocumentFieldRow> rows;
    // The rows are read from the current work area once Use has opened the table.
    if (dbf::WorkArea* area = store->tables().current(); area && area->isOpen()) {
        // A column position not above 0 gives an empty cell, so the row is still read.
        auto cell = [area](int pos) { return pos > 0 ? text::rTrim(area->value(pos).toText()) : QString(); };
        const int dfile = area->fieldPos(QStringLiteral("DN_DFILE"));
        const int dfield = area->fieldPos(QStringLiteral("DN_DFIELD"));
        const int nfile = area->fieldPos(QStringLiteral("DN_NFILE"));
        const int nfield = area->fieldPos(QStringLiteral("DN_NFIELD"));
        const int title = area->fieldPos(QStringLiteral("DN_FTITLE"));
        const int valid = area->fieldPos(QStringLiteral("DN_VALID"));
        const int group = area->fieldPos(QStringLiteral("DN_GROUP"));
        // An empty table ends the loop at once and gives an empty list, not nothing.
        for (bool ok = area->goTop(); ok && !area->eof(); area->skip(1))
            rows.append({cell(dfile), cell(dfield), cell(nfile), cell(nfield), cell(title), cell(valid),
                         cell(group)});
    }
    // The table is closed whether or not any row was read.
    store->Close(alias);
    return rows;
}

QList<DocumentFieldRow> groupRowsFrom(const QList<DocumentFieldRow>& rows, const QString& docType,
                                      const QString& table, const QString& fieldName) {
    const QString type = text::rTrim(docType);
    const QString nomenclature = text::rTrim(table);
    const QString field = text::allTrim(fieldName);
    QList<DocumentFieldRow> group;
    QString number;
    for (const DocumentFieldRow& row : rows) {
        // Rows with no document field never join a group, so picker-only rows are left out here.
        if (row.docType != type || row.table != nomenclature || row.field.isEmpty()) continue;
        // The group number comes from the first row naming the field. Rows before it are skipped
        // even when they carry the same number, so with rows A(12*), B(12) and a request for B,
        // only B and later rows of group 12 are returned.
        if (number.isEmpty()) {
            if (text::allTrim(row.field) != field) continue;
            number = row.groupNumber();
            // A first matching row without a group number yields no group at all.
            if (number.isEmpty()) return {};
        }
        const QString g = text::allTrim(row.group);
        if (g == number || g == number + u'*') group.append(row);
    }
    return group;
}

std::optional<QString> groupKeyField(const QList<DocumentFieldRow>& rows, const QString& docType,
                                     const QString& fieldName,
                                     const std::function<bool(const QString& table)>& known) {
    const QString type = text::rTrim(docType);
    const QString field = text::rTrim(fieldName);
    const DocumentFieldRow* first = nullptr;
    for (const DocumentFieldRow& row : rows)
        if (row.docType == type && row.field == field && known(row.table)) {
            first = &row;
            break;
        }
    if (!first) return std::nullopt;
    // A key row is its own group's key, so its field is the answer.
    if (first->isKeyRow()) return first->field;
    const QString key = first->groupNumber() + u'*';
    // This second search does not check the document type, so a key row of another type with the
    // same group number can answer.
    for (const DocumentFieldRow& row : rows)
        if (text::allTrim(row.group) == key && known(row.table)) return row.field;
    return std::nullopt;
}
