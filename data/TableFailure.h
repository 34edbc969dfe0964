#pragma once
// A table that could not be opened, made or written, as the user is told it:
// in Bulgarian, with the table's file as this system writes it. The table
// engine's own text (dbf::Engine::lastError, in English) stays in its error
// value for logs and tests; the kind of failure is read from what was asked,
// from the engine's network-error flag, from the kind of file failure it met
// (dbf::Engine::lastIoFailure) and from the table's count, never from that text.

#include <QString>
#include <optional>

namespace dbf {
class Engine;
class WorkArea;
}  // namespace dbf

enum class TableFailure {
    InUse,           // another user has the table open: an exclusive use was refused
    InExclusiveUse,  // another user has it for exclusive use: a shared use was refused
    Missing,         // there is no such file
    Damaged,         // the file is there but cannot be read as a table
    CannotCreate,    // a new table could not be made
    CannotWrite,     // a record could not be written
    NoRights,        // the user may not write the file (or make files in its folder)
    DiskFull,        // the file could not grow: no room left on its disk
    CountDamaged,    // the header counts fewer records than the file holds: nothing is written to it
};

// Why `tables` has just refused to open `path` (exclusive: whether exclusive
// use was asked for): in use, missing, no right to write it, no room on its
// disk, or else damaged.
TableFailure openFailure(const dbf::Engine& tables, const QString& path, bool exclusive);
// Why `tables` has just failed to make a table: in use when another user holds
// the table it was to replace. The caller clears the network-error flag
// before it asks for the table, since making one sets it only when in use.
TableFailure createFailure(const dbf::Engine& tables);

// The sentence for the user: "Таблицата "…" се използва в момента от друг
// потребител." and so on.
QString tableFailureText(TableFailure failure, const QString& path);

// A failure together with its table, for the messages of callers further up.
struct TableProblem {
    TableFailure failure = TableFailure::Damaged;
    QString path;
    // CountDamaged: the records the header counts and the records the file holds.
    qint64 counted = -1;
    qint64 held = -1;
    // The sentence for the user; of a damaged count with both counts and
    // what to do (restore the table from a copy).
    QString text() const;
};

// The damaged count of the table in `area` (its header counts fewer records
// than its file holds), with both counts; nothing while its count is sound.
std::optional<TableProblem> countProblem(const dbf::WorkArea& area);

// Why a write into the table of `area` through `tables` has just failed, when
// that is known: a damaged count, no right to write, or no room on the disk,
// naming the file that could not be written (the table or its memo file).
// Nothing when the reason is not one of these.
std::optional<TableProblem> writeProblem(const dbf::Engine& tables, const dbf::WorkArea& area);

// Why the last move of a walk through `area` failed, with the table: in use
// when another user held the table too long, damaged otherwise (an index
// that does not match its table, a record that cannot be read). Nothing when
// the move reached a record or the end of the table.
std::optional<TableProblem> moveProblem(const dbf::WorkArea& area);
