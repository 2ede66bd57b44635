// The display modes a 3D device can show: what the displays attached to it offer, read from
// the kernel's mode setting.
#pragma once

#include <optional>
#include <vector>

#include "GraphicsHardware.h"
#include "Vulkan.h"

namespace platform::host {

// The colour depths a display engine scans out, in bits per pixel (16, 24, 32).
struct ScanoutDepths {
    bool depth16 = false;
    bool depth24 = false;
    bool depth32 = false;
};

struct Resolution {
    DWORD width = 0;
    DWORD height = 0;
    DWORD refreshRate = 0;
};

// Each resolution at each depth, resolutions in the order given, duplicates dropped.
std::vector<GraphicsMode> ModesOf(const std::vector<Resolution>& resolutions, ScanoutDepths depths);

// The modes of the displays attached to the card at `pci`, or nothing when the card has no
// display, cannot be opened or cannot be told.
std::optional<std::vector<GraphicsMode>> AttachedDisplayModes(const PciAddress& pci);

}  // namespace platform::host
