// The display modes a 3D device can show: what the displays attached to it offer, read from
// the kernel's mode setting.
#pragma once

#include <cstdint>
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

// A plane of the display engine, as the kernel lists it: what kind it is and the pixel formats
// (DRM fourcc codes) it takes.
enum class PlaneKind { Primary, Cursor, Overlay };
struct Plane {
    PlaneKind kind = PlaneKind::Overlay;
    std::vector<std::uint32_t> formats;
};

// The depths a display shows: those of the formats its primary planes take. Cursor and overlay
// planes lie over the picture and show no mode of their own, whatever formats they take.
// Without a primary plane in the list (a kernel that lists overlay planes alone), the
// XRGB8888 that every mode-setting driver's primary plane scans out.
ScanoutDepths DepthsOfPlanes(const std::vector<Plane>& planes);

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
