// The machine's joysticks through SDL's joystick subsystem, read in the background (the
// devices are read while a capture box, not a game window, has the focus).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::host {

struct SdlJoystickInfo {
    std::string name;
    std::array<std::uint8_t, 16> guid{};  // SDL's joystick GUID: the same for equal devices
    int equalBefore = 0;                  // how many equal devices (same GUID) come before it
    int buttons = 0;
    bool gamepad = false;                 // SDL knows it as a game controller
};

class SdlJoysticks {
public:
    // Null when SDL's joystick subsystem cannot start.
    static std::unique_ptr<SdlJoysticks> Open();
    ~SdlJoysticks();
    SdlJoysticks(const SdlJoysticks&) = delete;
    SdlJoysticks& operator=(const SdlJoysticks&) = delete;

    // The joysticks attached when the list was last taken, in SDL's order.
    const std::vector<SdlJoystickInfo>& Joysticks() const { return m_joysticks; }
    void Refresh();

    // Opening a joystick keeps it until Close; reading it needs it open and attached.
    bool OpenJoystick(std::size_t index);
    void CloseJoystick(std::size_t index);
    void Update();
    bool Attached(std::size_t index) const;
    bool Button(std::size_t index, int button) const;

    // SDL's virtual joysticks: real devices as far as SDL's joystick code is concerned.
    bool AttachVirtual(const std::string& name, int buttons, bool gamepad);
    bool SetVirtualButton(std::size_t index, int button, bool down);
    bool DetachVirtual(std::size_t index);

private:
    SdlJoysticks() = default;
    struct Opened;
    std::vector<SdlJoystickInfo> m_joysticks;
    std::vector<int> m_instanceIds;  // SDL's instance id of each listed joystick
    std::vector<std::unique_ptr<Opened>> m_opened;
};

}  // namespace platform::host
