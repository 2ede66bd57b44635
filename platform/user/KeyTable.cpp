/*
 * Looks up keyboard keys by name or by scan code in one constant table and gives each a virtual
 * key. Both lookups walk the table from its start, take the first match and pass it to Describe,
 * which works out the virtual key on the spot through VirtualKeyOf. Nothing is cached or changed,
 * so calls may come in any order. A key that isn't in the table gives an empty optional.
 */
#include "KeyTable.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform {
namespace {

struct NamedKey {
    std::string_view name;
    std::uint8_t dik;
};

// The macro turns each entry of the included list into a name and code pair. Because # quotes its
// argument unexpanded, a name stays as spelled in the list even if a macro of that name exists.
constexpr NamedKey kKeys[] = {
#define CONFIG_DIK(name, code) {#name, code},
#include "DirectInputKeyList.inc"
#undef CONFIG_DIK
};

// The virtual key that a key's position produces on a US keyboard layout.
UINT VirtualKeyOf(std::string_view name, std::uint8_t dik) {
    // Virtual keys of letters and digits equal their ASCII codes, so "A" gives 0x41. The casts
    // matter because these functions are undefined for negative char values.
    if (name.size() == 1 && (std::isupper(static_cast<unsigned char>(name[0])) ||
                             std::isdigit(static_cast<unsigned char>(name[0])))) {
        return static_cast<UINT>(name[0]);
    }
    // The codes of F1 to F10 are consecutive, as are their virtual keys: 0x44 is 9 past 0x3B,
    // giving VK_F1 + 9, or 0x79. F11 and F12 lie outside this run and are found by name below.
    if (dik >= 0x3B && dik <= 0x44) {
        return VK_F1 + (dik - 0x3B);  // F1 to F10
    }
    // Left and right modifiers share one virtual key, as do both Enter keys, so the result can't
    // be mapped back to a single key. The array size must be kept in step with the entries.
    static constexpr std::array<std::pair<std::string_view, UINT>, 44> kSpecial = {{
        {"ESCAPE", VK_ESCAPE},
        {"BACK", VK_BACK},
        {"TAB", VK_TAB},
        {"RETURN", VK_RETURN},
        {"LCONTROL", VK_CONTROL},
        {"RCONTROL", VK_CONTROL},
        {"LSHIFT", VK_SHIFT},
        {"RSHIFT", VK_SHIFT},
        {"LMENU", VK_MENU},
        {"RMENU", VK_MENU},
        {"SPACE", VK_SPACE},
        {"UP", VK_UP},
        {"DOWN", VK_DOWN},
        {"LEFT", VK_LEFT},
        {"RIGHT", VK_RIGHT},
        {"F11", 0x7A},
        {"F12", 0x7B},
        {"CAPITAL", 0x14},
        {"NUMLOCK", 0x90},
        {"SCROLL", 0x91},
        {"HOME", 0x24},
        {"END", 0x23},
        {"PRIOR", VK_PRIOR},
        {"NEXT", VK_NEXT},
        {"INSERT", 0x2D},
        {"DELETE", 0x2E},
        {"PAUSE", 0x13},
        {"SYSRQ", 0x2C},
        {"NUMPAD0", 0x60},
        {"NUMPAD1", 0x61},
        {"NUMPAD2", 0x62},
        {"NUMPAD3", 0x63},
        {"NUMPAD4", 0x64},
        {"NUMPAD5", 0x65},
        {"NUMPAD6", 0x66},
        {"NUMPAD7", 0x67},
        {"NUMPAD8", 0x68},
        {"NUMPAD9", 0x69},
        {"MULTIPLY", 0x6A},
        {"ADD", 0x6B},
        {"SUBTRACT", 0x6D},
        {"DECIMAL", 0x6E},
        {"DIVIDE", 0x6F},
        {"NUMPADENTER", VK_RETURN},
    }};
    for (const auto& [keyName, vk] : kSpecial) {
        if (keyName == name) {
            return vk;
        }
    }
    static constexpr std::array<std::pair<std::string_view, UINT>, 14> kPunctuation = {{
        {"MINUS", 0xBD},
        {"EQUALS", 0xBB},
        {"LBRACKET", 0xDB},
        {"RBRACKET", 0xDD},
        {"SEMICOLON", 0xBA},
        {"APOSTROPHE", 0xDE},
        {"GRAVE", 0xC0},
        {"BACKSLASH", 0xDC},
        {"COMMA", 0xBC},
        {"PERIOD", 0xBE},
        {"SLASH", 0xBF},
        {"OEM_102", 0xE2},
        {"LWIN", 0x5B},
        {"RWIN", 0x5C},
    }};
    for (const auto& [keyName, vk] : kPunctuation) {
        if (keyName == name) {
            return vk;
        }
    }
    // 0 means no virtual key; PostKeyMessage posts nothing for a meaning that carries it.
    return name == "APPS" ? 0x5D : 0;
}

KeyInfo Describe(const NamedKey& key) {
    return {key.name, key.dik, VirtualKeyOf(key.name, key.dik)};
}

}  // namespace

std::optional<KeyInfo> FindKeyByName(std::string_view name) {
    // The prefix is dropped only when wholly upper or lower case, and only if something follows
    // it: "dik_a" becomes "a", while "Dik_a" stays whole.
    if (name.size() > 4 && (name.substr(0, 4) == "DIK_" || name.substr(0, 4) == "dik_")) {
        name.remove_prefix(4);
    }
    for (const auto& key : kKeys) {
        // Passing both end iterators makes lengths count too, so "F1" doesn't match "F11". Case is
        // ignored on both sides.
        if (std::equal(key.name.begin(), key.name.end(), name.begin(), name.end(),
                       [](char a, char b) {
                           return std::toupper(static_cast<unsigned char>(a)) ==
                                  std::toupper(static_cast<unsigned char>(b));
                       })) {
            return Describe(key);
        }
    }
    return std::nullopt;
}

// PostKeyMessage also uses this as a test of whether a code is known, and drops the key when the
// result is empty.
std::optional<KeyInfo> FindKeyByCode(std::uint8_t dik) {
    for (const auto& key : kKeys) {
        if (key.dik == dik) {
            return Describe(key);
        }
    }
    return std::nullopt;
}

}  // namespace platform
