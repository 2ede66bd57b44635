// The host's input hardware: the instance GUIDs given to SDL's joysticks, and the device list
// with SDL's real joystick code behind it (virtual joysticks stand in for plugged devices).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GuidText.h"
#include "HostInput.h"

namespace {

using platform::host::JoystickInstanceGuid;
using platform::host::SdlGuid;

std::string Text(const GUID& guid) {
    return platform::GuidText(guid, false);
}

constexpr SdlGuid kPad = {0x03, 0x00, 0x00, 0x00, 0x5E, 0x04, 0x00, 0x00,
                          0x8E, 0x02, 0x00, 0x00, 0x14, 0x01, 0x00, 0x00};

// input.cfg names a joystick by this GUID: a change of the derivation would make every saved
// joystick binding name a device that is no longer there.
TEST(JoystickInstanceGuid, IsTheSameOnEveryRun) {
    // FNV-1a over SDL's GUID and the position, computed apart from this code.
    EXPECT_EQ(Text(JoystickInstanceGuid(kPad, 0)), "FF49AA7E-F5DD-889B-8064-3026EC315D81");
}

TEST(JoystickInstanceGuid, DiffersForEqualDevicesAndOtherKinds) {
    SdlGuid other = kPad;
    other[15] = 0x01;  // one byte apart
    std::set<std::string> seen;
    for (const SdlGuid& guid : {kPad, other, SdlGuid{}}) {
        for (int position = 0; position < 4; ++position) {
            const GUID instance = JoystickInstanceGuid(guid, position);
            EXPECT_TRUE(seen.insert(Text(instance)).second) << Text(instance);
            // Version 8 and the usual variant: never a system device's GUID (version 1).
            EXPECT_EQ(instance.Data3 >> 12, 8) << Text(instance);
            EXPECT_EQ(instance.Data4[0] >> 6, 2) << Text(instance);
        }
    }
    EXPECT_EQ(seen.count(Text(GUID_SysKeyboard)) + seen.count(Text(GUID_SysMouse)), 0u);
}

// The order and kinds DirectInput reports: the mouse, the keyboard, then SDL's joysticks, a
// game controller as a game pad.
TEST(HostInputHardware, ListsMouseKeyboardThenSdlJoysticks) {
    platform::host::HostInputHardware host(
        {{"Virtual Pad", 12, true}, {"Virtual Pad", 12, true}, {"Virtual Stick", 40, false}});
    ASSERT_EQ(host.CreateDirectInput(), S_OK);
    const auto& devices = host.Devices();
    ASSERT_EQ(devices.size(), 5u);  // no real joystick is plugged in where tests run
    EXPECT_EQ(devices[0].devType, DIDEVTYPE_MOUSE);
    EXPECT_TRUE(IsEqualGUID(devices[0].instanceGuid, GUID_SysMouse));
    EXPECT_EQ(devices[1].devType, DIDEVTYPE_KEYBOARD | (DIDEVTYPEKEYBOARD_PCENH << 8));
    EXPECT_TRUE(IsEqualGUID(devices[1].instanceGuid, GUID_SysKeyboard));
    EXPECT_EQ(devices[1].productName, "Keyboard");

    EXPECT_EQ(devices[2].devType, DIDEVTYPE_JOYSTICK | (DIDEVTYPEJOYSTICK_GAMEPAD << 8));
    EXPECT_EQ(devices[2].productName, "Virtual Pad");
    EXPECT_EQ(devices[2].buttonCount, 12);
    EXPECT_FALSE(IsEqualGUID(devices[2].instanceGuid, devices[3].instanceGuid));
    EXPECT_EQ(devices[4].devType, DIDEVTYPE_JOYSTICK | (DIDEVTYPEJOYSTICK_UNKNOWN << 8));
    EXPECT_EQ(devices[4].productName, "Virtual Stick");
    EXPECT_EQ(devices[4].buttonCount, 32);
}

// A joystick read between the program's polls: a pressed button, the stick centred, the hats
// pointing nowhere; after unplugging, the device is lost and cannot be acquired until it is
// back.
TEST(HostInputHardware, ReadsPollsAndLosesAJoystick) {
    platform::host::HostInputHardware host({{"Virtual Pad", 12, true}});
    ASSERT_EQ(host.CreateDirectInput(), S_OK);
    constexpr std::size_t kJoystick = 2;
    ASSERT_EQ(host.DeviceStep(kJoystick, platform::InputStep::CreateDevice), S_OK);
    ASSERT_EQ(host.DeviceStep(kJoystick, platform::InputStep::Acquire), S_OK);

    ASSERT_EQ(host.SetVirtualButton(0, 11, true), "");
    DIJOYSTATE state{};
    host.ReadJoystick(kJoystick, state);
    EXPECT_EQ(state.rgbButtons[11], 0x00) << "seen before the poll";
    host.Poll(kJoystick);
    host.ReadJoystick(kJoystick, state);
    EXPECT_EQ(state.rgbButtons[11], 0x80);
    EXPECT_EQ(state.rgbButtons[0], 0x00);
    EXPECT_EQ(state.rgdwPOV[0], 0xFFFFFFFFu);
    EXPECT_EQ(state.lX, 32768);  // SDL's 0, the middle of 0 to 65535

    EXPECT_EQ(host.ReadResult(kJoystick), S_OK);
    ASSERT_EQ(host.UnplugVirtual(0), "");
    EXPECT_EQ(host.ReadResult(kJoystick), DIERR_INPUTLOST);
    EXPECT_EQ(host.DeviceStep(kJoystick, platform::InputStep::Acquire), DIERR_INPUTLOST);
    EXPECT_NE(host.SetVirtualButton(0, 1, true), "");
    ASSERT_EQ(host.PlugVirtual(0), "");
    EXPECT_EQ(host.DeviceStep(kJoystick, platform::InputStep::Acquire), S_OK);
    EXPECT_EQ(host.ReadResult(kJoystick), S_OK);
    host.ReadJoystick(kJoystick, state);
    EXPECT_EQ(state.rgbButtons[11], 0x00);
}

// Config starts SDL on a worker thread while the window is made; the program's first use of the
// devices waits for it. The list is the one a start on the spot gives, and hardware dropped
// while the worker still runs waits for it (the ThreadSanitizer build runs these too).
TEST(HostInputHardware, StartedInBackgroundListsWhatAStartOnTheSpotLists) {
    const std::vector<platform::VirtualJoystick> pads = {{"Virtual Pad", 12, true},
                                                         {"Virtual Stick", 40, false}};
    std::vector<std::string> onTheSpot;
    {
        platform::host::HostInputHardware host(pads);
        for (const auto& device : host.Devices()) {
            onTheSpot.push_back(device.productName + " " + Text(device.instanceGuid));
        }
    }
    platform::host::HostInputHardware host(pads);
    host.StartInBackground();
    ASSERT_EQ(host.CreateDirectInput(), S_OK);
    std::vector<std::string> inBackground;
    for (const auto& device : host.Devices()) {
        inBackground.push_back(device.productName + " " + Text(device.instanceGuid));
    }
    EXPECT_EQ(inBackground, onTheSpot);
    // The worker's SDL is the program's from now on: a button reaches the joystick.
    constexpr std::size_t kStick = 3;
    ASSERT_EQ(host.DeviceStep(kStick, platform::InputStep::CreateDevice), S_OK);
    ASSERT_EQ(host.SetVirtualButton(1, 2, true), "");
    host.Poll(kStick);
    DIJOYSTATE state{};
    host.ReadJoystick(kStick, state);
    EXPECT_EQ(state.rgbButtons[2], 0x80);
}

TEST(HostInputHardware, DroppedWhileStartingInBackground) {
    auto host = std::make_unique<platform::host::HostInputHardware>(
        std::vector<platform::VirtualJoystick>{{"Virtual Pad", 12, true}});
    host->StartInBackground();
    host.reset();  // waits for the worker, then lets go of SDL
    // SDL can start again: nothing of the first start was left half done.
    platform::host::HostInputHardware again({{"Virtual Pad", 12, true}});
    EXPECT_EQ(again.Devices().size(), 3u);
}

}  // namespace
