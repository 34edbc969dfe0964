#pragma once
// The firm's VUDI table of saved documents, as the document editor and the
// journal use it:
// DOC_ID (24), DOC_DATE, DOC_TYPE (10), DOC_DATA (memo: the field value text)
// and DOC_NAME (50). Every call opens the table through the data store
// (`D_DbEngine`, shared), works in it and closes it again before it returns, so
// nothing stays open between calls.
//
// A record is found by its identifier in the physical order of the table,
// records with the delete mark included; identifiers compare without the
// blanks that fill the column. Writes take the data store's retrying record
// lock and append; when either is never had, or the table does not open,
// nothing is written into any record and the outcome says why. A search or a
// walk that stops short (another workstation holds the table too long, a
// record cannot be read) counts as a table that could not be used, never as
// a record that is not there.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class DatabaseEngine;
namespace dbf {
class WorkArea;
}

// What an editor holds of a stored record, as it loaded or last wrote it: a
// save over compares it with the record as stored now, to see whether another
// user changed or deleted the record meanwhile.
struct RecordState {
    QDate date;            // DOC_DATE
    QString data;          // DOC_DATA as stored
    bool deleted = false;  // the delete mark
    bool operator==(const RecordState&) const = default;
};

struct StoredDocument {
    qint64 recNo = 0;
    QString id;            // DOC_ID without its filling blanks
    QString type;          // DOC_TYPE without blanks at either end
    QString name;          // DOC_NAME without blanks at either end
    QString data;          // DOC_DATA as stored
    QDate date;            // DOC_DATE
    bool deleted = false;  // the delete mark

    RecordState state() const { return {date, data, deleted}; }
};

enum class StoreOutcome {
    Written,
    NoTable,   // the table did not open, or could not be searched to its end
    Busy,      // the record lock or the append was not had (another workstation holds it)
    NotFound,  // no record carries the identifier
    Failed,    // a write did not reach the file
    // A save over found the record other than the editor had it: nothing written.
    ChangedElsewhere,  // its date or its values were written by another user
    DeletedElsewhere,  // another user marked it deleted
};

class DocumentStore {
  public:
    // The data store to go through; nullptr: the one in `D_DbEngine`.
    explicit DocumentStore(DatabaseEngine* engine = nullptr);

    // The record of an identifier; nothing when there is none. *opened tells
    // whether the table opened at all (and could be searched). `hint`: the record number where the
    // document was seen last, tried first (a record of another identifier
    // there, after a pack, makes it searched for as without a hint).
    std::optional<StoredDocument> find(const QString& docId, bool* opened = nullptr, qint64 hint = 0);

    // Shows every record of the table, in physical order and the delete mark
    // not looked at, to `visit` (the work area stands at the record). False
    // when the table did not open, or when the walk stopped short: in both
    // cases the user has been told which table and why.
    bool walk(const std::function<void(dbf::WorkArea& area)>& visit);

    // Sets the delete mark of the record of an identifier, or removes it when
    // the record carries it, under the data store's retrying lock (which says
    // so when the lock is never had: Busy, nothing changed). `hint` as for find.
    StoreOutcome toggleDeleteMark(const QString& docId, qint64 hint = 0);

    // Appends a new record with all five columns. When they cannot all be
    // written (Failed), the new record is left marked deleted, for a pack to
    // remove, and problem() names the file that could not be written and why.
    StoreOutcome append(const QString& docId, const QDate& date, const QString& type, const QString& name,
                        const QString& data);
    // Writes DOC_DATE and DOC_DATA of the record of an identifier; the other
    // columns stay, and so does a delete mark unless `recall` asks for it to
    // be taken away (in the same write). Under the record's lock the record is
    // first compared with `seen`, what the caller loaded or last wrote of it:
    // a delete mark that `seen` has not gives DeletedElsewhere, another date
    // or other values ChangedElsewhere, and nothing is written. A mark that
    // `seen` has is no difference, nor one that has been taken away since.
    // `now` (when given) receives the record as it is stored after the call:
    // as found, when it was not written, as written when it was, and as read
    // again under the lock when the write failed (Failed; problem() names the
    // file that could not be written and why): a write can reach the file
    // and fail after it, when the file is flushed to the disk.
    StoreOutcome overwrite(const QString& docId, const QDate& date, const QString& data,
                           const RecordState& seen, RecordState* now = nullptr, bool recall = false);

    // A value text as the table gives it back once written (its characters
    // in the table's code page).
    static QString asStored(const QString& text);

    // Why the table did not open (or could not be read to its end, or an
    // append could not be written) at the last call that could not use it,
    // as the user is told it ("" when the data store gave no reason).
    const QString& problem() const { return problem_; }

  private:
    DatabaseEngine* engine() const;
    // Notes why the table did not open; false when it did not.
    bool opened(bool isOpen);
    // Notes why the last move through the table failed; false when it did not fail.
    bool stoppedShort(const dbf::WorkArea& area);
    // Notes why a write into the table has just failed; false when another
    // user was in the way and nothing else is known (nothing noted).
    bool failedWrite(const dbf::WorkArea& area);

    DatabaseEngine* engine_;
    QString problem_;
};
