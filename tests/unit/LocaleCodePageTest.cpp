// Which ANSI code page the locale gives the .lan files.
#include <cctype>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "LocaleCodePage.h"

namespace {

using platform::AnsiCodePageOf;
using platform::CharacterLocale;

struct LocaleCase {
    const char* locale;
    unsigned codePage;
};

class LocaleCodePageTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleCodePageTest, LanguageGivesTheDefaultAnsiCodePage) {
    EXPECT_EQ(AnsiCodePageOf(GetParam().locale), GetParam().codePage) << GetParam().locale;
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleCodePageTest,
    testing::Values(
        // Cyrillic: Serbian is Cyrillic unless "@latin" says otherwise, as the C library's
        // sr_RS is; Uzbek the other way round.
        LocaleCase{"ru_RU.UTF-8", 1251}, LocaleCase{"uk_UA.UTF-8", 1251},
        LocaleCase{"be_BY.UTF-8", 1251}, LocaleCase{"bg_BG.CP1251", 1251},
        LocaleCase{"sr_RS.UTF-8", 1251}, LocaleCase{"sr_ME", 1251},
        LocaleCase{"uz_UZ.UTF-8@cyrillic", 1251}, LocaleCase{"ru", 1251},
        // Central European
        LocaleCase{"pl_PL.UTF-8", 1250}, LocaleCase{"cs_CZ.UTF-8", 1250}, LocaleCase{"sk_SK", 1250},
        LocaleCase{"hu_HU.UTF-8", 1250}, LocaleCase{"hr_HR", 1250}, LocaleCase{"ro_RO.UTF-8", 1250},
        LocaleCase{"sl_SI", 1250}, LocaleCase{"sr_RS.UTF-8@latin", 1250},
        LocaleCase{"sr_RS@latin", 1250},
        // One each for the other single-byte pages
        LocaleCase{"el_GR.UTF-8", 1253}, LocaleCase{"tr_TR.UTF-8", 1254},
        LocaleCase{"uz_UZ.UTF-8", 1254}, LocaleCase{"he_IL.UTF-8", 1255},
        LocaleCase{"ar_EG.UTF-8", 1256}, LocaleCase{"fa_IR", 1256}, LocaleCase{"et_EE.UTF-8", 1257},
        LocaleCase{"lv_LV", 1257}, LocaleCase{"lt_LT", 1257}, LocaleCase{"vi_VN", 1258},
        LocaleCase{"th_TH.UTF-8", 874},
        // Double-byte: Chinese by its country
        LocaleCase{"ja_JP.UTF-8", 932}, LocaleCase{"ja_JP.eucJP", 932},
        LocaleCase{"ko_KR.EUC-KR", 949}, LocaleCase{"zh_CN.UTF-8", 936},
        LocaleCase{"zh_SG.GBK", 936}, LocaleCase{"zh_TW.UTF-8", 950},
        LocaleCase{"zh_HK.BIG5-HKSCS", 950}, LocaleCase{"zh_MO", 950}, LocaleCase{"zh", 936},
        // Everything else
        LocaleCase{"en_US.UTF-8", 1252}, LocaleCase{"de_DE@euro", 1252},
        LocaleCase{"fr_CA.ISO-8859-1", 1252}, LocaleCase{"hi_IN", 1252}, LocaleCase{"C", 1252},
        LocaleCase{"C.UTF-8", 1252}, LocaleCase{"POSIX", 1252}, LocaleCase{"", 1252},
        LocaleCase{"RU_ru.utf8", 1251}),
    // The locale's letters and digits joined by '_', then the code page: "ru_RU_UTF_8_1251".
    [](const testing::TestParamInfo<LocaleCase>& param) {
        std::string name;
        for (const char* c = param.param.locale; *c != '\0'; ++c) {
            const bool plain = std::isalnum(static_cast<unsigned char>(*c));
            if (plain) {
                name += *c;
            } else if (!name.empty() && name.back() != '_') {
                name += '_';
            }
        }
        if (name.empty()) {
            name = "none";
        }
        if (name.back() != '_') {
            name += '_';
        }
        return name + std::to_string(param.param.codePage);
    });

// The C library's order: LC_ALL over LC_CTYPE over LANG, an empty one as if unset.
TEST(CharacterLocale, FirstOfLcAllLcCtypeLangThatIsNotEmpty) {
    const struct {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        const char* locale;
    } cases[] = {
        {nullptr, nullptr, "ru_RU.UTF-8", "ru_RU.UTF-8"},
        {nullptr, "pl_PL.UTF-8", "ru_RU.UTF-8", "pl_PL.UTF-8"},
        {"ja_JP.UTF-8", "pl_PL.UTF-8", "ru_RU.UTF-8", "ja_JP.UTF-8"},
        {"", "", "ru_RU.UTF-8", "ru_RU.UTF-8"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        for (const auto& [name, value] :
             {std::pair{"LC_ALL", c.lcAll}, {"LC_CTYPE", c.lcCtype}, {"LANG", c.lang}}) {
            if (value) {
                setenv(name, value, 1);
            } else {
                unsetenv(name);
            }
        }
        EXPECT_EQ(CharacterLocale(), c.locale);
    }
}

}  // namespace
