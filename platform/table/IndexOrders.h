#pragma once
// The index orders of a work area: its attached index files (.cdx) with one
// order per tag, and their upkeep. It attaches, creates and rebuilds index
// files, brings them up to date with other openers before they are read or
// changed, turns a record write into key changes and applies them, and checks
// the orders against the table.
//
// Keys are computed from record images by the same view everywhere (building,
// rebuilding, keeping current, checking), so a key expression that reads a
// memo field gives one key for one record whichever of them computes it. A key
// reads the fields of its own table only (KeyExpression), so every opener on
// every workstation computes the same keys.
//
// Failures are reported through the work area's context (with the
// network-error flag when another opener's lock was the cause) and returned
// as false.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/table/CdxFile.h"
#include "platform/table/ExpectedTag.h"
#include "platform/table/KeyExpression.h"
#include "platform/table/RecordView.h"
#include "platform/table/TableFile.h"

namespace dbf {

class IndexOrders {
  public:
    struct Order {
        int file = 0;  // position of its index file
        int tag = 0;   // tag in that file
        KeyExpression key;
        QString name;
        bool descending = false;
    };
    // One order's key change for a record.
    struct KeyChange {
        int order = 0;
        bool remove = false;  // the old key is in the index
        QByteArray oldKey;
        QByteArray newKey;
    };
    // What the orders need of their work area.
    struct Context {
        // Takes a failure's message; `network` when another opener's lock was the cause.
        std::function<void(const QString& message, bool network)> report;
        RecordView::MemoReader memoReader;
    };

    IndexOrders(TableFile& table, Context context);
    IndexOrders(const IndexOrders&) = delete;
    IndexOrders& operator=(const IndexOrders&) = delete;

    // ---- the orders (numbered from 0 here; the work area counts from 1)
    int count() const { return int(orders_.size()); }
    bool isEmpty() const { return orders_.isEmpty(); }
    // An order and its file stay where they are until the next refresh,
    // rebuild or attach, any of which may replace them: bring a file up to
    // date first (refresh(), beginRead()), then take its order and file.
    const Order& at(int order) const { return orders_[order]; }
    CdxFile& file(const Order& o) { return *files_[o.file].file; }
    const QString& filePath(const Order& o) const { return files_[o.file].path; }
    // The order of a tag name (without regard to case), or -1.
    int find(const QString& tagName) const;

    // Attaches an existing index file (a resolved path): its tags become the
    // next orders. With `expected`, the file must hold that one tag, now and
    // whenever another user replaces it (refresh()).
    bool attach(const QString& path, const std::optional<ExpectedTag>& expected = std::nullopt);
    // Builds a one-tag index file from a key expression over every record
    // (replacing the file) and attaches it as the last order. An attachment of
    // the same file in this area is dropped first (*dropped tells).
    bool create(const QString& path, const QString& tagName, const QString& keyExpression, bool descending,
                bool* dropped);
    // Detaches every index file (changed pages are written first).
    void clear();
    // Writes back changed pages kept by exclusive use and syncs the files.
    bool flush();

    // The key of a record image for an order; an evaluation error gives the
    // blank key and a message in *error.
    QByteArray keyOf(const Order& o, const char* record, QString* error = nullptr) const;

    // ---- other openers
    // Brings an index file up to date with other openers; rebuilds it when it
    // must be (a stopped changer's mark, an entry found stale) and the
    // table's exclusive section is held. Otherwise fails: with *interrupted
    // set and nothing reported when the caller asked for it, so that it can
    // repair the file itself.
    bool refresh(int file, bool* interrupted = nullptr);
    bool refreshAll();
    // Rebuilds one index file (one tag) from the table, or all of them.
    bool rebuild(int file);
    bool rebuildAll();
    // Holds the table's shared section for reading an order, with its file
    // up to date (a half-changed file is rebuilt first when this opener may
    // write); endRead() releases it. A file that must be rebuilt while the
    // table is open read-only fails with *unrepairable set and nothing
    // reported when the caller asks for it (it can read without the order).
    bool beginRead(int order, bool* unrepairable = nullptr);
    void endRead();

    // ---- changes of the record `recno`
    // The key changes of every order from the old image to the new one (a
    // new record has no old keys); nothing, reported, when a new key cannot
    // be made.
    std::optional<QList<KeyChange>> keyChanges(const char* oldRecord, const char* newRecord, bool isNew);
    // The blank record's keys of every order, for a new record.
    QList<KeyChange> blankKeys(const char* blank);
    // Marks every file the changes touch before anything is written.
    bool beginChanges(const QList<KeyChange>& changes);
    // Marks every index file before a change of all of them.
    bool beginChangeAll();
    // Applies the changes; a failed one leaves its file marked for the repair.
    bool apply(const QList<KeyChange>& changes, qint64 recno);
    // Ends the changes of every marked file.
    void commitChanges();

    // Checks every order against the table: every inner key is the last key
    // of its child page, and the leaves hold each record once, in key order,
    // with the key its expression gives. For tests and diagnostics.
    bool verify(QString* problem);

    // Why an index file cannot be read until it is rebuilt.
    static QString mustRebuild(const QString& path);

  private:
    struct IndexFile {
        std::unique_ptr<CdxFile> file;
        QString path;
        std::optional<ExpectedTag> expected;
    };

    bool fail(const QString& message) const;
    bool failNet(const QString& message) const;
    // A record view of this table for keys: memos resolved through the context.
    RecordView keyView(const char* record) const;
    // The records the index files hold keys of (shared: read afresh); nothing,
    // reported, when the count cannot be read.
    std::optional<qint64> recordCount() const;
    // Opens an index file into `out` (its `expected` tag, when it has one,
    // checked) and its orders into `orders`.
    bool open(const QString& path, IndexFile& out, QList<Order>& orders, int fileNumber);
    // Every record's key for `key`, in record order, into a build.
    bool collectKeys(const KeyExpression& key, const QString& path, CdxFile::Build& build);

    TableFile& table_;
    Context context_;
    mutable RecordView keys_;  // the view keyOf() evaluates on
    mutable QString lastFailure_;
    std::vector<IndexFile> files_;
    QList<Order> orders_;
};

}  // namespace dbf
