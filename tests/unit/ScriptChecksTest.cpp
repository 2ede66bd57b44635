// The script language's own checks: each check and each way of picking an entry fails when
// what it checks is not so, and says why. Every scenario rests on these checks, so a check
// that passed whatever the program showed would let every scenario pass with it.
//
// Each case runs the real program headless on a small machine (script-checks/machine.json), in
// a folder of its own, and expects the run to stop at the case's step with status 3 and the
// message naming that step.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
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

// The main dialog on the script-checks machine: the input devices "Keyboard", "USB Keyboard",
// "Pad" and "Pad" (1002), the first selected; the 3D devices (1013), the first selected, which
// antialiases (1004), and a second, which does not.
const std::string kMain = "wait window 102\n";
const std::string kDialog = "dialog 102 \"Quillmoor configuration utility\"";
const std::string kFront = "the window in front is " + kDialog;
const std::string kStill = " (and nothing else can happen)";
const std::string kPads = "control 1002 has items [\"Keyboard\" \"USB Keyboard\" \"Pad\" \"Pad\"]";
const std::string kNoDeviceBox =
    "\"No graphics device\" \"Quillmoor found no 3D graphics device that can run the game.\"";

// A script whose last step fails. The run stops there, naming the step by its line and its
// text, and says why; a check that waited for nothing else to happen says so too.
struct FailingCheck {
    std::string name;
    std::string script;
    std::string why;
    std::string machine = kMachine;
    bool settled = true;  // the step failed once nothing else could happen
};

void PrintTo(const FailingCheck& c, std::ostream* out) {
    *out << c.name;
}

// What the run says on standard error when it stops at the script's last step.
std::string StopAtLastStep(const FailingCheck& c) {
    const auto lines = std::count(c.script.begin(), c.script.end(), '\n') + 1;
    const std::string lastStep = c.script.substr(c.script.rfind('\n') + 1);
    return "play.script:" + std::to_string(lines) + ": " + lastStep + ": " + c.why +
           (c.settled ? kStill : "") + "\n";
}

class FailingScriptCheck : public testing::TestWithParam<FailingCheck> {};

TEST_P(FailingScriptCheck, StopsTheRunSayingWhy) {
    TempFolder folder("script-check");
    const Outcome run = RunScript(folder.Path(), GetParam().machine, GetParam().script + "\n");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.errors, StopAtLastStep(GetParam()));
}

const auto kName = [](const auto& test) { return test.param.name; };

const FailingCheck kFailingChecks[] = {
    // Each expectation, not met.
    {"ExpectCaptionOfAnotherWindow", kMain + "expect caption \"About Config\"", kFront},
    {"ExpectTextOfAControl", kMain + "expect text 1003 \"Audio Options\"",
     "control 1003 shows \"Video Options\""},
    {"ExpectEditOfACombo", kMain + "expect edit 1013 \"RGB Emulation\"",
     "control 1013 shows \"Direct3D HAL\""},
    {"ExpectDisabledOfAnEnabledControl", kMain + "expect disabled 1004", "control 1004 is enabled"},
    {"ExpectEnabledOfADisabledControl", kMain + "choose 1013 1\nexpect enabled 1004",
     "control 1004 is disabled"},
    {"ExpectCheckedOfAnUncheckedBox", kMain + "expect checked 1004", "control 1004 is unchecked"},
    {"ExpectUncheckedOfACheckedBox", kMain + "click 1004\nexpect unchecked 1004",
     "control 1004 is checked"},
    {"ExpectFocusOfAnotherControl", kMain + "expect focus 2", "control 2 does not have the focus"},
    {"ExpectSelectionOfAnotherEntry", kMain + "expect selection 1002 1",
     "control 1002 has selection 0"},
    {"ExpectSelectionLastOfTheFirst", kMain + "expect selection 1002 last",
     "control 1002 has selection 0"},
    {"ExpectControlTheDialogHasNot", kMain + "expect text 4242 \"\"",
     kDialog + " has no control 4242"},
    {"ExpectCheckTheLanguageHasNot", kMain + "expect colour 1002 \"red\"",
     "not an expectation this script language has", kMachine, false},
    {"ExpectMessageBoxWhenADialogIsInFront", kMain + "expect messagebox \"Config\" \"Text\"",
     kFront},
    {"ExpectMessageBoxOfAnotherText",
     "expect messagebox \"No graphics device\" \"Quillmoor found a device.\"",
     "the message box is " + kNoDeviceBox + " icon error", kNoDevice},
    {"ExpectMessageBoxOfAnotherIcon", "expect messagebox " + kNoDeviceBox + " icon warning",
     "the message box is " + kNoDeviceBox + " icon error", kNoDevice},

    // "expect items" compares every entry, in order: not only how many there are.
    {"ExpectItemsOneFewer", kMain + "expect items 1002 \"Keyboard\" \"USB Keyboard\" \"Pad\"",
     kPads},
    {"ExpectItemsOneMore",
     kMain + "expect items 1002 \"Keyboard\" \"USB Keyboard\" \"Pad\" \"Pad\" \"Pad\"", kPads},
    {"ExpectItemsAsManyButOneOtherText",
     kMain + "expect items 1002 \"Keyboard\" \"USB Keyboard\" \"Pad\" \"Pads\"", kPads},
    {"ExpectItemsAsManyInAnotherOrder",
     kMain + "expect items 1002 \"USB Keyboard\" \"Keyboard\" \"Pad\" \"Pad\"", kPads},
    {"ExpectItemsNoneOfAFullList", kMain + "expect items 1002", kPads},

    // A wait for what does not come, once nothing else can happen.
    {"WaitWindowById", kMain + "wait window 138", kFront},
    {"WaitWindowByCaption", kMain + "wait window \"Use\"", kFront},
    {"WaitMessageBox", kMain + "wait messagebox", kFront},

    // "choose" picks by position, or the first entry of a name: never another one.
    {"ChooseIndexPastTheEnd", kMain + "choose 1002 4", "combo box 1002 has no entry 4"},
    {"ChooseNegativeIndex", kMain + "choose 1002 -1", "combo box 1002 has no entry -1"},
    {"ChooseUnknownName", kMain + "choose 1002 \"Mouse\"", "combo box 1002 has no entry Mouse"},
    {"ChooseNameInAnotherCase", kMain + "choose 1002 \"pad\"", "combo box 1002 has no entry pad"},
    {"ChooseNotAComboBox", kMain + "choose 1008 0", "control 1008 is not a combo box"},
    {"ChooseNameOfTwoPicksTheFirst", kMain + "choose 1002 \"Pad\"\nexpect selection 1002 3",
     "control 1002 has selection 2"},
    {"ChooseIndexPicksThatEntry", kMain + "choose 1002 3\nexpect selection 1002 2",
     "control 1002 has selection 3"},

    // The simulated machine's checks of what the program did with a device.
    {"DeviceReadsOfAnUnreadPad", kMain + "reads pad1 1", "pad1 has been read 0 times"},
    {"DeviceLossOfAPadThatKeptItsInput", kMain + "lost pad1 1", "pad1 has not lost its input"},
};

INSTANTIATE_TEST_SUITE_P(Checks, FailingScriptCheck, testing::ValuesIn(kFailingChecks), kName);

}  // namespace
