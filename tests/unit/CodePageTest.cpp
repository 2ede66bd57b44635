// Window texts between the ANSI code page and UTF-8.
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

// The double-byte code pages: a lead byte and its trail byte are one character, also where the
// trail byte alone would be an ASCII one ('\\' is 0x5C); a lead byte with nothing after it still
// shows, as every byte does.
TEST(CodePageToUtf8, DoubleByteCharactersShowWhole) {
    const struct {
        const char* codePage;
        const char* ansi;
        const char* utf8;
    } cases[] = {
        {"932", "\x95\x5C\x8E\xA6 \x83\x5C\xB1",
         "\xE8\xA1\xA8\xE7\xA4\xBA \xE3\x82\xBD\xEF\xBD\xB1"},  // 表示 ソｱ
        {"932", "OK\x95", "OK\xC2\x95"},
        {"936", "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"},  // 中文
        {"949", "\xC7\xD1\xB1\xB9", "\xED\x95\x9C\xEA\xB5\xAD"},  // 한국
        {"950", "\xA4\xA4\xB3\x5C", "\xE4\xB8\xAD\xE8\xA8\xB1"},  // 中許
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(CodePage::Select(c.codePage, nullptr)) << c.codePage;
        EXPECT_EQ(CodePage::ToUtf8(c.ansi), c.utf8) << c.codePage << ": " << c.utf8;
        if (std::string(c.utf8).find("\xC2") == std::string::npos) {
            EXPECT_EQ(CodePage::FromUtf8(c.utf8), c.ansi) << "round trip in " << c.codePage;
        }
    }
    ASSERT_TRUE(CodePage::Select("1252", nullptr));
}

}  // namespace
