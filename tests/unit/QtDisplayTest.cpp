// The Qt display driver's pure parts: which key a scan code names, and how a static text
// shows its mnemonic.
#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include <QString>

#include "ControlWidgets.h"
#include "ScanCodes.h"

namespace {

using platform::qt::DirectInputCodeOf;

struct ScanCase {
    const char* key;
    std::uint32_t nativeScanCode;  // X11 keycode or Wayland key: Linux input code + 8
    int dik;                       // -1: no DirectInput code
};

class ScanCodeTest : public testing::TestWithParam<ScanCase> {};

TEST_P(ScanCodeTest, KeyPositionGivesDirectInputCode) {
    const ScanCase& c = GetParam();
    const auto dik = DirectInputCodeOf(c.nativeScanCode);
    if (c.dik < 0) {
        EXPECT_FALSE(dik.has_value()) << c.key;
    } else {
        ASSERT_TRUE(dik.has_value()) << c.key;
        EXPECT_EQ(*dik, c.dik) << c.key;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ScanCodeTest,
    testing::Values(
        // The plain range: the set-1 scan code is the Linux code.
        ScanCase{"Esc", 9, 0x01}, ScanCase{"Return", 36, 0x1C}, ScanCase{"Tab", 23, 0x0F},
        ScanCase{"Q (A on AZERTY: the position counts)", 24, 0x10}, ScanCase{"left Alt", 64, 0x38},
        ScanCase{"Space", 65, 0x39}, ScanCase{"F10", 76, 0x44}, ScanCase{"keypad .", 91, 0x53},
        // Past the plain range: F11/F12, the 102nd key and the extended keys.
        ScanCase{"102nd key", 94, 0x56}, ScanCase{"F11", 95, 0x57}, ScanCase{"F12", 96, 0x58},
        ScanCase{"keypad Enter", 104, 0x9C}, ScanCase{"right Ctrl", 105, 0x9D},
        ScanCase{"right Alt", 108, 0xB8}, ScanCase{"Up", 111, 0xC8}, ScanCase{"Left", 113, 0xCB},
        ScanCase{"Down", 116, 0xD0}, ScanCase{"Delete", 119, 0xD3}, ScanCase{"Pause", 127, 0xC5},
        ScanCase{"left Windows key", 133, 0xDB}, ScanCase{"menu key", 135, 0xDD},
        // Keys DirectInput has no code for, and codes below the keyboard's range.
        ScanCase{"below the range", 0, -1}, ScanCase{"reserved", 8, -1},
        ScanCase{"Zenkaku/Hankaku", 93, -1}, ScanCase{"volume up", 123, -1}),
    // The key's name, with what a test name cannot hold ("Q (A on AZERTY...)") left out.
    [](const testing::TestParamInfo<ScanCase>& param) {
        std::string name;
        bool upper = true;
        for (const char* c = param.param.key; *c != '\0' && *c != '('; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) {
                name +=
                    upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
                upper = false;
            } else {
                upper = true;
            }
        }
        return name;
    });

TEST(StaticTextMarkup, ShowsMnemonicsAndEscapesMarkup) {
    const struct {
        const char* text;
        const char* markup;
    } cases[] = {
        {"Select graphic device", "Select graphic device"},
        {"Select &graphic device", "Select <u>g</u>raphic device"},
        {"Fish && Chips", "Fish &amp; Chips"},
        {"A trailing &", "A trailing &amp;"},
        {"<b>not bold</b>", "&lt;b&gt;not bold&lt;/b&gt;"},
        {"&<", "<u>&lt;</u>"},
        {"two\nlines", "two<br>lines"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::qt::StaticTextMarkup(QString::fromUtf8(c.text)).toStdString(), c.markup)
            << c.text;
    }
}

}  // namespace
