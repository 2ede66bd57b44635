// Which key the person pressed, by its position: the window system's scan code turned into the
// DirectInput key code of the key at the same place on a PC keyboard.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::qt {

// X11 and Wayland report the Linux input code of the key plus 8. The DirectInput code is the
// PC set-1 scan code, with 0x80 added for the extended keys. Keys that DirectInput has no
// code for give nothing.
std::optional<std::uint8_t> DirectInputCodeOf(std::uint32_t nativeScanCode);

}  // namespace platform::qt
