// Reading a script: quoted texts and their escapes, and malformed lines refused with the file
// and the line.
#include <gtest/gtest.h>

#include "Script.h"

namespace {

using platform::headless::ParseScript;
using platform::headless::ScriptError;

TEST(ScriptText, EscapesInQuotedTexts) {
    const auto steps = ParseScript(R"(type 1013 "a\x41\x7a\"\\\t\n")", "s");
    ASSERT_EQ(steps.size(), 1u);
    ASSERT_EQ(steps[0].words.size(), 3u);
    EXPECT_EQ(steps[0].words[2].text, "aAz\"\\\t\n");
}

struct MalformedScript {
    std::string name;
    std::string text;
    std::string message;
};

void PrintTo(const MalformedScript& c, std::ostream* out) {
    *out << c.name;
}

class MalformedScriptText : public testing::TestWithParam<MalformedScript> {};

TEST_P(MalformedScriptText, IsRefusedNamingTheFileAndLine) {
    try {
        ParseScript(GetParam().text, "play.script");
        FAIL() << "accepted " << GetParam().text;
    } catch (const ScriptError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScriptText,
    testing::Values(MalformedScript{"HexEscapeWithoutHexDigits",
                                    "# a comment\nexpect caption \"\\xZZ\"",
                                    "play.script:2: \\x takes two hex digits, as in \\x41"},
                    MalformedScript{"HexEscapeWithOneDigitAtTheEnd", "type 1013 \"\\x4",
                                    "play.script:1: \\x takes two hex digits, as in \\x41"},
                    MalformedScript{"HexEscapeWithOneDigitBeforeTheQuote", "type 1013 \"\\x4\"",
                                    "play.script:1: \\x takes two hex digits, as in \\x41"},
                    MalformedScript{"HexEscapeAtTheEnd", "type 1013 \"\\x",
                                    "play.script:1: \\x takes two hex digits, as in \\x41"},
                    MalformedScript{"UnclosedQuote", "wait 1\n\ntype 1013 \"abc",
                                    "play.script:3: a quoted text is not closed"},
                    MalformedScript{"PressWithoutKey", "press",
                                    "play.script:1: press takes a key and an optional hold time"}),
    [](const auto& test) { return test.param.name; });

}  // namespace
