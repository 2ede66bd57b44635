// DirectInput's rules on the simulated machine, the manager's use of them, and the machine
// file's input part.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "DirectInputFixture.h"
#include "SimMachine.h"
#include "SimulatedInput.h"

namespace input_test {
namespace {

// Drives device calls against a simulated machine and checks the answers, then runs CInputManager
// over such a machine and feeds faulty input parts to the machine file's readers. In the fixture's
// tests a state, loss or failure is set on m_hardware by device index and comes out through a
// device opened on the same hardware. SetUp installs that hardware before a device is opened, and
// a test gives its devices back before TearDown releases DirectInput. The window manager and the
// object counts are reached globally, so tests release keys they pressed and compare counts with a
// snapshot.
class DirectInputDevices : public DirectInputFixture<> {
protected:
    void SetUp() override {
        m_hardware = std::make_shared<platform::sim::SimInputHardware>(KeyboardAndPad());
        StartDirectInput(m_hardware);
    }

    const GUID& PadGuid() const { return m_hardware->Devices()[kPad].instanceGuid; }

    std::shared_ptr<platform::sim::SimInputHardware> m_hardware;
};

TEST_F(DirectInputDevices, ReadingWithTheOtherKindsFormatFails) {
    BYTE keys[256];
    DIJOYSTATE state;
    // Open expects SetDataFormat to take the joystick format even for a keyboard; the mismatch
    // shows only when the state is read.
    IDirectInputDevice7A* keyboard = Open(GUID_SysKeyboard, &c_dfDIJoystick);
    IDirectInputDevice7A* pad = Open(PadGuid(), &c_dfDIJoystick);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof state, &state), DIERR_INVALIDPARAM);
    // The size must be that of the format set: 256 bytes are asked here, but DIJOYSTATE has 80.
    // The refusal costs nothing more, as the next read succeeds with the right size and no new
    // Acquire.
    EXPECT_EQ(pad->GetDeviceState(sizeof keys, keys), DIERR_INVALIDPARAM);
    EXPECT_EQ(pad->GetDeviceState(sizeof state, &state), DI_OK);
    Close({keyboard, pad});
}

TEST_F(DirectInputDevices, LostInputIsReportedUntilAcquiredAgain) {
    DIJOYSTATE state;
    IDirectInputDevice7A* pad = Open(PadGuid(), &c_dfDIJoystick);
    m_hardware->SetButton(kPad, 6, true);
    // The second argument is how many attempts to acquire fail after the loss. With 1, the first
    // Acquire below fails and the second succeeds.
    m_hardware->LoseInputAtNextRead(kPad, 1);
    EXPECT_EQ(pad->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
    EXPECT_EQ(pad->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
    // The loss is answered by the attempt to acquire it again: once that failed, the device is
    // simply not acquired (tests/common/DeviceStateCases.h).
    EXPECT_TRUE(FAILED(pad->Acquire()));
    EXPECT_EQ(pad->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
    EXPECT_EQ(pad->Acquire(), DI_OK);
    ASSERT_EQ(pad->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.rgbButtons[6], 0x80);
    EXPECT_EQ(state.rgdwPOV[0], 0xFFFFFFFFu);  // a centred hat: every byte has its high bit set
    Close({pad});
}

TEST_F(DirectInputDevices, EachKeyboardHasItsOwnKeys) {
    BYTE first[256];
    BYTE second[256];
    IDirectInputDevice7A* keyboard = Open(GUID_SysKeyboard, &c_dfDIKeyboard);
    IDirectInputDevice7A* other =
        Open(m_hardware->Devices()[kSecondKeyboard].instanceGuid, &c_dfDIKeyboard);
    platform::WindowManager::Instance().KeyEvent(DIK_A, true);  // the keyboard the display feeds
    ASSERT_EQ(m_hardware->SetKey(kSecondKeyboard, DIK_B, true), "");
    ASSERT_EQ(keyboard->GetDeviceState(sizeof first, first), DI_OK);
    ASSERT_EQ(other->GetDeviceState(sizeof second, second), DI_OK);
    EXPECT_EQ(first[DIK_A], 0x80);
    EXPECT_EQ(first[DIK_B], 0x00);
    EXPECT_EQ(second[DIK_A], 0x00);
    EXPECT_EQ(second[DIK_B], 0x80);
    EXPECT_NE(m_hardware->SetKey(kPad, DIK_A, true), "");
    // The window manager outlives the test, and TearDown does not release its keys; DIK_A would
    // otherwise still be down for the next test.
    platform::WindowManager::Instance().Keyboard().ReleaseAll();
    Close({keyboard, other});
}

// A failed read writes nothing. E_PENDING fails that read alone; DIERR_NOTACQUIRED means the
// device was taken away, until it is acquired again.
TEST_F(DirectInputDevices, ReadFailuresAnswerAsDirectInputDoes) {
    DIJOYSTATE state;
    IDirectInputDevice7A* pad = Open(PadGuid(), &c_dfDIJoystick);
    m_hardware->SetButton(kPad, 2, true);
    m_hardware->FailNextRead(kPad, E_PENDING);
    // 0x55 is neither of the values a read gives a button, 0x00 or 0x80, so a failed read that
    // wrote to the buffer would show.
    state.rgbButtons[2] = 0x55;
    EXPECT_EQ(pad->GetDeviceState(sizeof state, &state), E_PENDING);
    EXPECT_EQ(state.rgbButtons[2], 0x55);
    ASSERT_EQ(pad->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.rgbButtons[2], 0x80);

    // One failure is set, yet two reads fail: the first takes the acquisition away, and the second
    // finds the device not acquired.
    m_hardware->FailNextRead(kPad, DIERR_NOTACQUIRED);
    EXPECT_EQ(pad->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
    EXPECT_EQ(pad->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
    EXPECT_EQ(pad->Acquire(), DI_OK);
    EXPECT_EQ(pad->GetDeviceState(sizeof state, &state), DI_OK);
    Close({pad});
}

// A background device reads whichever window is in front; a foreground one loses its input
// when another window comes in front and is acquired again only when its window is back.
TEST_F(DirectInputDevices, ForegroundDevicesReadOnlyWhileTheirWindowIsInFront) {
    auto& manager = platform::WindowManager::Instance();
    DIJOYSTATE state;
    BYTE keys[256];
    IDirectInputDevice7A* background = Open(GUID_SysKeyboard, &c_dfDIKeyboard);
    IDirectInputDevice7A* pad = nullptr;
    // Created by hand because Open would choose DISCL_BACKGROUND. The data format has to be set
    // before Acquire, and the foreground level needs the window it is tied to.
    ASSERT_EQ(m_input->CreateDeviceEx(PadGuid(), IID_IDirectInputDevice7A,
                                      reinterpret_cast<LPVOID*>(&pad), nullptr),
              DI_OK);
    ASSERT_EQ(pad->SetDataFormat(&c_dfDIJoystick), DI_OK);
    ASSERT_EQ(pad->SetCooperativeLevel(m_window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    EXPECT_EQ(pad->Acquire(), DIERR_OTHERAPPHASPRIO) << "its window is not shown yet";
    ShowWindow(m_window, SW_SHOW);
    ASSERT_EQ(pad->Acquire(), DI_OK);
    EXPECT_EQ(pad->GetDeviceState(sizeof state, &state), DI_OK);

    const HWND box = manager.CreateDialogWindow(136, m_window, nullptr);
    ShowWindow(box, SW_SHOW);
    EXPECT_EQ(background->GetDeviceState(sizeof keys, keys), DI_OK);
    EXPECT_EQ(pad->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
    EXPECT_EQ(pad->Acquire(), DIERR_OTHERAPPHASPRIO);
    // A refused Acquire leaves the loss standing here, unlike the failed one in
    // LostInputIsReportedUntilAcquiredAgain, after which reads give DIERR_NOTACQUIRED.
    EXPECT_EQ(pad->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
    manager.Destroy(box);
    EXPECT_EQ(pad->Acquire(), DI_OK);
    EXPECT_EQ(pad->GetDeviceState(sizeof state, &state), DI_OK);
    Close({background, pad});
}

// No keyboard in exclusive background use, and one exclusive user of a device at a time.
TEST_F(DirectInputDevices, ExclusiveUseAsDirectInputAllowsIt) {
    IDirectInputDevice7A* keyboard = nullptr;
    ASSERT_EQ(m_input->CreateDeviceEx(GUID_SysKeyboard, IID_IDirectInputDevice7A,
                                      reinterpret_cast<LPVOID*>(&keyboard), nullptr),
              DI_OK);
    EXPECT_EQ(keyboard->SetCooperativeLevel(m_window, DISCL_EXCLUSIVE | DISCL_BACKGROUND),
              DIERR_UNSUPPORTED);
    // 0x10 holds neither DISCL_FOREGROUND (4) nor DISCL_BACKGROUND (8), and a cooperative level
    // must name one of the two.
    EXPECT_EQ(keyboard->SetCooperativeLevel(m_window, DISCL_NONEXCLUSIVE | 0x10),
              DIERR_INVALIDPARAM);
    keyboard->Release();

    IDirectInputDevice7A* pads[2] = {};
    for (IDirectInputDevice7A*& pad : pads) {
        ASSERT_EQ(m_input->CreateDeviceEx(PadGuid(), IID_IDirectInputDevice7A,
                                          reinterpret_cast<LPVOID*>(&pad), nullptr),
                  DI_OK);
        ASSERT_EQ(pad->SetDataFormat(&c_dfDIJoystick), DI_OK);
        // Both objects stand for the same pad and both may ask for exclusive use; the conflict is
        // only decided at Acquire.
        ASSERT_EQ(pad->SetCooperativeLevel(m_window, DISCL_EXCLUSIVE | DISCL_BACKGROUND), DI_OK);
    }
    EXPECT_EQ(pads[0]->Acquire(), DI_OK);
    EXPECT_EQ(pads[1]->Acquire(), DIERR_OTHERAPPHASPRIO);
    pads[0]->Unacquire();
    EXPECT_EQ(pads[1]->Acquire(), DI_OK);
    for (IDirectInputDevice7A* pad : pads) {
        pad->Unacquire();
        pad->Release();
    }
}

TEST_F(DirectInputDevices, CountsWhatWasNotGivenBackProperly) {
    const platform::InputObjectCounts before = platform::CountInputObjects();
    IDirectInputDevice7A* keyboard = Open(GUID_SysKeyboard, &c_dfDIKeyboard);
    EXPECT_EQ(platform::CountInputObjects().deviceObjects, before.deviceObjects + 1);
    keyboard->Release();  // still acquired
    keyboard->Release();  // once too often
    const platform::InputObjectCounts after = platform::CountInputObjects();
    // Two releases take off only one object: the count goes up by one in Open and back down by
    // one, and the surplus release is counted in releasedTooOften.
    EXPECT_EQ(after.deviceObjects, before.deviceObjects);
    EXPECT_EQ(after.releasedWhileAcquired, before.releasedWhileAcquired + 1);
    EXPECT_EQ(after.releasedTooOften, before.releasedTooOften + 1);
}

TEST(InputManager, ListsKeyboardsAndJoysticksInOrderAndGivesEverythingBack) {
    auto machine = KeyboardAndPad();
    platform::sim::SimInputHardware::Device mouse;
    mouse.description.devType = DIDEVTYPE_MOUSE;
    mouse.description.instanceGuid = GUID_SysMouse;
    mouse.id = "mouse";
    // Copied while kPad still indexes the pad; the inserts below shift the positions. The changed
    // GUID and id make it a second device rather than a repeat of the pad.
    platform::sim::SimInputHardware::Device stuck = machine.devices[kPad];
    stuck.description.instanceGuid.Data1 = 0xDEAD;
    stuck.id = "stuck";
    // Only Acquire fails, so the device can still be created and is given up late, with an object
    // already there to release.
    stuck.failingSteps = {platform::InputStep::Acquire};
    machine.devices.insert(machine.devices.begin(), mouse);
    // begin() is taken anew because the first insert invalidates iterators. The list is now the
    // mouse, the stuck pad and then the machine's own devices, so the ones to be skipped come
    // first.
    machine.devices.insert(machine.devices.begin() + 1, stuck);
    platform::SetInputHardware(std::make_shared<platform::sim::SimInputHardware>(machine));
    HWND window = platform::WindowManager::Instance().CreateDialogWindow(102, nullptr, nullptr);
    const platform::InputObjectCounts before = platform::CountInputObjects();

    auto* manager = new CInputManager;
    ASSERT_TRUE(manager->Init(window));
    // Five devices are plugged in and three are listed: the mouse is neither keyboard nor
    // joystick, and the stuck pad drops out without making Init fail.
    ASSERT_EQ(manager->m_devices.GetSize(), 3);
    const auto* keyboard = static_cast<InputDevice*>(manager->m_devices[0]);
    const auto* pad = static_cast<InputDevice*>(manager->m_devices[1]);
    EXPECT_EQ(keyboard->isJoystick, 0);
    EXPECT_TRUE(IsEqualGUID(keyboard->instanceGuid, GUID_SysKeyboard));
    EXPECT_EQ(std::vector<BYTE>(keyboard->bindings, keyboard->bindings + 9),
              std::vector<BYTE>({0xC8, 0xD0, 0xCB, 0xCD, 0x01, 0x58, 0x9D, 0x1C, 0x36}));
    EXPECT_EQ(pad->isJoystick, 1);
    EXPECT_EQ(std::vector<BYTE>(pad->bindings, pad->bindings + 9),
              std::vector<BYTE>({0, 0, 0, 0, 0, 4, 2, 3, 1}));
    delete manager;

    const platform::InputObjectCounts after = platform::CountInputObjects();
    EXPECT_EQ(after.directInputObjects, before.directInputObjects);
    EXPECT_EQ(after.deviceObjects, before.deviceObjects);
    EXPECT_EQ(after.releasedWhileAcquired, before.releasedWhileAcquired);
    EXPECT_EQ(after.releasedTooOften, before.releasedTooOften);
    platform::WindowManager::Instance().Destroy(window);
    platform::SetInputHardware(nullptr);
}

struct BadPart {
    std::string name;
    std::string input;  // the input part's JSON
    std::string place;  // where the error points
};

// gtest finds this by argument lookup, so it stays in the namespace of BadPart; without it a
// failing case would be printed as raw bytes.
void PrintTo(const BadPart& c, std::ostream* out) {
    *out << c.name;
}

class MachineFileInput : public testing::TestWithParam<BadPart> {};

// Read from a whole document and as the file is parsed (devices one by one), the same fault
// is found at the same place.
TEST_P(MachineFileInput, RejectsAFaultNamingItsPlace) {
    const BadPart& c = GetParam();
    // The part becomes a whole document, so places start at /input: the part {} turns into
    // {"input": {}} and its missing list is reported at /input/devices.
    const std::string text = "{\"input\": " + c.input + "}";
    const platform::sim::MachineFile file{"machine.json", nlohmann::json::parse(text)};
    try {
        // FAIL returns from the test, so the second way is tried only when the first has refused
        // the input. An exception of another type is not caught here and fails the test as well.
        platform::sim::ReadInputPart(file);
        FAIL() << "accepted " << c.input;
    } catch (const platform::sim::MachineFileError& error) {
        // The colon ends the place, so a fault deeper down does not pass for its parent: "at
        // /input/devices:" is not found in "at /input/devices/0/type:".
        EXPECT_NE(std::string(error.what()).find("at " + c.place + ":"), std::string::npos)
            << error.what();
    }
    try {
        platform::sim::ParseSimMachine(text, "machine.json");
        FAIL() << "accepted as parsed " << c.input;
    } catch (const platform::sim::MachineFileError& error) {
        EXPECT_NE(std::string(error.what()).find("at " + c.place + ":"), std::string::npos)
            << error.what();
    }
}

// The first device of the cases about repeats. It has no id, yet SameIdTwice expects the id
// "Keyboard" to clash with it, so its name stands in for one.
constexpr const char* kKeyboardDevice =
    R"({"type": "keyboard", "guid": "6F1D2B61-D5A0-11CF-BFC7-444553540000", "name": "Keyboard"})";

// In GuidRepeatedBeforeName the last device repeats the GUID of device 1 and the name of device 0,
// and the GUID is the fault named. SameGuidTwice writes its second GUID in braces, which must not
// hide the repeat. TooManyButtons asks for 33 where DIJOYSTATE has room for 32. Test names come
// from BadPart::name, so those must be unique.
INSTANTIATE_TEST_SUITE_P(
    Faults, MachineFileInput,
    testing::Values(
        BadPart{"NoDevices", "{}", "/input/devices"},
        BadPart{
            "UnknownType",
            R"({"devices": [{"type": "pen", "guid": "6F1D2B61-D5A0-11CF-BFC7-444553540000", "name": "P"}]})",
            "/input/devices/0/type"},
        BadPart{"BadGuid",
                R"({"devices": [{"type": "keyboard", "guid": "6F1D2B61", "name": "K"}]})",
                "/input/devices/0/guid"},
        BadPart{
            "SameGuidTwice",
            std::string("{\"devices\": [") + kKeyboardDevice + ", " +
                R"({"type": "joystick", "guid": "{6F1D2B61-D5A0-11CF-BFC7-444553540000}", "name": "J"}]})",
            "/input/devices/1/guid"},
        BadPart{
            "SameIdTwice",
            std::string("{\"devices\": [") + kKeyboardDevice + ", " +
                R"({"type": "joystick", "guid": "00000001-0000-0000-0000-000000000000", "name": "J", "id": "Keyboard"}]})",
            "/input/devices/1/id"},
        // Of several repeats, the first in the list is named, whatever kind it is.
        BadPart{
            "NameRepeatedBeforeGuid",
            std::string("{\"devices\": [") + kKeyboardDevice + ", " +
                R"({"type": "joystick", "guid": "00000001-0000-0000-0000-000000000000", "name": "Keyboard"}, )"
                R"({"type": "joystick", "guid": "6F1D2B61-D5A0-11CF-BFC7-444553540000", "name": "J"}]})",
            "/input/devices/1/name"},
        BadPart{
            "GuidRepeatedBeforeName",
            std::string("{\"devices\": [") + kKeyboardDevice + ", " +
                R"({"type": "joystick", "guid": "00000001-0000-0000-0000-000000000000", "name": "J"}, )"
                R"({"type": "joystick", "guid": "00000001-0000-0000-0000-000000000000", "name": "Keyboard"}]})",
            "/input/devices/2/guid"},
        BadPart{
            "UnknownFaultPoint",
            R"({"devices": [{"type": "keyboard", "guid": "6F1D2B61-D5A0-11CF-BFC7-444553540000", "name": "K", "fail": {"Poll": true}}]})",
            "/input/devices/0/fail/Poll"},
        BadPart{
            "UnknownReadError",
            R"({"devices": [{"type": "keyboard", "guid": "6F1D2B61-D5A0-11CF-BFC7-444553540000", "name": "K", "failReads": [{"atRead": 2, "error": "E_FAIL"}]}]})",
            "/input/devices/0/failReads/0/error"},
        BadPart{
            "TooManyButtons",
            R"({"devices": [{"type": "joystick", "guid": "6F1D2B61-D5A0-11CF-BFC7-444553540000", "name": "J", "buttons": 33}]})",
            "/input/devices/0/buttons"}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace input_test
