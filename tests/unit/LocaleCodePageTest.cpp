// Which ANSI code page the locale gives the .lan files.
#include <cctype>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "LocaleCodePage.h"
#include "LocaleCodePageCases.h"

namespace {

using platform::AnsiCodePageOf;
using platform::CharacterLocale;

class LocaleCodePageTest : public testing::TestWithParam<LocaleCodePageCase> {};

// The table that the Windows build's GetACP() answers under Wine (tests/wine).
TEST_P(LocaleCodePageTest, LanguageGivesWindowsAnsiCodePage) {
    EXPECT_EQ(AnsiCodePageOf(GetParam().locale), GetParam().codePage) << GetParam().locale;
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleCodePageTest, testing::ValuesIn(LocaleCodePageCases()),
    // The locale's letters and digits joined by '_', then the code page: "ru_RU_UTF_8_1251".
    [](const testing::TestParamInfo<LocaleCodePageCase>& param) {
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
