// Which binding slot each action line's answer lands in, for full, longer and shorter lists.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "BindingEditor.h"

namespace {

using Slots = std::array<BYTE, INPUT_BINDING_COUNT>;

// The cases use each line's own number as its answer, so a value found in a slot tells which line
// was stored there.
struct TableCase {
    std::string name;
    bool joystick;
    std::vector<BYTE> answers;  // answer of line i
    Slots expected;             // starting from slots 0xA0 to 0xA8
};

void PrintTo(const TableCase& c, std::ostream* out) {
    *out << c.name;
}

class LineToSlot : public testing::TestWithParam<TableCase> {};

TEST_P(LineToSlot, AnswersLandInTheirSlots) {
    const TableCase& c = GetParam();
    InputDevice device{};
    for (int slot = 0; slot < INPUT_BINDING_COUNT; slot++) {
        // The answers are all below 0xA0, so a slot that still holds 0xA0 plus its index was left
        // alone.
        device.bindings[slot] = static_cast<BYTE>(0xA0 + slot);
    }
    // The count is what tells the store functions where the answers end; the shorter lists check
    // that slots of absent lines are not written.
    const auto count = static_cast<INT_PTR>(c.answers.size());
    if (c.joystick) {
        StoreJoystickAnswers(&device, c.answers.data(), count);
    } else {
        StoreKeyboardAnswers(&device, c.answers.data(), count);
    }
    Slots actual;
    // Copied into a std::array so that all slots are compared by value at once.
    std::copy(std::begin(device.bindings), std::end(device.bindings), actual.begin());
    EXPECT_EQ(actual, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, LineToSlot,
    testing::Values(
        TableCase{
            "KeyboardEightLines", false, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 0xA4, 7, 6, 4, 5}},
        TableCase{"KeyboardExtraLinesDropped",
                  false,
                  {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                  {0, 1, 2, 3, 0xA4, 7, 6, 4, 5}},
        TableCase{"KeyboardMissingLinesKeepSlots",
                  false,
                  {0, 1, 2, 3, 4},
                  {0, 1, 2, 3, 0xA4, 0xA5, 0xA6, 4, 0xA8}},
        TableCase{
            "JoystickFourLines", true, {0, 1, 2, 3}, {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 3, 2, 0, 1}},
        TableCase{"JoystickExtraLineDropped",
                  true,
                  {0, 1, 2, 3, 4},
                  {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 3, 2, 0, 1}},
        TableCase{"JoystickMissingLinesKeepSlots",
                  true,
                  {0, 1},
                  {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0, 1}}),
    [](const auto& test) { return test.param.name; });

TEST(KeyboardPosition, FirstSystemKeyboardElseZero) {
    InputDevice usbKeyboard{0, {0xB0000001, 0, 0x11D4, {0x80}}, nullptr, {}};
    InputDevice pad{1, {0xC0000001, 0, 0x11D4, {0x80}}, nullptr, {}};
    InputDevice system{0, GUID_SysKeyboard, nullptr, {}};
    InputDevice secondSystem{0, GUID_SysKeyboard, nullptr, {}};
    CInputManager manager;
    manager.m_devices.Add(&usbKeyboard);
    manager.m_devices.Add(&pad);
    // With no system keyboard listed the answer is 0, the same as for one found at the first
    // position.
    EXPECT_EQ(KeyboardPosition(&manager), 0);
    manager.m_devices.Add(&system);
    manager.m_devices.Add(&secondSystem);
    // The USB keyboard at 0 is passed over because its GUID is not GUID_SysKeyboard, and of the
    // two system entries at 2 and 3 the earlier wins.
    EXPECT_EQ(KeyboardPosition(&manager), 2);
    manager.m_devices.RemoveAll();  // the records are the test's own
}

}  // namespace
