#pragma once
// The firm list "FIRMS.DBF" in the program folder: one row per firm and
// accounting year, with the firm folder of that year.
//
//   F_NAME C 50   firm name, stored without leading or trailing blanks
//   F_DIR  C 100  the firm folder: a full path ending in "\VUDI\"
//   F_YEAR C 4    accounting year, four digits
//   F_NO   N 2    firm number (1 to 99), the same in every year of one firm
//
// The list is opened by its relative name, so the program folder must be the
// current folder. Rows are only appended; nothing changes or deletes a row.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/table/FieldDef.h"

inline constexpr int kMaxFirmNumber = 99;

// One row as stored (texts with their blanks).
struct FirmRow {
    QString name;
    QString dir;
    QString year;
    int number = 0;
};

// The columns of the list, in field order.
const QList<dbf::FieldDef>& firmListColumns();

// Makes an empty firm list at `path` (replacing nothing: false when a file is
// there already).
bool createFirmList(const QString& path, QString* error = nullptr);

// Every row in record order, read from "FIRMS.DBF" opened read-only in a new
// work area (closed again, the selected work area kept); nothing when the list
// cannot be opened, and then `error` says why in the user's words.
std::optional<QList<FirmRow>> readFirmList(QString* error = nullptr);

// The distinct years as stored (equal only when exactly equal), latest first.
QStringList firmYears(const QList<FirmRow>& rows);
// The names (trailing blanks removed) of the rows of one year in Bulgarian
// alphabetical order (lessInBulgarian); a name held by several rows is listed
// as often, equal names in record order.
QStringList firmNamesOfYear(const QList<FirmRow>& rows, const QString& year);
// The row behind entry `occurrence` (1-based) of `name` among the entries of
// that year: the occurrence-th row in record order with exactly that year and
// that name. Two firms of one name in one year are thus both reachable.
std::optional<FirmRow> findFirmRow(const QList<FirmRow>& rows, const QString& year, const QString& name,
                                   int occurrence = 1);
// The distinct names without leading and trailing blanks, in record order.
QStringList distinctFirmNames(const QList<FirmRow>& rows);

// Code page 1251 byte order, as the index files compare (the years).
bool lessIn1251(const QString& a, const QString& b);
// Bulgarian alphabetical order, as a Bulgarian collator gives it: Cyrillic
// before Latin, a small letter before its capital, "Ъ" and "Ю" where the
// alphabet has them (the firm names).
bool lessInBulgarian(const QString& a, const QString& b);

namespace dbf {
class WorkArea;
}

// The firm list opened for exclusive use (in a new work area) while the
// object lives: reading the highest firm number, making the firm's folders and
// appending its row happen under it, so two workstations cannot take the same
// number. The selected work area is selected again when it closes.
class ExclusiveFirmList {
  public:
    ExclusiveFirmList();
    ~ExclusiveFirmList();
    ExclusiveFirmList(const ExclusiveFirmList&) = delete;
    ExclusiveFirmList& operator=(const ExclusiveFirmList&) = delete;

    bool isOpen() const { return area_ != nullptr; }
    // Why the list could not be opened or written, in the user's words.
    const QString& error() const { return error_; }
    // The highest F_NO of the whole list, 0 for an empty list.
    int highestNumber();
    // Appends a row (F_NAME, F_DIR, F_YEAR, F_NO); false when it cannot be written.
    bool append(const FirmRow& row);
    // Opens the firm folder of a new firm or year: makes its folders (the
    // folder steps with the prefix, the row's year and the number folder of
    // the row's number) and appends the row with that folder as its F_DIR.
    // When a step fails, the folders this call made are removed again, so that
    // they cannot stop a later try.
    enum class Opened { Yes, FoldersFailed, RowFailed };
    Opened openFirmFolder(const QString& prefix, FirmRow row);
    void close();

  private:
    dbf::WorkArea* area_ = nullptr;
    int selected_ = 0;
    QString error_;
};
