#pragma once
// The table engine: DBF tables (.dbf), their FoxPro 2.x memo files (.fpt) and
// compact compound index files (.cdx), in numbered work areas selected by
// number or alias.
//
// Files
// - Tables without memo fields are dBASE III files (version byte 0x03); tables
//   with memo fields are FoxPro 2.x files (0xF5) with a .fpt memo file of
//   64-byte blocks. New tables carry the language byte of code page 1251
//   (0xC9) unless the caller asks for another. Character data is read and
//   written as 1251 whatever the language byte says.
// - Index files are .cdx files with one tag each; keys compare as bytes
//   (1251 for text, an order-preserving 8-byte encoding for numbers and
//   dates); a descending tag is stored ascending with the descending flag set
//   and walked backwards. Every attached index is kept current on append,
//   write, delete, recall and pack.
// - Files are replaced, never rewritten in place: a new table, a packed table
//   and a rebuilt index are written under a temporary name and renamed over
//   the old file. Packing keeps the memo file as it is (the records keep their
//   memo block numbers), so a crash cannot separate a table from its memos.
//   An index's other openers learn of its rebuild from a mark in the old file,
//   written before the rename; a rebuild stopped in between leaves the old
//   file marked at its path, and the next writer rebuilds it (CdxFile).
//
// Sharing and locks (LockLayout.h)
// - OFD byte-range locks on the table file: an open lock (shared / exclusive
//   use), the append lock and one lock byte per record, far beyond the data.
//   Processes on one machine and machines on a shared network folder honour
//   each other's locks.
// - Record locks and the open lock are tried once; a failure returns false and
//   sets the network-error flag. Appends and index/memo updates take the
//   append lock for a short section, waiting up to LockLayout::kSectionWaitMs
//   for another opener's section to end.
// - Writes need no lock from the caller (the data store writes without one on
//   request); callers that share a table lock the record first.
//
// Refresh rules (shared use)
// - The record count is re-read from the header whenever the end of the table
//   matters (recCount, going to the bottom or past the last known record), so
//   another process's appends are seen without reopening.
// - A record is read from the file whenever the pointer moves to it and when
//   it is locked; memos are read when asked for. The one exception is a walk
//   forward record by record without locks: it reads ahead in a short window
//   (records and memos) that is dropped at every lock boundary, write, jump
//   and header read, and after TableFile::kSharedWindowMs.
// - Index pages are cached while the index file's change counter stays the
//   same; every change made while shared bumps the counter.
// - File sizes are asked of the file server each time (statx with
//   AT_STATX_FORCE_SYNC), never taken from a network client's attribute
//   cache, which may lag behind another machine's appends.
// - On a network folder the client must not cache file data either (see the
//   README on sharing a firm folder): the rules above make every read after a
//   lock see the last write before it only when reads and writes reach the
//   server.
// - Under exclusive use nobody else can change the files: records and memos
//   are read ahead in windows, a new record reaches the file when its values
//   are written, and changed index pages and the memo header are written back
//   in batches (at the latest on commit and close). An index is marked from
//   its first change until its pages are written, so a crash under exclusive
//   use leaves it marked and the next opener who may write rebuilds it; the
//   table itself keeps the append order below.
//
// Appends and crashes
// - An append writes the record and the end marker first and the record count
//   in the header last. A process killed in between leaves a file longer than
//   its header says: it opens with every record committed before, and the next
//   append overwrites the leftover. A header that counts more records than the
//   file holds is therefore never the trace of an interrupted append of ours;
//   it is damage, and opening it fails with an error naming the file (the file
//   is left as it is).
// - Shared, a new record enters its indexes (under the blank record's keys) in
//   the append's own section, so the table and its indexes agree whenever the
//   append lock is free. Every index that a section changes is marked
//   (CdxFile) before the table or the index is written and unmarked when the
//   change is complete; the next writer that finds a mark left by a stopped
//   process (or set by a reader that found an entry not matching its record)
//   rebuilds that index from the table before using it, whether it uses the
//   table shared or exclusively.
// - More than one record beyond the header's count is not a trace of an
//   append of ours either: such a table opens and reads what its count says,
//   but nothing is written to it (an append would overwrite the records
//   beyond the count); nor is a count that went down while the table was
//   shared, while the file still holds the records beyond it. The count is
//   judged afresh at each read of it (one that looks damaged is read again
//   under the append section first), so a table put right is written to
//   again. Shared, the new record is locked before it is written, so an
//   append returns with its record locked or fails.
//
// Failures are values: false / empty results with lastError() naming the file;
// malformed files are reported, never read past their end.

#include <QList>
#include <QString>
#include <map>
#include <memory>

#include "platform/table/FieldDef.h"
#include "platform/table/TableHeader.h"
#include "platform/table/WorkArea.h"

namespace dbf {

struct OpenOptions {
    bool newArea = true;  // false: the current work area (closing what it holds)
    QString alias;        // empty: the upper-case file stem (made unique with "_2", "_3", ...)
    bool exclusive = false;
    bool readOnly = false;
};

struct CreateOptions {
    quint8 language = kLanguage1251;
    QDate lastUpdate;  // null: today
};

class Engine {
  public:
    // The process-wide engine.
    static Engine& global();

    Engine();
    ~Engine();  // commits and closes every work area
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Creates (replaces) a table and its memo file from a field list. Fails
    // when the existing table is open anywhere.
    bool createTable(const QString& path, const QList<FieldDef>& fields, const CreateOptions& options = {});

    // Opens a table (the ".dbf" extension may be left out) in a new or the
    // current work area, which becomes the selected one. nullptr on failure
    // (network-error flag set when another opener's lock is the cause; the
    // selection stays as it was).
    WorkArea* use(const QString& path, const OpenOptions& options = {});

    // Closing writes what the work areas hold; false (with lastError()) when
    // a change could not be written or there is no such area. The areas
    // close all the same.
    bool close(const QString& alias);
    bool closeArea(int number);
    bool closeAll();
    bool commitAll();

    // Work areas are numbered from 1. The selected area may be empty.
    int selected() const { return selected_; }
    bool select(int number);  // 0 selects the lowest free area
    bool select(const QString& alias);
    WorkArea* current() const { return area(selected_); }
    WorkArea* area(int number) const;
    WorkArea* area(const QString& alias) const;  // without regard to case
    int areaNumber(const QString& alias) const;  // 0 when none
    int freeArea() const;
    QList<int> usedAreas() const;

    bool netErr() const { return netErr_; }
    void setNetErr(bool on) { netErr_ = on; }
    // The EXACT comparison setting (shared with the expression engine).
    bool exact() const;
    void setExact(bool on);

    const QString& lastError() const { return lastError_; }
    // Also takes the file failure noted since (takeIoFailure()), or none.
    void setLastError(const QString& message) {
        lastError_ = message;
        ioFailure_ = takeIoFailure();
    }
    // What the file call that failed on the way to the last error met, for
    // telling the user why (no right to a file, no room on its disk); kind
    // None when no file call failed (damage, a value that does not fit).
    const IoFailureNote& lastIoFailure() const { return ioFailure_; }

  private:
    QString uniqueAlias(const QString& stem) const;

    std::map<int, std::unique_ptr<WorkArea>> areas_;
    int selected_ = 1;
    bool netErr_ = false;
    QString lastError_;
    IoFailureNote ioFailure_;
};

// The resolved path of a table name: found without regard to case, with
// ".dbf" added when the name has no extension and only that file exists.
QString resolveTablePath(const QString& path);

}  // namespace dbf
