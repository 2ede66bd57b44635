// What a key means on the player's keyboard layout, beside where it is. DirectInput reads a
// key's position (its DirectInput code); the window messages carry its meaning: the virtual key
// of WM_KEYDOWN and the character that TranslateMessage hands on as WM_CHAR.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Win32.h"

namespace platform {

struct KeyMeaning {
    UINT vk = 0;
    // What the key types: nothing, one character, or two when a dead key met a character it
    // does not combine with (the accent, then the character). Unicode; the window manager puts
    // it into the ANSI code page.
    std::u32string typed;
    // A dead key: `typed` is its accent, which waits for the next key.
    bool dead = false;
};

// The virtual key of a key at position `dik` whose layout gives `letter` without Shift: a Latin
// letter gives its own virtual key (the key marked A on a French keyboard is VK 'A' there);
// every other key keeps the virtual key of its position on a US keyboard, as the layouts of
// Windows do for digits and for the keys of other scripts (the Russian Ф key is VK 'A').
UINT VirtualKeyFor(std::uint8_t dik, char32_t letter);

// What a character typed after a dead key's accent gives: the accented letter (^ and e: ê),
// the accent alone after the space bar, or both when they do not combine.
std::u32string AfterAccent(char32_t accent, char32_t character);

// The layouts a script can name: "us", "fr" (AZERTY), "de" (QWERTZ) and "ru" (ЙЦУКЕН). A
// layout remembers a dead key pressed until the next key, as a layout does.
class KeyboardLayout {
public:
    enum class Name { Us, French, German, Russian };

    static std::optional<KeyboardLayout> Named(std::string_view name);
    KeyboardLayout() = default;
    explicit KeyboardLayout(Name name) : m_name(name) {}

    std::string_view Id() const;
    // The virtual key of the key at `dik` (a release's, which types nothing).
    UINT VirtualKey(std::uint8_t dik) const;
    // A key going down, with the modifiers held: its virtual key and what it types.
    KeyMeaning Press(std::uint8_t dik, bool shift, bool control, bool alt);

private:
    Name m_name = Name::Us;
    char32_t m_pendingAccent = 0;
};

}  // namespace platform
