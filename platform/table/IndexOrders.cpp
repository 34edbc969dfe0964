/*
 * Keeps a work area's index files and the orders they hold in step with the table. open() turns
 * each tag of a file into an Order whose key is compiled against a blank record; attach(),
 * create(), rebuild() and refresh() all go through it, and create() and rebuild() first collect
 * every record's key with collectKeys() to write a fresh file. Readers bracket a read with
 * beginRead() and endRead(), which hold the shared section and refresh the file, rebuilding or
 * reopening it when it was interrupted or replaced. Writers call keyChanges(), then
 * beginChanges(), apply() and commitChanges() in that order. Orders name their file by its
 * position in files_, so removing a file renumbers the orders of later files.
 */
#include "platform/table/IndexOrders.h"

#include <QVector>

namespace dbf {

IndexOrders::IndexOrders(TableFile& table, Context context) : table_(table), context_(std::move(context)) {
    // keys_ starts with no record; keyOf() points it at each image in turn, so one view serves
    // every key.
    keys_ = keyView(nullptr);
}

// Keeps the message in lastFailure_ so verify() can hand it on, and returns false so callers can
// write `return fail(...)`.
bool IndexOrders::fail(const QString& message) const {
    lastFailure_ = message;
    if (context_.report) context_.report(message, false);
    return false;
}

// Same as fail(), but the report carries the network flag, for a section another opener holds.
bool IndexOrders::failNet(const QString& message) const {
    lastFailure_ = message;
    if (context_.report) context_.report(message, true);
    return false;
}

RecordView IndexOrders::keyView(const char* record) const {
    RecordView v(&table_.header(), record);
    v.setMemoReader(context_.memoReader);
    return v;
}

QByteArray IndexOrders::keyOf(const Order& o, const char* record, QString* error) const {
    // keys_ is mutable and shared, so it is repointed on every call; the key reads only the image
    // passed in.
    keys_.setRecord(record);
    return o.key.evaluate(keys_, error);
}

// When the last record is an append not yet written, it is left out: a count of 5 with
// pendingAppend() equal to 5 gives 4; a count of 0 stays 0.
std::optional<qint64> IndexOrders::recordCount() const {
    QString why;
    const auto n = table_.freshCount(&why);
    // A message from freshCount() is reported whenever it leaves one, even if a count also came
    // back.
    if (!why.isEmpty()) fail(why);
    // Another user's appends cannot be seen: the count known is no count.
    if (!n) return std::nullopt;
    // Exclusive use: a record appended and not yet written has no keys yet.
    return table_.pendingAppend() == *n && *n > 0 ? *n - 1 : *n;
}

QString IndexOrders::mustRebuild(const QString& path) {
    return QStringLiteral(
               "index file \"%1\" was left half-changed (or half-rebuilt), or does not match its "
               "table; the next user who writes to the table rebuilds it")
        .arg(path);
}

int IndexOrders::find(const QString& tagName) const {
    for (int i = 0; i < orders_.size(); ++i)
        if (orders_[i].name.compare(tagName.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// ---------------------------------------------------------------- files

bool IndexOrders::open(const QString& path, IndexFile& out, QList<Order>& orders, int fileNumber) {
    // The file is built here and moved into `out` only on success; on failure `orders` may already
    // hold the tags read so far, and every caller discards it.
    auto file = std::make_unique<CdxFile>();
    QString why;
    // Read under the append lock, so another opener's change of the index is
    // never seen half-written.
    TableSection section(table_, false, &why);
    // Failing to get the section means another opener holds it, hence the network flag.
    if (!section.ok()) return failNet(why);
    // Opened for writing unless the table itself is read-only.
    if (!file->open(path, !table_.readOnly(), &why)) return fail(why);
    // A file with other tags than the one expected is refused before any of
    // its keys is evaluated. The one tag's key is compiled first (one
    // evaluation), so that a key that can be no key is refused for what it
    // asks for.
    if (out.expected) {
        const QString wrong = out.expected->tagCountMismatch(*file);
        if (!wrong.isEmpty()) return fail(QStringLiteral("index file \"%1\": %2").arg(path, wrong));
    }
    // A record of spaces as long as the table's records: compiling the key on it fixes the key's
    // type and length.
    const QByteArray blank(table_.header().recordLength, ' ');
    const RecordView blankView = keyView(blank.constData());
    for (int t = 0; t < file->tagCount(); ++t) {
        const CdxTag& tag = file->tag(t);
        Order o;
        o.file = fileNumber;
        o.tag = t;
        o.name = tag.name;
        o.descending = tag.descending;
        if (!tag.forExpression.isEmpty())
            return fail(QStringLiteral("index file \"%1\", tag %2: FOR conditions are not supported")
                            .arg(path, tag.name));
        if (!o.key.compile(tag.expression, blankView, &why))
            return fail(QStringLiteral("index file \"%1\", tag %2: %3").arg(path, tag.name, why));
        // A tag whose stored key length differs from what its expression gives (say 10 against 8)
        // is refused rather than read with the wrong width.
        if (o.key.length() != tag.keyLength)
            return fail(
                QStringLiteral(
                    "index file \"%1\", tag %2: key length %3 does not match the expression \"%4\" (%5)")
                    .arg(path, tag.name, QString::number(tag.keyLength), tag.expression,
                         QString::number(o.key.length())));
        // The per-tag check runs only after this tag's key has compiled, so a key that cannot be
        // made is reported for that reason first.
        if (out.expected) {
            const QString wrong = out.expected->tagMismatch(*file);
            if (!wrong.isEmpty()) return fail(QStringLiteral("index file \"%1\": %2").arg(path, wrong));
        }
        file->setCharacterKeys(t, o.key.isCharacter());
        // The tree must at least be reachable: a damaged root is reported now
        // (a tree left half-changed by a stopped opener is rebuilt before use).
        CdxPos first;
        // A tree flagged as interrupted is not walked; failed() is still checked, which catches
        // errors from opening.
        if (!file->interruptedAtOpen()) file->first(t, first);
        if (file->failed()) return fail(file->error());
        orders.append(o);
    }
    // Sharing is set only after every tag has been read, just before the file is handed over.
    file->setShared(table_.shared());
    out.file = std::move(file);
    out.path = path;
    return true;
}

bool IndexOrders::attach(const QString& path, const std::optional<ExpectedTag>& expected) {
    IndexFile ix;
    ix.expected = expected;
    QList<Order> orders;
    // The new orders get the file number files_.size(), the slot the push below fills; nothing is
    // pushed on failure.
    if (!open(path, ix, orders, int(files_.size()))) return false;
    files_.push_back(std::move(ix));
    orders_.append(orders);
    return true;
}

void IndexOrders::clear() {
    files_.clear();
    orders_.clear();
}

bool IndexOrders::flush() {
    bool ok = true;
    for (auto& ix : files_) {
        // A failure does not stop the loop: every file is still flushed and synced, and false
        // comes back if any one failed.
        if (!ix.file->flush()) ok = fail(ix.file->error());
        ix.file->file().sync();
    }
    return ok;
}

bool IndexOrders::collectKeys(const KeyExpression& key, const QString& path, CdxFile::Build& b) {
    const auto count = recordCount();
    if (!count) return false;
    const qint64 total = *count;
    // Space for every key and record number up front; keys are appended back to back, key.length()
    // bytes each.
    b.keys.reserve(total * key.length());
    b.recs.reserve(total);
    RecordView view = keyView(nullptr);
    QString why, bad;
    const bool read = table_.scanRecords(
        total,
        [&](qint64 recno, const char* record) {
            view.setRecord(record);
            b.keys.append(key.evaluate(view, &bad));
            b.recs.append(quint32(recno));
            // Returning false stops the scan at the first record whose key cannot be made.
            return bad.isEmpty();
        },
        &why);
    // A bad key is reported in preference to the scan's own message, since it is what stopped the
    // scan.
    if (!bad.isEmpty()) return fail(QStringLiteral("index file \"%1\": %2").arg(path, bad));
    return read || fail(why);
}

bool IndexOrders::create(const QString& path, const QString& tagName, const QString& keyExpression,
                         bool descending, bool* dropped) {
    *dropped = false;
    const QByteArray blank(table_.header().recordLength, ' ');
    KeyExpression key;
    QString why;
    // The expression is compiled before anything is dropped, so a bad one leaves the area's
    // attachments as they were.
    if (!key.compile(keyExpression, keyView(blank.constData()), &why))
        return fail(QStringLiteral("index file \"%1\": %2").arg(path, why));

    // Drop the file from this area first if it is attached here.
    for (int i = 0; i < int(files_.size()); ++i) {
        if (files_[i].path != path) continue;
        QList<Order> kept;
        for (const Order& o : orders_) {
            if (o.file == i) continue;
            Order c = o;
            // Orders of later files move down one: with files A, B, C and B dropped, C's orders go
            // from file 2 to file 1.
            if (c.file > i) --c.file;
            kept.append(c);
        }
        orders_ = kept;
        files_.erase(files_.begin() + i);
        *dropped = true;
        break;
    }

    // The exclusive section is held through the key scan, the write and the attach, so no other
    // opener appends in between.
    TableSection section(table_, true, &why);
    if (!section.ok()) return failNet(why);
    CdxFile::Build b;
    b.tagName = tagName;
    b.expression = keyExpression.trimmed();
    b.keyLength = key.length();
    b.descending = descending;
    b.characterKeys = key.isCharacter();
    if (!collectKeys(key, path, b)) return false;
    if (!CdxFile::create(path, std::move(b), &why)) return fail(why);
    // attach() adds the new file as the last one; if it fails, the file has been written and
    // *dropped may already be true.
    return attach(path);
}

bool IndexOrders::rebuild(int file) {
    IndexFile& ix = files_[file];
    // A damaged count would leave the records beyond it out of the index.
    if (QString why; !table_.checkWritable(&why)) return fail(why);
    QList<int> mine;
    for (int i = 0; i < orders_.size(); ++i)
        if (orders_[i].file == file) mine.append(i);
    // Only a file holding exactly one tag can be rebuilt, since a build describes a single tag.
    if (mine.size() != 1)
        return fail(QStringLiteral("index file \"%1\" holds %2 tags and cannot be rebuilt")
                        .arg(ix.path, QString::number(mine.size())));
    const Order& o = orders_[mine[0]];
    CdxFile::Build b;
    b.tagName = o.name;
    b.expression = o.key.text();
    b.keyLength = o.key.length();
    b.descending = o.descending;
    b.characterKeys = o.key.isCharacter();
    QString why;
    if (!collectKeys(o.key, ix.path, b)) return false;
    if (!CdxFile::create(ix.path, std::move(b), &why)) return fail(why);
    IndexFile fresh;
    fresh.expected = ix.expected;
    QList<Order> orders;
    // Reopened under the same file number, so the order keeps its place and only its file and
    // order entry are swapped in.
    if (!open(ix.path, fresh, orders, file) || orders.size() != 1) return false;
    ix.file = std::move(fresh.file);
    orders_[mine[0]] = orders[0];
    return true;
}

bool IndexOrders::rebuildAll() {
    bool ok = true;
    // Every file is tried even after one fails.
    for (int i = 0; i < int(files_.size()); ++i)
        if (!rebuild(i)) ok = false;
    return ok;
}

// ---------------------------------------------------------------- other openers

bool IndexOrders::refresh(int file, bool* interrupted) {
    IndexFile& ix = files_[file];
    switch (ix.file->refresh()) {
        case CdxFile::Refresh::Same:
        case CdxFile::Refresh::Changed:
            return true;
        case CdxFile::Refresh::Failed:
            return fail(ix.file->error());
        case CdxFile::Refresh::Interrupted:
            // Only the holder of the exclusive section may rebuild it.
            if (table_.inExclusiveSection() && !table_.readOnly()) return rebuild(file);
            // With no *interrupted to set, the failure is reported.
            if (!interrupted) return fail(mustRebuild(ix.path));
            *interrupted = true;  // the caller repairs it or says why not
            return false;
        case CdxFile::Refresh::Replaced:
            break;
    }
    // Rebuilt by another opener: open the new file; its orders must match
    // (and its tag be the one expected at attach, when one was).
    IndexFile fresh;
    fresh.expected = ix.expected;
    QList<Order> orders;
    if (!open(ix.path, fresh, orders, file)) return false;
    int k = 0;
    for (Order& o : orders_) {
        if (o.file != file) continue;
        // The new file's tags are matched to this file's orders by name, in sequence and without
        // regard to case.
        if (k >= orders.size() || orders[k].name.compare(o.name, Qt::CaseInsensitive) != 0)
            return fail(QStringLiteral("index file \"%1\" was rebuilt with other tags").arg(ix.path));
        o = orders[k++];
    }
    // The old file is replaced only after every order has matched.
    ix.file = std::move(fresh.file);
    // The new file may carry a mark of its own.
    return refresh(file, interrupted);
}

bool IndexOrders::refreshAll() {
    for (int i = 0; i < int(files_.size()); ++i)
        if (!refresh(i)) return false;
    return true;
}

bool IndexOrders::beginRead(int order, bool* unrepairable) {
    QString why;
    // Taken before the section begins: only an outermost reader may leave its shared section to
    // repair under the exclusive one.
    const bool outermost = !table_.inSection();
    // Not had in time: another opener holds the section (an append, a rebuild).
    if (!table_.beginSection(false, &why)) return failNet(why);
    const int file = orders_[order].file;
    bool interrupted = false;
    if (!refresh(file, &interrupted)) {
        // The shared section is released before any repair, since the exclusive one cannot be
        // taken while it is held.
        table_.endSection();
        if (!interrupted) return false;
        // Read-only with *unrepairable asked for: fails quietly so the caller can read without
        // this order.
        if (table_.readOnly() && unrepairable) {
            *unrepairable = true;
            return false;
        }
        // Inside an outer section, or read-only, the repair cannot be made here.
        if (!outermost || table_.readOnly()) return fail(mustRebuild(files_[file].path));
        // A stopped opener left the index half-changed: rebuild it under the
        // exclusive section, then read as usual.
        {
            TableSection repair(table_, true, &why);
            if (!repair.ok()) return failNet(why);
            // With the exclusive section held, refresh() rebuilds the interrupted file itself.
            if (!refresh(file)) return false;
        }
        if (!table_.beginSection(false, &why)) return failNet(why);
        // Refreshed again after the shared section is retaken, since another opener may have
        // changed the file between the two sections.
        if (!refresh(file)) {
            table_.endSection();
            return false;
        }
    }
    // The order is taken only now, after the refreshes that may have replaced its file.
    this->file(orders_[order]).clearError();
    return true;
}

void IndexOrders::endRead() {
    table_.endSection();
}

// ---------------------------------------------------------------- changes

std::optional<QList<IndexOrders::KeyChange>> IndexOrders::keyChanges(const char* oldRecord,
                                                                     const char* newRecord, bool isNew) {
    QList<KeyChange> out;
    QString why;
    for (int i = 0; i < orders_.size(); ++i) {
        const Order& o = orders_[i];
        KeyChange c;
        c.order = i;
        // Only a failure of the new key stops the whole change; the old key is computed without an
        // error message and is taken as it comes.
        c.newKey = keyOf(o, newRecord, &why);
        if (!why.isEmpty()) {
            fail(QStringLiteral("index file \"%1\", order %2: %3").arg(filePath(o), o.name, why));
            return std::nullopt;
        }
        if (!isNew) {
            c.oldKey = keyOf(o, oldRecord);
            // An order whose key is unchanged gets no entry; a new record's entries keep remove
            // false, since it has no old key.
            if (c.oldKey == c.newKey) continue;
            c.remove = true;
        }
        out.append(c);
    }
    return out;
}

QList<IndexOrders::KeyChange> IndexOrders::blankKeys(const char* blank) {
    QList<KeyChange> out;
    for (int i = 0; i < orders_.size(); ++i) {
        KeyChange c;
        c.order = i;
        // Evaluation errors are not asked for: a failed key comes back as the blank key.
        c.newKey = keyOf(orders_[i], blank);
        out.append(c);
    }
    return out;
}

bool IndexOrders::beginChanges(const QList<KeyChange>& changes) {
    for (const KeyChange& c : changes) {
        CdxFile& f = file(orders_[c.order]);
        if (!f.beginChange()) {
            fail(f.error());
            commitChanges();  // nothing was changed yet
            return false;
        }
    }
    return true;
}

bool IndexOrders::beginChangeAll() {
    for (auto& ix : files_) {
        if (!ix.file->beginChange()) {
            fail(ix.file->error());
            commitChanges();
            return false;
        }
    }
    return true;
}

// Each change removes the old key, then inserts the new one; a failed remove skips that change's
// insert, and the loop goes on with the rest.
bool IndexOrders::apply(const QList<KeyChange>& changes, qint64 recno) {
    bool ok = true;
    for (const KeyChange& c : changes) {
        const Order& o = orders_[c.order];
        CdxFile& f = file(o);
        if (c.remove) {
            f.remove(o.tag, c.oldKey.constData(), quint32(recno));
            if (f.failed()) {
                ok = fail(f.error());
                f.clearError();
                f.abandonChange();  // the mark stays: the next writer rebuilds it
                continue;
            }
        }
        // A failed insert also leaves its file marked, for the next writer to rebuild.
        if (!f.insert(o.tag, c.newKey.constData(), quint32(recno))) {
            ok = fail(f.error());
            f.abandonChange();
        }
    }
    return ok;
}

void IndexOrders::commitChanges() {
    for (auto& ix : files_)
        if (ix.file->changing() && !ix.file->commitChange()) fail(ix.file->error());
}

// ---------------------------------------------------------------- checking

bool IndexOrders::verify(QString* problem) {
    QString why;
    // Held for the whole check, so no append changes the record count while it is read against.
    TableSection section(table_, false, &why);
    if (!section.ok()) {
        if (problem) *problem = why;
        return false;
    }
    const auto count = recordCount();
    if (!count) {
        if (problem) *problem = lastFailure_;
        return false;
    }
    const qint64 total = *count;
    for (int i = 0; i < orders_.size(); ++i) {
        // Up to date first: the refresh may replace the file (a rebuild here,
        // or another opener's file opened again) and the order with it, so
        // both are taken only afterwards.
        if (!refresh(orders_[i].file)) {
            if (problem) *problem = lastFailure_;
            return false;
        }
        const Order& o = orders_[i];
        CdxFile& f = file(o);
        if (!f.checkInnerKeys(o.tag)) {
            if (problem) *problem = QStringLiteral("order %1: %2").arg(o.name, f.error());
            return false;
        }
        // Indexed by record number, 1 to total; slot 0 is never used.
        QVector<bool> seen(total + 1, false);
        CdxPos pos;
        qint64 n = 0;
        QByteArray rec(table_.header().recordLength, ' ');
        for (bool ok = f.first(o.tag, pos); ok; ok = f.next(o.tag, pos)) {
            const quint32 r = f.recAt(pos);
            const QByteArray k(f.keyAt(pos), o.key.length());
            // A record number out of range, or one already seen, makes the entry wrong without
            // reading any record.
            const bool known = r >= 1 && r <= total && !seen[r];
            if (known && !table_.readRecord(r, rec.data(), &why)) {
                if (problem) *problem = why;
                return false;
            }
            // The key is computed afresh from the record and compared with the stored one, byte
            // for byte over the key length.
            if (!known || keyOf(o, rec.constData()) != k) {
                if (problem)
                    *problem = QStringLiteral("order %1: entry for record %2 is wrong")
                                   .arg(o.name, QString::number(r));
                return false;
            }
            seen[r] = true;
            ++n;
        }
        // Every leaf entry must be matched by a record: 10 records with 9 keys fails here.
        if (f.failed() || n != total) {
            if (problem)
                *problem = f.failed() ? f.error()
                                      : QStringLiteral("order %1 holds %2 keys for %3 records")
                                            .arg(o.name, QString::number(n), QString::number(total));
            return false;
        }
    }
    return true;
}

}  // namespace dbf
