#pragma once
// A table that could not be opened, made or written, as the user is told it:
// in Bulgarian, with the table's file as this system writes it. The table
// engine's own text (dbf::Engine::lastError, in English) stays in its error
// value for logs and tests; the kind of failure is read from what was asked
// and from the engine's network-error flag, never from that text.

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
};

// Why `tables` has just refused to open `path` (exclusive: whether exclusive
// use was asked for).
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
    QString text() const { return tableFailureText(failure, path); }
};

// Why the last move of a walk through `area` failed, with the table: in use
// when another user held the table too long, damaged otherwise (an index
// that does not match its table, a record that cannot be read). Nothing when
// the move reached a record or the end of the table.
std::optional<TableProblem> moveProblem(const dbf::WorkArea& area);
