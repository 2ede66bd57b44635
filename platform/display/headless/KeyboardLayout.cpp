/*
 * Finds the text a named key types, with or without Shift, by walking a layout's table from its
 * first entry to the first match. The US table and the layout over it are compile-time constants,
 * and callers share them through one reference.
 */
#include "KeyboardLayout.h"

#include <array>

namespace platform::headless {

// Names match exactly: in the US table "A" has an entry and "a" has none. The view returned points
// at the table's own text, so it lasts as long as that text does.
std::optional<std::string_view> KeyboardLayout::Typed(std::string_view key, bool shift) const {
    for (const TypedKey& typed : m_keys) {
        if (typed.key == key) {
            return shift ? typed.shifted : typed.plain;
        }
    }
    return std::nullopt;
}

const KeyboardLayout& UsKeyboardLayout() {
    static constexpr std::array<TypedKey, 48> kKeys{{
        {"A", "a", "A"},        {"B", "b", "B"},          {"C", "c", "C"},
        {"D", "d", "D"},        {"E", "e", "E"},          {"F", "f", "F"},
        {"G", "g", "G"},        {"H", "h", "H"},          {"I", "i", "I"},
        {"J", "j", "J"},        {"K", "k", "K"},          {"L", "l", "L"},
        {"M", "m", "M"},        {"N", "n", "N"},          {"O", "o", "O"},
        {"P", "p", "P"},        {"Q", "q", "Q"},          {"R", "r", "R"},
        {"S", "s", "S"},        {"T", "t", "T"},          {"U", "u", "U"},
        {"V", "v", "V"},        {"W", "w", "W"},          {"X", "x", "X"},
        {"Y", "y", "Y"},        {"Z", "z", "Z"},          {"1", "1", "!"},
        {"2", "2", "@"},        {"3", "3", "#"},          {"4", "4", "$"},
        {"5", "5", "%"},        {"6", "6", "^"},          {"7", "7", "&"},
        {"8", "8", "*"},        {"9", "9", "("},          {"0", "0", ")"},
        {"MINUS", "-", "_"},    {"EQUALS", "=", "+"},     {"LBRACKET", "[", "{"},
        {"RBRACKET", "]", "}"}, {"SEMICOLON", ";", ":"},  {"APOSTROPHE", "'", "\""},
        {"GRAVE", "`", "~"},    {"BACKSLASH", "\\", "|"}, {"COMMA", ",", "<"},
        {"PERIOD", ".", ">"},   {"SLASH", "/", "?"},      {"SPACE", " ", " "},
    }};
    // The layout keeps a span over kKeys and no copy, so both must be static for the returned
    // reference to stay usable.
    static constexpr KeyboardLayout kUs("us", kKeys);
    return kUs;
}

}  // namespace platform::headless
