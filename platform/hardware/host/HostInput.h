// The host's input hardware as DirectInput reports it: the system mouse, the system keyboard
// (the one keyboard state that the display feeds) and the joysticks that SDL sees, in SDL's
// order. SDL starts at the first use, with its joystick subsystems only; when it cannot start,
// the machine has the mouse and the keyboard alone.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "DriverPlugins.h"
#include "InputHardware.h"
#include "SdlJoysticks.h"

namespace platform::headless {
class HeadlessDisplay;
}

namespace platform::host {

using platform::VirtualJoystick;

// The DirectInput instance GUID of an SDL joystick. It is a hash of SDL's GUID of the device
// and of how many equal devices (same SDL GUID) come before it, laid out as a GUID of version 8
// (a hash of our own) with the usual variant bits. The same device in the same position gets
// the same GUID on every run, so that input.cfg names it again; equal devices get different
// GUIDs, and none can be a system device's GUID (those are of version 1).
GUID JoystickInstanceGuid(const SdlGuid& sdlGuid, int equalBefore);

// The product GUID in DirectInput's layout for USB devices: product and vendor id in the
// first four bytes, "PIDVID" in the last six.
GUID JoystickProductGuid(std::uint16_t vendor, std::uint16_t product);

class HostInputHardware final : public InputHardware {
public:
    explicit HostInputHardware(std::vector<VirtualJoystick> virtualJoysticks = {});

    // ---- InputHardware
    const std::vector<InputDeviceDescription>& Devices() const override;
    HRESULT CreateDirectInput() override;
    std::optional<std::size_t> EnumerationFailsAfter() override { return std::nullopt; }
    HRESULT DeviceStep(std::size_t device, InputStep step) override;
    HRESULT ReadResult(std::size_t device) override;
    void Poll(std::size_t device) override;
    void ReadKeyboard(std::size_t device, std::array<BYTE, 256>& keys) override;
    void ReadJoystick(std::size_t device, DIJOYSTATE& state) override;

    // ---- What the person does with the virtual joysticks, named by their position in the
    // list given to the constructor. Empty when done, else why it cannot be done.
    std::string SetVirtualButton(long long which, long long button, bool down);
    std::string UnplugVirtual(long long which);
    std::string PlugVirtual(long long which);

    // Adds the script actions "sdl button down|up WHICH BUTTON", "sdl unplug WHICH" and
    // "sdl plug WHICH".
    void AddScriptActions(headless::HeadlessDisplay& display);

    // Starts SDL and takes the device list on a worker thread, so that the time it takes
    // (udev, the devices' files) passes while the window is made; the first call that needs the
    // devices waits for it. Without this, SDL starts at that first call.
    void StartInBackground();

private:
    static constexpr std::size_t kFirstJoystick = 2;  // after the mouse and the keyboard

    // Starts SDL and takes the device list, once, or waits for the worker thread that does.
    void Start() const;
    void StartNow() const;
    std::string CheckVirtual(long long which) const;
    bool IsJoystick(std::size_t device) const { return device >= kFirstJoystick; }

    std::vector<VirtualJoystick> m_virtualJoysticks;
    mutable bool m_started = false;
    mutable std::unique_ptr<SdlJoysticks> m_sdl;
    mutable std::vector<InputDeviceDescription> m_devices;
    // The worker thread's start, until Start() has waited for it. Last, so that destroying the
    // hardware first waits for a start still under way.
    mutable std::future<void> m_starting;
};

}  // namespace platform::host
