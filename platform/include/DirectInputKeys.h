// DirectInput key codes: a key's index in the 256-byte keyboard state, which is its position
// on the keyboard (the scan code, with 0x80 added for the extended keys).
#pragma once

#ifdef _WIN32

#include "DirectInput.h"  // dinput.h names them

#else

#include <cstdint>

#define CONFIG_DIK(name, code) constexpr std::uint8_t DIK_##name = code;
#include "DirectInputKeyList.inc"
#undef CONFIG_DIK

#endif  // _WIN32
