#pragma once
// One 512-byte node of a compact index (.cdx), decoded.
//
// Every node starts with: attributes (2 bytes; bit 0 root, bit 1 leaf), number
// of keys (2), left and right sibling (4 each; 0xFFFFFFFF for none), all
// little-endian.
//
// Interior node: from byte 12, per key: the key (key length bytes), the record
// number and the child node's file offset (4 bytes each, big-endian). The key
// of an entry is the highest key of its child.
//
// Leaf node: bytes 12-13 free space, 14-17 record-number mask, 18 duplicate
// count mask, 19 trailing count mask, 20/21/22 bits used for record number,
// duplicate count and trailing count, 23 bytes per entry. From byte 24 one
// entry per key (little-endian: record number in the low bits, then the
// duplicate count, then the trailing count); the key bytes that are neither
// shared with the previous key (duplicates) nor trailing fill are packed from
// the end of the node downwards. Character keys compress trailing blanks;
// other keys are written without trailing compression.

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtEndian>
#include <cstring>
#include <optional>

namespace dbf {

inline constexpr int kCdxPage = 512;
inline constexpr quint32 kCdxNone = 0xFFFFFFFF;

// How a leaf stores a key: the bytes it shares with the key before it and its
// trailing blanks are left out of the page.
struct CdxKeyShape {
    quint16 dup = 0;
    quint16 trail = 0;
};

struct CdxNode {
    quint16 attributes = 3;
    quint32 left = kCdxNone;
    quint32 right = kCdxNone;
    int keyLength = 0;
    QByteArray keys;            // count() * keyLength bytes, each key complete
    QVector<quint32> recs;      // record numbers (for a leaf) or of the child's last key
    QVector<quint32> children;  // interior nodes only
    // Leaves: the shape of every key (for trailing compression or not, as
    // shapeCompress says) once the codec has worked them out. insert(),
    // remove(), set() and slice() keep them, so a changed leaf is encoded
    // again without comparing all its keys.
    mutable QVector<CdxKeyShape> shapes;
    mutable bool shapesKnown = false;
    mutable bool shapeCompress = false;
    mutable int storedBytes = 0;  // with the shapes: the key bytes a page holds
    mutable quint32 maxRec = 0;   // leaves: the largest record number (0: not known)

    int count() const { return int(recs.size()); }
    bool isLeaf() const { return attributes & 2; }
    bool isRoot() const { return attributes & 1; }
    const char* key(int i) const { return keys.constData() + qsizetype(i) * keyLength; }

    void insert(int at, const char* key, quint32 rec, quint32 child = 0);
    void remove(int at);
    void set(int at, const char* key, quint32 rec);
    // The entries [from, to) as a new node of the same kind (no siblings, no root bit).
    CdxNode slice(int from, int to) const;
    // Works out the shape of key i from it and the key before it.
    void reshape(int i) const;
};

namespace CdxCodec {

// Decodes a page. `fill` is the byte that trailing counts stand for (blank for
// character keys, 0 otherwise). Damage (counts that overrun the node, keys out
// of order, impossible bit layouts) gives std::nullopt and a message.
std::optional<CdxNode> decode(const char* page, int keyLength, char fill, QString* error);

// Encodes a node into a 512-byte page; false when it does not fit.
bool encode(const CdxNode& node, bool compressTrailing, char* page);

// Whether a node fits in one page.
bool fits(const CdxNode& node, bool compressTrailing);

// Bytes per leaf entry for the largest record number of a leaf and a key length.
int entryBytes(quint32 maxRec, int keyLength);
// Bytes a key shares with the previous one, not counting the previous key's
// trailing blanks (prev null for the first key of a node).
int duplicateCount(const char* prev, int prevTrail, const char* key, int trail, int length);
// Trailing blanks of a character key (0 when not compressing).
int trailingCount(const char* key, int length, bool compress);

// Order of two keys as unsigned bytes (the sign of memcmp), eight bytes at a
// time: in big-endian order a word compares as its bytes do.
inline int compareKeys(const char* a, const char* b, int length) {
    int i = 0;
    for (; i + 8 <= length; i += 8) {
        const quint64 x = qFromBigEndian<quint64>(a + i), y = qFromBigEndian<quint64>(b + i);
        if (x != y) return x < y ? -1 : 1;
    }
    for (; i < length; ++i)
        if (a[i] != b[i]) return quint8(a[i]) < quint8(b[i]) ? -1 : 1;
    return 0;
}

// Order of two entries: by key bytes, then by record number.
inline int compareEntry(const char* keyA, quint32 recA, const char* keyB, quint32 recB, int keyLength) {
    const int c = compareKeys(keyA, keyB, keyLength);
    if (c != 0) return c;
    return recA < recB ? -1 : (recA > recB ? 1 : 0);
}

// Entries a full interior node holds.
inline int interiorCapacity(int keyLength) {
    return (kCdxPage - 12) / (keyLength + 8);
}

}  // namespace CdxCodec

}  // namespace dbf
