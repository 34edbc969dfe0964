#pragma once
// The picture of an entry field: the value of the picture expression of its
// field key ("Replicate(\"X\",30)", "\"@D\""), which the template file holds.
// Being read from a file, the expression may call the pure built-in functions
// only; one that names any other function (a command among them), does not
// parse or gives no text is refused, and the field has no picture.

#include <QString>
#include <optional>

// The picture, or nothing with `why` telling what was refused.
std::optional<QString> fieldPicture(const QString& expression, QString* why = nullptr);
