#pragma once
// Index key texts: a "^" anywhere in a key marks a descending order and is not
// part of the expression ("DOC_DATE^" is DOC_DATE, newest first).

#include <QString>

namespace expr {

// Removes every "^" from `key`; true when there was one (the order is descending).
bool stripDescending(QString& key);

}  // namespace expr
