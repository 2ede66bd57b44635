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

// "press [KEYBOARD] KEY [ms]" is a key down, a wait and a key up, on the keyboard it names; a
// chord's keys go down together.
TEST(ScriptText, PressIsDownWaitUp) {
    const auto words = [](const platform::headless::Step& step) {
        std::string text;
        for (const auto& word : step.words) {
            text += (text.empty() ? "" : " ") + word.text;
        }
        return text;
    };
    const auto steps = ParseScript("press A\npress \"USB Keyboard\" 1 50\npress LMENU+F4", "s");
    ASSERT_EQ(steps.size(), 11u);
    EXPECT_EQ(words(steps[0]), "key down A");
    EXPECT_EQ(words(steps[1]), "wait 30");
    EXPECT_EQ(words(steps[2]), "key up A");
    EXPECT_EQ(words(steps[3]), "key down USB Keyboard 1");
    EXPECT_EQ(words(steps[4]), "wait 50");
    EXPECT_EQ(words(steps[5]), "key up USB Keyboard 1");
    // A chord: down in its order, up in the reverse one.
    EXPECT_EQ(words(steps[6]), "key down LMENU");
    EXPECT_EQ(words(steps[7]), "key down F4");
    EXPECT_EQ(words(steps[8]), "wait 30");
    EXPECT_EQ(words(steps[9]), "key up F4");
    EXPECT_EQ(words(steps[10]), "key up LMENU");
}

// Two words after "press" are a key and a hold time only when the first is a key: a keyboard,
// quoted or not, is followed by its key, a digit included.
struct PressForm {
    std::string name;
    std::string line;
    std::string down;  // the key-down step it makes
    std::string hold;  // the wait between down and up
};

void PrintTo(const PressForm& c, std::ostream* out) {
    *out << c.name;
}

class PressWithTwoWords : public testing::TestWithParam<PressForm> {};

TEST_P(PressWithTwoWords, ReadsAsItsKeyboardAndKeyOrKeyAndHold) {
    const auto steps = ParseScript(GetParam().line, "s");
    ASSERT_GE(steps.size(), 3u);
    std::string down;
    for (const auto& word : steps[0].words) {
        down += (down.empty() ? "" : "|") + word.text;
    }
    EXPECT_EQ(down, GetParam().down);
    // The wait comes after the keys of the chord have gone down.
    const auto& wait = steps[steps.size() / 2];
    ASSERT_EQ(wait.words.size(), 2u);
    EXPECT_EQ(wait.words[0].text, "wait");
    EXPECT_EQ(wait.words[1].text, GetParam().hold);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PressWithTwoWords,
    testing::Values(PressForm{"QuotedKeyboardAndDigit", "press \"USB Keyboard\" 5",
                              "key|down|USB Keyboard|5", "30"},
                    PressForm{"KeyboardIdAndDigit", "press pad 5", "key|down|pad|5", "30"},
                    PressForm{"QuotedKeyboardNamedAsAKey", "press \"A\" 5", "key|down|A|5", "30"},
                    PressForm{"DigitKeyAndHold", "press 5 40", "key|down|5", "40"},
                    PressForm{"KeyAndHold", "press DIK_RETURN 50", "key|down|DIK_RETURN", "50"},
                    PressForm{"ChordAndHold", "press LMENU+F4 60", "key|down|LMENU", "60"},
                    PressForm{"KeyboardAndKey", "press pad RETURN", "key|down|pad|RETURN", "30"},
                    PressForm{"KeyboardDigitAndHold", "press pad 5 70", "key|down|pad|5", "70"}),
    [](const auto& test) { return test.param.name; });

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
                                    "play.script:1: press takes an optional keyboard, a key and "
                                    "an optional hold time"},
                    MalformedScript{"PressWithTwoKeys", "press pad A B",
                                    "play.script:1: press takes an optional keyboard, a key and "
                                    "an optional hold time"},
                    MalformedScript{"PressWithTooManyWords", "press pad A B 30",
                                    "play.script:1: press takes an optional keyboard, a key and "
                                    "an optional hold time"}),
    [](const auto& test) { return test.param.name; });

}  // namespace
