// The machine's 3D devices as Vulkan sees them. The Vulkan loader is opened at run time, so a
// machine without it simply has no device.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::host {

struct PciAddress {
    std::uint32_t domain = 0;
    std::uint32_t bus = 0;
    std::uint32_t device = 0;
    std::uint32_t function = 0;
    bool operator==(const PciAddress&) const = default;
};

// What the program needs to know of one Vulkan physical device.
struct VulkanDeviceInfo {
    std::string name;
    std::uint32_t vendorId = 0;
    std::uint32_t deviceId = 0;
    std::array<std::uint8_t, 16> deviceUuid{};
    std::array<std::uint8_t, 16> driverUuid{};
    bool cpu = false;                     // a software implementation on the processor
    bool renders16 = false;               // can render to a 5-6-5 colour format
    bool renders24 = false;               // to an 8-8-8 format
    bool renders32 = false;               // to an 8-8-8-8 format
    std::uint32_t colorSampleCounts = 0;  // VkSampleCountFlags for colour attachments
    std::optional<PciAddress> pci;
};

class VulkanInstance;

// The loader and one instance; empty when there is no loader or it has no driver.
class Vulkan {
public:
    static std::shared_ptr<Vulkan> Open();
    ~Vulkan();
    Vulkan(const Vulkan&) = delete;
    Vulkan& operator=(const Vulkan&) = delete;

    const std::vector<VulkanDeviceInfo>& Devices() const { return m_devices; }

    // The steps of a rendering test on device `index`, each holding what it made until it is
    // destroyed: the opened device, a 64 x 64 off-screen colour image on it, and a render
    // target (the logical device the program renders with) on that image.
    class OpenDevice;
    class Image;
    class RenderTarget;
    struct Deleter {
        void operator()(OpenDevice* device) const;
        void operator()(Image* image) const;
        void operator()(RenderTarget* target) const;
    };
    template <typename T>
    using Held = std::unique_ptr<T, Deleter>;

    Held<OpenDevice> Open(std::size_t index);
    Held<Image> CreateImage(OpenDevice& device);
    Held<RenderTarget> CreateRenderTarget(OpenDevice& device, Image& image);

private:
    Vulkan() = default;
    std::unique_ptr<VulkanInstance> m_instance;
    std::vector<VulkanDeviceInfo> m_devices;
};

}  // namespace platform::host
