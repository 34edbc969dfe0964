#include "platform/table/CdxNode.h"

#include <QtAlgorithms>
#include <QtEndian>
#include <cstring>

#include "platform/table/ByteOrder.h"

namespace dbf {

namespace {

using bytes::be32;
using bytes::le16;
using bytes::le32;
using bytes::putBe32;
using bytes::putLe16;
using bytes::putLe32;

// Bits needed to write v (at least one).
int bitsFor(quint64 v) {
    return v == 0 ? 1 : 64 - qCountLeadingZeroBits(v);
}

struct LeafLayout {
    int recBits, dupBits, trailBits, bytes;
};

LeafLayout layoutFor(quint32 maxRec, int keyLength) {
    LeafLayout l;
    l.dupBits = l.trailBits = bitsFor(quint64(keyLength));
    const int need = bitsFor(maxRec) + l.dupBits + l.trailBits;
    l.bytes = qMax(3, (need + 7) / 8);
    l.recBits = qMin(32, l.bytes * 8 - l.dupBits - l.trailBits);
    return l;
}

LeafLayout leafLayout(const CdxNode& n) {
    if (n.maxRec == 0) {
        quint32 maxRec = 1;
        const quint32* r = n.recs.constData();
        for (int i = 0; i < n.count(); ++i) maxRec = qMax(maxRec, r[i]);
        n.maxRec = maxRec;
    }
    return layoutFor(n.maxRec, n.keyLength);
}

// Bytes a key shares with the previous one, eight at a time: the first
// differing byte is the lowest set byte of the difference read in
// little-endian order. Never into the previous key's trailing blanks: some
// readers rebuild those as zero bytes and would copy zeros into this key.
inline int sharedBytes(const char* prev, int prevTrail, const char* key, int trail, int len) {
    const int limit = qMin(len - trail, len - prevTrail);
    int i = 0;
    for (; i + 8 <= limit; i += 8) {
        const quint64 diff = qFromLittleEndian<quint64>(prev + i) ^ qFromLittleEndian<quint64>(key + i);
        if (diff) return i + qCountTrailingZeroBits(diff) / 8;
    }
    while (i < limit && prev[i] == key[i]) ++i;
    return i;
}

// Trailing blanks of a key, eight at a time from the end: the blanks are the
// highest bytes of the little-endian word that equal a blank.
inline int trailingBlanks(const char* key, int len) {
    constexpr quint64 kBlanks = 0x2020202020202020ULL;
    int t = 0;
    for (; t + 8 <= len; t += 8) {
        const quint64 diff = qFromLittleEndian<quint64>(key + len - t - 8) ^ kBlanks;
        if (diff) return t + qCountLeadingZeroBits(diff) / 8;
    }
    while (t < len && key[len - 1 - t] == ' ') ++t;
    return t;
}

// Every leaf entry takes at least 3 bytes: more keys than this never fit.
constexpr int kMaxLeafKeys = (kCdxPage - 24) / 3;

// Makes sure the shapes of a leaf's keys are known (for `compress`) and
// returns the bytes of its key area (keys and entries).
int leafShapes(const CdxNode& n, bool compress, const LeafLayout& l) {
    if (!n.shapesKnown || n.shapeCompress != compress) {
        n.shapeCompress = compress;
        n.shapes.fill(CdxKeyShape(), n.count());
        n.storedBytes = n.count() * n.keyLength;
        for (int i = 0; i < n.count(); ++i) n.reshape(i);
        n.shapesKnown = true;
    }
    return n.count() * l.bytes + n.storedBytes;
}

}  // namespace

void CdxNode::insert(int at, const char* k, quint32 rec, quint32 child) {
    keys.insert(qsizetype(at) * keyLength, k, keyLength);
    recs.insert(at, rec);
    if (!isLeaf()) children.insert(at, child);
    if (maxRec) maxRec = qMax(maxRec, rec);
    if (shapesKnown) {
        shapes.insert(at, CdxKeyShape());
        storedBytes += keyLength;
        reshape(at);
        if (at + 1 < count()) reshape(at + 1);
    }
}

void CdxNode::remove(int at) {
    if (recs.at(at) == maxRec) maxRec = 0;
    keys.remove(qsizetype(at) * keyLength, keyLength);
    recs.remove(at);
    if (!isLeaf()) children.remove(at);
    if (shapesKnown) {
        storedBytes -= keyLength - shapes.at(at).dup - shapes.at(at).trail;
        shapes.remove(at);
        if (at < count()) reshape(at);
    }
}

void CdxNode::set(int at, const char* k, quint32 rec) {
    std::memcpy(keys.data() + qsizetype(at) * keyLength, k, size_t(keyLength));
    if (maxRec && recs.at(at) == maxRec && rec < maxRec) maxRec = 0;
    if (maxRec) maxRec = qMax(maxRec, rec);
    recs[at] = rec;
    if (shapesKnown) {
        reshape(at);
        if (at + 1 < count()) reshape(at + 1);
    }
}

void CdxNode::reshape(int i) const {
    const char* k = key(i);
    const int trail = shapeCompress ? trailingBlanks(k, keyLength) : 0;
    const int dup = i == 0 ? 0 : sharedBytes(k - keyLength, shapes.at(i - 1).trail, k, trail, keyLength);
    storedBytes += shapes.at(i).dup + shapes.at(i).trail - dup - trail;
    shapes[i] = {quint16(dup), quint16(trail)};
}

CdxNode CdxNode::slice(int from, int to) const {
    CdxNode n;
    n.attributes = quint16(attributes & 2);
    n.keyLength = keyLength;
    n.keys = keys.mid(qsizetype(from) * keyLength, qsizetype(to - from) * keyLength);
    n.recs = recs.mid(from, to - from);
    if (!isLeaf()) n.children = children.mid(from, to - from);
    if (shapesKnown) {
        n.shapes = shapes.mid(from, to - from);
        if (!n.shapes.isEmpty()) n.shapes[0].dup = 0;  // the first key of a node shares nothing
        n.storedBytes = 0;
        for (const CdxKeyShape& s : std::as_const(n.shapes)) n.storedBytes += keyLength - s.dup - s.trail;
        n.shapeCompress = shapeCompress;
        n.shapesKnown = true;
    }
    return n;
}

namespace CdxCodec {

int entryBytes(quint32 maxRec, int keyLength) {
    return layoutFor(qMax(maxRec, 1u), keyLength).bytes;
}

int duplicateCount(const char* prev, int prevTrail, const char* key, int trail, int len) {
    return prev ? sharedBytes(prev, prevTrail, key, trail, len) : 0;
}

int trailingCount(const char* key, int len, bool compress) {
    return compress ? trailingBlanks(key, len) : 0;
}

std::optional<CdxNode> decode(const char* page, int keyLength, char fill, QString* error) {
    auto bad = [&](const QString& what) -> std::optional<CdxNode> {
        if (error) *error = what;
        return std::nullopt;
    };
    if (keyLength < 1 || keyLength > 488)
        return bad(QStringLiteral("impossible key length %1").arg(keyLength));
    CdxNode n;
    n.keyLength = keyLength;
    n.attributes = le16(page);
    const int count = le16(page + 2);
    n.left = le32(page + 4);
    n.right = le32(page + 8);
    if (n.attributes > 3) return bad(QStringLiteral("unknown node attributes %1").arg(n.attributes));
    n.keys.resize(qsizetype(count) * keyLength);
    n.recs.resize(count);
    if (!n.isLeaf()) {
        if (12 + qint64(count) * (keyLength + 8) > kCdxPage)
            return bad(QStringLiteral("interior node holds more keys (%1) than fit").arg(count));
        n.children.resize(count);
        for (int i = 0; i < count; ++i) {
            const char* e = page + 12 + i * (keyLength + 8);
            std::memcpy(n.keys.data() + qsizetype(i) * keyLength, e, keyLength);
            n.recs[i] = be32(e + keyLength);
            n.children[i] = be32(e + keyLength + 4);
        }
    } else {
        const int recBits = quint8(page[20]), dupBits = quint8(page[21]), trailBits = quint8(page[22]);
        const int bytes = quint8(page[23]);
        // A leaf without keys may carry no layout at all; any layout given
        // must be a possible one.
        const bool noLayout = count == 0 && recBits == 0 && dupBits == 0 && trailBits == 0 && bytes == 0;
        if (!noLayout && (bytes < 1 || bytes > 8 || recBits < 1 || recBits > 32 || dupBits > 16 ||
                          trailBits > 16 || recBits + dupBits + trailBits > bytes * 8))
            return bad(QStringLiteral("impossible leaf layout (%1/%2/%3 bits in %4 bytes)")
                           .arg(recBits)
                           .arg(dupBits)
                           .arg(trailBits)
                           .arg(bytes));
        if (24 + qint64(count) * bytes > kCdxPage)
            return bad(QStringLiteral("leaf node holds more keys (%1) than fit").arg(count));
        // Only a root (an empty order) is a leaf without keys: a tree never
        // keeps an empty leaf below its root, and one would hide the keys its
        // parent counts on.
        if (count == 0 && !n.isRoot()) return bad(QStringLiteral("a leaf below the root holds no keys"));
        const quint64 recMask = (quint64(1) << recBits) - 1;
        const quint64 dupMask = (quint64(1) << dupBits) - 1;
        const quint64 trailMask = (quint64(1) << trailBits) - 1;
        int cursor = kCdxPage;
        const int floor = 24 + count * bytes;
        for (int i = 0; i < count; ++i) {
            quint64 v = 0;
            const char* e = page + 24 + i * bytes;
            for (int b = bytes - 1; b >= 0; --b) v = (v << 8) | quint8(e[b]);
            const quint32 rec = quint32(v & recMask);
            const int dup = int((v >> recBits) & dupMask);
            const int trail = int((v >> (recBits + dupBits)) & trailMask);
            if (dup + trail > keyLength || (i == 0 && dup > 0))
                return bad(QStringLiteral("leaf entry %1 has impossible counts").arg(i + 1));
            if (rec == 0) return bad(QStringLiteral("leaf entry %1 has record number 0").arg(i + 1));
            const int stored = keyLength - dup - trail;
            cursor -= stored;
            if (cursor < floor) return bad(QStringLiteral("leaf keys overrun the node"));
            char* k = n.keys.data() + qsizetype(i) * keyLength;
            if (dup > 0) std::memcpy(k, k - keyLength, dup);
            std::memcpy(k + dup, page + cursor, stored);
            std::memset(k + dup + stored, fill, trail);
            n.recs[i] = rec;
        }
    }
    for (int i = 1; i < count; ++i) {
        if (compareEntry(n.key(i - 1), n.recs[i - 1], n.key(i), n.recs[i], keyLength) >= 0)
            return bad(QStringLiteral("keys out of order in a node"));
    }
    return n;
}

bool fits(const CdxNode& n, bool compress) {
    if (!n.isLeaf()) return n.count() <= interiorCapacity(n.keyLength);
    if (n.count() > kMaxLeafKeys) return false;
    return leafShapes(n, compress, leafLayout(n)) <= kCdxPage - 24;
}

bool encode(const CdxNode& n, bool compress, char* page) {
    std::memset(page, 0, kCdxPage);
    putLe16(page, n.attributes);
    putLe16(page + 2, quint16(n.count()));
    putLe32(page + 4, n.left);
    putLe32(page + 8, n.right);
    if (!n.isLeaf()) {
        if (n.count() > interiorCapacity(n.keyLength)) return false;
        for (int i = 0; i < n.count(); ++i) {
            char* e = page + 12 + i * (n.keyLength + 8);
            std::memcpy(e, n.key(i), n.keyLength);
            putBe32(e + n.keyLength, n.recs[i]);
            putBe32(e + n.keyLength + 4, n.children[i]);
        }
        return true;
    }
    if (n.count() > kMaxLeafKeys) return false;
    const LeafLayout l = leafLayout(n);
    const int usage = leafShapes(n, compress, l);
    const CdxKeyShape* shapes = n.shapes.constData();
    if (usage > kCdxPage - 24) return false;
    putLe16(page + 12, quint16(kCdxPage - 24 - usage));
    putLe32(page + 14, l.recBits >= 32 ? 0xFFFFFFFFu : ((1u << l.recBits) - 1));
    page[18] = char((1u << l.dupBits) - 1);
    page[19] = char((1u << l.trailBits) - 1);
    page[20] = char(l.recBits);
    page[21] = char(l.dupBits);
    page[22] = char(l.trailBits);
    page[23] = char(l.bytes);
    // The entries, in order: all but the last few as eight-byte stores whose
    // excess the next entries overwrite; the last ones byte by byte, so that
    // nothing is written past the entries.
    const quint32* recs = n.recs.constData();
    const int count = n.count();
    const int bytes = l.bytes, dupShift = l.recBits, trailShift = l.recBits + l.dupBits;
    const int wide = count - (8 + bytes - 1) / bytes;
    for (int i = 0; i < count; ++i) {
        const quint64 v = quint64(recs[i]) | (quint64(shapes[i].dup) << dupShift) |
                          (quint64(shapes[i].trail) << trailShift);
        char* e = page + 24 + i * bytes;
        if (i < wide) {
            qToLittleEndian(v, e);
        } else {
            for (int b = 0; b < bytes; ++b) e[b] = char((v >> (8 * b)) & 0xFF);
        }
    }
    // The keys' own bytes, from the end of the page downwards.
    const int len = n.keyLength;
    const char* keys = n.keys.constData();
    int cursor = kCdxPage;
    for (int i = 0; i < count; ++i) {
        const int stored = len - shapes[i].dup - shapes[i].trail;
        cursor -= stored;
        const char* from = keys + qsizetype(i) * len + shapes[i].dup;
        if (stored > 16) {
            std::memcpy(page + cursor, from, size_t(stored));
        } else {
            for (int b = 0; b < stored; ++b) page[cursor + b] = from[b];
        }
    }
    return true;
}

}  // namespace CdxCodec

}  // namespace dbf
