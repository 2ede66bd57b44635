// Texts the person types go back into the ANSI code page.
#include <gtest/gtest.h>

#include "CodePage.h"

namespace {

using platform::CodePage;

TEST(CodePageFromUtf8, StoresWhatTheCodePageHoldsAndQuestionMarksTheRest) {
    ASSERT_TRUE(CodePage::Select("1252", nullptr));
    const struct {
        const char* utf8;
        const char* ansi;
    } cases[] = {
        {"Joystick 1", "Joystick 1"},
        {"f\xC3\xBCr", "f\xFCr"},  // ü
        {"\xE2\x82\xAC", "\x80"},  // € has a byte of its own in 1252
        {"a\xE6\x97\xA5"
         "b",
         "a?b"},                      // 日: none
        {"\xF0\x9F\x8E\xAE!", "?!"},  // a four-byte character
        {"broken \xC3", "broken ?"},  // a cut sequence
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodePage::FromUtf8(c.utf8), c.ansi) << c.utf8;
        if (std::string(c.ansi).find('?') == std::string::npos) {
            EXPECT_EQ(CodePage::ToUtf8(c.ansi), c.utf8) << "round trip of " << c.utf8;
        }
    }
}

}  // namespace
