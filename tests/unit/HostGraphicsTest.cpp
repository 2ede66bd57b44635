// The host's graphics: how Vulkan devices become DirectDraw drivers and Direct3D devices, on
// constructed devices and on the machine's real llvmpipe.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GuidText.h"
#include "HostGraphics.h"
#include "ProbeSurface.h"

namespace {

using platform::GuidText;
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

// DirectX 7's device types, written out here rather than taken from the platform, so that a
// wrong constant there shows.
constexpr const char* kRgb = "{A4665C60-2673-11CF-A31A-00AA00B93356}";
constexpr const char* kHal = "{84E63DE0-46AA-11CF-816F-0000C020156E}";
constexpr const char* kTnlHal = "{F5049E78-4861-11D2-A407-00A0C90629A8}";

struct ListedDevice {
    std::string name;
    std::string guid;
    DWORD devCaps;
};

const std::vector<ListedDevice> kCard = {
    {"Direct3D HAL", kHal, D3DDEVCAPS_HWRASTERIZATION},
    {"Direct3D T&L HAL", kTnlHal, D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_HWTRANSFORMANDLIGHT}};
const std::vector<ListedDevice> kSoftware = {{"RGB Emulation", kRgb, 0}};

// A kind of Vulkan device and the Direct3D devices its driver lists, in order; every one of
// them renders at `renderDepths` with `rasterCaps`.
struct MappingCase {
    std::string name;
    VulkanDeviceInfo device;
    std::vector<ListedDevice> listed;
    DWORD renderDepths;
    DWORD rasterCaps;
};

void PrintTo(const MappingCase& c, std::ostream* out) {
    *out << c.name;
}

class HostGraphicsMapping : public testing::TestWithParam<MappingCase> {};

TEST_P(HostGraphicsMapping, ListsDirectX7sDevicesForTheKindOfDevice) {
    const MappingCase& c = GetParam();
    const std::vector<platform::Direct3DDeviceInfo> devices =
        platform::host::Direct3DDevicesOf(c.device);
    ASSERT_EQ(devices.size(), c.listed.size());
    for (std::size_t i = 0; i < devices.size(); ++i) {
        SCOPED_TRACE(c.listed[i].name);
        EXPECT_EQ(devices[i].name, c.listed[i].name);
        EXPECT_EQ(GuidText(devices[i].guid), c.listed[i].guid);
        EXPECT_EQ(devices[i].devCaps, c.listed[i].devCaps);
        EXPECT_EQ(devices[i].renderBitDepths, c.renderDepths);
        EXPECT_EQ(devices[i].rasterCaps, c.rasterCaps);
    }
}

VulkanDeviceInfo With(VulkanDeviceInfo device, void (*change)(VulkanDeviceInfo&)) {
    change(device);
    return device;
}

INSTANTIATE_TEST_SUITE_P(
    Devices, HostGraphicsMapping,
    testing::Values(
        MappingCase{"Gpu", Gpu(1), kCard, DDBD_16 | DDBD_32,
                    D3DPRASTERCAPS_ANTIALIASSORTINDEPENDENT},
        // The identities name the kind of device, not the card: another card, or one without
        // a UUID, lists the very same GUIDs, as the game's own enumeration would.
        MappingCase{"AnotherGpuSameIdentities",
                    With(Gpu(0xB2),
                         [](auto& d) {
                             d.name = "Other GPU";
                             d.vendorId = 0x10de;
                         }),
                    kCard, DDBD_16 | DDBD_32, D3DPRASTERCAPS_ANTIALIASSORTINDEPENDENT},
        MappingCase{"GpuWithoutUuid", Gpu(0), kCard, DDBD_16 | DDBD_32,
                    D3DPRASTERCAPS_ANTIALIASSORTINDEPENDENT},
        MappingCase{"ProcessorIsTheRgbDeviceAlone", With(Gpu(1), [](auto& d) { d.cpu = true; }),
                    kSoftware, DDBD_16 | DDBD_32, D3DPRASTERCAPS_ANTIALIASSORTINDEPENDENT},
        MappingCase{"TwoSamplesAreNoAntialiasing",
                    With(Gpu(1), [](auto& d) { d.colorSampleCounts = 0x1 | 0x2; }), kCard,
                    DDBD_16 | DDBD_32, 0},
        MappingCase{"ProcessorWithoutAntialiasing",
                    With(Gpu(1),
                         [](auto& d) {
                             d.cpu = true;
                             d.colorSampleCounts = 0x1;
                         }),
                    kSoftware, DDBD_16 | DDBD_32, 0},
        MappingCase{"EightBitsPerChannelOnly",
                    With(Gpu(1),
                         [](auto& d) {
                             d.renders16 = false;
                             d.renders24 = true;
                         }),
                    kCard, DDBD_24 | DDBD_32, D3DPRASTERCAPS_ANTIALIASSORTINDEPENDENT}),
    [](const testing::TestParamInfo<MappingCase>& param) { return param.param.name; });

// The platform's constants are the ones the game's DirectX 7 knows.
TEST(HostGraphicsMapping, PlatformDeviceTypesAreDirectX7s) {
    EXPECT_EQ(GuidText(IID_IDirect3DRGBDevice), kRgb);
    EXPECT_EQ(GuidText(IID_IDirect3DHALDevice), kHal);
    EXPECT_EQ(GuidText(IID_IDirect3DTnLHalDevice), kTnlHal);
}

TEST(HostGraphicsGuids, StableAndDistinct) {
    const VulkanDeviceInfo a = Gpu(0xA1);
    const VulkanDeviceInfo b = Gpu(0xB2);
    // The same device gives the same GUID on every run, wherever it is in the list.
    EXPECT_TRUE(
        IsEqualGUID(platform::host::DriverGuidOf(a, 0), platform::host::DriverGuidOf(a, 3)));
    // Two devices differ.
    EXPECT_FALSE(
        IsEqualGUID(platform::host::DriverGuidOf(a, 0), platform::host::DriverGuidOf(b, 1)));
    // The driver's GUID reads as the device's UUID.
    EXPECT_EQ(platform::host::DriverGuidOf(a, 0).Data1, 0xA1A1A1A1u);
    // Equal devices without a UUID are told apart by their position.
    VulkanDeviceInfo noUuid = Gpu(0);
    EXPECT_FALSE(IsEqualGUID(platform::host::DriverGuidOf(noUuid, 0),
                             platform::host::DriverGuidOf(noUuid, 1)));
    // A driver's GUID is none of the device types its Direct3D devices carry.
    for (const auto& device : platform::host::DescribeDriver(a, 1, false, {}).devices) {
        EXPECT_FALSE(IsEqualGUID(platform::host::DriverGuidOf(a, 1), device.guid));
    }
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
    EXPECT_EQ(drivers[0].devices[0].name, "RGB Emulation");
    EXPECT_EQ(GuidText(drivers[0].devices[0].guid), kRgb);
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

// The antialiasing probe's path through DirectDraw: the driver's GUID picks the Vulkan device
// and the device type's GUID one of that driver's Direct3D devices, which renders on it.
TEST_F(Llvmpipe, ProbeFindsTheDeviceByItsTypeOnTheDriver) {
    platform::SetGraphicsHardware(platform::host::MakeHostGraphicsHardware({1024, 768}));
    GUID primary{};
    LPVOID object = nullptr;
    ASSERT_EQ(DirectDrawCreateEx(&primary, &object, IID_IDirectDraw7, nullptr), DD_OK);
    auto* directDraw = static_cast<IDirectDraw7*>(object);
    ASSERT_EQ(directDraw->QueryInterface(IID_IDirect3D7, &object), S_OK);
    auto* direct3D = static_cast<IDirect3D7*>(object);
    ASSERT_EQ(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    DDSURFACEDESC2 desc = ProbeSurfaceDesc();
    IDirectDrawSurface7* surface = nullptr;
    ASSERT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DD_OK);

    // A kind of device the driver does not have is refused; its own kind renders.
    IDirect3DDevice7* device = nullptr;
    EXPECT_EQ(direct3D->CreateDevice(IID_IDirect3DHALDevice, surface, &device),
              D3DERR_INVALID_DEVICE);
    ASSERT_EQ(direct3D->CreateDevice(IID_IDirect3DRGBDevice, surface, &device), D3D_OK);
    D3DDEVICEDESC7 caps{};
    ASSERT_EQ(device->GetCaps(&caps), D3D_OK);
    EXPECT_EQ(GuidText(caps.deviceGUID), kRgb);

    device->Release();
    surface->Release();
    direct3D->Release();
    directDraw->Release();
    EXPECT_EQ(platform::LiveGraphicsObjects(), 0);
    platform::SetGraphicsHardware(nullptr);
}

}  // namespace
