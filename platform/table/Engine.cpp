/*
 * Keeps a session's open tables in numbered work areas and tracks the selected area, the last
 * error message and whether the last failure was a lock conflict. Areas are numbered from 1.
 * Number 0 means no area in lookups and the lowest free area in select(). use() picks an area,
 * empties it, settles an alias and stores the new WorkArea only once it has opened. createTable()
 * writes the new table under a temporary name and renames it over the real one.
 */
#include "platform/table/Engine.h"

#include "platform/expr/Comparison.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/table/LockLayout.h"
#include "platform/table/MemoFile.h"
#include "platform/table/RawFile.h"
#include "platform/table/TableFile.h"
#include "platform/table/TemporaryName.h"

namespace dbf {

// A path that names a file or has any extension is used as resolved. Otherwise "orders" becomes
// "orders.dbf" when that file exists, and stays the bare resolved path when it does not.
QString resolveTablePath(const QString& path) {
    const QString real = fs::resolve(path);
    if (fs::isFile(real) || !fs::extension(path).isEmpty()) return real;
    const QString withExt = fs::resolve(path + QStringLiteral(".dbf"));
    return fs::isFile(withExt) ? withExt : real;
}

// One engine per process, built on first call. Its destructor runs at program exit and closes
// every area still open.
Engine& Engine::global() {
    static Engine engine;
    return engine;
}

Engine::Engine() = default;

Engine::~Engine() {
    closeAll();
}

bool Engine::exact() const {
    return expr::exact();
}
void Engine::setExact(bool on) {
    expr::setExact(on);
}

// Returns the stem while no area uses it, else the first free name of STEM_2, STEM_3 and so on:
// with CUST and CUST_2 taken, it gives CUST_3.
QString Engine::uniqueAlias(const QString& stem) const {
    if (!areaNumber(stem)) return stem;
    for (int i = 2;; ++i) {
        const QString candidate = QStringLiteral("%1_%2").arg(stem, QString::number(i));
        if (!areaNumber(candidate)) return candidate;
    }
}

bool Engine::createTable(const QString& path, const QList<FieldDef>& fields, const CreateOptions& options) {
    auto fail = [this](const QString& m) {
        lastError_ = m;
        return false;
    };
    QString why;
    auto header = TableHeader::forFields(fields, &why);
    if (!header) return fail(QStringLiteral("table file \"%1\": %2").arg(path, why));
    header->language = options.language;
    if (options.lastUpdate.isValid()) header->lastUpdate = options.lastUpdate;
    const QString real =
        resolveTablePath(fs::extension(path).isEmpty() ? path + QStringLiteral(".dbf") : path);

    // An existing table may be replaced only when nobody has it open. Its
    // exclusive lock (on the file the name has) is held until the new table
    // has taken the name, so that no opener gets in between.
    RawFile old;
    // Only a Busy result stops the replacement; any other failure to open the old file lets
    // creation go on. The RawFile old stays in scope until this function returns, after both
    // renames.
    if (fs::isFile(real) &&
        TableFile::openLocked(old, real, RawFile::Mode::ReadWrite, RawFile::LockKind::Exclusive, &why) ==
            TableFile::OpenLock::Busy) {
        netErr_ = true;
        return fail(QStringLiteral("table file \"%1\" is in use and cannot be replaced").arg(real));
    }

    const QString temp = temporaryNameFor(real);
    QByteArray bytes = header->serialize();
    bytes.append(kEofMarker);
    // Removes any leftover temporary file before creating it anew.
    RawFile::remove(temp);
    RawFile out;
    if (!out.open(temp, RawFile::Mode::CreateNew, &why)) return fail(why);
    // The new table stays locked until its memo file has taken its name as
    // well: an opener in between would write its memos into the old one.
    if (!out.writeAt(0, bytes) || !out.sync() ||
        !out.tryLock(LockLayout::kOpenLock, 1, RawFile::LockKind::Exclusive)) {
        out.close();
        RawFile::remove(temp);
        return fail(QStringLiteral("table file \"%1\": cannot write").arg(real));
    }

    QString memoTemp;
    const QString memoPath = memoPathFor(real);
    if (header->hasMemo()) {
        memoTemp = temporaryNameFor(memoPath);
        RawFile::remove(memoTemp);
        if (!MemoFile::createEmpty(memoTemp, &why)) {
            RawFile::remove(temp);
            RawFile::remove(memoTemp);
            return fail(why);
        }
    }
    // The table first: a new empty table beside the old memo file is harmless.
    if (!RawFile::rename(temp, real, &why)) {
        RawFile::remove(temp);
        if (!memoTemp.isEmpty()) RawFile::remove(memoTemp);
        return fail(why);
    }
    if (!memoTemp.isEmpty()) {
        if (!RawFile::rename(memoTemp, memoPath, &why)) {
            RawFile::remove(memoTemp);
            return fail(why);
        }
    } else if (fs::isFile(memoPath)) {
        fs::erase(memoPath);
    }
    return true;
}

WorkArea* Engine::use(const QString& path, const OpenOptions& options) {
    takeIoFailure();  // what failed before is not why this open fails
    const QString real = resolveTablePath(path);
    QString alias = options.alias.trimmed().toUpper();
    // Without newArea, the selected area is reused and emptied first, or the lowest free one is
    // used when none is selected. Because the area is emptied first, the alias check below no
    // longer counts the table that was just closed.
    int number = options.newArea ? freeArea() : (selected_ > 0 ? selected_ : freeArea());
    if (!options.newArea) closeArea(number);
    if (alias.isEmpty()) {
        alias = uniqueAlias(fs::baseName(real).toUpper());
    } else if (areaNumber(alias)) {
        setLastError(QStringLiteral("alias %1 is already in use").arg(alias));
        return nullptr;
    }
    auto area = std::make_unique<WorkArea>(this, number);
    bool busy = false;
    // The area is stored only if open succeeds; on failure the unique_ptr discards it, and a
    // reused area stays selected though it is now empty.
    if (!area->open(real, alias, options.exclusive, options.readOnly, &busy)) {
        lastError_ = area->lastError();
        netErr_ = busy;
        if (!options.newArea) selected_ = number;
        return nullptr;
    }
    netErr_ = false;
    WorkArea* result = area.get();
    areas_[number] = std::move(area);
    selected_ = number;
    return result;
}

bool Engine::close(const QString& alias) {
    const int n = areaNumber(alias);
    return n ? closeArea(n) : false;
}

// The area is dropped even when closing it fails to write; the result only reports that failure.
bool Engine::closeArea(int number) {
    auto it = areas_.find(number);
    if (it == areas_.end()) return false;
    const bool written = it->second->close();
    if (!written) lastError_ = it->second->lastError();
    areas_.erase(it);
    return written;
}

// Every area is closed whatever earlier ones returned, so lastError_ ends up holding the message
// of the last one that failed.
bool Engine::closeAll() {
    bool written = true;
    for (auto& [n, area] : areas_) {
        if (area->close()) continue;
        lastError_ = area->lastError();
        written = false;
    }
    areas_.clear();
    return written;
}

bool Engine::commitAll() {
    bool ok = true;
    // commit() is called before the && so that one failure does not skip committing the remaining
    // areas.
    for (auto& [n, area] : areas_) ok = area->commit() && ok;
    return ok;
}

// 0 selects the lowest free area; any other positive number is taken as is, whether in use or not.
bool Engine::select(int number) {
    if (number < 0) return false;
    selected_ = number == 0 ? freeArea() : number;
    return true;
}

bool Engine::select(const QString& alias) {
    const int n = areaNumber(alias);
    if (!n) {
        lastError_ = QStringLiteral("alias %1 is not in use").arg(alias);
        return false;
    }
    selected_ = n;
    return true;
}

WorkArea* Engine::area(int number) const {
    auto it = areas_.find(number);
    return it == areas_.end() ? nullptr : it->second.get();
}

WorkArea* Engine::area(const QString& alias) const {
    return area(areaNumber(alias));
}

// Returns 0 for a blank or unknown alias; aliases match after trimming and without regard to case.
int Engine::areaNumber(const QString& alias) const {
    const QString a = alias.trimmed();
    if (a.isEmpty()) return 0;
    for (const auto& [n, area] : areas_)
        if (area->alias().compare(a, Qt::CaseInsensitive) == 0) return n;
    return 0;
}

// Lowest number from 1 with no area in it: with 1, 2 and 4 in use it gives 3.
int Engine::freeArea() const {
    int n = 1;
    while (areas_.count(n)) ++n;
    return n;
}

QList<int> Engine::usedAreas() const {
    QList<int> out;
    for (const auto& [n, area] : areas_) out.append(n);
    return out;
}

}  // namespace dbf
