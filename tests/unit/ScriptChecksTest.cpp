// The script language's own checks: each check and each way of picking an entry fails when
// what it checks is not so, and says why. Every scenario rests on these checks, so a check
// that passed whatever the program showed would let every scenario pass with it.
//
// Each case runs the real program headless on a small machine (script-checks/machine.json), in
// a folder of its own, and expects the run to stop at the case's step with status 3 and the
// message naming that step.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string errors;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Config in `folder`, with the demo's .lan files, on the machine at `machine` (from the
// repository's top), under the script `play.script`.
Outcome RunScript(const fs::path& folder, const std::string& machine, const std::string& script) {
    const fs::path source(CONFIG_SOURCE_DIR);
    for (const char* name : {"Config.lan", "keyboard.lan", "joystick.lan"}) {
        fs::copy_file(source / "demo" / name, folder / name);
    }
    std::ofstream(folder / "play.script") << script;
    const std::string command =
        "cd '" + folder.string() +
        "' && env -u LC_ALL -u LC_CTYPE -u LANG -u CONFIG_CODEPAGE CONFIG_DISPLAY=headless "
        "CONFIG_SCRIPT=play.script CONFIG_MACHINE='" +
        (source / machine).string() + "' '" CONFIG_BINARY "' > trace 2> errors";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(folder / "errors")};
}

const std::string kMachine = "tests/unit/script-checks/machine.json";
// Direct3D in software only: the program shows its no-device message box at once.
const std::string kNoDevice = "demo/machines/no-3d.json";

struct FailingCheck {
    std::string name;
    std::string script;
    std::string message;  // where it stops and why: "LINE: STEP: why"
    std::string machine = kMachine;
};

void PrintTo(const FailingCheck& c, std::ostream* out) {
    *out << c.name;
}

class FailingScriptCheck : public testing::TestWithParam<FailingCheck> {};

TEST_P(FailingScriptCheck, StopsTheRunSayingWhy) {
    TempFolder folder("script-check");
    const Outcome run = RunScript(folder.Path(), GetParam().machine, GetParam().script + "\n");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.errors, "play.script:" + GetParam().message + "\n");
}

const auto kName = [](const auto& test) { return test.param.name; };

// The main dialog on the script-checks machine: the input devices "Keyboard", "USB Keyboard",
// "Pad" and "Pad" (1002), the first selected; the 3D devices (1013), the first selected, which
// antialiases (1004), and a second, which does not.
const std::string kMain = "wait window 102\n";
const std::string kDialog = "dialog 102 \"Quillmoor configuration utility\"";
const std::string kFront = "the window in front is " + kDialog;
const std::string kWaited = " (after waiting 10000 ms)";
const std::string kStill = " (and nothing else can happen)";

INSTANTIATE_TEST_SUITE_P(
    Expect, FailingScriptCheck,
    testing::Values(
        FailingCheck{"CaptionOfAnotherWindow", kMain + "expect caption \"About Config\"",
                     "2: expect caption \"About Config\": " + kFront + kStill},
        FailingCheck{"TextOfAControl", kMain + "expect text 1003 \"Audio Options\"",
                     "2: expect text 1003 \"Audio Options\": control 1003 shows \"Video "
                     "Options\"" +
                         kStill},
        FailingCheck{"EditOfACombo", kMain + "expect edit 1013 \"RGB Emulation\"",
                     "2: expect edit 1013 \"RGB Emulation\": control 1013 shows \"Direct3D "
                     "HAL\"" +
                         kStill},
        FailingCheck{"DisabledOfAnEnabledControl", kMain + "expect disabled 1004",
                     "2: expect disabled 1004: control 1004 is enabled" + kStill},
        FailingCheck{"EnabledOfADisabledControl", kMain + "choose 1013 1\nexpect enabled 1004",
                     "3: expect enabled 1004: control 1004 is disabled" + kStill},
        FailingCheck{"CheckedOfAnUncheckedBox", kMain + "expect checked 1004",
                     "2: expect checked 1004: control 1004 is unchecked" + kStill},
        FailingCheck{"UncheckedOfACheckedBox", kMain + "click 1004\nexpect unchecked 1004",
                     "3: expect unchecked 1004: control 1004 is checked" + kStill},
        FailingCheck{"FocusOfAnotherControl", kMain + "expect focus 2",
                     "2: expect focus 2: control 2 does not have the focus" + kStill},
        FailingCheck{"SelectionOfAnotherEntry", kMain + "expect selection 1002 1",
                     "2: expect selection 1002 1: control 1002 has selection 0" + kStill},
        FailingCheck{"SelectionLastOfTheFirst", kMain + "expect selection 1002 last",
                     "2: expect selection 1002 last: control 1002 has selection 0" + kStill},
        FailingCheck{"ControlTheDialogHasNot", kMain + "expect text 4242 \"\"",
                     "2: expect text 4242 \"\": " + kDialog + " has no control 4242" + kStill},
        FailingCheck{"CheckTheLanguageHasNot", kMain + "expect colour 1002 \"red\"",
                     "2: expect colour 1002 \"red\": not an expectation this script language has"},
        FailingCheck{"MessageBoxWhenADialogIsInFront",
                     kMain + "expect messagebox \"Config\" \"Text\"",
                     "2: expect messagebox \"Config\" \"Text\": " + kFront + kStill},
        FailingCheck{"MessageBoxOfAnotherText",
                     "expect messagebox \"No graphics device\" \"Quillmoor found a device.\"",
                     "1: expect messagebox \"No graphics device\" \"Quillmoor found a device.\": "
                     "the message box is \"No graphics device\" \"Quillmoor found no 3D graphics "
                     "device that can run the game.\" icon error" +
                         kStill,
                     kNoDevice},
        FailingCheck{"MessageBoxOfAnotherIcon",
                     "expect messagebox \"No graphics device\" \"Quillmoor found no 3D graphics "
                     "device that can run the game.\" icon warning",
                     "1: expect messagebox \"No graphics device\" \"Quillmoor found no 3D "
                     "graphics device that can run the game.\" icon warning: the message box is "
                     "\"No graphics device\" \"Quillmoor found no 3D graphics device that can run "
                     "the game.\" icon error" +
                         kStill,
                     kNoDevice}),
    kName);

// "expect items" compares every entry, in order: not only how many there are.
INSTANTIATE_TEST_SUITE_P(
    ExpectItems, FailingScriptCheck,
    testing::Values(
        FailingCheck{"OneFewer", kMain + "expect items 1002 \"Keyboard\" \"USB Keyboard\" \"Pad\"",
                     "2: expect items 1002 \"Keyboard\" \"USB Keyboard\" \"Pad\": control 1002 "
                     "has items [\"Keyboard\" \"USB Keyboard\" \"Pad\" \"Pad\"]" +
                         kStill},
        FailingCheck{"OneMore",
                     kMain + "expect items 1002 \"Keyboard\" \"USB Keyboard\" \"Pad\" \"Pad\" "
                             "\"Pad\"",
                     "2: expect items 1002 \"Keyboard\" \"USB Keyboard\" \"Pad\" \"Pad\" "
                     "\"Pad\": control 1002 has items [\"Keyboard\" \"USB Keyboard\" \"Pad\" "
                     "\"Pad\"]" +
                         kStill},
        FailingCheck{"AsManyButOneOtherText",
                     kMain + "expect items 1002 \"Keyboard\" \"USB Keyboard\" \"Pad\" \"Pads\"",
                     "2: expect items 1002 \"Keyboard\" \"USB Keyboard\" \"Pad\" \"Pads\": "
                     "control 1002 has items [\"Keyboard\" \"USB Keyboard\" \"Pad\" "
                     "\"Pad\"]" +
                         kStill},
        FailingCheck{"AsManyInAnotherOrder",
                     kMain + "expect items 1002 \"USB Keyboard\" \"Keyboard\" \"Pad\" \"Pad\"",
                     "2: expect items 1002 \"USB Keyboard\" \"Keyboard\" \"Pad\" \"Pad\": "
                     "control 1002 has items [\"Keyboard\" \"USB Keyboard\" \"Pad\" "
                     "\"Pad\"]" +
                         kStill},
        FailingCheck{"NoneOfAFullList", kMain + "expect items 1002",
                     "2: expect items 1002: control 1002 has items [\"Keyboard\" \"USB "
                     "Keyboard\" \"Pad\" \"Pad\"]" +
                         kStill}),
    kName);

INSTANTIATE_TEST_SUITE_P(Wait, FailingScriptCheck,
                         testing::Values(FailingCheck{"WindowById", kMain + "wait window 138",
                                                      "2: wait window 138: " + kFront + kStill},
                                         FailingCheck{"WindowByCaption",
                                                      kMain + "wait window \"Use\"",
                                                      "2: wait window \"Use\": " + kFront + kStill},
                                         FailingCheck{"MessageBox", kMain + "wait messagebox",
                                                      "2: wait messagebox: " + kFront + kStill}),
                         kName);

// "choose" picks by position, or the first entry of a name: never another one.
INSTANTIATE_TEST_SUITE_P(
    Choose, FailingScriptCheck,
    testing::Values(
        FailingCheck{"IndexPastTheEnd", kMain + "choose 1002 4",
                     "2: choose 1002 4: combo box 1002 has no entry 4" + kStill},
        FailingCheck{"NegativeIndex", kMain + "choose 1002 -1",
                     "2: choose 1002 -1: combo box 1002 has no entry -1" + kStill},
        FailingCheck{"UnknownName", kMain + "choose 1002 \"Mouse\"",
                     "2: choose 1002 \"Mouse\": combo box 1002 has no entry Mouse" + kStill},
        FailingCheck{"NameInAnotherCase", kMain + "choose 1002 \"pad\"",
                     "2: choose 1002 \"pad\": combo box 1002 has no entry pad" + kStill},
        FailingCheck{"NotAComboBox", kMain + "choose 1008 0",
                     "2: choose 1008 0: control 1008 is not a combo box" + kStill},
        FailingCheck{"NameOfTwoPicksTheFirst",
                     kMain + "choose 1002 \"Pad\"\nexpect selection 1002 3",
                     "3: expect selection 1002 3: control 1002 has selection 2" + kStill},
        FailingCheck{"IndexPicksThatEntry", kMain + "choose 1002 3\nexpect selection 1002 2",
                     "3: expect selection 1002 2: control 1002 has selection 3" + kStill}),
    kName);

// The simulated machine's checks of what the program did with a device.
INSTANTIATE_TEST_SUITE_P(
    Device, FailingScriptCheck,
    testing::Values(FailingCheck{"ReadsOfAnUnreadPad", kMain + "reads pad1 1",
                                 "2: reads pad1 1: pad1 has been read 0 times" + kStill},
                    FailingCheck{"LossOfAPadThatKeptItsInput", kMain + "lost pad1 1",
                                 "2: lost pad1 1: pad1 has not lost its input" + kStill}),
    kName);

}  // namespace
