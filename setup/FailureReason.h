#pragma once
// Why something could not be written, made or removed, in the user's words
// (the system's own words go to standard error beside them).

#include <QString>

// The reason of a system error number ("достъпът е отказан", "няма
// достатъчно място на диска", ...).
QString failureReason(int code);

// The reason in a message of the file layer, the table engine or the registry
// store, which end in the system's words for the error. An injected fault
// stands for a refusal of the system, the failure tests cannot make as root.
QString failureReason(const QString& detail);
