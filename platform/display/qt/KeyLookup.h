// The Qt driver's key tables: pairs of what the window system gives for a key and what the
// program is to see for it, looked up the one way.
#pragma once

#include <optional>

namespace platform::qt {

// The value paired with `key` in `table` (pairs of a key and its value), or nothing when the
// table does not have that key.
template <class Table, class Key>
auto LookUpKey(const Table& table, const Key& key)
    -> std::optional<typename Table::value_type::second_type> {
    for (const auto& [tableKey, value] : table) {
        if (tableKey == key) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace platform::qt
