// Walks a device opened as Config opens it into a state of the device-state table
// (DeviceStateCases.h) and reads what DirectInput answers there. Shared by the Linux unit test
// and device-states.exe under Wine: `Pads` unplugs the joystick and plugs it in again on the
// machine at hand, and lets time pass while DirectInput has not yet noticed a change
// (bool Unplug(), bool PlugAgain(), bool Wait(int& waited)).
#pragma once

#include "DeviceStateCases.h"

// The state a device's read leaves in `state`, for a keyboard or a joystick.
struct DeviceStateBuffer {
    BYTE keys[256];
    DIJOYSTATE joystick;
};

inline HRESULT ReadState(IDirectInputDevice7A* device, bool isKeyboard, DeviceStateBuffer& buffer) {
    if (isKeyboard) {
        return device->GetDeviceState(sizeof buffer.keys, buffer.keys);
    }
    device->Poll();  // as the joystick box does before each read; its answer does not count
    return device->GetDeviceState(sizeof buffer.joystick, &buffer.joystick);
}

// Brings `device` from the state of the row before into `state`, then reads, acquires and reads
// again. False when the state could not be reached (the pads could not be changed, or an
// unplugged joystick still read after a while).
template <class Pads>
bool EnterAndRead(IDirectInputDevice7A* device, bool isKeyboard, DeviceState state, Pads& pads,
                  DeviceStateAnswers& answers) {
    DeviceStateBuffer buffer{};
    switch (state) {
        case DeviceState::Acquired:
        case DeviceState::ReacquireFailed:
            answers.read = ReadState(device, isKeyboard, buffer);
            break;
        case DeviceState::Unacquired:
            device->Unacquire();
            answers.read = ReadState(device, isKeyboard, buffer);
            break;
        case DeviceState::Unplugged: {
            if (!pads.Unplug()) {
                return false;
            }
            // DirectInput learns of the unplugging in its own time: the first read that fails.
            int waited = 0;
            while ((answers.read = ReadState(device, isKeyboard, buffer)) >= 0) {
                if (!pads.Wait(waited)) {
                    return false;
                }
            }
            break;
        }
        case DeviceState::Replugged:
            if (!pads.PlugAgain()) {
                return false;
            }
            answers.read = ReadState(device, isKeyboard, buffer);
            break;
    }
    answers.acquire = device->Acquire();
    answers.readAfter = ReadState(device, isKeyboard, buffer);
    return true;
}
