/*
 * Removes descending-order markers from an index key and reports whether any were there.
 */
#include "platform/expr/IndexKey.h"

namespace expr {

bool stripDescending(QString& key) {
    if (!key.contains(u'^')) return false;
    key.remove(u'^');
    return true;
}

}  // namespace expr
