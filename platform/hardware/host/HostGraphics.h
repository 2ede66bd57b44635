// The host's graphics hardware: one DirectDraw driver per Vulkan device of the machine, each
// with one Direct3D device, whose probe steps open the device, make an image on it and a
// render target on that image.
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

// Stable across runs and distinct between devices: the driver's GUID is the device's UUID; the
// Direct3D device's GUID is derived from it. A device without a UUID gets one from its name,
// its ids and its position.
GUID DriverGuidOf(const VulkanDeviceInfo& device, std::size_t position);
GUID DeviceGuidOf(const VulkanDeviceInfo& device, std::size_t position);

// The record of the Direct3D device: hardware rasterization unless the device runs on the
// processor; render depths from the colour formats it renders to; sort-independent
// antialiasing when it renders with 4 or more samples per pixel.
Direct3DDeviceInfo DescribeDirect3DDevice(const VulkanDeviceInfo& device, std::size_t position);

// `modes`: what the displays attached to the device offer; without one, the desktop's.
GraphicsDriverInfo DescribeDriver(const VulkanDeviceInfo& device, std::size_t position,
                                  bool primary, std::vector<GraphicsMode> modes);

std::unique_ptr<GraphicsHardware> MakeHostGraphicsHardware(ScreenSize desktop);

}  // namespace platform::host
