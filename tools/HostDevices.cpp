// host-3d-devices: lists the machine's own 3D devices as Config sees them without a machine
// file: each Vulkan device as a DirectDraw driver with its DirectX 7 Direct3D devices, and
// whether each would be offered (a hardware rasterizer that can render to one of the driver's
// display modes of 16, 24 or 32 bits) and under which name: the Direct3D device's own on the
// primary display driver, the driver's description on any other.
//
// Exit status: 0 when at least one device would be offered, 1 when none would.
#include <cstdio>
#include <string>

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
        std::printf("%s%s:\n", driver.description.c_str(),
                    driver.guid ? "" : " (primary display driver)");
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
            // The combo box shows the first 39 characters.
            const std::string listedAs =
                (driver.guid ? driver.description : device.name).substr(0, 39);
            if (offered) {
                std::printf("  %s: offered as \"%s\"\n", device.name.c_str(), listedAs.c_str());
            } else {
                std::printf("  %s: %s\n", device.name.c_str(),
                            !hardwareRasterizer ? "not offered: it renders in software"
                                                : "not offered: no display mode it can render to");
            }
        }
    }
    return any ? 0 : 1;
}
