#include "KeyboardLayout.h"

#include <array>
#include <utility>

#include "KeyTable.h"

namespace platform {
namespace {

// A run of keys side by side, from the DirectInput code `first` on: what each types alone and
// with Shift.
struct KeyRow {
    std::uint8_t first;
    std::u32string_view alone;
    std::u32string_view shifted;
};

struct DeadKey {
    std::uint8_t dik;
    bool shift;
};

struct LayoutTable {
    KeyboardLayout::Name name;
    std::string_view id;
    std::array<KeyRow, 7> rows;
    std::array<DeadKey, 3> deadKeys;  // unused entries have the code 0
};

// The rows: the digits, the three letter rows, the key left of 1, the key right of the
// apostrophe's (above Enter on some keyboards) and the key left of the last row's first
// letter on European keyboards.
constexpr LayoutTable kLayouts[] = {
    {KeyboardLayout::Name::Us,
     "us",
     {{{0x02, U"1234567890-=", U"!@#$%^&*()_+"},
       {0x10, U"qwertyuiop[]", U"QWERTYUIOP{}"},
       {0x1E, U"asdfghjkl;'", U"ASDFGHJKL:\""},
       {0x2C, U"zxcvbnm,./", U"ZXCVBNM<>?"},
       {0x29, U"`", U"~"},
       {0x2B, U"\\", U"|"},
       {0x56, U"\\", U"|"}}},
     {}},
    {KeyboardLayout::Name::French,
     "fr",
     {{{0x02, U"&é\"'(-è_çà)=", U"1234567890°+"},
       {0x10, U"azertyuiop^$", U"AZERTYUIOP¨£"},
       {0x1E, U"qsdfghjklmù", U"QSDFGHJKLM%"},
       {0x2C, U"wxcvbn,;:!", U"WXCVBN?./§"},
       {0x29, U"²", U"²"},
       {0x2B, U"*", U"µ"},
       {0x56, U"<", U">"}}},
     {{{0x1A, false}, {0x1A, true}, {0, false}}}},
    {KeyboardLayout::Name::German,
     "de",
     {{{0x02, U"1234567890ß´", U"!\"§$%&/()=?`"},
       {0x10, U"qwertzuiopü+", U"QWERTZUIOPÜ*"},
       {0x1E, U"asdfghjklöä", U"ASDFGHJKLÖÄ"},
       {0x2C, U"yxcvbnm,.-", U"YXCVBNM;:_"},
       {0x29, U"^", U"°"},
       {0x2B, U"#", U"'"},
       {0x56, U"<", U">"}}},
     {{{0x0D, false}, {0x0D, true}, {0x29, false}}}},
    {KeyboardLayout::Name::Russian,
     "ru",
     {{{0x02, U"1234567890-=", U"!\"№;%:?*()_+"},
       {0x10, U"йцукенгшщзхъ", U"ЙЦУКЕНГШЩЗХЪ"},
       {0x1E, U"фывапролджэ", U"ФЫВАПРОЛДЖЭ"},
       {0x2C, U"ячсмитьбю.", U"ЯЧСМИТЬБЮ,"},
       {0x29, U"ё", U"Ё"},
       {0x2B, U"\\", U"/"},
       {0x56, U"\\", U"/"}}},
     {}},
};

const LayoutTable& TableOf(KeyboardLayout::Name name) {
    for (const LayoutTable& table : kLayouts) {
        if (table.name == name) {
            return table;
        }
    }
    return kLayouts[0];
}

// What the key at `dik` types on `table`, alone or with Shift; 0 for a key that types nothing.
char32_t CharacterAt(const LayoutTable& table, std::uint8_t dik, bool shift) {
    for (const KeyRow& row : table.rows) {
        if (dik >= row.first && static_cast<std::size_t>(dik - row.first) < row.alone.size()) {
            return (shift ? row.shifted : row.alone)[dik - row.first];
        }
    }
    switch (dik) {
        case 0x39:  // space
            return U' ';
        case 0x1C:  // Enter
        case 0x9C:  // the keypad's Enter
            return U'\r';
        case 0x01:  // Escape
            return 0x1B;
        case 0x0E:  // Backspace
            return 0x08;
        case 0x0F:  // Tab
            return U'\t';
        default:
            return 0;
    }
}

bool IsDeadKey(const LayoutTable& table, std::uint8_t dik, bool shift) {
    for (const DeadKey& dead : table.deadKeys) {
        if (dead.dik != 0 && dead.dik == dik && dead.shift == shift) {
            return true;
        }
    }
    return false;
}

// The letter an accent makes of `base`, or 0 when they do not combine.
char32_t Combined(char32_t accent, char32_t base) {
    struct Combination {
        char32_t accent;
        std::u32string_view bases;
        std::u32string_view results;
    };
    static constexpr Combination kCombinations[] = {
        {U'^', U"aeiouAEIOU", U"âêîôûÂÊÎÔÛ"},
        {U'¨', U"aeiouyAEIOU", U"äëïöüÿÄËÏÖÜ"},
        {U'´', U"aeiouyAEIOUY", U"áéíóúýÁÉÍÓÚÝ"},
        {U'`', U"aeiouAEIOU", U"àèìòùÀÈÌÒÙ"},
    };
    for (const Combination& combination : kCombinations) {
        const std::size_t at = combination.bases.find(base);
        if (combination.accent == accent && at != std::u32string_view::npos) {
            return combination.results[at];
        }
    }
    return 0;
}

bool IsLatinLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

}  // namespace

UINT VirtualKeyFor(std::uint8_t dik, char32_t letter) {
    if (IsLatinLetter(letter)) {
        return static_cast<UINT>(letter & ~0x20u);
    }
    const auto key = FindKeyByCode(dik);
    const UINT position = key ? key->vk : 0;
    // A punctuation mark where a US keyboard has a letter (the comma of AZERTY on the key of
    // M) is that mark's key; a letter of another script keeps the position's letter.
    static constexpr std::pair<char32_t, UINT> kMarks[] = {
        {U',', 0xBC}, {U'.', 0xBE}, {U';', 0xBA}, {U'/', 0xBF}, {U'-', 0xBD}, {U'=', 0xBB}};
    if (position >= 'A' && position <= 'Z') {
        for (const auto& [mark, vk] : kMarks) {
            if (mark == letter) {
                return vk;
            }
        }
    }
    return position;
}

std::u32string AfterAccent(char32_t accent, char32_t character) {
    if (character == U' ') {
        return std::u32string(1, accent);
    }
    if (const char32_t combined = Combined(accent, character)) {
        return std::u32string(1, combined);
    }
    return {accent, character};
}

std::optional<KeyboardLayout> KeyboardLayout::Named(std::string_view name) {
    for (const LayoutTable& table : kLayouts) {
        if (table.id == name) {
            return KeyboardLayout(table.name);
        }
    }
    return std::nullopt;
}

std::string_view KeyboardLayout::Id() const {
    return TableOf(m_name).id;
}

UINT KeyboardLayout::VirtualKey(std::uint8_t dik) const {
    return VirtualKeyFor(dik, CharacterAt(TableOf(m_name), dik, false));
}

KeyMeaning KeyboardLayout::Press(std::uint8_t dik, bool shift, bool control, bool alt) {
    const LayoutTable& table = TableOf(m_name);
    KeyMeaning meaning;
    meaning.vk = VirtualKey(dik);
    const char32_t character = CharacterAt(table, dik, shift);
    if (character == 0 || (control && alt)) {
        // A modifier, a function key, or the third level of a key (AltGr), which these
        // layouts leave out: nothing typed, and a waiting accent goes on waiting.
        return meaning;
    }
    if (control) {
        if (IsLatinLetter(character)) {
            meaning.typed = char32_t(character & 0x1F);  // Ctrl+A is 1, as a terminal's
        }
        return meaning;
    }
    const char32_t accent = m_pendingAccent;
    m_pendingAccent = 0;
    if (IsDeadKey(table, dik, shift)) {
        if (accent != 0) {
            meaning.typed = {accent, character};  // two accents: both, as they are
            return meaning;
        }
        m_pendingAccent = character;
        meaning.typed = character;
        meaning.dead = true;
        return meaning;
    }
    meaning.typed = accent == 0 ? std::u32string(1, character) : AfterAccent(accent, character);
    return meaning;
}

}  // namespace platform
