// The capture boxes run tick by tick: each case plays the state of the keyboard and the pad at
// every 10 ms tick and checks at which tick the box ends and with what.
#include <gtest/gtest.h>

#include <string>

#include "JoystickBox.h"
#include "KEYBOARDBOX.h"
#include "SimulatedInput.h"

namespace input_test {
namespace {

constexpr BYTE kA = DIK_A;  // 0x1E
constexpr BYTE kB = DIK_B;  // 0x30

struct BoxCase {
    std::string name;
    std::vector<Tick> ticks;
    INT_PTR result;           // kNeverEnded when the box stays open through every tick
    std::size_t endTick;      // counted from 1
    int isButton;             // joystick box: what m_isButton says at the end
    bool deviceGone = false;  // the box ended as Cancel would, its devices gone
};

void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << c.name;
}

// `first`, then `idle` ticks with nothing pressed.
std::vector<Tick> ThenIdle(std::vector<Tick> first, std::size_t idle) {
    first.insert(first.end(), idle, Idle());
    return first;
}

class KeyboardBoxTicks : public testing::TestWithParam<BoxCase> {};

TEST_P(KeyboardBoxTicks, EndsAtTheTickAndWithTheCodeOfItsTable) {
    const BoxCase& c = GetParam();
    SimulatedInput input;
    ASSERT_TRUE(input.Ready());
    CKeyboardBox box(nullptr);
    TickDisplay& display = input.Play(c.ticks, box);
    box.m_deviceIndex = static_cast<std::int32_t>(kKeyboard);
    box.m_actionName = "Move up";
    EXPECT_EQ(box.DoModal(), c.result);
    if (c.result != kNeverEnded) {
        EXPECT_EQ(display.TicksPlayed(), c.endTick);
        EXPECT_EQ(box.m_deviceGone, c.deviceGone ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyboardBoxTicks,
    testing::Values(
        BoxCase{"PressThenRelease", {Idle(), Keys({kA}), Idle()}, kA, 3, -1},
        BoxCase{"HeldKeyKeepsItOpen",
                {Keys({kA}), Keys({kA}), Keys({kA}), Keys({kA}), Idle()},
                kA,
                5,
                -1},
        BoxCase{"LowerOfTwoKeys", {Keys({kA, kB}), Keys({kA, kB}), Idle()}, kA, 3, -1},
        BoxCase{"LowerReleasedFirstGivesTheOther", {Keys({kA, kB}), Keys({kB}), Idle()}, kB, 3, -1},
        BoxCase{
            "EscapeAndReturnAreKeys", {Keys({DIK_ESCAPE, DIK_RETURN}), Idle()}, DIK_ESCAPE, 2, -1},
        BoxCase{"NothingPressedStaysOpen", {Idle(), Idle(), Idle()}, kNeverEnded, 0, -1},
        BoxCase{
            "LostInputAcquiredAgainReadsAtOnce", {Keys({kA}), Idle().LosingKeyboard(0)}, kA, 2, -1},
        BoxCase{"FailedReacquireSeesNoRelease",
                {Keys({kA}), Idle().LosingKeyboard(2), Idle(), Idle()},
                kA,
                4,
                -1},
        BoxCase{"FailedReacquireSeesNoPress",
                {Keys({kA}).LosingKeyboard(1), Idle(), Idle()},
                kNeverEnded,
                0,
                -1},
        // Alt+F4 asks for the system's Close; the box ignores it and captures Alt and F4 as
        // keys: the lower one, Alt, when they come up.
        BoxCase{"CloseIsIgnoredAltAndF4AreKeys",
                {Keys({DIK_LMENU, DIK_F4}).AskingToClose(), Keys({DIK_LMENU, DIK_F4}), Idle()},
                DIK_LMENU,
                3,
                -1},
        BoxCase{"PendingReadIsNotRetried",
                {Keys({kA}), Idle().FailingKeyboardRead(E_PENDING), Idle()},
                kA,
                3,
                -1},
        // A keyboard that cannot be acquired again for a second (100 ticks in a row) leaves
        // nothing that could end the box: it ends as Cancel would. One back a tick earlier is
        // read as usual.
        BoxCase{"KeyboardGoneForASecondEndsAsCancel",
                ThenIdle({Keys({kA}), Idle().LosingKeyboard(1000)}, 99), IDCANCEL, 101, -1, true},
        BoxCase{"KeyboardBackBeforeASecondIsRead",
                ThenIdle({Keys({kA}), Idle().LosingKeyboard(99)}, 99), kA, 101, -1}),
    [](const auto& test) { return test.param.name; });

TEST(KeyboardBox, SecondCaptureStartsFromClearedFlags) {
    SimulatedInput input;
    ASSERT_TRUE(input.Ready());
    CKeyboardBox box(nullptr);
    box.m_deviceIndex = static_cast<std::int32_t>(kKeyboard);
    box.m_actionName = "Move up";
    input.Play({Keys({kA}), Idle()}, box);
    ASSERT_EQ(box.DoModal(), kA);

    TickDisplay& second = input.Play({Idle(), Idle(), Keys({kB}), Idle()}, box);
    box.m_actionName = "Move down";
    EXPECT_EQ(box.DoModal(), kB);
    EXPECT_EQ(second.TicksPlayed(), 4u);
}

class JoystickBoxTicks : public testing::TestWithParam<BoxCase> {};

TEST_P(JoystickBoxTicks, EndsAtTheTickAndWithTheCodeOfItsTable) {
    const BoxCase& c = GetParam();
    SimulatedInput input;
    ASSERT_TRUE(input.Ready());
    CJoystickBox box(nullptr);
    TickDisplay& display = input.Play(c.ticks, box);
    box.m_deviceIndex = static_cast<std::int32_t>(kPad);
    box.m_actionName = "Use";
    EXPECT_EQ(box.DoModal(), c.result);
    if (c.result != kNeverEnded) {
        EXPECT_EQ(display.TicksPlayed(), c.endTick);
        EXPECT_EQ(box.m_isButton, c.isButton);
        EXPECT_EQ(box.m_deviceGone, c.deviceGone ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, JoystickBoxTicks,
    testing::Values(
        BoxCase{"ButtonZero", {Buttons({0}), Idle()}, 0, 2, 1},
        BoxCase{"LowestOfTwoButtons", {Buttons({7, 3}), Idle()}, 3, 2, 1},
        BoxCase{"KeyWithoutButton", {Keys({kA}), Idle()}, kA, 2, 0},
        BoxCase{"HeldKeyKeepsItOpen", {Keys({kA}), Keys({kA}), Keys({kA}), Idle()}, kA, 4, 0},
        BoxCase{"KeyAndButtonAtOneTickEndsWhenButtonGoes",
                {KeysAndButtons({kA}, {5}), Keys({kA}), Keys({kA})},
                kA,
                2,
                0},
        BoxCase{"ButtonReleasedLastGivesTheButton",
                {Buttons({2}), KeysAndButtons({kA}, {2}), Buttons({2}), Idle()},
                2,
                4,
                1},
        BoxCase{"ButtonAfterKeyGivesTheButton", {Keys({kA}), Buttons({3}), Idle()}, 3, 3, 1},
        BoxCase{"KeyWhileArmedEndsWithTheKey", {Buttons({1}), Keys({kB})}, kB, 2, 0},
        BoxCase{"CloseIsIgnoredButtonIsCaptured",
                {Buttons({4}).AskingToClose(), Buttons({4}), Idle()},
                4,
                3,
                1},
        BoxCase{"StickAndHatAloneStayOpen",
                {StickAndHatMoved(), StickAndHatMoved(), Idle()},
                kNeverEnded,
                0,
                -1},
        BoxCase{"FailedPadReacquireSeesNoRelease",
                {Buttons({1}), Idle().LosingPad(1), Idle()},
                1,
                3,
                1},
        BoxCase{"FailedKeyboardReacquireSeesNoRelease",
                {Buttons({1}), Idle().LosingKeyboard(1), Idle()},
                1,
                3,
                1},
        BoxCase{"FailedPadReadIsNotRetried",
                {Buttons({1}), Idle().FailingPadRead(DIERR_GENERIC), Idle()},
                1,
                3,
                1},
        // The pad unplugged with button 2 held: its ticks read nothing, so the key held while it
        // is away does not end the box at once, as it would with the pad read; released, it does.
        BoxCase{"FailedPadLeavesTheKeysToEndIt",
                {Buttons({2}), Buttons({2}).LosingPad(10), KeysAndButtons({kA}, {2}), Buttons({2})},
                kA,
                4,
                0},
        // The key came and went while button 5 stayed down: the box, armed by the button, waits
        // for a pad that can be read.
        BoxCase{"FailedPadDoesNotEndABoxArmedByAHeldButton",
                {KeysAndButtons({kA}, {5}), Buttons({5}), Buttons({5}).LosingPad(10), Buttons({5})},
                kNeverEnded,
                0,
                -1},
        // The pad and the keyboard gone for a second: nothing could end the box, which ends as
        // Cancel would. With the keyboard left, a pad gone for good keeps it open.
        BoxCase{"PadAndKeyboardGoneForASecondEndAsCancel",
                ThenIdle({Buttons({1}), Idle().LosingPad(1000).LosingKeyboard(1000)}, 99), IDCANCEL,
                101, 1, true},
        BoxCase{"PadGoneWithTheKeyboardLeftStaysOpen",
                ThenIdle({Buttons({5}), Buttons({5}).LosingPad(1000)}, 150), kNeverEnded, 0, -1},
        BoxCase{"KeysOfTheSecondKeyboardAreNotWatched",
                {SecondKeyboardKeys({kA}), Idle(), Idle()},
                kNeverEnded,
                0,
                -1}),
    [](const auto& test) { return test.param.name; });

TEST(CaptureBoxes, EscapeAndReturnKeyDownsAreDroppedOtherMessagesPass) {
    const MSG escapeDown{nullptr, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    const MSG returnDown{nullptr, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    const MSG escapeUp{nullptr, WM_KEYUP, VK_ESCAPE, 0, 0, {}};
    const MSG f1Down{nullptr, WM_KEYDOWN, VK_F1, 0, 0, {}};
    EXPECT_TRUE(IsDialogClosingKey(&escapeDown));
    EXPECT_TRUE(IsDialogClosingKey(&returnDown));
    EXPECT_FALSE(IsDialogClosingKey(&escapeUp));
    EXPECT_FALSE(IsDialogClosingKey(&f1Down));
}

}  // namespace
}  // namespace input_test
