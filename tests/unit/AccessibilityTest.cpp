// What a screen reader is told about the standard dialog controls: the label that names a
// control without text of its own, and the names themselves, by Windows' rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Accessibility.h"

namespace {

using platform::AccessibleLabelOf;
using platform::AccessibleNameOf;
using platform::Window;
using platform::WindowKind;

// One control of a dialog, in the dialog's order.
struct Control {
    WindowKind kind;
    DWORD style;
    const char* text;
    // Only the hidden cases write this fourth value; the others leave it out and get a visible
    // control.
    bool visible = true;
};

// WS_GROUP on a label does not hide it from the search: LabelRightBefore expects such a label to
// be found, while the same bit on a check box in NotOverAGroupStart ends the search.
constexpr DWORD kLabel = SS_LEFT | WS_GROUP;
// The tab stop bit is what makes a visible button end the search. Cases that want a button to be
// passed over write BS_PUSHBUTTON without it, or hide the button.
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCombo = CBS_DROPDOWN | WS_TABSTOP;

struct LabelCase {
    const char* name;
    std::vector<Control> dialog;  // the last control is the one asked about
    int label;                    // its index in the dialog, or -1 for none
};

// Parameters only, no shared state: each case builds its own windows, so the cases do not depend
// on their order.
class LabelTest : public testing::TestWithParam<LabelCase> {};

TEST_P(LabelTest, FoundBackToTheNextTabStop) {
    const LabelCase& c = GetParam();
    std::vector<Window> windows;
    for (const Control& control : c.dialog) {
        Window& window = windows.emplace_back();
        window.kind = control.kind;
        // Visibility is stored twice, as the style bit here and as the field below, so the two
        // agree whichever one the lookup reads.
        window.style = control.style | (control.visible ? WS_VISIBLE : 0);
        window.text = control.text;
        window.visible = control.visible;
    }
    // The pointers are gathered in a second loop because emplace_back may move the vector's
    // elements while it grows; after the first loop the addresses stay put.
    std::vector<const Window*> siblings;
    for (const Window& window : windows) {
        siblings.push_back(&window);
    }
    const Window* label = AccessibleLabelOf(windows.back(), siblings);
    // Compares addresses, not texts, so a different label with the same words would fail. The sign
    // is tested before the cast, since -1 as a size_t would be a huge index.
    EXPECT_EQ(label, c.label < 0 ? nullptr : &windows[static_cast<std::size_t>(c.label)]);
}

const Control kDeviceLabel{WindowKind::Static, kLabel, "Select &graphic device"};
const Control kCombo1{WindowKind::ComboBox, kCombo, ""};

// Read each dialog from its end backwards. In MainDialogDeviceList the list is at index 8 and
// Configure... at 7 is a visible tab stop, so the search ends there and the labels at 6 and 4 are
// not reached.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, LabelTest,
    testing::Values(
        LabelCase{"LabelRightBefore", {kDeviceLabel, kCombo1}, 0},
        LabelCase{"GroupBoxRightBefore", {{WindowKind::Button, BS_GROUPBOX, "Video"}, kCombo1}, 0},
        LabelCase{"OverAControlThatIsNoTabStop",
                  {kDeviceLabel, {WindowKind::Button, BS_PUSHBUTTON, "Go"}, kCombo1},
                  0},
        LabelCase{"OverAHiddenTabStop",
                  {kDeviceLabel, {WindowKind::Button, kButton, "Go", false}, kCombo1},
                  0},
        LabelCase{
            "AHiddenLabelStillNames", {{WindowKind::Static, kLabel, "Hidden", false}, kCombo1}, 0},
        LabelCase{
            "TheNearestLabel", {{WindowKind::Static, kLabel, "First"}, kDeviceLabel, kCombo1}, 1},
        LabelCase{"NotOverAVisibleTabStop",
                  {kDeviceLabel, {WindowKind::Button, kButton, "Configure..."}, kCombo1},
                  -1},
        LabelCase{"NotOverAnotherList", {kDeviceLabel, kCombo1, kCombo1}, -1},
        LabelCase{"NotOverAGroupStart",
                  {kDeviceLabel, {WindowKind::Button, BS_AUTOCHECKBOX | WS_GROUP, "Tick"}, kCombo1},
                  -1},
        LabelCase{"NothingBefore", {kCombo1}, -1},
        LabelCase{
            "AButtonHasTextOfItsOwn", {kDeviceLabel, {WindowKind::Button, kButton, "Go"}}, -1},
        // The main dialog puts its lists last, after Configure..., so neither list has a
        // label: Windows names them by nothing.
        LabelCase{"MainDialogDeviceList",
                  {{WindowKind::Button, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK"},
                   {WindowKind::Button, kButton, "Cancel"},
                   {WindowKind::Button, BS_GROUPBOX, "Video Options"},
                   {WindowKind::Button, BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED, "Enable"},
                   {WindowKind::Static, kLabel, "Select graphic device"},
                   {WindowKind::Button, BS_GROUPBOX, "Input Options"},
                   {WindowKind::Static, kLabel, "Select input device"},
                   {WindowKind::Button, kButton, "Configure..."},
                   kCombo1},
                  -1}),
    [](const testing::TestParamInfo<LabelCase>& param) { return std::string(param.param.name); });

// A button or label loses its single & and shows && as one, so "Fish && Chips" gives "Fish &
// Chips"; captions, message boxes and SS_NOPREFIX labels keep their text as written.
TEST(AccessibleName, ByKindOfWindow) {
    const struct {
        WindowKind kind;
        DWORD style;
        const char* text;
        const char* name;
    } cases[] = {
        {WindowKind::Dialog, 0, "&Caption && more", "&Caption && more"},
        {WindowKind::MessageBox, 0, "Fatal Error!", "Fatal Error!"},
        {WindowKind::Button, BS_PUSHBUTTON, "&Configure...", "Configure..."},
        {WindowKind::Button, BS_AUTOCHECKBOX, "Enable &fullscene", "Enable fullscene"},
        {WindowKind::Button, BS_GROUPBOX, "Fish && Chips", "Fish & Chips"},
        {WindowKind::Static, SS_LEFT, "Select &graphic device&", "Select graphic device"},
        {WindowKind::Static, SS_LEFT | SS_NOPREFIX, "Config & Co", "Config & Co"},
        {WindowKind::Static, SS_ICON, "", ""},
        {WindowKind::ComboBox, CBS_DROPDOWN, "Direct3D HAL", ""},
    };
    // Without a label the name can come only from the window's own text. For the combo box that
    // text is its current value, so the expected name is empty.
    for (const auto& c : cases) {
        Window window;
        window.kind = c.kind;
        window.style = c.style;
        window.text = c.text;
        EXPECT_EQ(AccessibleNameOf(window, nullptr), c.name) << c.text;
    }
    Window label;
    label.kind = WindowKind::Static;
    label.text = "Select &input device";
    // With a label the combo box takes the label's text, stripped of its &, and "Keyboard" must
    // not appear in the name.
    Window combo;
    combo.kind = WindowKind::ComboBox;
    combo.text = "Keyboard";
    EXPECT_EQ(AccessibleNameOf(combo, &label), "Select input device");
}

}  // namespace
