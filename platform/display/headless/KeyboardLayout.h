// What a key types in a headless run: a keyboard layout as a table of keys and the text each
// types plain and with Shift. The US layout is the default; another layout is another table.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace platform::headless {

// One key of a layout: its DirectInput name (without DIK_) and the text (UTF-8) it types
// without and with Shift.
struct TypedKey {
    std::string_view key;
    std::string_view plain;
    std::string_view shifted;
};

class KeyboardLayout {
public:
    constexpr KeyboardLayout(std::string_view name, std::span<const TypedKey> keys)
        : m_name(name), m_keys(keys) {}

    std::string_view Name() const { return m_name; }
    // The text the key types, or nothing for a key that types nothing (Shift, F1, an arrow).
    std::optional<std::string_view> Typed(std::string_view key, bool shift) const;

private:
    std::string_view m_name;
    std::span<const TypedKey> m_keys;
};

// The US keyboard of the program's era: letters, the digit row with its symbols above, the
// punctuation keys and the space bar. Caps Lock and the numeric keypad type nothing here.
const KeyboardLayout& UsKeyboardLayout();

}  // namespace platform::headless
