#include "LocaleCodePage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform {
namespace {

struct LanguagePage {
    std::string_view language;
    unsigned codePage;
};

// The languages whose default ANSI code page is not 1252. Serbian, Bosnian, Uzbek and
// Azerbaijani are written in two scripts; their entries here are those of the script that the
// C library's locale of that name uses, and "@cyrillic" / "@latin" choose the other.
constexpr LanguagePage kLanguages[] = {
    // Central European
    {"bs", 1250},
    {"cs", 1250},
    {"hr", 1250},
    {"hu", 1250},
    {"pl", 1250},
    {"ro", 1250},
    {"sk", 1250},
    {"sl", 1250},
    {"sq", 1250},
    {"tk", 1250},
    // Cyrillic
    {"ba", 1251},
    {"be", 1251},
    {"bg", 1251},
    {"kk", 1251},
    {"ky", 1251},
    {"mk", 1251},
    {"mn", 1251},
    {"ru", 1251},
    {"sah", 1251},
    {"sr", 1251},
    {"tg", 1251},
    {"tt", 1251},
    {"uk", 1251},
    // Greek, Turkish, Hebrew, Arabic, Baltic, Vietnamese, Thai
    {"el", 1253},
    {"az", 1254},
    {"tr", 1254},
    {"uz", 1254},
    {"he", 1255},
    {"iw", 1255},
    {"ar", 1256},
    {"ckb", 1256},
    {"fa", 1256},
    {"ug", 1256},
    {"ur", 1256},
    {"et", 1257},
    {"lt", 1257},
    {"lv", 1257},
    {"vi", 1258},
    {"th", 874},
    // East Asian, double-byte
    {"ja", 932},
    {"ko", 949},
    {"zh", 936},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::string CharacterLocale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            return value;
        }
    }
    return "";
}

unsigned AnsiCodePageOf(std::string_view locale) {
    // language[_COUNTRY][.charset][@modifier]
    const std::size_t at = locale.find('@');
    const std::string modifier =
        at == std::string_view::npos ? std::string() : Lower(locale.substr(at + 1));
    const std::string_view name = locale.substr(0, std::min(locale.find('.'), at));
    const std::size_t underscore = name.find_first_of("_-");
    const std::string language = Lower(name.substr(0, underscore));
    const std::string country =
        underscore == std::string_view::npos ? std::string() : Lower(name.substr(underscore + 1));

    // Traditional characters in Taiwan, Hong Kong and Macao; the table's simplified elsewhere.
    if (language == "zh" && (country == "tw" || country == "hk" || country == "mo")) {
        return 950;
    }
    // Serbian is Cyrillic unless it says otherwise; the other languages with both scripts are
    // Latin in the table.
    if (modifier == "latin" && language == "sr") {
        return 1250;
    }
    if (modifier == "cyrillic" &&
        (language == "sr" || language == "bs" || language == "uz" || language == "az")) {
        return 1251;
    }
    for (const LanguagePage& entry : kLanguages) {
        if (entry.language == language) {
            return entry.codePage;
        }
    }
    return 1252;
}

}  // namespace platform
