/*
 * Reads and writes the firm list through the global table engine. readFirmList loads every row
 * into memory, and the free functions below sort and search that copy without touching the table.
 * ExclusiveFirmList keeps the table open for exclusive use, so reading the highest number, making
 * the folders and appending the row all happen under one hold. Every open notes the selected work
 * area first and selects it again on each way out, so callers keep their own area.
 */
#include "app/FirmList.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

#include "app/FirmFolders.h"
#include "app/TableInteger.h"
#include "data/TableFailure.h"
#include "platform/fs/FileSystem.h"
#include "platform/table/Engine.h"
#include "platform/table/WorkArea.h"
#include "platform/text/Cp1251.h"
#include "platform/text/XbaseString.h"

namespace {

const QString kFirmList = QStringLiteral("FIRMS.DBF");

}  // namespace

const QList<dbf::FieldDef>& firmListColumns() {
    static const QList<dbf::FieldDef> columns = {
        {QStringLiteral("F_NAME"), 'C', 50, 0, 0},
        {QStringLiteral("F_DIR"), 'C', 100, 0, 0},
        {QStringLiteral("F_YEAR"), 'C', 4, 0, 0},
        {QStringLiteral("F_NO"), 'N', 2, 0, 0},
    };
    return columns;
}

bool createFirmList(const QString& path, QString* error) {
    if (fs::exists(path)) {
        if (error) *error = QStringLiteral("\"%1\" exists already").arg(path);
        return false;
    }
    dbf::Engine& engine = dbf::Engine::global();
    if (!engine.createTable(path, firmListColumns())) {
        if (error) *error = engine.lastError();
        return false;
    }
    return true;
}

std::optional<QList<FirmRow>> readFirmList(QString* error) {
    dbf::Engine& engine = dbf::Engine::global();
    // The area selected now is noted because use() opens a new one. It is selected again on both
    // the failure and the success path.
    const int selected = engine.selected();
    dbf::OpenOptions options;
    options.readOnly = true;
    dbf::WorkArea* area = engine.use(kFirmList, options);
    if (!area) {
        if (error) *error = tableFailureText(openFailure(engine, kFirmList, false), kFirmList);
        engine.select(selected);
        return std::nullopt;
    }
    QList<FirmRow> rows;
    for (area->goTop(); !area->eof(); area->skip()) {
        FirmRow row;
        row.name = area->value(QStringLiteral("F_NAME")).toText();
        row.dir = area->value(QStringLiteral("F_DIR")).toText();
        row.year = area->value(QStringLiteral("F_YEAR")).toText();
        row.number = tableInteger(area, QStringLiteral("F_NO"));
        rows.append(row);
    }
    // The area is closed before the old selection is restored, so the read leaves no area open.
    engine.closeArea(area->number());
    engine.select(selected);
    return rows;
}

bool lessIn1251(const QString& a, const QString& b) {
    return text::toCp1251(a) < text::toCp1251(b);
}

bool lessInBulgarian(const QString& a, const QString& b) {
    static const QCollator collator(QLocale(QLocale::Bulgarian, QLocale::Bulgaria));
    return collator.compare(a, b) < 0;
}

QStringList firmYears(const QList<FirmRow>& rows) {
    QStringList years;
    for (const FirmRow& r : rows)
        if (!years.contains(r.year)) years.append(r.year);
    // The arguments are swapped, which gives descending code page 1251 order, so "2024" comes
    // before "2023". Duplicates are dropped before the sort by exact comparison, so "2024 " and
    // "2024" are both kept.
    std::sort(years.begin(), years.end(),
              [](const QString& a, const QString& b) { return lessIn1251(b, a); });
    return years;
}

QStringList firmNamesOfYear(const QList<FirmRow>& rows, const QString& year) {
    QStringList names;
    for (const FirmRow& r : rows)
        if (r.year == year) names.append(text::rTrim(r.name));
    // A stable sort keeps equal names in record order. findFirmRow relies on this: the second
    // "Алфа" listed for a year is the second such row in record order.
    std::stable_sort(names.begin(), names.end(), lessInBulgarian);
    return names;
}

std::optional<FirmRow> findFirmRow(const QList<FirmRow>& rows, const QString& year, const QString& name,
                                   int occurrence) {
    int seen = 0;
    for (const FirmRow& r : rows) {
        // Names are compared after removing trailing blanks only, the same form firmNamesOfYear
        // lists. An occurrence of 0 or less never matches, so the result is nullopt.
        if (r.year != year || text::rTrim(r.name) != name) continue;
        if (++seen == occurrence) return r;
    }
    return std::nullopt;
}

QStringList distinctFirmNames(const QList<FirmRow>& rows) {
    QStringList names;
    for (const FirmRow& r : rows) {
        // Unlike firmNamesOfYear, leading blanks go as well here, so "  Алфа" and "Алфа" count as
        // one name.
        const QString n = text::allTrim(r.name);
        if (!names.contains(n)) names.append(n);
    }
    return names;
}

ExclusiveFirmList::ExclusiveFirmList() {
    dbf::Engine& engine = dbf::Engine::global();
    selected_ = engine.selected();
    dbf::OpenOptions options;
    options.exclusive = true;
    area_ = engine.use(QStringLiteral("FIRMS"), options);
    // On failure area_ stays null. isOpen() is then false, and every member below returns early.
    if (!area_) {
        error_ = tableFailureText(openFailure(engine, kFirmList, true), kFirmList);
        engine.select(selected_);
    }
}

ExclusiveFirmList::~ExclusiveFirmList() {
    close();
}

void ExclusiveFirmList::close() {
    // Closing twice does nothing the second time, so the destructor is harmless after an explicit
    // close().
    if (!area_) return;
    dbf::Engine& engine = dbf::Engine::global();
    engine.closeArea(area_->number());
    area_ = nullptr;
    engine.select(selected_);
}

int ExclusiveFirmList::highestNumber() {
    int n = 0;
    if (!area_) return n;
    // The whole list is scanned, every year included, because a firm number is shared across
    // years. For F_NO values 3, 7 and 5 the result is 7.
    for (area_->goTop(); !area_->eof(); area_->skip())
        n = std::max(n, tableInteger(area_, QStringLiteral("F_NO")));
    return n;
}

bool ExclusiveFirmList::append(const FirmRow& row) {
    if (!area_) return false;
    // The && chain stops at the first step that fails. Any failure is reported as one CannotWrite
    // text naming the table's path.
    const bool ok = area_->appendBlank() &&
                    area_->putValue(QStringLiteral("F_NAME"), vars::Value(row.name)) &&
                    area_->putValue(QStringLiteral("F_DIR"), vars::Value(row.dir)) &&
                    area_->putValue(QStringLiteral("F_YEAR"), vars::Value(row.year)) &&
                    area_->putValue(QStringLiteral("F_NO"), vars::Value(row.number)) && area_->commit();
    if (!ok) error_ = tableFailureText(TableFailure::CannotWrite, area_->path());
    return ok;
}

ExclusiveFirmList::Opened ExclusiveFirmList::openFirmFolder(const QString& prefix, FirmRow row) {
    const QString numberFolder = numberFolderName(row.number);
    QStringList made;
    // When the number folder already exists, `made` holds at most the year folder this call
    // created. removeFolders takes away only that.
    if (!makeFirmFolders(prefix, row.year, numberFolder, &made)) {
        removeFolders(made);
        return Opened::FoldersFailed;
    }
    // The row is taken by value, so F_DIR is always set here from the prefix, year and number,
    // whatever the caller passed.
    row.dir = firmFolderPath(prefix, row.year, numberFolder);
    if (!append(row)) {
        removeFolders(made);
        return Opened::RowFailed;
    }
    return Opened::Yes;
}
