// The host's graphics hardware: one DirectDraw driver per Vulkan device of the machine, each
// with the Direct3D devices DirectX 7 offers for that kind of device. The probe steps open the
// driver's Vulkan device, make an image on it and a render target on that image; the driver,
// not the Direct3D device's GUID, picks the Vulkan device.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "Display.h"
#include "GraphicsHardware.h"
#include "Vulkan.h"

namespace platform::host {

// The device that drives the desktop is the primary display driver; as that cannot be told
// from Vulkan alone, it is the first device that is not a processor's, else the first.
std::size_t PrimaryDriverIndex(const std::vector<VulkanDeviceInfo>& devices);

// Stable across runs and distinct between devices: the driver's GUID is the device's UUID. A
// device without a UUID gets one from its name, its ids and its position.
GUID DriverGuidOf(const VulkanDeviceInfo& device, std::size_t position);

// The Direct3D devices of the driver, as DirectX 7 reports them for that kind of card: the game
// looks device.cfg's device GUID up among its own DirectX 7 devices, so these carry DirectX 7's
// fixed device-type GUIDs and usual names, never ones of the Vulkan device.
// - A device on the processor (llvmpipe) is a software rasterizer: the RGB device alone.
// - Any other device is a graphics card: "Direct3D HAL" (hardware rasterization), then
//   "Direct3D T&L HAL" (hardware transform and lighting too). Every Vulkan GPU runs the vertex
//   stage on the card, which is what DirectX 7 calls hardware transform and lighting, so every
//   card has both.
// Each renders at the depths of the colour formats the device renders to, and reports
// sort-independent antialiasing when the device renders with 4 or more samples per pixel.
std::vector<Direct3DDeviceInfo> Direct3DDevicesOf(const VulkanDeviceInfo& device);

// `modes`: what the displays attached to the device offer; without one, the desktop's.
GraphicsDriverInfo DescribeDriver(const VulkanDeviceInfo& device, std::size_t position,
                                  bool primary, std::vector<GraphicsMode> modes);

std::unique_ptr<GraphicsHardware> MakeHostGraphicsHardware(ScreenSize desktop);

}  // namespace platform::host
