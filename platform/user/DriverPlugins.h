// The drivers built as plugins: shared objects beside the program (plugins/<name>.so) that it
// opens at start, by name, only when a run uses them, as a toolkit opens its platform plugins.
// So a run maps only the libraries it needs: Qt for real windows; SDL, Vulkan and libdrm for
// the machine's own hardware. The platform's core is part of the program; a plugin finds it
// there when it is opened. Each plugin exports the entry points below under C names.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Display.h"

namespace platform {

class GraphicsHardware;
class InputHardware;
namespace headless {
class HeadlessDisplay;
}

// An SDL virtual joystick that the host attaches when SDL starts, before DirectInput lists the
// devices. SDL's joystick code treats it as a real device.
struct VirtualJoystick {
    std::string name;
    int buttons = 0;
    bool gamepad = false;
};

namespace plugins {

// ---- display-qt: real windows on the desktop (X11 or Wayland).
inline constexpr char kQtDisplay[] = "display-qt";
// Connects to the desktop. Gives the driver, or null with the reason in `why` when there is no
// display to show the window on. `argc` and `argv` must outlive the driver.
inline constexpr char kStartDisplay[] = "ConfigStartDisplay";
using StartDisplay = void(int& argc, char** argv, std::unique_ptr<Display>* display,
                          std::string* why);

// ---- hardware-host: the machine's own 3D devices (Vulkan, the displays' modes through
// libdrm) and joysticks (SDL).
inline constexpr char kHostHardware[] = "hardware-host";
// The 3D devices, as DirectDraw drivers with their Direct3D devices.
inline constexpr char kMakeHostGraphics[] = "ConfigMakeHostGraphics";
using MakeHostGraphics = void(ScreenSize desktop, std::unique_ptr<GraphicsHardware>* graphics);
// The mouse, the keyboard and SDL's joysticks, with `virtualJoysticks` attached. SDL starts at
// once on a worker thread, so that it is ready, or nearly, when the devices are first asked for.
// With `scriptedBy`, its script can press the virtual joysticks' buttons and plug them.
inline constexpr char kMakeHostInput[] = "ConfigMakeHostInput";
using MakeHostInput = void(std::vector<VirtualJoystick> virtualJoysticks,
                           headless::HeadlessDisplay* scriptedBy,
                           std::shared_ptr<InputHardware>* input);

}  // namespace plugins
}  // namespace platform
