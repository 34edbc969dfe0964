#pragma once
// The data link of a control that edits a value: called with nothing it
// returns the bound value, called with a value it stores it (and returns what
// was stored). Controls read it in setData() without an argument and write it
// in getData().

#include <functional>
#include <optional>
#include <type_traits>

#include "platform/vars/Value.h"

namespace xb {

using DataLink = std::function<vars::Value(const std::optional<vars::Value>& store)>;

// A data link bound to a variable of the caller (a Value, QString, double,
// int or bool).
template <class T>
DataLink bindTo(T& variable) {
    return [&variable](const std::optional<vars::Value>& store) -> vars::Value {
        if (store) {
            if constexpr (std::is_same_v<T, vars::Value>)
                variable = *store;
            else if constexpr (std::is_same_v<T, QString>)
                variable = store->toText();
            else if constexpr (std::is_same_v<T, bool>)
                variable = store->toLogical();
            else
                variable = static_cast<T>(store->toNumber());
        }
        return vars::Value(variable);
    };
}

}  // namespace xb
