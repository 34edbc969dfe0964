#pragma once
// The firm folders that a firm list names: the F_DIR of each of its rows, read
// with the table engine, read-only. The list lies in the program folder, where
// anyone may have written it: a file that is not a table with a character
// field F_DIR (or that the engine cannot open) gives nothing, with the reason.

#include <QString>
#include <QStringList>
#include <optional>

// The F_DIR texts of every row in record order, without their blanks (rows
// with an empty F_DIR left out); nothing when the file cannot be read as a
// firm list, and then `error` says why in the user's words.
std::optional<QStringList> firmListFolders(const QString& file, QString* error = nullptr);
