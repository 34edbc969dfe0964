#pragma once
// The picture of an entry field: the value of the picture expression of its
// field key ("Replicate(\"X\",30)", "\"@D\""), which the template file holds.
// Being read from a file, the expression holds literals and the pure built-in
// functions only, and makes texts of up to 4 KiB; one that names any other
// function (a command among them) or any name (a variable), does not parse,
// makes a longer text or gives no text is refused, and the field has no picture.

#include <QString>
#include <optional>

// The picture, or nothing with `why` telling what was refused.
std::optional<QString> fieldPicture(const QString& expression, QString* why = nullptr);
