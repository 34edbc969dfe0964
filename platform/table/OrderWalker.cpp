#include "platform/table/OrderWalker.h"

#include <cstring>

namespace dbf {

void OrderWalker::startTop() {
    if (!o) {
        rec = 0;
        return;
    }
    exact = false;
    pos = CdxPos();
    if (!o->descending) f->first(o->tag, pos);
}

void OrderWalker::startBottom() {
    if (!o) {
        // The last record is another user's append, maybe: a count that
        // cannot be read is no place to walk back from.
        const auto n = table.freshCount(&readError);
        countUnread = !n;
        rec = n ? *n + 1 : 0;
        return;
    }
    exact = false;
    pos = CdxPos();
    if (o->descending) f->first(o->tag, pos);
}

bool OrderWalker::find(const std::optional<QByteArray>& key, qint64 r) {
    if (!key) return false;  // readError tells why
    pos = CdxPos();
    exact = false;
    if (!f->lowerBound(o->tag, key->constData(), quint32(r), pos)) return !f->failed();
    exact = f->recAt(pos) == quint32(r) && std::memcmp(f->keyAt(pos), key->constData(), key->size()) == 0;
    return true;
}

bool OrderWalker::startCurrent(const OrderPlace& p, int order, qint64 recno, const char* record) {
    if (!o) {
        rec = recno;
        return true;
    }
    if (p.order == order && p.rec == recno) {
        if (p.generation == f->generation()) {
            pos = p.pos;
            exact = true;
            return true;
        }
        // A key of another expression (the file replaced by another user's
        // rebuild) is no key of this order: the record tells where it stands.
        if (p.key.size() == o->key.length() && p.keyText == o->key.text()) return find(p.key, p.rec);
    }
    if (!find(keyOf(record), recno)) return false;
    if (exact) return true;
    // The buffer may be older than the index: the record as the file holds it now.
    QByteArray now(table.header().recordLength, ' ');
    if (!table.readRecord(recno, now.data(), &readError)) return false;
    if (!find(keyOf(now.constData()), recno)) return false;
    missing = !exact;
    return exact;
}

std::optional<QByteArray> OrderWalker::keyOf(const char* record) {
    QString bad;
    QByteArray key = orders.keyOf(*o, record, &bad);
    if (bad.isEmpty()) return key;
    readError = QStringLiteral("index file \"%1\", order %2: %3").arg(f->path(), o->name, bad);
    return std::nullopt;
}

bool OrderWalker::step(bool forward) {
    if (!o) {
        if (forward) {
            qint64 r = rec + 1;
            if (r > table.cachedCount()) {
                const auto n = table.freshCount(&readError);
                if (!n) {
                    countUnread = true;
                    return false;
                }
                if (r > *n) return false;
            }
            rec = r;
            return true;
        }
        if (rec - 1 < 1) return false;
        rec = qMin(rec - 1, table.cachedCount());
        return rec >= 1;
    }
    const bool physNext = forward != o->descending;
    bool ok;
    if (exact) {
        ok = physNext ? f->next(o->tag, pos) : f->prev(o->tag, pos);
    } else if (physNext) {
        ok = pos.valid();
    } else if (!pos.valid()) {
        ok = f->last(o->tag, pos);
    } else {
        ok = f->prev(o->tag, pos);
    }
    if (!ok) return false;
    exact = true;
    rec = f->recAt(pos);
    return true;
}

}  // namespace dbf
