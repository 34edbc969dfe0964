#pragma once
// Stored documents written straight into a firm's VUDI table (exclusive use,
// its date index kept current), the delete mark where asked.

#include <QDate>
#include <QList>
#include <QString>

#include "platform/table/Engine.h"
#include "platform/table/WorkArea.h"

namespace journaltest {

struct Doc {
    const char* id;
    QDate date;
    const char* type;
    const char* name;
    bool deleted = false;
    QString data = QString();
};

// Appends the documents in this order; false when the table cannot take them.
inline bool appendDocuments(const QString& firm, const QList<Doc>& docs) {
    dbf::Engine& e = dbf::Engine::global();
    dbf::OpenOptions o;
    o.exclusive = true;
    dbf::WorkArea* a = e.use(firm + QStringLiteral("vudi.dbf"), o);
    if (!a) return false;
    bool ok = a->attachIndex(firm + QStringLiteral("vudi1.cdx"));
    for (const Doc& d : docs) {
        ok = ok && a->appendBlank() &&
             a->putValue(QStringLiteral("DOC_ID"), vars::Value(QString::fromUtf8(d.id))) &&
             a->putValue(QStringLiteral("DOC_DATE"), vars::Value(d.date)) &&
             a->putValue(QStringLiteral("DOC_TYPE"), vars::Value(QString::fromUtf8(d.type))) &&
             a->putValue(QStringLiteral("DOC_NAME"), vars::Value(QString::fromUtf8(d.name))) &&
             a->putValue(QStringLiteral("DOC_DATA"), vars::Value(d.data)) &&
             (!d.deleted || a->deleteRecord());
    }
    ok = a->commit() && ok;
    e.closeArea(a->number());
    return ok;
}

}  // namespace journaltest
