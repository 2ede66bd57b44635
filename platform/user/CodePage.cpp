/*
 * Converts text between the ANSI code page and UTF-8 through iconv, using one code page name
 * shared by the whole process. Selecting a page replaces that name, and each conversion opens its
 * own descriptor from it, so a new page counts from the next call and no shift state passes from
 * one call to another. Whole texts always yield a result, with a substitute for what cannot be
 * converted, while the single-character functions yield nothing instead. Nothing locks the shared
 * name, so a page has to be selected while no other thread converts.
 */
#include "CodePage.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>

namespace platform {
namespace {

// Holds the name in the form iconv takes, and changes only after iconv has accepted the new one.
std::string g_codePage = "CP1252";  // NOLINT(cert-err58-cpp): short, nothing allocated

// A name made of digits alone gets the prefix: "1252" becomes "CP1252", while "WINDOWS-1252"
// passes unchanged. An empty name counts as having no digits and stays empty.
std::string IconvName(std::string_view name) {
    bool digits = !name.empty();
    for (char c : name) {
        // isdigit is undefined for negative values, which a plain char above 0x7F can be, hence
        // the cast.
        digits = digits && std::isdigit(static_cast<unsigned char>(c));
    }
    return digits ? "CP" + std::string(name) : std::string(name);
}

// One character as UTF-8.
std::string Utf8Of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // For example, U+20AC gives 0xE2 0x82 0xAC: the top four bits, then six, then six.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The one character of a UTF-8 text, or nothing when it holds another count of them.
std::optional<char32_t> OnlyCharacterOf(std::string_view utf8) {
    if (utf8.empty()) {
        return std::nullopt;
    }
    const auto lead = static_cast<unsigned char>(utf8[0]);
    // The lead byte alone tells the length. The text comes from iconv, so it is taken to be
    // well-formed and the following bytes are not checked.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (utf8.size() != length) {
        return std::nullopt;
    }
    // The shift leaves the lead byte's payload bits. For 0xC3 0xA9 the length is 2, the mask 0x1F
    // and the start value 3; adding the six bits 0x29 gives U+00E9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    }
    return c;
}

// Converts all of `in` with a fresh conversion, or gives nothing when any of it fails.
std::optional<std::string> ConvertWhole(const char* to, const char* from, std::string_view in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    // Room for one character, which is what the callers pass. Longer output makes iconv fail, and
    // the result is then nothing, not a cut text.
    char buffer[16];
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // A call without input writes out whatever the converter still holds back, such as a letter
    // that could combine with a following one. Without it that character would be lost.
    const bool flushed =
        iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0 || !flushed) {
        return std::nullopt;
    }
    return std::string(buffer, static_cast<std::size_t>(outPtr - buffer));
}

// The callers pass a byte's value, at most 0xFF, so two bytes are enough: 0x81 becomes 0xC2 0x81.
void AppendCodePoint(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

// Opens a conversion only to learn whether iconv knows the name. On failure the page selected
// before stays in force. `error` may be null.
bool CodePage::Select(std::string_view name, std::string* error) {
    const std::string iconvName = IconvName(name);
    iconv_t cd = iconv_open("UTF-8", iconvName.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (error) {
            *error = "unknown code page \"" + std::string(name) + "\" (iconv does not know " +
                     iconvName + ")";
        }
        return false;
    }
    iconv_close(cd);
    g_codePage = iconvName;
    return true;
}

const std::string& CodePage::Name() {
    return g_codePage;
}

std::string CodePage::ToUtf8(std::string_view ansi) {
    std::string out;
    iconv_t cd = iconv_open("UTF-8", g_codePage.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // With no converter at all, each byte takes the same path as an undefined one: the
        // character with its own number.
        for (char c : ansi) {
            AppendCodePoint(out, static_cast<unsigned char>(c));
        }
        return out;
    }
    // Convert byte by byte so that one undefined byte, or an incomplete multi-byte sequence,
    // never cuts the rest of the text short.
    std::size_t i = 0;
    while (i < ansi.size()) {
        char buffer[16];
        std::size_t consumed = 0;
        bool converted = false;
        // Tries one byte, then up to four, as long as iconv calls the sequence incomplete. In
        // CP932 the byte 0x82 alone is incomplete, and 0x82 0xA0 together give one character.
        for (std::size_t length = 1; length <= 4 && i + length <= ansi.size(); ++length) {
            char* in = const_cast<char*>(ansi.data() + i);
            std::size_t inLeft = length;
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            // Returns the converter to its initial state, so that a shorter attempt that failed
            // leaves nothing behind for the next.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
                inLeft == 0) {
                out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
                consumed = length;
                converted = true;
                break;
            }
            if (errno != EINVAL) {
                break;  // an invalid byte, not an incomplete sequence
            }
        }
        if (!converted) {
            AppendCodePoint(out, static_cast<unsigned char>(ansi[i]));
            // Only the first byte is given up; the bytes after it are tried again as the start of
            // a character.
            consumed = 1;
        }
        i += consumed;
    }
    iconv_close(cd);
    return out;
}

std::optional<std::string> CodePage::Encode(char32_t character) {
    std::optional<std::string> bytes = ConvertWhole(g_codePage.c_str(), "UTF-8", Utf8Of(character));
    // An empty result counts as no bytes, so a caller that gets a value has at least one byte.
    if (!bytes || bytes->empty()) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<char32_t> CodePage::CharacterOf(unsigned char byte) {
    const char text = static_cast<char>(byte);
    const std::optional<std::string> utf8 =
        ConvertWhole("UTF-8", g_codePage.c_str(), std::string_view(&text, 1));
    return utf8 ? OnlyCharacterOf(*utf8) : std::nullopt;
}

std::string CodePage::FromUtf8(std::string_view utf8) {
    std::string out;
    iconv_t cd = iconv_open(g_codePage.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // Without a converter the text is returned as it came, still in UTF-8.
        return std::string(utf8);
    }
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    while (inLeft > 0) {
        char buffer[64];
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // A full buffer is no fault: iconv has moved `in` past what it converted, and the next
        // round goes on from there with an empty buffer.
        if (result != static_cast<std::size_t>(-1) || errno == E2BIG) {
            continue;
        }
        // A character the code page has no byte for, or a broken sequence: store '?' for the
        // whole UTF-8 sequence.
        out += '?';
        // At least one byte is skipped, so the loop ends even on broken input. Continuation bytes
        // have the form 10xxxxxx: an unmappable 0xE2 0x82 0xAC is skipped as three bytes and
        // leaves a single '?'.
        std::size_t skip = 1;
        while (skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) {
            ++skip;
        }
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

}  // namespace platform
