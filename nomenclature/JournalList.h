#pragma once
// The documents the journal lists: one pass over the firm's VUDI table keeps
// the records of a type of the journal's type list that the filter passes
// (records with the delete mark among them), newest date first. Records of
// one date stand as the table's date index orders them: the one appended
// last first.
//
// The pass reads the table in its physical order, the cheapest walk of a
// shared table, and orders what it kept afterwards. Per record it reads the
// type and the date; of a record it keeps it copies the stored bytes of the
// identifier and the name, which become text only when an item is shown or
// chosen. It never reads a document's values.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <vector>

#include "nomenclature/DocFiles.h"
#include "nomenclature/JournalFilter.h"
#include "platform/table/FieldDef.h"

class DocumentStore;

struct JournalEntry {
    QString id;    // DOC_ID without its filling blanks
    QString name;  // DOC_NAME without blanks at either end
    QDate date;    // DOC_DATE (null when empty)
    qint64 recNo = 0;
    int type = -1;  // the entry of the type list
    bool deleted = false;
};

// The item text of a listed document: "(ИЗТРИТ) " when it carries the delete
// mark, the display name of its type, a blank and its name in double
// quotation marks when it has one, " от ", its date as "dd.mm.yyyy" and "г.".
QString journalItemText(const JournalEntry& entry, const QString& typeName);

class JournalList {
  public:
    // Rebuilds the list (empty when the table does not open: false).
    bool rebuild(DocumentStore& store, const JournalFilter& filter, const QList<DocFile>& files);

    int size() const { return int(kept_.size()); }
    // Position 0 is the newest.
    JournalEntry at(int position) const;

  private:
    struct Kept {
        qint64 recNo;
        int date;  // yyyymmdd; 0 for no date

        qsizetype bytes;  // where its identifier and name stand in bytes_
        int type;
        bool deleted;
    };
    std::vector<Kept> kept_;
    QByteArray bytes_;  // the identifier and the name of each kept record, as stored
    dbf::FieldDef idField_;
    dbf::FieldDef nameField_;
};
