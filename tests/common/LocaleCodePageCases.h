// Which ANSI code page a Linux locale gives the .lan files: the one Windows gives the system
// locale of that language (and script, and for Chinese country). One table for the Linux
// build's AnsiCodePageOf (tests/unit) and for Windows' own answer: GetACP() of a program that
// Wine runs in that locale (tests/wine, locale-code-page.exe), Wine taking its system locale
// from the Unix one as Windows takes it from the player's settings.
//
// Wine does not know every name the C library does: where it has the locale only under the
// name with its script, it is asked by that name (`wineLocale`); where its answer is not
// Windows', the row says what it answers and why (`wineCodePage`, `why`).
#pragma once

#include <vector>

struct LocaleCodePageCase {
    const char* locale;         // as in LC_ALL, LC_CTYPE or LANG
    unsigned codePage;          // what Windows gives it
    const char* wineLocale;     // the name Wine is asked by; nullptr: `locale` itself
    unsigned wineCodePage;      // what Wine answers where it is known to differ; 0: `codePage`
    const char* why = nullptr;  // why Wine is asked otherwise or answers otherwise
};

inline constexpr const char* kUnknownCountry =
    "Wine's locale data lacks the language in this country: 1252, as for any name it does not "
    "know";
inline constexpr const char* kScriptlessName =
    "the C library's locale names no script; Wine knows the language only with its script";

inline std::vector<LocaleCodePageCase> LocaleCodePageCases() {
    return {
        // Central European
        {"bs_BA.UTF-8", 1250, "bs_BA@latin", 0, kScriptlessName},
        {"cs_CZ.UTF-8", 1250, nullptr, 0},
        {"hr_HR", 1250, nullptr, 0},
        {"hu_HU.UTF-8", 1250, nullptr, 0},
        {"pl_PL.UTF-8", 1250, nullptr, 0},
        {"ro_RO.UTF-8", 1250, nullptr, 0},
        {"sk_SK", 1250, nullptr, 0},
        {"sl_SI", 1250, nullptr, 0},
        {"sq_AL.UTF-8", 1250, nullptr, 0},
        {"sq_MK", 1250, nullptr, 1252, kUnknownCountry},
        {"tk_TM", 1250, nullptr, 0},
        {"sr_RS.UTF-8@latin", 1250, nullptr, 0},
        {"sr_ME@latin", 1250, nullptr, 0},
        // Cyrillic: Serbian is Cyrillic unless "@latin" says otherwise, as the C library's sr_RS
        // is; Uzbek, Azerbaijani and Bosnian the other way round.
        {"ba_RU", 1251, nullptr, 0},
        {"be_BY.UTF-8", 1251, nullptr, 0},
        {"bg_BG.CP1251", 1251, nullptr, 0},
        {"kk_KZ.UTF-8", 1251, nullptr, 65001,
         "Wine's locale data has Kazakh as a locale of Unicode alone, as newer Windows does; "
         "Windows XP, where Kazakh came in, gives it 1251"},
        {"ky_KG", 1251, nullptr, 0},
        {"mk_MK", 1251, nullptr, 0},
        {"mn_MN", 1251, nullptr, 0},
        {"ru_RU.UTF-8", 1251, nullptr, 0},
        {"ru_UA.UTF-8", 1251, nullptr, 1252, kUnknownCountry},
        {"ru", 1251, nullptr, 0},
        {"RU_ru.utf8", 1251, nullptr, 0},
        {"sah_RU", 1251, nullptr, 0},
        {"sr_RS.UTF-8", 1251, "sr_RS@cyrillic", 0, kScriptlessName},
        {"sr_ME", 1251, "sr_ME@cyrillic", 0, kScriptlessName},
        {"tg_TJ", 1251, nullptr, 0},
        {"tt_RU", 1251, nullptr, 0},
        {"uk_UA.UTF-8", 1251, nullptr, 0},
        {"uz_UZ.UTF-8@cyrillic", 1251, nullptr, 0},
        {"az_AZ@cyrillic", 1251, nullptr, 0},
        {"bs_BA@cyrillic", 1251, nullptr, 0},
        // Greek, Turkish, Hebrew, Arabic script, Baltic, Vietnamese, Thai
        {"el_GR.UTF-8", 1253, nullptr, 0},
        {"el_CY", 1253, nullptr, 1252, kUnknownCountry},
        {"az_AZ.UTF-8", 1254, "az_AZ@latin", 0, kScriptlessName},
        {"tr_TR.UTF-8", 1254, nullptr, 0},
        {"tr_CY", 1254, nullptr, 1252, kUnknownCountry},
        {"uz_UZ.UTF-8", 1254, "uz_UZ@latin", 0, kScriptlessName},
        {"he_IL.UTF-8", 1255, nullptr, 0},
        {"iw_IL", 1255, "he_IL", 0,
         "iw is Hebrew's old code, which Windows and Wine know only as he"},
        {"ar_EG.UTF-8", 1256, nullptr, 0},
        {"fa_IR", 1256, nullptr, 0},
        {"ug_CN", 1256, nullptr, 0},
        {"ur_PK", 1256, nullptr, 0},
        {"ckb_IQ", 1256, nullptr, 0},
        {"et_EE.UTF-8", 1257, nullptr, 0},
        {"lt_LT", 1257, nullptr, 0},
        {"lv_LV", 1257, nullptr, 0},
        {"vi_VN", 1258, nullptr, 0},
        {"th_TH.UTF-8", 874, nullptr, 0},
        // Double-byte: Chinese by its country
        {"ja_JP.UTF-8", 932, nullptr, 0},
        {"ja_JP.eucJP", 932, nullptr, 0},
        {"ko_KR.EUC-KR", 949, nullptr, 0},
        {"zh_CN.UTF-8", 936, nullptr, 0},
        {"zh_SG.GBK", 936, nullptr, 0},
        {"zh", 936, nullptr, 0},
        {"zh_TW.UTF-8", 950, nullptr, 0},
        {"zh_HK.BIG5-HKSCS", 950, nullptr, 0},
        {"zh_MO", 950, nullptr, 0},
        // Everything else
        {"en_US.UTF-8", 1252, nullptr, 0},
        {"de_DE@euro", 1252, nullptr, 0},
        {"fr_CA.ISO-8859-1", 1252, nullptr, 0},
        {"es_ES", 1252, nullptr, 0},
        {"pt_BR.UTF-8", 1252, nullptr, 0},
        {"sv_SE", 1252, nullptr, 0},
        {"hi_IN", 1252, nullptr, 65001,
         "Hindi has no ANSI code page, so Windows cannot make it the system locale; Wine gives "
         "such a locale UTF-8"},
        {"C", 1252, nullptr, 0},
        {"C.UTF-8", 1252, nullptr, 0},
        {"POSIX", 1252, nullptr, 0},
        {"", 1252, nullptr, 0},
    };
}
