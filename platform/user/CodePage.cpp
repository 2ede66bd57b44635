#include "CodePage.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>

namespace platform {
namespace {

std::string g_codePage = "CP1252";  // NOLINT(cert-err58-cpp): short, nothing allocated

std::string IconvName(std::string_view name) {
    bool digits = !name.empty();
    for (char c : name) {
        digits = digits && std::isdigit(static_cast<unsigned char>(c));
    }
    return digits ? "CP" + std::string(name) : std::string(name);
}

void AppendCodePoint(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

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
        for (std::size_t length = 1; length <= 4 && i + length <= ansi.size(); ++length) {
            char* in = const_cast<char*>(ansi.data() + i);
            std::size_t inLeft = length;
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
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
            consumed = 1;
        }
        i += consumed;
    }
    iconv_close(cd);
    return out;
}

std::string CodePage::FromUtf8(std::string_view utf8) {
    std::string out;
    iconv_t cd = iconv_open(g_codePage.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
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
        if (result != static_cast<std::size_t>(-1) || errno == E2BIG) {
            continue;
        }
        // A character the code page has no byte for, or a broken sequence: store '?' for the
        // whole UTF-8 sequence.
        out += '?';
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
