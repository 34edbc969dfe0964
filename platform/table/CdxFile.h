#pragma once
// A compact compound index file (.cdx): 512-byte pages, a 1024-byte file
// header whose tree (the tag directory) lists the tags by name, and per tag a
// 1024-byte tag header (root page, key length, options, ascending/descending
// flag, key and FOR expressions) and a B+ tree of CdxNode pages.
//
// Header fields used (little-endian): 0 root page, 4 free list (0xFFFFFFFF),
// 8 change counter, 12 key length, 14 options (0x20 compact, 0x40 compound
// header, 0x01 unique, 0x08 FOR clause), 15 signature, 502 descending flag,
// 504/506 FOR expression position/length, 508/510 key expression
// position/length in the expression pool at 512.
//
// Keys are stored in ascending byte order (equal keys by record number); a
// descending tag carries the flag and is walked backwards by the work area.
//
// Sharing: the change counter in the file header grows with every change made
// while the table is shared; a reader that finds it changed drops its cached
// pages. A file about to be replaced by a new build gets the counter
// 0xFFFFFFFF before the new file takes its name, telling its other openers to
// open the file again by name. A file that still carries that counter at the
// path when it is opened (after waiting for a network client to see the new
// one) is a rebuild that stopped before its rename, and is rebuilt like a
// file left half-changed. The caller holds the table's append lock around
// every call (shared for reads, exclusive for changes, and for create()) when
// the table is shared.
//
// A change of an index may write several pages (a split, its parents, the
// root). Before the first of them the changer marks the file "change in
// progress" (header bytes 16..19, reserved in the format and 0 otherwise).
// Shared, the mark is cleared together with the counter when the change is
// complete; exclusive use keeps changed pages back, and its mark stays until
// they are written (flush(), at the latest on close). A mark found by anyone
// else means that its changer stopped in the middle (a killed process, a
// machine gone): refresh() reports it, and the work area rebuilds the index
// from its table. The same mark asks for a rebuild when a reader finds an
// entry that does not match its record (markForRebuild()).
//
// Every page pointer is checked against the file; tree depth and sibling
// walks are bounded and checked for order, so a damaged file ends in an error
// naming it, never in a crash or an endless loop.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/table/CdxNode.h"
#include "platform/table/RawFile.h"

namespace dbf {

struct CdxTag {
    QString name;
    QString expression;
    QString forExpression;
    quint32 header = 0;  // file offset of the tag header
    quint32 root = 0;
    int keyLength = 0;
    bool descending = false;
    quint8 options = 0;
    char fill = ' ';       // what trailing counts stand for
    bool compress = true;  // compress trailing blanks (character keys)
};

// A place in a tag: a leaf page and an entry in it.
struct CdxPos {
    quint32 page = kCdxNone;
    int index = -1;
    bool valid() const { return page != kCdxNone && index >= 0; }
};

class CdxFile {
  public:
    // Everything needed to build a new file with one tag. `keys` holds
    // keyLength bytes per entry, in the order of `recs`; create() sorts them.
    struct Build {
        QString tagName;
        QString expression;
        int keyLength = 0;
        bool descending = false;
        bool characterKeys = true;
        QByteArray keys;
        QVector<quint32> recs;
    };
    // Writes the file under a temporary name and renames it over `path`. An
    // old file at `path` is marked replaced for its other openers first; when
    // it cannot be marked, or the rename fails (the mark is then taken back),
    // nothing is replaced and the error names the file.
    static bool create(const QString& path, Build build, QString* error);

    enum class Refresh { Same, Changed, Replaced, Interrupted, Failed };

    CdxFile() = default;
    ~CdxFile() { close(); }
    CdxFile(const CdxFile&) = delete;
    CdxFile& operator=(const CdxFile&) = delete;

    bool open(const QString& path, bool writable, QString* error);
    void close();
    bool isOpen() const { return file_.isOpen(); }
    const QString& path() const { return file_.path(); }
    RawFile& file() { return file_; }

    int tagCount() const { return int(tags_.size()); }
    const CdxTag& tag(int t) const { return tags_[t]; }
    // Character keys compress and fill trailing blanks; others use no
    // compression and fill with 0 when reading foreign files.
    void setCharacterKeys(int t, bool character);

    // Shared use: refresh() checks the change counter before a sequence of
    // operations; commitChange() bumps it after changes.
    // Not shared (exclusive use), changed pages are written back in batches:
    // by flush(), on close and when many have gathered; flush() then clears
    // the change mark.
    void setShared(bool shared) { shared_ = shared; }
    bool flush();
    // Interrupted: the file must be rebuilt from its table before use (a
    // stopped changer's mark, a stopped rebuild's, or markForRebuild()),
    // whether shared or not.
    Refresh refresh();
    // beginChange() marks the file before its first page changes;
    // commitChange() ends the change (shared: bumps the counter and clears
    // the mark in one write). abandonChange() leaves the mark for the repair
    // (a change that failed half-way).
    bool beginChange();
    bool commitChange();
    void abandonChange() {
        changing_ = false;
        rebuildWanted_ = true;
    }
    bool changing() const { return changing_; }
    // An entry does not match its record: the file is marked (when it may be
    // written) so that the next opener who may write rebuilds it, and
    // refresh() asks for the rebuild from now on.
    void markForRebuild();
    // The file carried the mark of an interrupted change (or rebuild) when it
    // was opened.
    bool interruptedAtOpen() const { return interruptedAtOpen_; }
    // Changes whenever cached pages are dropped or a page is written, and is
    // never the same for two files, so positions kept by a caller can be
    // checked.
    quint64 generation() const { return generation_; }

    // Navigation in ascending (physical) order. False at the end, or on an
    // error (then failed() is true and error() tells what happened).
    bool first(int t, CdxPos& pos);
    bool last(int t, CdxPos& pos);
    bool next(int t, CdxPos& pos);
    bool prev(int t, CdxPos& pos);
    const char* keyAt(const CdxPos& pos);
    quint32 recAt(const CdxPos& pos);

    // First entry >= (key, rec); false when there is none.
    bool lowerBound(int t, const char* key, quint32 rec, CdxPos& pos);
    // First entry whose first `length` key bytes are >= / > `prefix`.
    bool prefixLowerBound(int t, const char* prefix, int length, CdxPos& pos);
    bool prefixUpperBound(int t, const char* prefix, int length, CdxPos& pos);

    bool insert(int t, const char* key, quint32 rec);
    // True when the entry was there and is gone; false when it was missing
    // (no error) or on an error.
    bool remove(int t, const char* key, quint32 rec);

    qint64 count(int t);
    qint64 ordinal(int t, const CdxPos& pos);  // 0-based, -1 on error
    bool atOrdinal(int t, qint64 n, CdxPos& pos);

    // Whether every entry of every inner page of a tag is the last entry (key
    // and record number) of its child page, as searches rely on; false with
    // error() naming the first page that is not.
    bool checkInnerKeys(int t);

    // Pages looked at (from the cache or the file) by every CdxFile of the
    // process; for measurements.
    static quint64 pagesTouched() { return pagesTouched_; }

    bool failed() const { return !error_.isEmpty(); }
    const QString& error() const { return error_; }
    void clearError() { error_.clear(); }

    // Deepest tree walked (deeper is taken for a cycle of pages).
    static constexpr int kMaxDepth = 48;

  private:
    struct Step {
        quint32 page;
        int index;
    };
    // The steps from a root down to a leaf, kept without allocating.
    class Path {
      public:
        void clear() { size_ = 0; }
        void push_back(Step s) { steps_[size_++] = s; }
        Step& back() { return steps_[size_ - 1]; }
        const Step& back() const { return steps_[size_ - 1]; }
        Step& operator[](int i) { return steps_[i]; }
        int size() const { return size_; }
        const Step* begin() const { return steps_; }
        const Step* end() const { return steps_ + size_; }

      private:
        Step steps_[kMaxDepth + 2];
        int size_ = 0;
    };
    // A changed page kept back under exclusive use; encoded when written.
    struct DirtyPage {
        CdxNode node;
        bool compress = true;
    };
    using Compare = int (*)(const CdxNode& node, int i, const void* ctx);
    // Decoded pages, in a table indexed by page number. A node keeps its
    // address until the cache is cleared (put() assigns into it).
    class PageCache {
      public:
        const CdxNode* find(quint32 page) const {
            const size_t i = page / kCdxPage;
            return page % kCdxPage == 0 && i < slots_.size() ? slots_[i].get() : nullptr;
        }
        const CdxNode* put(quint32 page, CdxNode n) {
            Q_ASSERT(page % kCdxPage == 0);  // every page pointer is checked before it is used
            const size_t i = page / kCdxPage;
            if (i >= slots_.size()) slots_.resize(std::max(i + 1, slots_.size() * 2));
            if (slots_[i])
                *slots_[i] = std::move(n);
            else
                slots_[i] = std::make_unique<CdxNode>(std::move(n));
            return slots_[i].get();
        }
        void clear() { slots_.clear(); }

      private:
        std::vector<std::unique_ptr<CdxNode>> slots_;
    };

    bool readHeaders(QString* error);
    bool readTagHeader(CdxTag& tag, QString* error);
    const CdxNode* node(quint32 page, int keyLength, char fill);
    const CdxNode* tagNode(int t, quint32 page) { return node(page, tags_[t].keyLength, tags_[t].fill); }
    bool pageOk(quint32 page) const;
    bool fail(const QString& message);
    // Walks from the root to the leaf where `cmp` places its target; the
    // leaf, or nullptr on an error.
    const CdxNode* descend(int t, Compare cmp, const void* ctx, Path& path);
    // The first entry at or after the leaf step that descend() ended on.
    bool settle(int t, const Path& path, const CdxNode* leaf, CdxPos& pos);
    bool edge(int t, bool leftmost, CdxPos& pos);
    // The first or last leaf page of a tag (kCdxNone on an error), and its
    // node in *leaf.
    quint32 edgeLeaf(int t, bool leftmost, const CdxNode** leaf = nullptr);
    // Where a walk along the leaves found no further sibling: an error
    // unless `page` is the tag's edge leaf on that side.
    bool chainEnds(int t, quint32 page, bool rightwards);
    bool writeDirty();
    bool writeMark(bool on);
    void newGeneration() { generation_ = ++generations_; }
    bool writeNode(int t, quint32 page, const CdxNode& n);
    // Shared: writes the encoded page now; exclusive (`bytes` null): keeps
    // the node back for writeDirty().
    bool writePage(int t, quint32 page, const CdxNode& n, const char* bytes);
    quint32 allocPage();
    bool store(int t, Path& path, int level, CdxNode n, bool atEnd);
    bool shrink(int t, Path& path, int level, CdxNode n);
    bool setRoot(int t, quint32 page);
    QVector<CdxNode> split(const CdxNode& n, bool compress, bool atEnd);

    RawFile file_;
    bool shared_ = false;
    bool changing_ = false;
    bool markOnFile_ = false;     // this opener's change mark is in the file
    bool rebuildWanted_ = false;  // a failed change or a stale entry: rebuild before use
    bool interruptedAtOpen_ = false;
    quint32 counter_ = 0;
    char headerMiddle_[4] = {};  // file header bytes 12..15, rewritten as they are
    qint64 fileSize_ = 0;
    static inline quint64 generations_ = 0;
    quint64 generation_ = ++generations_;
    QList<CdxTag> tags_;
    PageCache cache_;
    std::unordered_map<quint32, DirtyPage> dirty_;  // pages not yet written (exclusive use)
    QString error_;
    static inline quint64 pagesTouched_ = 0;
};

}  // namespace dbf
