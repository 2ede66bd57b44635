#include "HostGraphics.h"

#include <cstring>
#include <string>

#include "CodePage.h"
#include "DisplayModes.h"

namespace platform::host {
namespace {

// Bytes in the order a UUID is written, as the GUID that reads the same.
GUID GuidFromBytes(const std::array<std::uint8_t, 16>& b) {
    GUID guid{};
    guid.Data1 = (DWORD{b[0]} << 24) | (DWORD{b[1]} << 16) | (DWORD{b[2]} << 8) | DWORD{b[3]};
    guid.Data2 = static_cast<WORD>((b[4] << 8) | b[5]);
    guid.Data3 = static_cast<WORD>((b[6] << 8) | b[7]);
    std::memcpy(guid.Data4, b.data() + 8, 8);
    return guid;
}

// 128 bits of FNV-1a over the text, for GUIDs that have to be made up.
std::array<std::uint8_t, 16> Digest(const std::string& text) {
    std::array<std::uint8_t, 16> out{};
    for (int half = 0; half < 2; ++half) {
        std::uint64_t hash = 0xcbf29ce484222325ULL ^ static_cast<std::uint64_t>(half);
        for (unsigned char c : text) {
            hash = (hash ^ c) * 0x100000001b3ULL;
        }
        for (int i = 0; i < 8; ++i) {
            out[(static_cast<std::size_t>(half) * 8) + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(hash >> (8 * i));
        }
    }
    // Marked as a name-based GUID (version 5, variant 1), so it cannot pose as a real one.
    out[6] = static_cast<std::uint8_t>((out[6] & 0x0F) | 0x50);
    out[8] = static_cast<std::uint8_t>((out[8] & 0x3F) | 0x80);
    return out;
}

bool HasUuid(const VulkanDeviceInfo& device) {
    for (std::uint8_t b : device.deviceUuid) {
        if (b != 0) {
            return true;
        }
    }
    return false;
}

std::string IdentityText(const VulkanDeviceInfo& device, std::size_t position) {
    std::string text;
    if (HasUuid(device)) {
        text.assign(device.deviceUuid.begin(), device.deviceUuid.end());
    } else {
        text = device.name + "/" + std::to_string(device.vendorId) + ":" +
               std::to_string(device.deviceId) + "/" + std::to_string(position);
    }
    return text;
}

DWORD RenderDepths(const VulkanDeviceInfo& device) {
    return (device.renders16 ? DDBD_16 : 0) | (device.renders24 ? DDBD_24 : 0) |
           (device.renders32 ? DDBD_32 : 0);
}

// What the host keeps for each step that made something: later steps hold the earlier ones,
// so whatever order the program releases its objects in, nothing goes before what it needs.
struct OpenedDriver {
    std::shared_ptr<Vulkan> vulkan;
    Vulkan::Held<Vulkan::OpenDevice> device;
};
struct MadeImage {
    std::shared_ptr<OpenedDriver> driver;
    Vulkan::Held<Vulkan::Image> image;
};
struct MadeTarget {
    std::shared_ptr<MadeImage> image;
    Vulkan::Held<Vulkan::RenderTarget> target;
};

// What a step made, kept when its Vulkan object (`part`) was made; else the step failed.
template <class Made, class Part>
GraphicsHardware::StepResult Kept(Made made, Part Made::*part) {
    if (!(made.*part)) {
        return {};
    }
    return {true, std::make_shared<Made>(std::move(made))};
}

class HostGraphicsHardware final : public GraphicsHardware {
public:
    explicit HostGraphicsHardware(ScreenSize desktop) : m_desktop(desktop) {}

    const std::vector<GraphicsDriverInfo>& Drivers() const override {
        if (!m_vulkan) {
            Enumerate();
        }
        return m_drivers;
    }

    bool Attempt(GraphicsStep, std::size_t, std::size_t) override { return true; }

    StepResult Perform(GraphicsStep step, std::size_t driver, std::size_t,
                       const HardwareObject& within) override {
        Drivers();
        switch (step) {
            // Driver k is Vulkan device k. The Direct3D devices of a driver are kinds of
            // device (HAL, T&L HAL) that all render on that one Vulkan device, so every later
            // step works on what the DirectDraw object opened and ignores the device index.
            case GraphicsStep::CreateDirectDraw:
                return Kept(OpenedDriver{m_vulkan, m_vulkan->Open(driver)}, &OpenedDriver::device);
            case GraphicsStep::QueryDirect3D:
            case GraphicsStep::SetCooperativeLevel:
                return {within != nullptr, nullptr};
            case GraphicsStep::CreateSurface: {
                auto opened = std::static_pointer_cast<OpenedDriver>(within);
                if (!opened) {
                    return {};
                }
                return Kept(MadeImage{opened, m_vulkan->CreateImage(*opened->device)},
                            &MadeImage::image);
            }
            case GraphicsStep::CreateDevice: {
                auto image = std::static_pointer_cast<MadeImage>(within);
                if (!image) {
                    return {};
                }
                return Kept(MadeTarget{image, m_vulkan->CreateRenderTarget(*image->driver->device,
                                                                           *image->image)},
                            &MadeTarget::target);
            }
        }
        return {};
    }

private:
    void Enumerate() const {
        m_vulkan = Vulkan::Open();
        const auto& devices = m_vulkan->Devices();
        const std::size_t primary = PrimaryDriverIndex(devices);
        for (std::size_t i = 0; i < devices.size(); ++i) {
            std::optional<std::vector<GraphicsMode>> modes;
            if (devices[i].pci) {
                modes = AttachedDisplayModes(*devices[i].pci);
            }
            if (!modes) {
                // No display of its own: the desktop it renders for, at the depths it renders.
                modes = ModesOf({{static_cast<DWORD>(m_desktop.width),
                                  static_cast<DWORD>(m_desktop.height), 0}},
                                {devices[i].renders16, devices[i].renders24, devices[i].renders32});
            }
            m_drivers.push_back(DescribeDriver(devices[i], i, i == primary, std::move(*modes)));
        }
    }

    ScreenSize m_desktop;
    mutable std::shared_ptr<Vulkan> m_vulkan;
    mutable std::vector<GraphicsDriverInfo> m_drivers;
};

}  // namespace

std::size_t PrimaryDriverIndex(const std::vector<VulkanDeviceInfo>& devices) {
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (!devices[i].cpu) {
            return i;
        }
    }
    return 0;
}

GUID DriverGuidOf(const VulkanDeviceInfo& device, std::size_t position) {
    if (HasUuid(device)) {
        return GuidFromBytes(device.deviceUuid);
    }
    return GuidFromBytes(Digest("driver/" + IdentityText(device, position)));
}

std::vector<Direct3DDeviceInfo> Direct3DDevicesOf(const VulkanDeviceInfo& device) {
    // What every device of the driver shares: the depths and the antialiasing come from the
    // Vulkan device whatever kind of Direct3D device renders on it.
    Direct3DDeviceInfo common;
    common.renderBitDepths = RenderDepths(device);
    constexpr std::uint32_t kFourOrMoreSamples = 0x4 | 0x8 | 0x10 | 0x20 | 0x40;
    common.rasterCaps = (device.colorSampleCounts & kFourOrMoreSamples)
                            ? D3DPRASTERCAPS_ANTIALIASSORTINDEPENDENT
                            : 0;
    const auto make = [&](const char* name, const char* role, const GUID& guid, DWORD devCaps) {
        Direct3DDeviceInfo info = common;
        info.name = name;
        info.description =
            CodePage::FromUtf8(std::string(role) + " on Vulkan device " + device.name);
        info.guid = guid;
        info.devCaps = devCaps;
        return info;
    };
    if (device.cpu) {
        return {make("RGB Emulation", "Software rasterization", IID_IDirect3DRGBDevice, 0)};
    }
    return {make("Direct3D HAL", "Hardware rasterization", IID_IDirect3DHALDevice,
                 D3DDEVCAPS_HWRASTERIZATION),
            make("Direct3D T&L HAL", "Hardware transform, lighting and rasterization",
                 IID_IDirect3DTnLHalDevice,
                 D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_HWTRANSFORMANDLIGHT)};
}

GraphicsDriverInfo DescribeDriver(const VulkanDeviceInfo& device, std::size_t position,
                                  bool primary, std::vector<GraphicsMode> modes) {
    GraphicsDriverInfo driver;
    if (!primary) {
        driver.guid = DriverGuidOf(device, position);
    }
    driver.description = CodePage::FromUtf8(device.name);
    driver.name = "vulkan" + std::to_string(position);
    driver.modes = std::move(modes);
    driver.devices = Direct3DDevicesOf(device);
    return driver;
}

std::unique_ptr<GraphicsHardware> MakeHostGraphicsHardware(ScreenSize desktop) {
    return std::make_unique<HostGraphicsHardware>(desktop);
}

}  // namespace platform::host
