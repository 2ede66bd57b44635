// A simulated graphics machine for the DirectDraw tests: one display driver, the primary, with
// one Direct3D hardware device that renders at 16 bits and antialiases sort-independently.
#pragma once

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "GraphicsHardware.h"
#include "SimGraphics.h"

// Which attempts of which steps the driver refuses.
using GraphicsFaults = std::map<std::tuple<platform::GraphicsStep, std::size_t, std::size_t>,
                                platform::sim::FaultPoint>;

// Installs the machine as the graphics hardware, its driver refusing what `faults` names.
inline void InstallOneHalDriver(GraphicsFaults faults = {}) {
    platform::GraphicsDriverInfo driver;
    driver.description = "Primary Display Driver";
    driver.videoMemory = 1 << 20;
    driver.modes = {{640, 480, 16, 60}};
    platform::Direct3DDeviceInfo device;
    device.name = "Direct3D HAL";
    device.guid = IID_IDirect3DHALDevice;
    device.devCaps = D3DDEVCAPS_HWRASTERIZATION;
    device.renderBitDepths = DDBD_16;
    device.rasterCaps = D3DPRASTERCAPS_ANTIALIASSORTINDEPENDENT;
    driver.devices = {device};
    platform::SetGraphicsHardware(std::make_unique<platform::sim::SimGraphics>(
        std::vector<platform::GraphicsDriverInfo>{driver}, std::move(faults)));
}
