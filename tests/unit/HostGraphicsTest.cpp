// The host's graphics: how Vulkan devices become DirectDraw drivers and Direct3D devices, on
// constructed devices and on the machine's real llvmpipe.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "HostGraphics.h"

namespace {

using platform::host::VulkanDeviceInfo;

VulkanDeviceInfo Gpu(std::uint8_t uuidByte) {
    VulkanDeviceInfo device;
    device.name = "Example GPU";
    device.deviceUuid.fill(uuidByte);
    device.renders16 = true;
    device.renders32 = true;
    device.colorSampleCounts = 0x1 | 0x2 | 0x4 | 0x8;
    return device;
}

struct MappingCase {
    const char* name;
    VulkanDeviceInfo device;
    DWORD devCaps;
    DWORD renderDepths;
    DWORD rasterCaps;
};

class HostGraphicsMapping : public testing::TestWithParam<MappingCase> {};

TEST_P(HostGraphicsMapping, DescribesTheDirect3DDevice) {
    const MappingCase& c = GetParam();
    const platform::Direct3DDeviceInfo info = platform::host::DescribeDirect3DDevice(c.device, 0);
    EXPECT_EQ(info.devCaps & D3DDEVCAPS_HWRASTERIZATION, c.devCaps);
    EXPECT_EQ(info.renderBitDepths, c.renderDepths);
    EXPECT_EQ(info.rasterCaps, c.rasterCaps);
}

VulkanDeviceInfo With(VulkanDeviceInfo device, void (*change)(VulkanDeviceInfo&)) {
    change(device);
    return device;
}

INSTANTIATE_TEST_SUITE_P(
    Devices, HostGraphicsMapping,
    testing::Values(MappingCase{"Gpu", Gpu(1), D3DDEVCAPS_HWRASTERIZATION, DDBD_16 | DDBD_32,
                                D3DPRASTERCAPS_ANTIALIASSORTINDEPENDENT},
                    MappingCase{"ProcessorIsNotHardware",
                                With(Gpu(1), [](auto& d) { d.cpu = true; }), 0, DDBD_16 | DDBD_32,
                                D3DPRASTERCAPS_ANTIALIASSORTINDEPENDENT},
                    MappingCase{"TwoSamplesAreNoAntialiasing",
                                With(Gpu(1), [](auto& d) { d.colorSampleCounts = 0x1 | 0x2; }),
                                D3DDEVCAPS_HWRASTERIZATION, DDBD_16 | DDBD_32, 0},
                    MappingCase{"EightBitsPerChannelOnly",
                                With(Gpu(1),
                                     [](auto& d) {
                                         d.renders16 = false;
                                         d.renders24 = true;
                                     }),
                                D3DDEVCAPS_HWRASTERIZATION, DDBD_24 | DDBD_32,
                                D3DPRASTERCAPS_ANTIALIASSORTINDEPENDENT}),
    [](const testing::TestParamInfo<MappingCase>& param) { return std::string(param.param.name); });

TEST(HostGraphicsGuids, StableAndDistinct) {
    const VulkanDeviceInfo a = Gpu(0xA1);
    const VulkanDeviceInfo b = Gpu(0xB2);
    // The same device gives the same GUIDs on every run.
    EXPECT_TRUE(
        IsEqualGUID(platform::host::DriverGuidOf(a, 0), platform::host::DriverGuidOf(a, 3)));
    EXPECT_TRUE(
        IsEqualGUID(platform::host::DeviceGuidOf(a, 0), platform::host::DeviceGuidOf(a, 0)));
    // Two devices, and a device's driver and Direct3D device, differ.
    EXPECT_FALSE(
        IsEqualGUID(platform::host::DriverGuidOf(a, 0), platform::host::DriverGuidOf(b, 1)));
    EXPECT_FALSE(
        IsEqualGUID(platform::host::DeviceGuidOf(a, 0), platform::host::DeviceGuidOf(b, 1)));
    EXPECT_FALSE(
        IsEqualGUID(platform::host::DriverGuidOf(a, 0), platform::host::DeviceGuidOf(a, 0)));
    // The driver's GUID reads as the device's UUID.
    EXPECT_EQ(platform::host::DriverGuidOf(a, 0).Data1, 0xA1A1A1A1u);
    // Equal devices without a UUID are told apart by their position.
    VulkanDeviceInfo noUuid = Gpu(0);
    EXPECT_FALSE(IsEqualGUID(platform::host::DriverGuidOf(noUuid, 0),
                             platform::host::DriverGuidOf(noUuid, 1)));
}

TEST(HostGraphicsPrimary, FirstDeviceNotOnTheProcessor) {
    VulkanDeviceInfo cpu = Gpu(1);
    cpu.cpu = true;
    EXPECT_EQ(platform::host::PrimaryDriverIndex({cpu, Gpu(2), Gpu(3)}), 1u);
    EXPECT_EQ(platform::host::PrimaryDriverIndex({cpu, cpu}), 0u);
    const auto primary = platform::host::DescribeDriver(Gpu(2), 1, true, {});
    const auto secondary = platform::host::DescribeDriver(Gpu(3), 2, false, {});
    EXPECT_FALSE(primary.guid.has_value());
    ASSERT_TRUE(secondary.guid.has_value());
    EXPECT_EQ(secondary.description, "Example GPU");
}

// Mesa's llvmpipe, through the real Vulkan loader: enumerated with its real name and UUID,
// judged as software, and the probe's steps really make a device, an image and a target.
class Llvmpipe : public testing::Test {
protected:
    void SetUp() override {
        const char* icd = "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json";
        if (!std::filesystem::exists(icd)) {
            GTEST_SKIP() << "Mesa's llvmpipe Vulkan driver is not installed";
        }
        setenv("VK_ICD_FILENAMES", icd, 1);
        setenv("VK_DRIVER_FILES", icd, 1);
    }
};

TEST_F(Llvmpipe, IsEnumeratedWithItsRealProperties) {
    const auto vulkan = platform::host::Vulkan::Open();
    ASSERT_EQ(vulkan->Devices().size(), 1u);
    const VulkanDeviceInfo& device = vulkan->Devices()[0];
    EXPECT_NE(device.name.find("llvmpipe"), std::string::npos);
    EXPECT_TRUE(device.cpu);
    EXPECT_NE(device.deviceUuid, decltype(device.deviceUuid){});
    EXPECT_TRUE(device.renders32);
}

TEST_F(Llvmpipe, IsASoftwareDeviceWithRealSteps) {
    auto hardware = platform::host::MakeHostGraphicsHardware({1024, 768});
    const auto& drivers = hardware->Drivers();
    ASSERT_EQ(drivers.size(), 1u);
    EXPECT_NE(drivers[0].description.find("llvmpipe"), std::string::npos);
    EXPECT_FALSE(drivers[0].guid.has_value());  // the only device is the primary driver
    ASSERT_EQ(drivers[0].devices.size(), 1u);
    EXPECT_EQ(drivers[0].devices[0].devCaps & D3DDEVCAPS_HWRASTERIZATION, 0u);
    ASSERT_FALSE(drivers[0].modes.empty());
    EXPECT_EQ(drivers[0].modes[0].width, 1024u);

    using Step = platform::GraphicsStep;
    auto opened = hardware->Perform(Step::CreateDirectDraw, 0, 0, nullptr);
    ASSERT_TRUE(opened.succeeded);
    auto image = hardware->Perform(Step::CreateSurface, 0, 0, opened.made);
    ASSERT_TRUE(image.succeeded);
    auto target = hardware->Perform(Step::CreateDevice, 0, 0, image.made);
    ASSERT_TRUE(target.succeeded);
    // The program may give them back in any order: each holds what it was made on.
    opened.made.reset();
    image.made.reset();
    target.made.reset();
}

}  // namespace
