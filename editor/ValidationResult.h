#pragma once
// The answer of a validator: whether the text passes and, when it does not, the
// message for the user. The message is empty when `ok` is true; callers read it
// only after a failed check.

#include <QString>

struct ValidationResult {
    bool ok = false;
    QString message;

    bool operator==(const ValidationResult& other) const = default;
};
