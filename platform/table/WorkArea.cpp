#include "platform/table/WorkArea.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/table/Engine.h"
#include "platform/table/FieldCodec.h"

namespace dbf {

WorkArea::WorkArea(Engine* engine, int number)
    : engine_(engine),
      number_(number),
      orders_(table_,
              {[this](const QString& message, bool network) { network ? failNet(message) : fail(message); },
               [this](const FieldDef& f, const char* bytes) { return memoText(f, bytes); }}) {}

WorkArea::~WorkArea() {
    close();
}

bool WorkArea::fail(const QString& message) {
    error_ = message;
    busy_ = false;
    if (engine_) engine_->setLastError(message);
    return false;
}

bool WorkArea::failNet(const QString& message) {
    if (engine_) engine_->setNetErr(true);
    fail(message);
    busy_ = true;
    return false;
}

bool WorkArea::moveFailed(bool backward) {
    moveFailure_ = busy_ ? MoveFailure::Busy : MoveFailure::Error;
    if (dirty_ || keysPending_ || buffer_.hasPendingMemos()) {
        // The change that could not be written stays with its record.
        (backward ? bof_ : eof_) = true;
    } else if (backward) {
        bof_ = true;
    } else {
        setEof();
    }
    return false;
}

bool WorkArea::readMemo(const FieldDef& f, const char* bytes, QString& out) const {
    QString why;
    if (const_cast<TableFile&>(table_).readMemo(f, bytes, out, &why)) return true;
    error_ = why;
    if (engine_) engine_->setLastError(why);
    return false;
}

QString WorkArea::memoText(const FieldDef& f, const char* bytes) const {
    QString text;
    return readMemo(f, bytes, text) ? text : QString();
}

bool WorkArea::open(const QString& path, const QString& alias, bool exclusive, bool readOnly, bool* busy) {
    close();
    QString why;
    if (!table_.open(path, exclusive, readOnly, &why, busy)) return fail(why);
    alias_ = alias;
    buffer_.blank(table_.header().recordLength);
    order_ = 0;
    found_ = false;
    error_.clear();
    goTop();
    return true;
}

bool WorkArea::close() {
    if (!table_.isOpen()) return true;
    const bool written = flush();
    table_.unlockAll();
    orders_.clear();
    order_ = 0;
    filter_ = nullptr;
    filterText_.clear();
    table_.close();
    alias_.clear();
    buffer_.clear();
    dirty_ = keysPending_ = false;
    place_ = Place();
    eof_ = bof_ = true;
    recno_ = 1;
    return written;
}

// ---------------------------------------------------------------- structure

QString WorkArea::fieldName(int pos) const {
    return pos >= 1 && pos <= fieldCount() ? fields()[pos - 1].name : QString();
}
QChar WorkArea::fieldType(int pos) const {
    return pos >= 1 && pos <= fieldCount() ? QChar::fromLatin1(fields()[pos - 1].type) : QChar();
}
int WorkArea::fieldLen(int pos) const {
    return pos >= 1 && pos <= fieldCount() ? fields()[pos - 1].length : 0;
}
int WorkArea::fieldDec(int pos) const {
    return pos >= 1 && pos <= fieldCount() ? fields()[pos - 1].decimals : 0;
}
int WorkArea::fieldPos(const QString& name) const {
    return table_.header().fieldIndex(name) + 1;
}

// ---------------------------------------------------------------- buffer

bool WorkArea::loadRecord(qint64 recno) {
    QString why;
    if (!table_.readRecord(recno, buffer_.prepare(table_.header().recordLength), &why)) {
        buffer_.bytes() = blankRecord();
        return fail(why);
    }
    buffer_.loaded();
    recno_ = recno;
    eof_ = false;
    dirty_ = keysPending_ = false;
    return true;
}

void WorkArea::setEof() {
    const auto n = table_.freshCount(nullptr);
    recno_ = (n ? *n : table_.cachedCount()) + 1;
    buffer_.blank(table_.header().recordLength);
    eof_ = true;
    dirty_ = keysPending_ = false;
    place_ = Place();
}

bool WorkArea::passes() {
    return !filter_ || filter_();
}

bool WorkArea::usable(qint64 rec, bool* countUnread) {
    if (rec < 1) return false;
    if (rec <= table_.cachedCount()) return true;
    QString why;
    const auto n = table_.freshCount(&why);
    if (!n) {
        // Another user's appends cannot be seen: no end of the table, an error.
        fail(why);
        if (countUnread) *countUnread = true;
        return false;
    }
    return rec <= *n;
}

bool WorkArea::flush() {
    if (!dirty_ && !keysPending_) return true;
    // (At the end after a move that could not write the change, the record
    // and its change are still here: see moveFailed().)
    if (recno_ < 1 || !table_.isOpen()) {
        dirty_ = keysPending_ = false;
        buffer_.clearPendingMemos();
        return true;
    }
    // A change that cannot be written stays in the buffer (and the record's
    // lock with it) until it is written or reverted.
    QString why;
    if (!table_.checkWritable(&why)) return fail(why);
    const bool indexed = !orders_.isEmpty();
    // Index and memo updates run inside the append section; a plain record
    // write needs none.
    std::optional<TableSection> section;
    if (indexed || buffer_.hasPendingMemos()) {
        section.emplace(table_, true, &why);
        if (!section->ok()) return failNet(why);
    }
    // Other openers' changes first (and the repair of an index that a stopped
    // opener left half-changed), then ours.
    if (indexed && !orders_.refreshAll()) return false;
    if (!writeMemos()) return false;
    QByteArray old = buffer_.original();
    if (indexed && table_.shared() && !keysPending_) {
        // The keys the file holds now: the record as the indexes know it.
        old.resize(table_.header().recordLength);
        if (!table_.readRecord(recno_, old.data(), &why)) return fail(why);
    }
    // A record for which a key cannot be made is not written: its index
    // entry would not match it.
    const std::optional<QList<IndexOrders::KeyChange>> keyed =
        indexed ? orders_.keyChanges(old.constData(), buffer_.bytes().constData(), keysPending_)
                : QList<IndexOrders::KeyChange>();
    if (!keyed) return false;
    const QList<IndexOrders::KeyChange>& changes = *keyed;
    // Every index whose keys change is marked before the record is written,
    // so a stop anywhere from here on is repaired from the table.
    if (!orders_.beginChanges(changes)) return false;
    const bool appended = table_.pendingAppend() == recno_;
    if (dirty_ && !table_.writeRecord(recno_, buffer_.bytes().constData(), &why)) {
        orders_.commitChanges();  // nothing was changed
        fail(why);
        if (appended) setEof();  // exclusive use: the append did not happen
        return false;
    }
    const bool ok = orders_.apply(changes, recno_);
    orders_.commitChanges();
    // The current record moved in the controlling order with its key.
    for (const IndexOrders::KeyChange& c : changes)
        if (c.order == order_ - 1 && place_.order == order_ && place_.rec == recno_) {
            place_.key = c.newKey;
            place_.keyText = orders_.at(c.order).key.text();
        }
    buffer_.written();
    dirty_ = keysPending_ = false;
    return ok;
}

bool WorkArea::flushRecord() {
    return !isOpen() || flush();
}

void WorkArea::revert() {
    if (!isOpen()) return;
    buffer_.revert();
    // Exclusive use: an appended record is still to be written, blank.
    dirty_ = table_.pendingAppend() == recno_;
}

bool WorkArea::writeMemos() {
    if (!buffer_.hasPendingMemos()) return true;
    MemoFile* memo = table_.memo();
    QString why;
    for (const auto& [field, text] : buffer_.pendingMemos()) {
        const FieldDef& f = fields()[field];
        const quint32 oldBlock = FieldCodec::decodeMemoBlock(f, buffer_.original().constData() + f.offset);
        const auto block = memo->write(text, oldBlock, table_.exclusive(), &why);
        if (!block) return fail(why);
        FieldCodec::encodeMemoBlock(f, *block, buffer_.bytes().data() + f.offset);
    }
    buffer_.clearPendingMemos();
    return true;
}

bool WorkArea::beginIndexRead() {
    if (order_ == 0) return true;
    bool unrepairable = false;
    if (orders_.beginRead(order_ - 1, &unrepairable)) return true;
    if (!unrepairable) return false;
    // Open read-only, this opener cannot rebuild an index that another user
    // left half-changed (or that it found out of date itself): rather than
    // leave the table unread until a writer comes, it reads it in natural
    // order until an order is set again.
    fail(IndexOrders::mustRebuild(orders_.filePath(controlling())) +
         QStringLiteral("; the table is read in its natural order"));
    order_ = 0;
    place_ = Place();
    return true;
}

void WorkArea::endIndexRead() {
    if (order_ > 0) orders_.endRead();
}

// ---------------------------------------------------------------- movement

qint64 WorkArea::recCount() {
    if (!isOpen()) return 0;
    QString why;
    const auto n = table_.freshCount(&why);
    if (!why.isEmpty()) fail(why);
    return n ? *n : table_.cachedCount();
}

bool WorkArea::goTo(qint64 recno) {
    moveFailure_ = MoveFailure::None;
    if (!isOpen()) return false;
    if (!flush()) return moveFailed(false);
    bof_ = false;
    place_ = Place();
    bool countUnread = false;
    if (!usable(recno, &countUnread)) {
        if (countUnread) return moveFailed(false);
        setEof();
        return false;
    }
    return loadRecord(recno) || moveFailed(false);
}

WorkArea::Visit WorkArea::visit(OrderWalker& w) {
    if (!usable(w.rec)) {
        if (w.o)
            fail(QStringLiteral("index file \"%1\", order %2: an entry points at record %3, which the table "
                                "does not hold")
                     .arg(w.f->path(), w.o->name, QString::number(w.rec)));
        return Visit::Stop;
    }
    if (!loadRecord(w.rec)) return Visit::Stop;
    if (w.o) {
        // The entry must be the record's key: a stale index is never read as data.
        QString bad;
        const QByteArray key = orders_.keyOf(*w.o, buffer_.bytes().constData(), &bad);
        if (!bad.isEmpty()) {
            // No key for the record (a text beyond the cap): the walk ends
            // here, and a rebuild would not help.
            fail(QStringLiteral("index file \"%1\", order %2: %3").arg(w.f->path(), w.o->name, bad));
            return Visit::Stop;
        }
        const char* stored = w.f->keyAt(w.pos);
        if (!stored || std::memcmp(stored, key.constData(), key.size()) != 0) {
            staleIndex(w, QStringLiteral("the entry for record %1 does not match the record").arg(w.rec));
            return Visit::Stop;
        }
        place_ = {order_, w.rec, key, w.pos, w.f->generation(), w.o->key.text()};
    }
    return passes() ? Visit::Pass : Visit::Skip;
}

void WorkArea::staleIndex(OrderWalker& w, const QString& what) {
    w.f->markForRebuild();
    fail(QStringLiteral("index file \"%1\", order %2: %3; the index is out of date and is rebuilt by the "
                        "next user who writes to the table")
             .arg(w.f->path(), w.o->name, what));
}

bool WorkArea::goTop() {
    return goEnd(true);
}

bool WorkArea::goBottom() {
    return goEnd(false);
}

bool WorkArea::goEnd(bool top) {
    moveFailure_ = MoveFailure::None;
    if (!isOpen()) return false;
    if (!flush() || !beginIndexRead()) {
        moveFailed(false);
        bof_ = true;
        return false;
    }
    OrderWalker w(table_, orders_, order_);
    if (top)
        w.startTop();
    else
        w.startBottom();
    Visit v = Visit::Skip;
    while (v == Visit::Skip && w.step(top)) v = visit(w);
    const bool failed = v == Visit::Stop || w.failed();
    if (w.failed()) fail(w.error());
    endIndexRead();
    const bool ok = v == Visit::Pass;
    if (failed)
        moveFailed(false);
    else if (!ok)
        setEof();
    bof_ = !ok;
    return ok;
}

qint64 WorkArea::skip(qint64 n) {
    moveFailure_ = MoveFailure::None;
    if (!isOpen()) return 0;
    const bool forward = n >= 0;
    if (!flush()) return moveFailed(!forward);
    if (n == 1 && order_ == 0 && !filter_ && !eof_) {
        // The step of a physical scan: what the walk below does for it,
        // without the bookkeeping of an index place.
        bof_ = false;
        bool countUnread = false;
        if (!usable(recno_ + 1, &countUnread)) {
            if (countUnread) return moveFailed(false);
            setEof();
            return 0;
        }
        return loadRecord(recno_ + 1) ? 1 : moveFailed(false);
    }
    if (n == 0) {
        if (!eof_ && !loadRecord(recno_)) moveFailed(false);
        return 0;
    }
    if (eof_ && forward) return 0;
    if (!beginIndexRead()) return moveFailed(!forward);
    OrderWalker w(table_, orders_, order_);
    if (eof_) {
        w.startBottom();
    } else if (!w.startCurrent(place_, order_, recno_, buffer_.bytes().constData())) {
        if (w.failed())
            fail(w.error());
        else if (w.missing)
            staleIndex(w, QStringLiteral("it holds no entry for record %1").arg(recno_));
        else
            fail(w.readError);
        endIndexRead();
        return moveFailed(!forward);
    }
    const qint64 start = recno_;
    const Place startPlace = place_;
    const bool startedAtEof = eof_;
    const qint64 want = forward ? n : -n;
    qint64 moved = 0;
    qint64 lastGood = 0;
    Place lastGoodPlace;
    bool stopped = false;
    while (moved < want && w.step(forward)) {
        const Visit v = visit(w);
        if (v == Visit::Stop) {
            stopped = true;
            break;
        }
        if (v == Visit::Skip) continue;
        ++moved;
        lastGood = w.rec;
        lastGoodPlace = place_;
    }
    if (w.failed()) fail(w.error());
    if (stopped || w.failed()) moveFailure_ = busy_ ? MoveFailure::Busy : MoveFailure::Error;
    endIndexRead();
    bof_ = false;
    if (moved < want) {
        if (forward) {
            setEof();
        } else {
            bof_ = true;
            // Stay on the top record: the last one reached, or where we started.
            const qint64 top = lastGood ? lastGood : (startedAtEof ? 0 : start);
            if (top == 0 || !loadRecord(top)) {
                setEof();
                bof_ = true;
            } else {
                place_ = lastGood ? lastGoodPlace : startPlace;
            }
        }
    } else if (recno_ != lastGood) {
        loadRecord(lastGood);
        place_ = lastGoodPlace;
    }
    return forward ? moved : -moved;
}

qint64 WorkArea::keyCount() {
    if (!isOpen()) return 0;
    if (order_ == 0) return recCount();
    flush();
    if (!beginIndexRead()) return 0;
    if (order_ == 0) return recCount();  // read in natural order from now on
    const Order& o = controlling();
    const qint64 c = orders_.file(o).count(o.tag);
    if (c < 0) fail(orders_.file(o).error());
    endIndexRead();
    return qMax<qint64>(c, 0);
}

qint64 WorkArea::keyNo() {
    if (!isOpen() || eof_) return 0;
    if (order_ == 0) return recno_;
    flush();
    if (!beginIndexRead()) return 0;
    if (order_ == 0) return recno_;  // read in natural order from now on
    const Order& o = controlling();
    CdxFile& f = orders_.file(o);
    OrderWalker w(table_, orders_, order_);
    qint64 result = 0;
    if (w.startCurrent(place_, order_, recno_, buffer_.bytes().constData()) && w.exact) {
        const qint64 ord = f.ordinal(o.tag, w.pos);
        if (ord >= 0) {
            if (o.descending) {
                const qint64 c = f.count(o.tag);
                result = c >= 0 ? c - ord : 0;
            } else {
                result = ord + 1;
            }
        }
    }
    if (f.failed()) fail(f.error());
    endIndexRead();
    return result;
}

double WorkArea::relativePosition() {
    if (!isOpen()) return 0;
    const qint64 total = keyCount();
    if (total <= 0) return 0;
    if (eof_) return 100;
    const qint64 k = keyNo();
    if (k <= 0) return 0;
    return qMin(100.0, 100.0 * double(k) / double(total));
}

bool WorkArea::goToRelative(double percent) {
    moveFailure_ = MoveFailure::None;
    if (!isOpen()) return false;
    if (!flush()) return moveFailed(false);
    const qint64 total = keyCount();
    if (total <= 0) {
        setEof();
        return false;
    }
    qint64 target = qint64(std::ceil(qBound(0.0, percent, 100.0) / 100.0 * double(total)));
    target = qBound<qint64>(1, target, total);
    if (!beginIndexRead()) return moveFailed(false);
    bool ok;
    if (order_ == 0) {
        ok = goTo(target);
    } else {
        OrderWalker w(table_, orders_, order_);
        const qint64 physical = w.o->descending ? total - target : target - 1;
        ok = w.f->atOrdinal(w.o->tag, physical, w.pos);
        bool failed = w.failed();
        if (ok) {
            w.exact = true;
            w.rec = w.f->recAt(w.pos);
            ok = visit(w) != Visit::Stop;
            failed = !ok;
        }
        if (w.failed()) fail(w.error());
        endIndexRead();
        if (failed)
            moveFailed(false);
        else if (!ok)
            setEof();
    }
    if (ok && !passes()) {
        if (skip(1) == 0) skip(-1);
        return !eof_;
    }
    return ok;
}

// ---------------------------------------------------------------- values

Value WorkArea::value(int pos) {
    if (!isOpen() || pos < 1 || pos > fieldCount()) {
        fail(QStringLiteral("work area %1: no field %2").arg(alias_, QString::number(pos)));
        return Value();
    }
    return fieldValue(pos - 1);
}

QByteArrayView WorkArea::rawValue(int pos) const {
    if (!isOpen() || pos < 1 || pos > fieldCount() || buffer_.isEmpty()) return {};
    const FieldDef& f = fields()[pos - 1];
    return QByteArrayView(buffer_.bytes().constData() + f.offset, f.length);
}

Value WorkArea::value(const QString& name) {
    const int pos = fieldPos(name);
    if (pos == 0) {
        fail(QStringLiteral("work area %1: no field \"%2\"").arg(alias_, name));
        return Value();
    }
    return value(pos);
}

bool WorkArea::putValue(int pos, const Value& v) {
    if (!isOpen()) return fail(QStringLiteral("no table is open"));
    if (pos < 1 || pos > fieldCount())
        return fail(QStringLiteral("work area %1: no field %2").arg(alias_, QString::number(pos)));
    if (table_.readOnly()) return fail(QStringLiteral("table file \"%1\" is open read-only").arg(path()));
    if (eof_) return fail(QStringLiteral("work area %1: there is no current record to write").arg(alias_));
    const FieldDef& f = fields()[pos - 1];
    QString why;
    if (f.type == 'M') {
        if (!v.isText() && !v.isNil())
            return fail(
                QStringLiteral("field %1 (memo) cannot take a value of type %2").arg(f.name, v.typeLetter()));
        if (!table_.memo()) return fail(QStringLiteral("table file \"%1\" has no memo file").arg(path()));
        // Written to the memo file with the record (flush).
        buffer_.setPendingMemo(pos - 1, FieldCodec::encodeText(v.toText()));
    } else if (!FieldCodec::encode(f, v, buffer_.bytes().data() + f.offset, &why)) {
        return fail(QStringLiteral("table file \"%1\": %2").arg(path(), why));
    }
    dirty_ = true;
    return true;
}

bool WorkArea::putValue(const QString& name, const Value& v) {
    const int pos = fieldPos(name);
    if (pos == 0) return fail(QStringLiteral("work area %1: no field \"%2\"").arg(alias_, name));
    return putValue(pos, v);
}

bool WorkArea::deleted() const {
    return !eof_ && !buffer_.isEmpty() && buffer_.bytes().at(0) == '*';
}

bool WorkArea::deleteRecord() {
    if (!isOpen() || eof_)
        return fail(QStringLiteral("work area %1: no current record to delete").arg(alias_));
    if (table_.readOnly()) return fail(QStringLiteral("table file \"%1\" is open read-only").arg(path()));
    buffer_.bytes()[0] = '*';
    dirty_ = true;
    return flush();
}

bool WorkArea::recall() {
    if (!isOpen() || eof_)
        return fail(QStringLiteral("work area %1: no current record to recall").arg(alias_));
    if (table_.readOnly()) return fail(QStringLiteral("table file \"%1\" is open read-only").arg(path()));
    buffer_.bytes()[0] = ' ';
    dirty_ = true;
    return flush();
}

bool WorkArea::appendBlank() {
    if (!isOpen()) return failNet(QStringLiteral("no table is open"));
    if (table_.readOnly()) return failNet(QStringLiteral("table file \"%1\" is open read-only").arg(path()));
    QString why;
    if (!table_.checkWritable(&why)) return fail(why);  // waiting cannot help
    TableSection section(table_, true, &why);
    if (!section.ok()) return failNet(why);
    if (!flush()) return failNet(error_);
    const QByteArray blank = blankRecord();
    // Shared: the new record enters its indexes in the same section, so the
    // table and its indexes agree whenever another opener looks, and a stop
    // in between is repaired from the table. Exclusive: its keys wait for its
    // values (written with the record).
    const bool indexNow = table_.shared() && !orders_.isEmpty();
    if (indexNow && (!orders_.refreshAll() || !orders_.beginChangeAll())) return failNet(error_);
    // Shared, the new record is locked before it is written.
    const auto recno = table_.appendRecord(blank.constData(), &why);
    if (!recno) {
        if (indexNow) orders_.commitChanges();
        return table_.checkWritable(nullptr) ? failNet(why) : fail(why);
    }
    if (indexNow) {
        // A failure leaves the mark for the repair.
        orders_.apply(orders_.blankKeys(blank.constData()), *recno);
        orders_.commitChanges();
    }
    place_ = Place();
    buffer_.bytes() = blank;
    buffer_.original() = blank;
    recno_ = *recno;
    eof_ = bof_ = false;
    dirty_ = table_.exclusive();  // exclusive: the record itself is still to be written
    keysPending_ = !orders_.isEmpty() && !indexNow;
    if (engine_) engine_->setNetErr(false);
    return true;
}

qint64 WorkArea::appendFrom(const QString& path) {
    if (!isOpen()) {
        fail(QStringLiteral("no table is open"));
        return -1;
    }
    WorkArea source(engine_, 0);
    if (!source.open(resolveTablePath(path), QStringLiteral("APPENDFROM"), false, true)) {
        fail(source.lastError());
        return -1;
    }
    QList<QPair<int, int>> map;  // source field -> target field
    for (int i = 1; i <= source.fieldCount(); ++i) {
        const int target = fieldPos(source.fieldName(i));
        if (target > 0) map.append({i, target});
    }
    qint64 appended = 0;
    const qint64 total = source.recCount();
    for (qint64 r = 1; r <= total; ++r) {
        if (!source.goTo(r)) continue;
        if (!appendBlank()) return appended > 0 ? appended : -1;
        const qint64 mine = recno_;
        for (const auto& m : map) {
            QString why;
            const Value v = source.value(m.first);
            if (!putValue(m.second, v)) {
                // A value that does not fit its new column: the field stays blank.
            }
        }
        if (source.deleted()) buffer_.bytes()[0] = '*';
        dirty_ = true;
        if (!flush()) return -1;
        table_.unlockRecord(mine);
        ++appended;
    }
    return appended;
}

bool WorkArea::writable() {
    QString why;
    return table_.checkWritable(&why) || fail(why);
}

bool WorkArea::pack() {
    if (!isOpen()) return fail(QStringLiteral("no table is open"));
    if (!table_.exclusive() || table_.readOnly())
        return fail(QStringLiteral("table file \"%1\": packing needs exclusive use").arg(path()));
    if (!writable()) return false;
    if (!flush()) return false;
    const qint64 total = recCount();
    const int len = table_.header().recordLength;
    QByteArray kept;
    kept.reserve(total * len);
    qint64 keptCount = 0;
    QString why;
    const bool read = table_.scanRecords(
        total,
        [&](qint64, const char* record) {
            if (record[0] != '*') {
                kept.append(record, len);
                ++keptCount;
            }
            return true;
        },
        &why);
    if (!read) return fail(why);
    if (!table_.replaceRecords(kept, keptCount, &why)) return fail(why);
    const bool ok = orders_.rebuildAll();
    goTop();
    return ok;
}

bool WorkArea::commit() {
    if (!isOpen()) return false;
    bool ok = flush();
    if (!table_.sync()) ok = fail(QStringLiteral("table file \"%1\": cannot flush to disk").arg(path()));
    return orders_.flush() && ok;
}

// ---------------------------------------------------------------- locks

bool WorkArea::rlock(qint64 recno) {
    if (!isOpen()) return failNet(QStringLiteral("no table is open"));
    if (recno == 0) recno = recno_;
    if (!usable(recno))
        return failNet(
            QStringLiteral("work area %1: record %2 does not exist").arg(alias_, QString::number(recno)));
    if (!table_.lockRecord(recno))
        return failNet(QStringLiteral("table file \"%1\": record %2 is locked by another user")
                           .arg(path(), QString::number(recno)));
    // Read the record afresh under the lock (unless it holds unwritten changes).
    if (recno == recno_ && !eof_ && !dirty_ && !keysPending_) loadRecord(recno);
    if (engine_) engine_->setNetErr(false);
    return true;
}

bool WorkArea::unlock(qint64 recno) {
    if (!isOpen()) return false;
    if (recno == 0) recno = recno_;
    // Never released over a change that is not written.
    if (recno == recno_ && !flush()) return false;
    table_.unlockRecord(recno);
    return true;
}

bool WorkArea::unlockAll() {
    if (!isOpen()) return true;
    if (flush()) {
        table_.unlockAll();
        return true;
    }
    for (qint64 r : table_.lockedRecords())
        if (r != recno_) table_.unlockRecord(r);
    return false;
}

// ---------------------------------------------------------------- locate, filter

bool WorkArea::locate(const std::function<bool()>& condition) {
    found_ = false;
    if (!isOpen()) return false;
    for (bool ok = goTop(); ok && !eof_; skip(1)) {
        if (condition()) {
            found_ = true;
            return true;
        }
        if (eof_) break;
    }
    return false;
}

bool WorkArea::locate(const QString& condition) {
    const expr::Expression e = expr::Expression::parse(condition);
    if (!e.isValid()) {
        found_ = false;
        return fail(QStringLiteral("condition \"%1\": %2").arg(condition, e.error()));
    }
    QString problem;
    const bool r = locate([this, &e, &problem]() {
        expr::Context c;
        c.fields = this;
        const expr::Result res = e.evaluate(c);
        if (!res.ok() && problem.isEmpty()) problem = res.error;
        return res.ok() && res.value.toLogical();
    });
    if (!problem.isEmpty()) fail(QStringLiteral("condition \"%1\": %2").arg(condition, problem));
    return r;
}

void WorkArea::setFilter(std::function<bool()> condition, const QString& text) {
    filter_ = std::move(condition);
    filterText_ = text;
}

bool WorkArea::setFilter(const QString& expression) {
    const expr::Expression e = expr::Expression::parse(expression);
    if (!e.isValid()) return fail(QStringLiteral("filter \"%1\": %2").arg(expression, e.error()));
    setFilter(
        [this, e]() {
            expr::Context c;
            c.fields = this;
            const expr::Result r = e.evaluate(c);
            return r.ok() && r.value.toLogical();
        },
        expression);
    return true;
}

void WorkArea::clearFilter() {
    filter_ = nullptr;
    filterText_.clear();
}

// ---------------------------------------------------------------- indexes

bool WorkArea::attachIndex(const QString& path, const std::optional<ExpectedTag>& expected) {
    if (!isOpen()) return fail(QStringLiteral("no table is open"));
    if (!flush()) return false;
    const QString real = fs::resolve(path);
    if (!fs::isFile(real)) return fail(QStringLiteral("index file \"%1\" does not exist").arg(path));
    const bool first = orders_.isEmpty();
    if (!orders_.attach(real, expected)) return false;
    if (first && !orders_.isEmpty()) order_ = 1;
    return true;
}

bool WorkArea::closeIndexes() {
    // A change not yet written keeps the indexes it must reach.
    if (!flush()) return false;
    orders_.clear();
    order_ = 0;
    place_ = Place();
    return true;
}

bool WorkArea::createIndex(const QString& path, const QString& tagName, const QString& keyExpression,
                           bool descending) {
    if (!isOpen()) return fail(QStringLiteral("no table is open"));
    if (!writable()) return false;
    if (!flush()) return false;
    const QString name = tagName.trimmed().toUpper();
    if (name.isEmpty() || name.size() > 10)
        return fail(QStringLiteral("tag name \"%1\" must have 1 to 10 characters").arg(tagName));
    bool dropped = false;
    const bool ok = orders_.create(fs::resolve(path), name, keyExpression, descending, &dropped);
    if (dropped) order_ = 0;
    if (!ok) return false;
    order_ = orders_.count();
    goTop();
    return true;
}

bool WorkArea::setOrder(int n) {
    if (n < 0 || n > orderCount())
        return fail(QStringLiteral("work area %1 has no order %2").arg(alias_, QString::number(n)));
    flush();  // a change that cannot be written stays, and reaches every order
    order_ = n;
    place_ = Place();
    return true;
}

bool WorkArea::setOrder(const QString& tagName) {
    const int found = orders_.find(tagName);
    if (found >= 0) return setOrder(found + 1);
    return fail(QStringLiteral("work area %1 has no order \"%2\"").arg(alias_, tagName));
}

QString WorkArea::orderName(int n) const {
    return n >= 1 && n <= orderCount() ? orders_.at(n - 1).name : QString();
}
QString WorkArea::orderKey(int n) const {
    return n >= 1 && n <= orderCount() ? orders_.at(n - 1).key.text() : QString();
}
bool WorkArea::orderDescending(int n) const {
    return n >= 1 && n <= orderCount() && orders_.at(n - 1).descending;
}
QString WorkArea::orderFile(int n) const {
    return n >= 1 && n <= orderCount() ? orders_.filePath(orders_.at(n - 1)) : QString();
}

bool WorkArea::seek(const Value& key, bool softSeek) {
    found_ = false;
    moveFailure_ = MoveFailure::None;
    if (!isOpen()) return false;
    if (order_ == 0) return fail(QStringLiteral("work area %1: seeking needs an index order").arg(alias_));
    if (!flush()) return moveFailed(false);
    // (Read-only and the index unusable until it is rebuilt, the area reads
    // in natural order from now on: nothing to seek in.)
    if (!beginIndexRead() || order_ == 0) return moveFailed(false);
    // The order as the file is now: bringing it up to date may have opened
    // another opener's rebuild of it, with a key of another length.
    const Order& o = controlling();
    bool tooLong = false;
    auto search = seekBytes(o, key, &tooLong);
    if (!search) {
        endIndexRead();
        return false;
    }
    OrderWalker w(table_, orders_, order_);
    CdxFile& f = *w.f;
    CdxPos& pos = w.pos;
    const auto compare = [&](const CdxPos& at) {
        return std::memcmp(f.keyAt(at), search->constData(), search->size());
    };
    bool have;
    bool misled = false;
    if (!o.descending) {
        have = tooLong ? f.prefixUpperBound(o.tag, search->constData(), int(search->size()), pos)
                       : f.prefixLowerBound(o.tag, search->constData(), int(search->size()), pos);
        // Every entry before the place found sorts before the key sought. A
        // key of an inner page lowered below its child's last key sends the
        // search on to the next leaf, past the entries it looks for, and the
        // miss looks like any other: the left neighbour's last entry tells.
        CdxPos before = pos;
        if (have && pos.index == 0 && (tooLong || compare(pos) != 0) && f.prev(o.tag, before))
            misled = tooLong ? compare(before) > 0 : compare(before) >= 0;
    } else {
        // The first in descending order is the last entry with this prefix.
        CdxPos upper;
        if (f.prefixUpperBound(o.tag, search->constData(), int(search->size()), upper)) {
            pos = upper;
            have = f.prev(o.tag, pos);
        } else {
            have = !f.failed() && f.last(o.tag, pos);
        }
        // Nothing before the first entry above the key sorts after the key.
        misled = have && compare(pos) > 0;
    }
    bool match = have && !misled && !tooLong && compare(pos) == 0;
    Visit v = Visit::Stop;
    bool failed = misled;
    if (misled) {
        staleIndex(w, QStringLiteral("a key of an inner page is lower than the last key of its page, so a "
                                     "search misses entries"));
    } else if (have && (match || softSeek)) {
        w.exact = true;
        w.rec = f.recAt(pos);
        v = visit(w);
        failed = v == Visit::Stop;
    }
    failed = failed || f.failed();
    if (f.failed()) fail(f.error());
    endIndexRead();
    bof_ = false;
    if (failed) return moveFailed(false);
    if (v == Visit::Stop) {
        setEof();
        return false;
    }
    if (v == Visit::Skip) {
        skip(1);
        if (eof_) return false;
        // (The skip brought the order up to date again: its key may be
        // another one by now, which the value is sought in.)
        bool longer = false;
        const auto now = seekBytes(o, key, &longer);
        const QByteArray k = orders_.keyOf(o, buffer_.bytes().constData());
        match = now && !longer && k.size() >= now->size() &&
                std::memcmp(k.constData(), now->constData(), now->size()) == 0;
        if (!match && !softSeek) {
            setEof();
            return false;
        }
    }
    found_ = match;
    return match;
}

std::optional<QByteArray> WorkArea::seekBytes(const Order& o, const Value& key, bool* tooLong) {
    QString why;
    auto search = o.key.searchKey(key, &why);
    if (!search) {
        fail(why);
        return std::nullopt;
    }
    if (o.key.type() == KeyType::Character && engine_ && engine_->exact())
        search->append(QByteArray(o.key.length() - search->size(), ' '));
    // A search text longer than the key matches nothing; a soft seek then stops
    // after every key equal to its first key-length bytes.
    *tooLong = search->size() > o.key.length();
    if (*tooLong) search->truncate(o.key.length());
    return search;
}

bool WorkArea::verifyIndexes(QString* problem) {
    flush();
    return orders_.verify(problem);
}

// ---------------------------------------------------------------- FieldSource

int WorkArea::fieldIndex(const QString& name) const {
    return table_.header().fieldIndex(name);
}

Value WorkArea::fieldValue(int index) const {
    return buffer_.value(fields(), index, [this](const FieldDef& f, const char* bytes, QString& out) {
        return readMemo(f, bytes, out);
    });
}

const expr::FieldSource* WorkArea::aliasSource(const QString& alias) const {
    if (alias.compare(alias_, Qt::CaseInsensitive) == 0) return this;
    return engine_ ? engine_->area(alias) : nullptr;
}

}  // namespace dbf
