// host-3d-devices: lists the machine's own 3D devices as Config sees them without a machine
// file, and whether each would be offered: a hardware rasterizer that can render to one of its
// display modes of 16, 24 or 32 bits.
//
// Exit status: 0 when at least one device would be offered, 1 when none would.
#include <cstdio>

#include "HostGraphics.h"

int main() {
    auto hardware = platform::host::MakeHostGraphicsHardware({1024, 768});
    const auto& drivers = hardware->Drivers();
    if (drivers.empty()) {
        std::printf("no Vulkan device (no Vulkan loader or driver)\n");
        return 1;
    }
    bool any = false;
    for (const auto& driver : drivers) {
        for (const auto& device : driver.devices) {
            const bool hardwareRasterizer = (device.devCaps & D3DDEVCAPS_HWRASTERIZATION) != 0;
            bool renderableMode = false;
            for (const auto& mode : driver.modes) {
                const DWORD depth = mode.bitCount == 16   ? DDBD_16
                                    : mode.bitCount == 24 ? DDBD_24
                                    : mode.bitCount == 32 ? DDBD_32
                                                          : 0;
                renderableMode = renderableMode || (device.renderBitDepths & depth) != 0;
            }
            const bool offered = hardwareRasterizer && renderableMode;
            any = any || offered;
            std::printf("%s: %s\n", device.name.c_str(),
                        offered               ? "offered"
                        : !hardwareRasterizer ? "not offered: it renders in software"
                                              : "not offered: no display mode it can render to");
        }
    }
    return any ? 0 : 1;
}
