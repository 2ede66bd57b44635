// The simulated machine of the input tests: the system keyboard, a game pad and a second
// keyboard, in that order.
#pragma once

#include "SimInput.h"

namespace input_test {

constexpr std::size_t kKeyboard = 0;  // positions in the machine and in the manager's list
constexpr std::size_t kPad = 1;
constexpr std::size_t kSecondKeyboard = 2;  // after the pad: the first keyboard is the system one

// The machine, with a pad of `padButtons` buttons.
inline platform::sim::SimInputHardware::Machine KeyboardAndPad(int padButtons = 32) {
    platform::sim::SimInputHardware::Machine machine;
    platform::sim::SimInputHardware::Device keyboard;
    keyboard.description.devType = DIDEVTYPE_KEYBOARD;
    keyboard.description.instanceGuid = GUID_SysKeyboard;
    keyboard.description.productName = "Keyboard";
    keyboard.id = "Keyboard";
    platform::sim::SimInputHardware::Device pad;
    pad.description.devType = DIDEVTYPE_JOYSTICK | (DIDEVTYPEJOYSTICK_GAMEPAD << 8);
    pad.description.instanceGuid = {
        0xC0FFEE01, 0x7A3B, 0x11D4, {0x80, 1, 0x44, 0x45, 0x53, 0x54, 0, 0}};
    pad.description.productName = "Pad";
    pad.description.buttonCount = padButtons;
    pad.id = "pad";
    platform::sim::SimInputHardware::Device second = keyboard;
    second.description.instanceGuid.Data1 = 0x4B455942;
    second.description.productName = "USB Keyboard";
    second.id = "USB Keyboard";
    machine.devices = {keyboard, pad, second};
    return machine;
}

}  // namespace input_test
