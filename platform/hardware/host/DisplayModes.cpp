/*
 * Asks the kernel's mode setting, through libdrm, which modes the displays on one graphics card
 * can show. AttachedDisplayModes finds the card's device node by PCI address, gathers the
 * resolutions of its connected outputs and sorts them. The formats of the card's primary planes
 * then decide the colour depths, and ModesOf combines the two lists. The two middle steps,
 * DepthsOfPlanes and ModesOf, work on plain data and need no device. The code only queries; it
 * sets no mode.
 */
#include "DisplayModes.h"

#include <fcntl.h>
#include <unistd.h>
#include <drm_fourcc.h>
#include <xf86drm.h>
#include <xf86drmMode.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "FileDescriptor.h"

namespace platform::host {
namespace {

// Gives the path of the card's primary node, since render nodes offer no mode setting. All four
// parts of the PCI address must match, so two functions of one card stay distinct.
std::optional<std::string> PrimaryNodeOf(const PciAddress& pci) {
    constexpr int kMaxDevices = 32;
    drmDevicePtr devices[kMaxDevices];
    const int count = drmGetDevices2(0, devices, kMaxDevices);
    if (count <= 0) {
        return std::nullopt;
    }
    std::optional<std::string> node;
    for (int i = 0; i < count; ++i) {
        const drmDevicePtr device = devices[i];
        // The bus type has to be checked first: businfo is a union, and its pci member means
        // something only for a PCI device.
        if (device->bustype != DRM_BUS_PCI ||
            !(device->available_nodes & (1 << DRM_NODE_PRIMARY))) {
            continue;
        }
        const drmPciBusInfoPtr bus = device->businfo.pci;
        if (bus->domain == pci.domain && bus->bus == pci.bus && bus->dev == pci.device &&
            bus->func == pci.function) {
            // Copied into a string here, because drmFreeDevices below frees the node names along
            // with the devices.
            node = device->nodes[DRM_NODE_PRIMARY];
            break;
        }
    }
    drmFreeDevices(devices, count);
    return node;
}

// The kind of a plane from its "type" property; an overlay when it has none.
PlaneKind KindOf(int fd, std::uint32_t planeId) {
    PlaneKind kind = PlaneKind::Overlay;
    drmModeObjectPropertiesPtr properties =
        drmModeObjectGetProperties(fd, planeId, DRM_MODE_OBJECT_PLANE);
    if (!properties) {
        return kind;
    }
    for (std::uint32_t i = 0; i < properties->count_props; ++i) {
        drmModePropertyPtr property = drmModeGetProperty(fd, properties->props[i]);
        if (!property) {
            continue;
        }
        // Property ids are handed out at run time, so the property is found by its name. Its value
        // sits at the same index in prop_values.
        if (std::string_view(property->name) == "type") {
            if (properties->prop_values[i] == DRM_PLANE_TYPE_PRIMARY) {
                kind = PlaneKind::Primary;
            } else if (properties->prop_values[i] == DRM_PLANE_TYPE_CURSOR) {
                kind = PlaneKind::Cursor;
            }
        }
        drmModeFreeProperty(property);
    }
    drmModeFreeObjectProperties(properties);
    return kind;
}

std::vector<Plane> PlanesOf(int fd) {
    std::vector<Plane> result;
    drmModePlaneResPtr planes = drmModeGetPlaneResources(fd);
    // An empty list makes DepthsOfPlanes fall back to 32 bits.
    if (!planes) {
        return result;
    }
    for (std::uint32_t i = 0; i < planes->count_planes; ++i) {
        drmModePlanePtr plane = drmModeGetPlane(fd, planes->planes[i]);
        if (!plane) {
            continue;
        }
        result.push_back(
            {KindOf(fd, plane->plane_id), {plane->formats, plane->formats + plane->count_formats}});
        drmModeFreePlane(plane);
    }
    drmModeFreePlaneResources(planes);
    return result;
}

}  // namespace

ScanoutDepths DepthsOfPlanes(const std::vector<Plane>& planes) {
    const bool listsPrimary = std::any_of(planes.begin(), planes.end(), [](const Plane& plane) {
        return plane.kind == PlaneKind::Primary;
    });
    ScanoutDepths depths;
    if (!listsPrimary) {
        depths.depth32 = true;
        return depths;
    }
    for (const Plane& plane : planes) {
        if (plane.kind != PlaneKind::Primary) {
            continue;
        }
        // Depths add up over all primary planes: one taking RGB565 and another taking XRGB8888
        // give 16 and 32. Channel order and alpha make no difference to the depth.
        for (const std::uint32_t format : plane.formats) {
            switch (format) {
                case DRM_FORMAT_RGB565:
                case DRM_FORMAT_BGR565:
                    depths.depth16 = true;
                    break;
                case DRM_FORMAT_RGB888:
                case DRM_FORMAT_BGR888:
                    depths.depth24 = true;
                    break;
                case DRM_FORMAT_XRGB8888:
                case DRM_FORMAT_XBGR8888:
                case DRM_FORMAT_ARGB8888:
                case DRM_FORMAT_ABGR8888:
                    depths.depth32 = true;
                    break;
                default:
                    break;
            }
        }
    }
    return depths;
}

// For example, 640x480 at 60 Hz given twice, with depths 16 and 32 set, yields two modes:
// 640x480x16 and 640x480x32. A refresh rate of 0 is kept, but a zero width or height drops the
// entry.
std::vector<GraphicsMode> ModesOf(const std::vector<Resolution>& resolutions,
                                  ScanoutDepths depths) {
    std::vector<GraphicsMode> modes;
    std::vector<Resolution> seen;
    for (const Resolution& r : resolutions) {
        const bool duplicate = std::any_of(seen.begin(), seen.end(), [&r](const Resolution& s) {
            return s.width == r.width && s.height == r.height && s.refreshRate == r.refreshRate;
        });
        if (duplicate || r.width == 0 || r.height == 0) {
            continue;
        }
        seen.push_back(r);
        for (const auto& [bits, available] :
             {std::pair{16u, depths.depth16}, std::pair{24u, depths.depth24},
              std::pair{32u, depths.depth32}}) {
            if (available) {
                modes.push_back(GraphicsMode{r.width, r.height, bits, r.refreshRate});
            }
        }
    }
    return modes;
}

// Nothing, as opposed to a list, tells the caller to make up modes of its own.
std::optional<std::vector<GraphicsMode>> AttachedDisplayModes(const PciAddress& pci) {
    const auto node = PrimaryNodeOf(pci);
    if (!node) {
        return std::nullopt;
    }
    const FileDescriptor fd(open(node->c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        return std::nullopt;
    }
    // Without this capability the kernel lists overlay planes alone, so it must be set before
    // PlanesOf runs. The result is not checked, as DepthsOfPlanes copes with a list that has no
    // primary plane.
    drmSetClientCap(fd.Get(), DRM_CLIENT_CAP_UNIVERSAL_PLANES, 1);
    drmModeResPtr resources = drmModeGetResources(fd.Get());
    if (!resources) {
        return std::nullopt;
    }
    std::vector<Resolution> resolutions;
    for (int i = 0; i < resources->count_connectors; ++i) {
        drmModeConnectorPtr connector = drmModeGetConnector(fd.Get(), resources->connectors[i]);
        if (!connector) {
            continue;
        }
        if (connector->connection == DRM_MODE_CONNECTED) {
            for (int m = 0; m < connector->count_modes; ++m) {
                const drmModeModeInfo& mode = connector->modes[m];
                resolutions.push_back({mode.hdisplay, mode.vdisplay, mode.vrefresh});
            }
        }
        drmModeFreeConnector(connector);
    }
    drmModeFreeResources(resources);
    if (resolutions.empty()) {
        return std::nullopt;
    }
    // Orders by width, then height, then refresh rate, across all connectors: 640x480 at 75 Hz
    // comes before 800x600 at 60 Hz. ModesOf keeps this order.
    std::stable_sort(resolutions.begin(), resolutions.end(),
                     [](const Resolution& a, const Resolution& b) {
                         return std::tie(a.width, a.height, a.refreshRate) <
                                std::tie(b.width, b.height, b.refreshRate);
                     });
    return ModesOf(resolutions, DepthsOfPlanes(PlanesOf(fd.Get())));
}

}  // namespace platform::host
