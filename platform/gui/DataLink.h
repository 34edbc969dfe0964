#pragma once
// The data link of a control that edits a value: called with nothing it
// returns the bound value, called with a value it stores it (and returns what
// was stored). Controls read it in setData() without an argument and write it
// in getData().

#include <functional>
#include <optional>

#include "platform/vars/Value.h"

namespace xb {

using DataLink = std::function<vars::Value(const std::optional<vars::Value>& store)>;

// A data link bound to a variable of the caller.
template <class T>
DataLink bindTo(T& variable) {
    return [&variable](const std::optional<vars::Value>& store) -> vars::Value {
        if (store) variable = *store;
        return vars::Value(variable);
    };
}

}  // namespace xb
