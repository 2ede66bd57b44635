// Window texts are bytes in the ANSI code page; drivers and traces see them as UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class CodePage {
public:
    // "1252", "CP1252" or "WINDOWS-1252": any name iconv knows. Returns false, with a reason,
    // for a name iconv does not know.
    static bool Select(std::string_view name, std::string* error);
    static const std::string& Name();
    // Every byte becomes a character: a byte the code page leaves undefined shows as the
    // character with the same number, as the platform shows it.
    static std::string ToUtf8(std::string_view ansi);
    // What the person typed, back into the code page: a character the code page cannot hold
    // becomes '?', as the platform stores it.
    static std::string FromUtf8(std::string_view utf8);
    // One character typed, as the bytes the code page has for it; nothing when it has none
    // (the character is then not typed at all, rather than typed as '?').
    static std::optional<std::string> Encode(char32_t character);
    // The character of a single byte of a text, or nothing when the byte stands for none (or
    // begins a multi-byte character).
    static std::optional<char32_t> CharacterOf(unsigned char byte);
};

}  // namespace platform
