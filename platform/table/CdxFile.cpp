/*
 * Builds, reads and changes index files: a file header, a tag directory, and for each tag a
 * 1024-byte header over a tree of kCdxPage-byte pages whose leaves are chained left and right.
 * create() writes a one-tag file in memory and renames it over the path, and readHeaders() loads
 * the tag list. Lookups descend() from a tag's root and then walk the leaf chain; insert() and
 * remove() change one leaf and carry the change upward through store() or shrink(). Shared use
 * writes each page at once and bumps the counter at header bytes 8..11 in commitChange().
 * Exclusive use holds changed pages in dirty_ until flush().
 */
#include "platform/table/CdxFile.h"

#include <unistd.h>
#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <thread>
#include <unordered_set>

#include "platform/table/ByteOrder.h"
#include "platform/table/KeyExpression.h"
#include "platform/table/TemporaryName.h"
#include "platform/text/Cp1251.h"

namespace dbf {

namespace {

// The file header and every tag header take this many bytes. pageOk() never accepts a tree page
// below this offset.
constexpr int kHeaderSize = 1024;
constexpr int kMaxDepth = CdxFile::kMaxDepth;
// Changed pages that exclusive use keeps back before writing them.
constexpr size_t kDirtyLimit = 8192;
// Longest run of neighbouring pages written with one call.
constexpr int kRunBytes = 64 * kCdxPage;
// create() cuts the tag name to this many bytes and pads it with blanks for its directory entry.
constexpr int kDirectoryKeyLength = 10;
// create() writes this into the old file's counter bytes (8..11), so anyone opening the old file
// is sent to the path again. commitChange() makes the counter skip this value when it wraps.
constexpr quint32 kReplaced = 0xFFFFFFFF;
// Opens of a file marked replaced before it is taken for a rebuild that
// stopped half-way (the later ones 50 ms apart).
constexpr int kOpenAttempts = 40;
// Header bytes 16..19 while a shared change is being written.
constexpr int kChangeMarkAt = 16;
// Stays at kChangeMarkAt while a change is under way and is cleared when the change is done. An
// opener that finds it set without changing anything itself treats the file as interrupted.
constexpr quint32 kChangeMark = 0x4748434E;

using bytes::le16;
using bytes::le32;
using bytes::putLe16;
using bytes::putLe32;

// Targets are passed to descend() through a void pointer; each cmp function casts the pointer back
// to its own target type.
struct ExactTarget {
    const char* key;
    quint32 rec;
};
struct PrefixTarget {
    const char* prefix;
    int length;
};

// Orders entries by key and then by record number, so the search ends at the first entry not below
// (key, rec).
int cmpExact(const CdxNode& n, int i, const void* ctx) {
    const auto* t = static_cast<const ExactTarget*>(ctx);
    return CdxCodec::compareEntry(n.key(i), n.recs[i], t->key, t->rec, n.keyLength);
}
// Compares only the first length bytes, so the search ends at the first key whose prefix is not
// below the wanted prefix.
int cmpPrefixLower(const CdxNode& n, int i, const void* ctx) {
    const auto* t = static_cast<const PrefixTarget*>(ctx);
    return std::memcmp(n.key(i), t->prefix, size_t(t->length));
}
// Never returns 0: a key whose prefix equals the wanted one counts as below it. The search
// therefore ends just past the matching run. Example: for prefix "AB" over AA, AB1, AB2, AC, it
// ends at AC.
int cmpPrefixUpper(const CdxNode& n, int i, const void* ctx) {
    const auto* t = static_cast<const PrefixTarget*>(ctx);
    return std::memcmp(n.key(i), t->prefix, size_t(t->length)) <= 0 ? -1 : 1;
}

// Header of a tag (or of the file's tag directory).
QByteArray tagHeader(quint32 root, int keyLength, quint8 options, bool descending,
                     const QByteArray& expression) {
    // Layout: root page at 0, kCdxNone at 4, counter at 8 (starting at 0), key length at 12,
    // options at 14, descending flag at 502. The expression pool starts at byte 512, with the key
    // expression at pool offset 0. The FOR expression is recorded as 1 byte long at the key's
    // terminating zero, which readTagHeader reads as no FOR expression.
    QByteArray h(kHeaderSize, '\0');
    char* p = h.data();
    putLe32(p, root);
    putLe32(p + 4, kCdxNone);
    putLe32(p + 8, 0);
    putLe16(p + 12, quint16(keyLength));
    p[14] = char(options);
    p[15] = 1;
    putLe16(p + 502, descending ? 1 : 0);
    if (!expression.isEmpty()) {
        const int keyLen = int(expression.size()) + 1;
        putLe16(p + 504, quint16(keyLen));  // FOR expression: empty, right after the key
        putLe16(p + 506, 1);
        putLe16(p + 508, 0);
        putLe16(p + 510, quint16(keyLen));
        std::memcpy(p + 512, expression.constData(), expression.size());
    }
    return h;
}

}  // namespace

// ---------------------------------------------------------------- building

bool CdxFile::create(const QString& path, Build b, QString* error) {
    auto fail = [&](const QString& m) {
        if (error) *error = QStringLiteral("index file \"%1\": %2").arg(path, m);
        return false;
    };
    // Everything is checked before any work: the key length, exactly one keyLength slice of keys
    // per record, a non-empty tag name (trimmed, upper-cased, in code page 1251, cut to
    // kDirectoryKeyLength bytes) and an expression of allowed length.
    const int keyLen = b.keyLength;
    if (keyLen < 1 || keyLen > kMaxKeyLength)
        return fail(QStringLiteral("key length %1 is outside 1..%2").arg(keyLen).arg(kMaxKeyLength));
    const int n = int(b.recs.size());
    if (b.keys.size() != qsizetype(n) * keyLen) return fail(QStringLiteral("inconsistent key list"));
    const QByteArray tagName = text::toCp1251(b.tagName.trimmed().toUpper()).left(kDirectoryKeyLength);
    if (tagName.isEmpty()) return fail(QStringLiteral("the tag has no name"));
    const QByteArray expression = text::toCp1251(b.expression.trimmed());
    if (expression.isEmpty() || expression.size() > kMaxKeyExpressionLength)
        return fail(QStringLiteral("bad key expression"));

    // Sort by key, then record number.
    std::vector<int> order(n);
    // Indexes are sorted instead of the keys themselves, so each key stays in place in b.keys and
    // still pairs with b.recs by index.
    std::iota(order.begin(), order.end(), 0);
    const char* keys = b.keys.constData();
    std::sort(order.begin(), order.end(), [&](int x, int y) {
        return CdxCodec::compareEntry(keys + qsizetype(x) * keyLen, b.recs[x], keys + qsizetype(y) * keyLen,
                                      b.recs[y], keyLen) < 0;
    });
    // After sorting, equal (key, record) pairs sit next to each other, so a single pass finds a
    // record listed twice under the same key.
    for (int i = 1; i < n; ++i) {
        if (CdxCodec::compareEntry(keys + qsizetype(order[i - 1]) * keyLen, b.recs[order[i - 1]],
                                   keys + qsizetype(order[i]) * keyLen, b.recs[order[i]], keyLen) == 0)
            return fail(QStringLiteral("record %1 is listed twice").arg(b.recs[order[i]]));
    }

    // Leaves, filled greedily.
    const bool compress = b.characterKeys;
    QVector<CdxNode> level;
    {
        CdxNode cur;
        cur.attributes = 2;
        cur.keyLength = keyLen;
        int stored = 0;
        int prevTrail = 0;
        quint32 maxRec = 1;
        for (int i = 0; i < n; ++i) {
            const char* k = keys + qsizetype(order[i]) * keyLen;
            const quint32 rec = b.recs[order[i]];
            // This key's bytes count as keyLen minus what duplicateCount and trailingCount return;
            // stored adds these counts up for the current leaf.
            const int trail = CdxCodec::trailingCount(k, keyLen, compress);
            const int dup = CdxCodec::duplicateCount(cur.count() > 0 ? cur.key(cur.count() - 1) : nullptr,
                                                     prevTrail, k, trail, keyLen);
            const int mine = keyLen - dup - trail;
            const quint32 newMax = qMax(maxRec, rec);
            const int bytes = CdxCodec::entryBytes(newMax, keyLen);
            // A leaf is full when the per-entry bytes for all its entries (sized by the largest
            // record number so far) plus the stored key bytes would pass kCdxPage - 24. The test
            // is skipped for an empty leaf, so every leaf takes at least one entry.
            if (cur.count() > 0 && (cur.count() + 1) * bytes + stored + mine > kCdxPage - 24) {
                level.append(cur);
                cur = CdxNode();
                cur.attributes = 2;
                cur.keyLength = keyLen;
                stored = 0;
                prevTrail = 0;
                maxRec = 1;
                // The leaf is closed and the same entry is tried again on a fresh leaf. A fresh
                // leaf always takes its first entry, so this cannot loop forever.
                --i;
                continue;
            }
            cur.insert(cur.count(), k, rec);
            stored += mine;
            prevTrail = trail;
            maxRec = newMax;
        }
        // The last leaf is appended even when it is empty, so an empty key list still yields one
        // empty leaf as the root.
        level.append(cur);
    }

    // Pages: header 0, directory 1024, tag header 1536, nodes from 2560.
    QVector<QVector<CdxNode>> levels;
    levels.append(level);
    // Interior levels are added until a level holds a single node. Each interior node takes up to
    // cap children and stores each child's last key and record.
    while (levels.last().size() > 1) {
        const QVector<CdxNode>& below = levels.last();
        const int cap = CdxCodec::interiorCapacity(keyLen);
        QVector<CdxNode> up;
        for (int i = 0; i < below.size(); i += cap) {
            CdxNode in;
            in.attributes = 0;
            in.keyLength = keyLen;
            for (int j = i; j < qMin<int>(i + cap, below.size()); ++j) {
                const CdxNode& c = below[j];
                in.insert(in.count(), c.key(c.count() - 1), c.recs[c.count() - 1], 0);
            }
            up.append(in);
        }
        levels.append(up);
    }
    // Pages are numbered level by level from the leaves up, starting after the file header (0),
    // the directory page (1024) and the tag header (1536..2559). The root, the only node on the
    // top level, gets the highest page.
    quint32 next = 2560;
    QVector<QVector<quint32>> pages(levels.size());
    for (int l = 0; l < levels.size(); ++l) {
        for (int i = 0; i < levels[l].size(); ++i) {
            pages[l].append(next);
            next += kCdxPage;
        }
    }
    for (int l = 0; l < levels.size(); ++l) {
        for (int i = 0; i < levels[l].size(); ++i) {
            CdxNode& node = levels[l][i];
            node.left = i > 0 ? pages[l][i - 1] : kCdxNone;
            node.right = i + 1 < levels[l].size() ? pages[l][i + 1] : kCdxNone;
            if (l > 0) {
                for (int j = 0; j < node.count(); ++j) {
                    // Child j of interior node i is node i*cap + j of the level below, which
                    // matches how that level was grouped.
                    const int childIndex = i * CdxCodec::interiorCapacity(keyLen) + j;
                    node.children[j] = pages[l - 1][childIndex];
                }
            }
        }
    }
    // The top node gets bit 1 added to its attributes.
    levels.last()[0].attributes |= 1;
    const quint32 root = pages.last()[0];

    QByteArray out(qsizetype(next), '\0');
    // The file header is itself a tag header: it points at the directory page at 1024 and has key
    // length kDirectoryKeyLength.
    const QByteArray fileHeader = tagHeader(1024, kDirectoryKeyLength, 0x60, false, QByteArray());
    std::memcpy(out.data(), fileHeader.constData(), kHeaderSize);
    CdxNode dir;
    dir.attributes = 3;
    dir.keyLength = kDirectoryKeyLength;
    QByteArray dirKey = tagName;
    // The tag name is padded with blanks to the directory key length. Its record number is 1536,
    // the offset of the tag header.
    dirKey.append(QByteArray(kDirectoryKeyLength - dirKey.size(), ' '));
    dir.insert(0, dirKey.constData(), 1536);
    if (!CdxCodec::encode(dir, true, out.data() + 1024))
        return fail(QStringLiteral("cannot encode the tag list"));
    const QByteArray th = tagHeader(root, keyLen, 0x20, b.descending, expression);
    std::memcpy(out.data() + 1536, th.constData(), kHeaderSize);
    for (int l = 0; l < levels.size(); ++l) {
        for (int i = 0; i < levels[l].size(); ++i) {
            if (!CdxCodec::encode(levels[l][i], compress, out.data() + pages[l][i]))
                return fail(QStringLiteral("a node does not fit its page"));
        }
    }

    // Write under a temporary name, then replace.
    const QString temp = temporaryNameFor(path);
    // A file left under the temporary name is removed first, because the open below must create a
    // new file.
    RawFile::remove(temp);
    RawFile f;
    QString why;
    if (!f.open(temp, RawFile::Mode::CreateNew, &why)) return fail(why);
    // The whole file is written and synced before the old file is touched. On failure the
    // temporary file is removed and the path keeps its old file.
    if (!f.writeAt(0, out) || !f.sync()) {
        const QString e = f.lastErrorText();
        f.close();
        RawFile::remove(temp);
        return fail(QStringLiteral("cannot write: ") + e);
    }
    f.close();
    // The old file is marked replaced before the new one takes its name, so
    // that its other openers open the file at the path again whatever happens
    // next (the caller holds the table's exclusive section: nobody opens the
    // path in between). A stop before the rename leaves the old file marked
    // at the path, which the next writer rebuilds (open()); a mark that
    // cannot be written would leave them writing into a file nobody reads.
    const auto abandon = [&](const QString& m) {
        RawFile::remove(temp);
        return fail(m);
    };
    RawFile old;
    char counter[4];
    const bool hadOld = old.open(path, RawFile::Mode::ReadWrite, &why);
    // A path that exists but cannot be opened stops the rebuild. A path with no file simply
    // receives the new one.
    if (!hadOld && QFileInfo::exists(path)) return abandon(why);
    if (hadOld) {
        char mark[4];
        putLe32(mark, kReplaced);
        // The old counter is read before it is overwritten, so a failed rename can restore it.
        if (!old.readAt(8, counter, 4) || !old.writeAt(8, mark, 4))
            return abandon(QStringLiteral("cannot mark the old file replaced: ") + old.lastErrorText());
    }
    // When the rename fails, the old counter is written back. If that write also fails, the error
    // says that the old file stays marked.
    if (!RawFile::rename(temp, path, &why)) {
        if (hadOld && !old.writeAt(8, counter, 4))
            return abandon(why + QStringLiteral("; the old file stays marked replaced, and the next user who "
                                                "writes to the table rebuilds it"));
        return abandon(why);
    }
    return true;
}

// ---------------------------------------------------------------- opening

bool CdxFile::open(const QString& path, bool writable, QString* error) {
    // Whatever is open is flushed and dropped first.
    close();
    // A file replaced by another opener's rebuild is opened again by name; a
    // network client may resolve the name to the old file for a moment.
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        // The first three attempts run at once and each later one waits 50 ms first. That is 37
        // waits, about 1.85 s, before a file still marked replaced is accepted.
        if (attempt > 2) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        QString why;
        if (!file_.open(path, writable ? RawFile::Mode::ReadWrite : RawFile::Mode::Read, &why)) {
            if (error) *error = QStringLiteral("index file \"%1\": %2").arg(path, why);
            return false;
        }
        fileSize_ = file_.size();
        char h[12];
        // A file under 12 bytes, or one whose bytes 8..11 cannot be read, does not count as
        // replaced; readHeaders() then judges it.
        const bool replaced = fileSize_ >= 12 && file_.readAt(0, h, 12) && le32(h + 8) == kReplaced;
        // On the last attempt a file marked replaced is kept and opened instead of being refused.
        if (replaced && attempt + 1 < kOpenAttempts) {
            file_.close();  // replaced between our lookup and our open: open the new one
            continue;
        }
        if (!readHeaders(error)) {
            close();
            return false;
        }
        // Still marked after every wait: a rebuild that stopped between
        // marking the old file and renaming the new one over it. The file is
        // rebuilt from its table before use, as one left half-changed is (its
        // mark would send every opener to the path again and again).
        if (replaced) interruptedAtOpen_ = rebuildWanted_ = true;
        return true;
    }
    close();
    return false;
}

// flush() runs before the held pages are dropped, so they are written when the file allows it.
void CdxFile::close() {
    flush();
    dirty_.clear();
    file_.close();
    tags_.clear();
    cache_.clear();
    error_.clear();
    newGeneration();
}

// Keeps the message in error_ and returns false, so callers can write return fail(...).
bool CdxFile::fail(const QString& message) {
    error_ = QStringLiteral("index file \"%1\": %2").arg(file_.path(), message);
    return false;
}

// A page must be a multiple of kCdxPage, lie past the file header and end within fileSize_. The
// last accepted page is fileSize_ - kCdxPage.
bool CdxFile::pageOk(quint32 page) const {
    return page != kCdxNone && page % kCdxPage == 0 && page >= quint32(kHeaderSize) &&
           qint64(page) + kCdxPage <= fileSize_;
}

bool CdxFile::readHeaders(QString* error) {
    auto bad = [&](const QString& m) {
        if (error) *error = QStringLiteral("index file \"%1\": %2").arg(file_.path(), m);
        return false;
    };
    // The file must hold at least the header and one page.
    if (fileSize_ < kHeaderSize + kCdxPage) return bad(QStringLiteral("the file is truncated"));
    char h[kHeaderSize];
    if (!file_.readAt(0, h, kHeaderSize)) return bad(QStringLiteral("cannot read the header"));
    // Bytes 12..15 are kept as read, because commitChange() rewrites bytes 8..19 in one write and
    // must leave these four unchanged.
    counter_ = le32(h + 8);
    std::memcpy(headerMiddle_, h + 12, 4);
    // A change mark found at open means that an earlier writer stopped in the middle of a change.
    interruptedAtOpen_ = le32(h + kChangeMarkAt) == kChangeMark;
    changing_ = markOnFile_ = rebuildWanted_ = false;
    const int dirKeyLength = le16(h + 12);
    if (dirKeyLength < 1 || dirKeyLength > 240)
        return bad(QStringLiteral("the tag list has key length %1").arg(dirKeyLength));

    // Walk the tag directory: down its left edge, then along its leaves.
    error_.clear();
    // The directory is walked down its leftmost children to the first leaf, then right along the
    // leaf chain. The depth and step limits turn a cycle of pages into an error instead of an
    // endless loop.
    quint32 page = le32(h);
    for (int depth = 0;; ++depth) {
        if (depth > kMaxDepth) return bad(QStringLiteral("the tag list is too deep (a cycle of pages?)"));
        const CdxNode* n = node(page, dirKeyLength, ' ');
        if (!n) return bad(error_);
        if (n->isLeaf()) break;
        if (n->count() == 0) return bad(QStringLiteral("an empty node in the tag list"));
        page = n->children[0];
    }
    QByteArray lastName;
    const qint64 maxSteps = fileSize_ / kCdxPage + 1;
    for (qint64 step = 0; page != kCdxNone; ++step) {
        if (step > maxSteps) return bad(QStringLiteral("a cycle of pages in the tag list"));
        const CdxNode* n = node(page, dirKeyLength, ' ');
        if (!n) return bad(error_);
        if (!n->isLeaf()) return bad(QStringLiteral("the tag list's leaves are damaged"));
        for (int i = 0; i < n->count(); ++i) {
            if (tags_.size() >= 256) return bad(QStringLiteral("too many tags"));
            CdxTag t;
            QByteArray raw(n->key(i), dirKeyLength);
            while (!raw.isEmpty() && (raw.endsWith(' ') || raw.endsWith('\0'))) raw.chop(1);
            // Tag names must rise strictly, so duplicates and names out of order are refused.
            // Trailing blanks and zero bytes are dropped before the comparison.
            if (!lastName.isEmpty() && raw <= lastName)
                return bad(QStringLiteral("the tag list is out of order"));
            lastName = raw;
            t.name = text::fromCp1251(raw);
            // In the directory, an entry's record number is the offset of that tag's header.
            t.header = n->recs[i];
            if (!readTagHeader(t, error)) return false;
            tags_.append(t);
        }
        page = n->right;
    }
    if (tags_.isEmpty()) return bad(QStringLiteral("the file holds no tag"));
    // Directory pages read above are dropped from the cache, so a later tag-page lookup never
    // finds them there with the directory's key length.
    cache_.clear();
    return true;
}

bool CdxFile::readTagHeader(CdxTag& t, QString* error) {
    auto bad = [&](const QString& m) {
        if (error) *error = QStringLiteral("index file \"%1\", tag %2: %3").arg(file_.path(), t.name, m);
        return false;
    };
    // The tag header must be page-aligned, lie past the file header and fit entirely inside the
    // file.
    if (t.header % kCdxPage != 0 || t.header < quint32(kHeaderSize) ||
        qint64(t.header) + kHeaderSize > fileSize_)
        return bad(QStringLiteral("the tag header pointer %1 lies outside the file").arg(t.header));
    char h[kHeaderSize];
    if (!file_.readAt(t.header, h, kHeaderSize)) return bad(QStringLiteral("cannot read the tag header"));
    t.root = le32(h);
    t.keyLength = le16(h + 12);
    t.options = quint8(h[14]);
    t.descending = le16(h + 502) != 0;
    if (t.keyLength < 1 || t.keyLength > 240) return bad(QStringLiteral("key length %1").arg(t.keyLength));
    // Reads text from the 512-byte pool at header byte 512 and stops at the first zero byte. A
    // range that reaches past the pool is refused.
    auto poolText = [&](int pos, int len, QString* out) {
        if (pos < 0 || len < 0 || pos + len > 512) return false;
        const char* s = h + 512 + pos;
        int n = 0;
        while (n < len && s[n] != 0) ++n;
        *out = text::fromCp1251(s, n).trimmed();
        return true;
    };
    int keyPos = le16(h + 508), keyLen = le16(h + 510);
    // A key length of 0 means the whole pool, read from offset 0.
    if (keyLen == 0) {
        keyPos = 0;
        keyLen = 512;
    }
    if (!poolText(keyPos, keyLen, &t.expression))
        return bad(QStringLiteral("the key expression lies outside the header"));
    if (t.expression.isEmpty()) return bad(QStringLiteral("the tag has no key expression"));
    const int forPos = le16(h + 504), forLen = le16(h + 506);
    // A FOR length of 0 or 1 means there is no FOR expression; create() writes 1.
    if (forLen > 1 && !poolText(forPos, forLen, &t.forExpression))
        return bad(QStringLiteral("the FOR expression lies outside the header"));
    return true;
}

// Character keys pad with blanks and are compressed; other keys pad with zero bytes and are not
// compressed.
void CdxFile::setCharacterKeys(int t, bool character) {
    tags_[t].fill = character ? ' ' : '\0';
    tags_[t].compress = character;
}

// A pending rebuild is reported first. Without sharing, only a mark found at open matters. Shared,
// header bytes 0..19 are reread: the replaced value means reopen the path, and a change mark this
// opener did not set means an interrupted change. A new counter means another opener changed
// pages, so the cache is dropped and every tag's root is reread.
CdxFile::Refresh CdxFile::refresh() {
    if (rebuildWanted_) return Refresh::Interrupted;
    if (!shared_) return interruptedAtOpen_ ? Refresh::Interrupted : Refresh::Same;
    char h[kChangeMarkAt + 4];
    if (!file_.readAt(0, h, sizeof h)) {
        fail(QStringLiteral("cannot read the header"));
        return Refresh::Failed;
    }
    const quint32 c = le32(h + 8);
    if (c == kReplaced) return Refresh::Replaced;
    if (!changing_ && le32(h + kChangeMarkAt) == kChangeMark) {
        cache_.clear();
        newGeneration();
        return Refresh::Interrupted;
    }
    if (c == counter_) return Refresh::Same;
    counter_ = c;
    cache_.clear();
    // The size is reread because pages added by other openers lie past the old size, and pageOk()
    // would refuse them.
    fileSize_ = file_.size();
    newGeneration();
    for (CdxTag& t : tags_) {
        char r[4];
        if (!file_.readAt(t.header, r, 4)) {
            fail(QStringLiteral("cannot read a tag header"));
            return Refresh::Failed;
        }
        t.root = le32(r);
    }
    return Refresh::Changed;
}

bool CdxFile::writeMark(bool on) {
    char m[4];
    putLe32(m, on ? kChangeMark : 0);
    if (!file_.writeAt(kChangeMarkAt, m, 4)) return fail(QStringLiteral("cannot write the header"));
    markOnFile_ = on;
    return true;
}

// Within one change the mark is written only once, and not at all when it is already on the file.
bool CdxFile::beginChange() {
    if (changing_) return true;
    if (!markOnFile_ && !writeMark(true)) return false;
    changing_ = true;
    return true;
}

bool CdxFile::commitChange() {
    // Exclusive use writes the cleared mark here only when no pages are held back and no rebuild
    // is pending; otherwise flush() clears it later.
    if (!shared_) {
        // The changed pages are still held back: the mark goes when they are written.
        changing_ = false;
        return !dirty_.empty() || rebuildWanted_ || writeMark(false);
    }
    // The counter skips kReplaced when it wraps: after 0xFFFFFFFE it goes to 0, so it can never be
    // read as the replaced value.
    counter_ = counter_ + 1 == kReplaced ? 0 : counter_ + 1;
    // Counter, the unchanged bytes between, and the mark cleared: one write.
    char c[12];
    putLe32(c, counter_);
    std::memcpy(c + 4, headerMiddle_, 4);
    putLe32(c + 8, 0);
    if (!file_.writeAt(8, c, sizeof c)) return fail(QStringLiteral("cannot write the header"));
    changing_ = markOnFile_ = false;
    return true;
}

// The mark is put on the file when the file is writable, so other openers also see the file as
// interrupted until it is rebuilt.
void CdxFile::markForRebuild() {
    rebuildWanted_ = true;
    cache_.clear();
    newGeneration();
    if (file_.writable() && !markOnFile_) writeMark(true);
    error_.clear();
}

// ---------------------------------------------------------------- pages

const CdxNode* CdxFile::node(quint32 page, int keyLength, char fill) {
    // pagesTouched_ counts every request, whether or not the page is in the cache.
    ++pagesTouched_;
    // A cached page that was decoded with a different key length is refused, because the decoding
    // depends on the key length.
    if (const CdxNode* cached = cache_.find(page)) {
        if (cached->keyLength != keyLength) {
            fail(QStringLiteral("page %1 is shared by trees with different keys").arg(page));
            return nullptr;
        }
        return cached;
    }
    if (!pageOk(page)) {
        fail(QStringLiteral("page pointer %1 lies outside the file").arg(page));
        return nullptr;
    }
    char buf[kCdxPage];
    if (!file_.readAt(page, buf, kCdxPage)) {
        fail(QStringLiteral("cannot read page %1").arg(page));
        return nullptr;
    }
    QString why;
    auto decoded = CdxCodec::decode(buf, keyLength, fill, &why);
    if (!decoded) {
        fail(QStringLiteral("page %1: %2").arg(page).arg(why));
        return nullptr;
    }
    // The result points into the cache. Callers that change a node copy it first (as insert() and
    // store() do) instead of editing the cached one.
    return cache_.put(page, std::move(*decoded));
}

// Shared use encodes the node now because the page is written at once. Exclusive use only checks
// that the node fits and leaves the encoding to writeDirty().
bool CdxFile::writeNode(int t, quint32 page, const CdxNode& n) {
    const bool compress = tags_[t].compress;
    if (!shared_) {
        if (!CdxCodec::fits(n, compress)) return fail(QStringLiteral("a node does not fit its page"));
        return writePage(t, page, n, nullptr);
    }
    char buf[kCdxPage];
    if (!CdxCodec::encode(n, compress, buf)) return fail(QStringLiteral("a node does not fit its page"));
    return writePage(t, page, n, buf);
}

bool CdxFile::writePage(int t, quint32 page, const CdxNode& n, const char* bytes) {
    if (shared_) {
        if (!beginChange()) return false;
        if (!file_.writeAt(page, bytes, kCdxPage))
            return fail(QStringLiteral("cannot write: ") + file_.lastErrorText());
    } else {
        // Exclusive use keeps the node together with its compress flag. Once kDirtyLimit pages are
        // held, all of them are written.
        dirty_[page] = {n, tags_[t].compress};
        if (dirty_.size() >= kDirtyLimit && !writeDirty()) return false;
    }
    // The cache takes the new node in both modes, so reads see it before it reaches the file.
    // fileSize_ grows when the page lies past the end.
    cache_.put(page, n);
    fileSize_ = qMax(fileSize_, qint64(page) + kCdxPage);
    newGeneration();
    return true;
}

bool CdxFile::flush() {
    if (!writeDirty()) return false;
    // Exclusive use: every change is in the file now.
    if (!shared_ && markOnFile_ && !changing_ && !rebuildWanted_) return writeMark(false);
    return true;
}

bool CdxFile::writeDirty() {
    // There is nothing to do when no page is held or the file is closed.
    if (dirty_.empty() || !file_.isOpen()) return true;
    std::vector<quint32> pages;
    pages.reserve(dirty_.size());
    for (const auto& [page, kept] : dirty_) pages.push_back(page);
    // Pages are sorted so that neighbouring pages can be merged into runs.
    std::sort(pages.begin(), pages.end());
    // Neighbouring pages go out in one write.
    QByteArray run;
    run.reserve(kRunBytes);
    qint64 runStart = 0;
    auto writeRun = [&] {
        if (run.isEmpty() || file_.writeAt(runStart, run)) return true;
        dirty_.clear();
        return fail(QStringLiteral("cannot write: ") + file_.lastErrorText());
    };
    for (quint32 page : pages) {
        // A new run starts at a gap between pages or once the run reaches kRunBytes. Example, with
        // P = kCdxPage: held pages at 3P, 4P and 6P go out as two writes, 2P bytes at 3P and P
        // bytes at 6P.
        if (run.isEmpty() || page != runStart + run.size() || run.size() >= kRunBytes) {
            if (!writeRun()) return false;
            run.resize(0);
            runStart = page;
        }
        const DirtyPage& kept = dirty_[page];
        run.resize(run.size() + kCdxPage);
        if (!CdxCodec::encode(kept.node, kept.compress, run.data() + run.size() - kCdxPage)) {
            dirty_.clear();
            return fail(QStringLiteral("a node does not fit its page"));
        }
    }
    if (!writeRun()) return false;
    dirty_.clear();
    return true;
}

quint32 CdxFile::allocPage() {
    // The new page is fileSize_ rounded up to a page boundary, and fileSize_ grows at once, so two
    // calls never hand out the same page. Example: with fileSize_ = 5P+10 the page is 6P and
    // fileSize_ becomes 7P.
    const qint64 page = (fileSize_ + kCdxPage - 1) / kCdxPage * kCdxPage;
    fileSize_ = page + kCdxPage;
    return quint32(page);
}

bool CdxFile::setRoot(int t, quint32 page) {
    if (!writeDirty()) return false;  // the new root's pages reach the file before it does
    // Moving the root pointer counts as a change like any page write, so it sets the change mark
    // first.
    if (!beginChange()) return false;
    char r[4];
    putLe32(r, page);
    if (!file_.writeAt(tags_[t].header, r, 4)) return fail(QStringLiteral("cannot write the tag header"));
    tags_[t].root = page;
    return true;
}

// ---------------------------------------------------------------- walking

const CdxNode* CdxFile::descend(int t, Compare cmp, const void* ctx, Path& path) {
    // At each level a binary search finds the first entry for which cmp is not negative. In a leaf
    // that index, which may be count(), is the result. In an interior node it is clamped to the
    // last child, so a target above every key descends along the right edge.
    path.clear();
    quint32 page = tags_[t].root;
    for (int depth = 0; depth <= kMaxDepth; ++depth) {
        // Every page already on the path is compared with the next one, so a page pointing back up
        // is caught at once.
        for (const Step& s : path)
            if (s.page == page) {
                fail(QStringLiteral("a cycle of pages"));
                return nullptr;
            }
        const CdxNode* n = tagNode(t, page);
        if (!n) return nullptr;
        int lo = 0, hi = n->count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (cmp(*n, mid, ctx) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (n->isLeaf()) {
            path.push_back({page, lo});
            return n;
        }
        if (n->count() == 0) {
            fail(QStringLiteral("an empty interior node"));
            return nullptr;
        }
        lo = qMin(lo, n->count() - 1);
        path.push_back({page, lo});
        page = n->children[lo];
    }
    fail(QStringLiteral("the tree is too deep (a cycle of pages?)"));
    return nullptr;
}

// An index past the leaf's end means the wanted position is the first entry of a later leaf, which
// next() finds. On an empty leaf, index -1 makes next() move on to the next leaf that has entries.
bool CdxFile::settle(int t, const Path& path, const CdxNode* n, CdxPos& pos) {
    const Step leaf = path.back();
    if (leaf.index < n->count()) {
        pos = {leaf.page, leaf.index};
        return true;
    }
    if (n->count() == 0) {
        // An empty leaf (only an empty root is expected): look to the right.
        pos = {leaf.page, -1};
        return next(t, pos);
    }
    pos = {leaf.page, n->count() - 1};
    return next(t, pos);
}

// Follows the first or last child from the root down. seen[] holds the pages passed, so a cycle is
// caught.
quint32 CdxFile::edgeLeaf(int t, bool leftmost, const CdxNode** leaf) {
    quint32 page = tags_[t].root;
    quint32 seen[kMaxDepth + 1];
    for (int depth = 0;; ++depth) {
        if (depth > kMaxDepth) {
            fail(QStringLiteral("the tree is too deep (a cycle of pages?)"));
            return kCdxNone;
        }
        if (std::find(seen, seen + depth, page) != seen + depth) {
            fail(QStringLiteral("a cycle of pages"));
            return kCdxNone;
        }
        seen[depth] = page;
        const CdxNode* n = tagNode(t, page);
        if (!n) return kCdxNone;
        if (n->isLeaf()) {
            if (leaf) *leaf = n;
            return page;
        }
        if (n->count() == 0) {
            fail(QStringLiteral("an empty interior node"));
            return kCdxNone;
        }
        page = n->children[leftmost ? 0 : n->count() - 1];
    }
}

bool CdxFile::edge(int t, bool leftmost, CdxPos& pos) {
    const CdxNode* n = nullptr;
    const quint32 page = edgeLeaf(t, leftmost, &n);
    if (page == kCdxNone) return false;
    if (n->count() > 0) {
        pos = {page, leftmost ? 0 : n->count() - 1};
        return true;
    }
    // An empty leaf at the edge (an empty root): walk inwards to the first entry.
    pos = {page, leftmost ? -1 : 0};
    // With index -1 (leftmost) or 0 (rightmost), next() or prev() finds no entry in this leaf and
    // moves along the chain.
    return leftmost ? next(t, pos) : prev(t, pos);
}

// Called when a walk reaches the end of the leaf chain, and always returns false. If that end is
// not the tree's edge leaf, the chain ended early and an error is recorded. Otherwise false only
// means there is nothing further.
bool CdxFile::chainEnds(int t, quint32 page, bool rightwards) {
    const quint32 edgePage = edgeLeaf(t, !rightwards);
    if (edgePage == kCdxNone) return false;
    if (edgePage != page) fail(QStringLiteral("the chain of leaves ends early at page %1").arg(page));
    return false;
}

bool CdxFile::first(int t, CdxPos& pos) {
    return edge(t, true, pos);
}
bool CdxFile::last(int t, CdxPos& pos) {
    return edge(t, false, pos);
}

// Moves within the leaf when it can; otherwise it follows right pointers and skips empty leaves.
// Each hop checks that the neighbour is a leaf pointing back, and that its first entry sorts after
// the last entry left behind.
bool CdxFile::next(int t, CdxPos& pos) {
    const CdxNode* n = tagNode(t, pos.page);
    if (!n) return false;
    if (pos.index + 1 < n->count()) {
        ++pos.index;
        return true;
    }
    QByteArray lastKey;
    quint32 lastRec = 0;
    if (n->count() > 0) {
        lastKey = QByteArray(n->key(n->count() - 1), n->keyLength);
        lastRec = n->recs[n->count() - 1];
    }
    // At most one hop per page of the file, so a cycle in the chain ends with an error.
    const qint64 maxSteps = fileSize_ / kCdxPage + 1;
    quint32 from = pos.page;
    for (qint64 s = 0; s <= maxSteps; ++s) {
        const CdxNode* c = tagNode(t, from);
        if (!c) return false;
        const quint32 r = c->right;
        if (r == kCdxNone) return chainEnds(t, from, true);
        const CdxNode* rn = tagNode(t, r);
        if (!rn) return false;
        if (!rn->isLeaf() || rn->left != from) return fail(QStringLiteral("the chain of leaves is damaged"));
        if (rn->count() > 0) {
            if (!lastKey.isEmpty() && CdxCodec::compareEntry(lastKey.constData(), lastRec, rn->key(0),
                                                             rn->recs[0], rn->keyLength) >= 0)
                return fail(QStringLiteral("keys out of order between pages"));
            pos = {r, 0};
            return true;
        }
        from = r;
    }
    return fail(QStringLiteral("a cycle of pages"));
}

bool CdxFile::prev(int t, CdxPos& pos) {
    const CdxNode* n = tagNode(t, pos.page);
    if (!n) return false;
    // An index equal to count(), one past the end, steps back to the last entry.
    if (pos.index > 0 && pos.index <= n->count()) {
        --pos.index;
        return true;
    }
    QByteArray firstKey;
    quint32 firstRec = 0;
    if (n->count() > 0) {
        firstKey = QByteArray(n->key(0), n->keyLength);
        firstRec = n->recs[0];
    }
    const qint64 maxSteps = fileSize_ / kCdxPage + 1;
    quint32 from = pos.page;
    for (qint64 s = 0; s <= maxSteps; ++s) {
        const CdxNode* c = tagNode(t, from);
        if (!c) return false;
        const quint32 l = c->left;
        if (l == kCdxNone) return chainEnds(t, from, false);
        const CdxNode* ln = tagNode(t, l);
        if (!ln) return false;
        if (!ln->isLeaf() || ln->right != from) return fail(QStringLiteral("the chain of leaves is damaged"));
        if (ln->count() > 0) {
            const int i = ln->count() - 1;
            if (!firstKey.isEmpty() && CdxCodec::compareEntry(ln->key(i), ln->recs[i], firstKey.constData(),
                                                              firstRec, ln->keyLength) >= 0)
                return fail(QStringLiteral("keys out of order between pages"));
            pos = {l, i};
            return true;
        }
        from = l;
    }
    return fail(QStringLiteral("a cycle of pages"));
}

const char* CdxFile::keyAt(const CdxPos& pos) {
    if (!pos.valid()) return nullptr;
    // The page is looked up only in cache_, never read from the file. A page not cached gives null
    // here and 0 in recAt().
    const CdxNode* n = cache_.find(pos.page);
    if (!n || pos.index >= n->count()) return nullptr;
    return n->key(pos.index);
}

quint32 CdxFile::recAt(const CdxPos& pos) {
    if (!pos.valid()) return 0;
    const CdxNode* n = cache_.find(pos.page);
    if (!n || pos.index >= n->count()) return 0;
    return n->recs[pos.index];
}

bool CdxFile::lowerBound(int t, const char* key, quint32 rec, CdxPos& pos) {
    ExactTarget target{key, rec};
    Path path;
    const CdxNode* leaf = descend(t, cmpExact, &target, path);
    return leaf && settle(t, path, leaf, pos);
}

bool CdxFile::prefixLowerBound(int t, const char* prefix, int length, CdxPos& pos) {
    // The prefix is cut to the tag's key length, so memcmp never reads past a key.
    PrefixTarget target{prefix, qMin(length, tags_[t].keyLength)};
    Path path;
    const CdxNode* leaf = descend(t, cmpPrefixLower, &target, path);
    return leaf && settle(t, path, leaf, pos);
}

bool CdxFile::prefixUpperBound(int t, const char* prefix, int length, CdxPos& pos) {
    PrefixTarget target{prefix, qMin(length, tags_[t].keyLength)};
    Path path;
    const CdxNode* leaf = descend(t, cmpPrefixUpper, &target, path);
    return leaf && settle(t, path, leaf, pos);
}

// Counts one leaf at a time: after adding a leaf's entries, the index is set to its last entry so
// that next() jumps to the following leaf. Returns -1 on an error and 0 for a tree without
// entries.
qint64 CdxFile::count(int t) {
    CdxPos pos;
    if (!first(t, pos)) return failed() ? -1 : 0;
    qint64 total = 0;
    const qint64 maxSteps = fileSize_ / kCdxPage + 1;
    for (qint64 s = 0; s <= maxSteps; ++s) {
        const CdxNode* n = tagNode(t, pos.page);
        if (!n) return -1;
        total += n->count();
        pos.index = n->count() - 1;
        if (!next(t, pos)) return failed() ? -1 : total;
    }
    fail(QStringLiteral("a cycle of pages"));
    return -1;
}

qint64 CdxFile::ordinal(int t, const CdxPos& target) {
    CdxPos pos;
    if (!first(t, pos)) return -1;
    qint64 total = 0;
    const qint64 maxSteps = fileSize_ / kCdxPage + 1;
    for (qint64 s = 0; s <= maxSteps; ++s) {
        // target.index is added to the number of entries in all the leaves before target's page.
        if (pos.page == target.page) return total + target.index;
        const CdxNode* n = tagNode(t, pos.page);
        if (!n) return -1;
        total += n->count();
        pos.index = n->count() - 1;
        if (!next(t, pos)) return -1;
    }
    fail(QStringLiteral("a cycle of pages"));
    return -1;
}

// nth is reduced by each whole leaf until it falls inside one. Example: with leaves of 3 and 5
// entries and nth 4, nth is 1 after the first leaf, giving index 1 of the second.
bool CdxFile::atOrdinal(int t, qint64 nth, CdxPos& pos) {
    if (nth < 0 || !first(t, pos)) return false;
    const qint64 maxSteps = fileSize_ / kCdxPage + 1;
    for (qint64 s = 0; s <= maxSteps; ++s) {
        const CdxNode* n = tagNode(t, pos.page);
        if (!n) return false;
        if (nth < n->count()) {
            pos.index = int(nth);
            return true;
        }
        nth -= n->count();
        pos.index = n->count() - 1;
        if (!next(t, pos)) return false;
    }
    return fail(QStringLiteral("a cycle of pages"));
}

// Depth-first over the whole tree on its own stack. Every interior entry must equal the last entry
// of its child, and no page may be reached twice.
bool CdxFile::checkInnerKeys(int t) {
    struct Visit {
        quint32 page;
        int depth;
    };
    std::vector<Visit> todo{{tags_[t].root, 0}};
    std::unordered_set<quint32> seen;
    while (!todo.empty()) {
        const Visit v = todo.back();
        todo.pop_back();
        if (v.depth > kMaxDepth) return fail(QStringLiteral("the tree is too deep (a cycle of pages?)"));
        if (!seen.insert(v.page).second) return fail(QStringLiteral("page %1 is reached twice").arg(v.page));
        const CdxNode* n = tagNode(t, v.page);
        if (!n) return false;
        if (n->isLeaf()) continue;
        if (n->count() == 0) return fail(QStringLiteral("an empty interior node"));
        for (int i = 0; i < n->count(); ++i) {
            const CdxNode* child = tagNode(t, n->children[i]);
            if (!child) return false;
            const int last = child->count() - 1;
            if (last < 0 || CdxCodec::compareEntry(n->key(i), n->recs[i], child->key(last), child->recs[last],
                                                   n->keyLength) != 0)
                return fail(QStringLiteral("key %1 of inner page %2 is not the last key of its page %3")
                                .arg(i + 1)
                                .arg(v.page)
                                .arg(n->children[i]));
            todo.push_back({n->children[i], v.depth + 1});
        }
    }
    return true;
}

// ---------------------------------------------------------------- changing

QVector<CdxNode> CdxFile::split(const CdxNode& n, bool compress, bool atEnd) {
    // Tries in order. For an insert at the very end: all but the last entry in one piece and the
    // last entry alone. Then two halves. Then greedy runs, each taking as many entries as fit. A
    // single piece comes back only when one entry cannot fit a page.
    const int cnt = n.count();
    if (atEnd && cnt >= 2) {
        CdxNode a = n.slice(0, cnt - 1), b = n.slice(cnt - 1, cnt);
        if (CdxCodec::fits(a, compress) && CdxCodec::fits(b, compress)) return {a, b};
    }
    if (cnt >= 2) {
        const int m = cnt / 2;
        CdxNode a = n.slice(0, m), b = n.slice(m, cnt);
        if (CdxCodec::fits(a, compress) && CdxCodec::fits(b, compress)) return {a, b};
    }
    QVector<CdxNode> out;
    int s = 0;
    while (s < cnt) {
        int e = s + 1;
        while (e < cnt && CdxCodec::fits(n.slice(s, e + 1), compress)) ++e;
        out.append(n.slice(s, e));
        s = e;
    }
    return out;
}

// Writes n at path[level]. If it fits, the page is written and the parent's copy of its last entry
// is updated when it has changed, climbing up. If it does not fit, n is split, pieces after the
// first get new pages, the leaf chain is relinked, and the parent gets one entry per piece. A root
// that splits gets a new root above it.
bool CdxFile::store(int t, Path& path, int level, CdxNode n, bool atEnd) {
    const quint32 page = path[level].page;
    const bool compress = tags_[t].compress;
    // Shared, the page is encoded now (written at once); exclusive use only
    // needs to know that it fits.
    char encoded[kCdxPage];
    if (shared_ ? CdxCodec::encode(n, compress, encoded) : CdxCodec::fits(n, compress)) {
        if (!writePage(t, page, n, shared_ ? encoded : nullptr)) return false;
        // The root has no parent to update, and an empty node is left for shrink() to unlink.
        if (level == 0 || n.count() == 0) return true;
        const CdxNode* parent = tagNode(t, path[level - 1].page);
        if (!parent) return false;
        const int pi = path[level - 1].index;
        if (pi >= parent->count()) return fail(QStringLiteral("the tree is damaged"));
        const char* lastKey = n.key(n.count() - 1);
        const quint32 lastRec = n.recs.at(n.count() - 1);
        // Climbing stops as soon as the parent already holds this last entry.
        if (std::memcmp(parent->key(pi), lastKey, n.keyLength) == 0 && parent->recs[pi] == lastRec)
            return true;
        CdxNode p = *parent;
        p.set(pi, lastKey, lastRec);
        return store(t, path, level - 1, p, false);
    }
    // The split that keeps the left page full is used only for the rightmost node of its level.
    QVector<CdxNode> chunks = split(n, compress, atEnd && n.right == kCdxNone);
    if (chunks.size() < 2) return fail(QStringLiteral("a key does not fit a page"));
    QVector<quint32> pages{page};
    for (int i = 1; i < chunks.size(); ++i) pages.append(allocPage());
    for (int i = 0; i < chunks.size(); ++i) {
        chunks[i].left = i == 0 ? n.left : pages[i - 1];
        chunks[i].right = i + 1 == chunks.size() ? n.right : pages[i + 1];
    }
    // The right neighbour's left pointer is moved to the last new piece.
    if (n.right != kCdxNone) {
        const CdxNode* r = tagNode(t, n.right);
        if (!r) return false;
        CdxNode rc = *r;
        rc.left = pages.last();
        if (!writeNode(t, n.right, rc)) return false;
    }
    for (int i = chunks.size() - 1; i >= 0; --i)
        if (!writeNode(t, pages[i], chunks[i])) return false;
    if (level == 0) {
        // The new root gets attributes 1 and one entry per piece, on a fresh page. The tag header
        // points at it only after it has been stored.
        CdxNode root;
        root.attributes = 1;
        root.keyLength = n.keyLength;
        for (int i = 0; i < chunks.size(); ++i) {
            const CdxNode& c = chunks[i];
            root.insert(i, c.key(c.count() - 1), c.recs[c.count() - 1], pages[i]);
        }
        const quint32 rootPage = allocPage();
        Path top;
        top.push_back({rootPage, 0});
        const quint32 before = tags_[t].root;
        if (!store(t, top, 0, root, false)) return false;
        // The new root is written before the header points at it (unless it
        // split again and set a root of its own).
        return tags_[t].root != before || setRoot(t, rootPage);
    }
    const CdxNode* parent = tagNode(t, path[level - 1].page);
    if (!parent) return false;
    CdxNode p = *parent;
    const int pi = path[level - 1].index;
    if (pi >= p.count()) return fail(QStringLiteral("the tree is damaged"));
    const CdxNode& c0 = chunks[0];
    p.set(pi, c0.key(c0.count() - 1), c0.recs[c0.count() - 1]);
    for (int i = 1; i < chunks.size(); ++i) {
        const CdxNode& c = chunks[i];
        p.insert(pi + i, c.key(c.count() - 1), c.recs[c.count() - 1], pages[i]);
    }
    // The parent counts as being at its end only when the last new entry is its last entry.
    const bool parentAtEnd = atEnd && pi + chunks.size() - 1 == p.count() - 1;
    return store(t, path, level - 1, p, parentAtEnd);
}

// An emptied page is unlinked from its neighbours and its entry is removed from the parent,
// climbing up. An emptied root is rewritten as an empty node with attributes 3. The emptied page
// itself stays in the file.
bool CdxFile::shrink(int t, Path& path, int level, CdxNode n) {
    if (n.count() > 0) return store(t, path, level, std::move(n), false);
    const quint32 page = path[level].page;
    if (level == 0) {
        CdxNode empty;
        empty.attributes = 3;
        empty.keyLength = n.keyLength;
        return writeNode(t, page, empty);
    }
    if (n.left != kCdxNone) {
        const CdxNode* l = tagNode(t, n.left);
        if (!l) return false;
        CdxNode lc = *l;
        lc.right = n.right;
        if (!writeNode(t, n.left, lc)) return false;
    }
    if (n.right != kCdxNone) {
        const CdxNode* r = tagNode(t, n.right);
        if (!r) return false;
        CdxNode rc = *r;
        rc.left = n.left;
        if (!writeNode(t, n.right, rc)) return false;
    }
    const CdxNode* parent = tagNode(t, path[level - 1].page);
    if (!parent) return false;
    CdxNode p = *parent;
    const int pi = path[level - 1].index;
    if (pi >= p.count()) return fail(QStringLiteral("the tree is damaged"));
    p.remove(pi);
    return shrink(t, path, level - 1, p);
}

bool CdxFile::insert(int t, const char* key, quint32 rec) {
    if (!file_.writable()) return fail(QStringLiteral("opened read-only"));
    ExactTarget target{key, rec};
    Path path;
    const CdxNode* leaf = descend(t, cmpExact, &target, path);
    if (!leaf) return false;
    // An entry that is already present returns true with nothing changed, so inserting it twice
    // still leaves one entry.
    const int idx = path.back().index;
    if (idx < leaf->count() &&
        CdxCodec::compareEntry(leaf->key(idx), leaf->recs[idx], key, rec, leaf->keyLength) == 0)
        return true;
    CdxNode n = *leaf;
    // atEnd holds when the entry lands after every entry of the rightmost leaf, which lets split()
    // keep the left pages full.
    const bool atEnd = idx == n.count() && n.right == kCdxNone;
    n.insert(idx, key, rec);
    return store(t, path, path.size() - 1, std::move(n), atEnd);
}

bool CdxFile::remove(int t, const char* key, quint32 rec) {
    if (!file_.writable()) return fail(QStringLiteral("opened read-only"));
    ExactTarget target{key, rec};
    Path path;
    const CdxNode* leaf = descend(t, cmpExact, &target, path);
    if (!leaf) return false;
    const int idx = path.back().index;
    // Removing an entry that is not present returns false without recording an error.
    if (idx >= leaf->count() ||
        CdxCodec::compareEntry(leaf->key(idx), leaf->recs[idx], key, rec, leaf->keyLength) != 0)
        return false;
    CdxNode n = *leaf;
    n.remove(idx);
    if (!shrink(t, path, path.size() - 1, std::move(n))) return false;
    return true;
}

}  // namespace dbf
