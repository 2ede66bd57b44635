// The machine's joysticks through SDL's joystick subsystem, read in the background (the
// devices are read while a capture box, not a game window, has the focus). Only the joystick
// and game controller subsystems are started: never video, so a run without a screen works.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::host {

using SdlGuid = std::array<std::uint8_t, 16>;

struct SdlJoystickInfo {
    std::string name;
    SdlGuid guid{};       // SDL's joystick GUID: the same for equal devices
    int equalBefore = 0;  // how many equal devices (same GUID) come before it
    int buttons = 0;
    bool gamepad = false;  // SDL knows it as a game controller
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
};

// What one joystick reads right now. Axes run from -32768 to 32767; a hat is SDL's bit mask
// (up 1, right 2, down 4, left 8; 0 when centred).
struct SdlJoystickState {
    std::vector<bool> buttons;
    std::vector<std::int16_t> axes;
    std::vector<std::uint8_t> hats;
};

class SdlJoysticks {
public:
    // Null when SDL's joystick subsystem cannot start.
    static std::unique_ptr<SdlJoysticks> Open();
    // Frees what SDL keeps for the calling thread, such as its last error text: for a thread
    // that SDL did not start, before it ends.
    static void EndOfThread();
    ~SdlJoysticks();
    SdlJoysticks(const SdlJoysticks&) = delete;
    SdlJoysticks& operator=(const SdlJoysticks&) = delete;

    // Takes the list of the joysticks attached now, in SDL's order; a listed joystick keeps its
    // position until the next Refresh, attached or not.
    void Refresh();
    const std::vector<SdlJoystickInfo>& Joysticks() const { return m_joysticks; }

    // Opens listed joystick `index` and keeps it open. A joystick that was unplugged is opened
    // again once a device with its GUID is back (one that no other listed joystick holds).
    bool OpenJoystick(std::size_t index);
    // Takes in what happened since the last update: new states, devices plugged or unplugged.
    void Update();
    // Whether listed joystick `index` is open and still plugged in.
    bool Attached(std::size_t index) const;
    // Empty when it is not attached.
    SdlJoystickState State(std::size_t index) const;

    // SDL's virtual joysticks: real devices as far as SDL's joystick code is concerned. Each
    // attached one is named by its position among those attached so far, from 0, and keeps it
    // across unplugging and plugging back.
    bool AttachVirtual(const std::string& name, int buttons, bool gamepad);
    std::size_t VirtualCount() const { return m_virtuals.size(); }
    bool VirtualPlugged(std::size_t which) const;
    bool SetVirtualButton(std::size_t which, int button, bool down);
    bool UnplugVirtual(std::size_t which);
    bool PlugVirtual(std::size_t which);

private:
    SdlJoysticks() = default;
    struct Handle;
    struct Virtual;
    std::vector<SdlJoystickInfo> m_joysticks;
    std::vector<std::unique_ptr<Handle>> m_opened;  // per listed joystick
    std::vector<std::unique_ptr<Virtual>> m_virtuals;
};

}  // namespace platform::host
