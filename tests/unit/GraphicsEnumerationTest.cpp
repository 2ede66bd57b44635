// The enumeration callbacks, run by the DirectDraw layer over a machine built in the test: what
// each kept record holds.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "ConfigDlg.h"
#include "GraphicsDevices.h"
#include "GraphicsHardware.h"
#include "SimGraphics.h"

namespace {

using platform::Direct3DDeviceInfo;
using platform::GraphicsDriverInfo;
using platform::GraphicsMode;

constexpr DWORD kAllDepths = DDBD_8 | DDBD_16 | DDBD_24 | DDBD_32;

// The `id` goes into the name and into the GUID's Data1, so a test can tell from a kept record
// which device it came from. `rasterCaps` stays as the struct has it; the antialiasing test sets
// it itself.
Direct3DDeviceInfo HardwareDevice(DWORD renderDepths, DWORD id = 1) {
    Direct3DDeviceInfo device;
    device.name = "HAL " + std::to_string(id);
    device.guid = GUID{id, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    device.devCaps = D3DDEVCAPS_HWRASTERIZATION;
    device.renderBitDepths = renderDepths;
    return device;
}

// The driver's `guid` is left unset, which marks it as the primary one: its records carry a null
// `driverGuidPtr`. A test that wants a secondary driver sets the GUID on the result.
GraphicsDriverInfo PrimaryDriver(std::vector<GraphicsMode> modes,
                                 std::vector<Direct3DDeviceInfo> devices) {
    GraphicsDriverInfo driver;
    driver.description = "Primary Display Driver";
    driver.modes = std::move(modes);
    driver.devices = std::move(devices);
    return driver;
}

// Runs the program's enumeration over `drivers` from a zero table, as at program start.
void Enumerate(std::vector<GraphicsDriverInfo> drivers) {
    // The table and its count are globals that outlive a test, so each run clears both; otherwise
    // records of an earlier case would be counted in the next.
    std::memset(g_graphicsDevices, 0, sizeof g_graphicsDevices);
    g_graphicsDeviceCount = 0;
    // The empty map names no fault points. The simulated machine stays installed after this
    // function returns, and the antialiasing test relies on that.
    platform::SetGraphicsHardware(std::make_unique<platform::sim::SimGraphics>(
        std::move(drivers), std::map<std::tuple<platform::GraphicsStep, std::size_t, std::size_t>,
                                     platform::sim::FaultPoint>{}));
    // Without these flags DirectDraw reports the primary driver alone, and the secondary driver's
    // test would find no record.
    DirectDrawEnumerateExA(EnumDriverCallback, nullptr,
                           DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES |
                               DDENUM_NONDISPLAYDEVICES);
    EXPECT_EQ(platform::LiveGraphicsObjects(), 0);
}

// Tests give modes distinct widths as labels, so this list shows which modes were kept and in what
// order.
std::vector<DWORD> KeptWidths(const GraphicsDevice& device) {
    std::vector<DWORD> widths;
    for (DWORD i = 0; i < device.modeCount; ++i) {
        widths.push_back(device.modes[i].dwWidth);
    }
    return widths;
}

struct FilterCase {
    DWORD renderDepths;
    DWORD bitCount;
    bool kept;
};

class ModeFilter : public testing::TestWithParam<FilterCase> {};

// With one device and one mode, the device count tells whether the mode was kept: a device left
// with no modes gets no record.
TEST_P(ModeFilter, KeepsOnlyBitCountsTheDeviceRendersTo) {
    const FilterCase& c = GetParam();
    Enumerate({PrimaryDriver({{640, 480, c.bitCount, 60}}, {HardwareDevice(c.renderDepths)})});
    EXPECT_EQ(g_graphicsDeviceCount, c.kept ? 1 : 0);
}

// A mode stays when its bit count is 16, 24 or 32 and the device has that very depth: 24|32 does
// not admit 16. Eight bits are refused even where DDBD_8 is set.
INSTANTIATE_TEST_SUITE_P(
    RenderDepths, ModeFilter,
    testing::Values(FilterCase{DDBD_16, 16, true}, FilterCase{DDBD_24, 24, true},
                    FilterCase{DDBD_32, 32, true}, FilterCase{DDBD_16, 32, false},
                    FilterCase{DDBD_32, 24, false}, FilterCase{DDBD_24 | DDBD_32, 16, false},
                    FilterCase{kAllDepths, 8, false}, FilterCase{DDBD_8, 8, false},
                    FilterCase{kAllDepths, 15, false}, FilterCase{kAllDepths, 4, false}));

TEST(GraphicsEnumeration, SixteenBitDeviceKeepsItsSixteenBitModesWholeAndInOrder) {
    const std::vector<GraphicsMode> modes = {
        {640, 480, 8, 60},  {641, 480, 16, 60},  {642, 480, 32, 60},  {800, 600, 16, 75},
        {1024, 768, 8, 75}, {1024, 768, 16, 85}, {1280, 1024, 32, 60}};
    Enumerate({PrimaryDriver(modes, {HardwareDevice(DDBD_16)})});

    ASSERT_EQ(g_graphicsDeviceCount, 1);
    const GraphicsDevice& device = g_graphicsDevices[0];
    EXPECT_EQ(KeptWidths(device), (std::vector<DWORD>{641, 800, 1024}));
    // `modes[5]`, 1024 wide at 16 bits, is the third mode kept, hence slot 2. Comparing bytes
    // covers the fields no other check names.
    const DDSURFACEDESC2 expected = platform::DescribeMode(modes[5]);
    EXPECT_EQ(std::memcmp(&device.modes[2], &expected, sizeof expected), 0);
    EXPECT_EQ(device.defaultModeIndex, 0);
    EXPECT_EQ(device.defaultMode.dwWidth, 641u);
    EXPECT_NE(device.hwRasterization, 0u);
    // The pointer leads into the record itself, so a record copied elsewhere would still point at
    // the old one's GUID.
    EXPECT_EQ(device.deviceGuidPtr, &device.deviceGuid);
    EXPECT_EQ(device.driverGuidPtr, nullptr);
    // The table started zeroed, so a size here shows that the callbacks filled it in.
    EXPECT_EQ(device.halCaps.dwSize, sizeof(DDCAPS));
    EXPECT_EQ(device.helCaps.dwSize, sizeof(DDCAPS));
}

TEST(GraphicsEnumeration, DeviceOfASecondaryDriverPointsAtItsOwnDriverGuid) {
    GraphicsDriverInfo driver = PrimaryDriver({{640, 480, 16, 60}}, {HardwareDevice(DDBD_16, 7)});
    driver.guid = GUID{0xABCD, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    Enumerate({driver});

    ASSERT_EQ(g_graphicsDeviceCount, 1);
    const GraphicsDevice& device = g_graphicsDevices[0];
    EXPECT_EQ(device.driverGuidPtr, &device.driverGuid);
    EXPECT_TRUE(IsEqualGUID(device.driverGuid, *driver.guid));
    EXPECT_TRUE(IsEqualGUID(device.deviceGuid, driver.devices[0].guid));
}

// The dialog's probe alone: it needs no window.
class ProbingDialog : public CConfigDlg {
public:
    using CConfigDlg::ProbeAntialiasing;
};

// The probe's test device renders on a small surface that any card of the time can make: 64 x 64
// pixels, off-screen, 3D-capable, in the display's format.
TEST(AntialiasingProbe, RendersOnASmallOffScreenSurface) {
    Direct3DDeviceInfo device = HardwareDevice(DDBD_16);
    device.rasterCaps = D3DPRASTERCAPS_ANTIALIASSORTINDEPENDENT;
    Enumerate({PrimaryDriver({{640, 480, 16, 60}}, {device})});
    ASSERT_EQ(g_graphicsDeviceCount, 1);
    g_selectedDevice = 0;

    EXPECT_TRUE(ProbingDialog().ProbeAntialiasing());
    // This is the same simulated machine that ran the enumeration, so a single entry also shows
    // that enumerating asked for no surface.
    const auto& asked =
        dynamic_cast<platform::sim::SimGraphics&>(platform::CurrentGraphicsHardware())
            .SurfacesAsked();
    ASSERT_EQ(asked.size(), 1u);
    // The flags are compared exactly: DDSD_PIXELFORMAT is absent, which is what leaves the surface
    // in the display's format.
    EXPECT_EQ(asked[0].dwFlags, DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT);
    EXPECT_EQ(asked[0].dwWidth, 64u);
    EXPECT_EQ(asked[0].dwHeight, 64u);
    EXPECT_EQ(asked[0].ddsCaps.dwCaps, DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN);
    EXPECT_EQ(platform::LiveGraphicsObjects(), 0);
}

struct DefaultModeCase {
    std::vector<DWORD> keptWidths;
    int index;
    DWORD width;
};

class DefaultMode : public testing::TestWithParam<DefaultModeCase> {};

TEST_P(DefaultMode, IsTheFirstKeptModeUnlessItsWidthIsZero) {
    std::vector<GraphicsMode> modes;
    for (DWORD width : GetParam().keptWidths) {
        modes.push_back({width, 480, 16, 60});
    }
    Enumerate({PrimaryDriver(modes, {HardwareDevice(DDBD_16)})});

    ASSERT_EQ(g_graphicsDeviceCount, 1);
    EXPECT_EQ(g_graphicsDevices[0].defaultModeIndex, GetParam().index);
    EXPECT_EQ(g_graphicsDevices[0].defaultMode.dwWidth, GetParam().width);
}

// For {0, 800} the default moves on to index 1. For {0, 0} it moves there too, although that width
// is also zero.
INSTANTIATE_TEST_SUITE_P(Widths, DefaultMode,
                         testing::Values(DefaultModeCase{{640, 800}, 0, 640},
                                         DefaultModeCase{{0, 800}, 1, 800},
                                         DefaultModeCase{{0, 0}, 1, 0},
                                         // The only kept mode has width 0: it is the default.
                                         DefaultModeCase{{0}, 0, 0}));

// Widths and ids count up from 1, so slot 99 must hold number 100. Had later entries overwritten
// the last slot, it would show device 130 or width 150.
TEST(GraphicsEnumeration, FurtherModesAndDevicesBeyondTheHundredAreLeftOut) {
    std::vector<GraphicsMode> modes;
    for (DWORD i = 1; i <= 150; ++i) {
        modes.push_back({i, 480, 16, 60});
    }
    std::vector<Direct3DDeviceInfo> devices;
    for (DWORD i = 1; i <= 130; ++i) {
        devices.push_back(HardwareDevice(DDBD_16, i));
    }
    Enumerate({PrimaryDriver(modes, devices)});

    ASSERT_EQ(g_graphicsDeviceCount, 100);
    const GraphicsDevice& last = g_graphicsDevices[99];
    EXPECT_EQ(last.deviceGuid.Data1, 100u);
    EXPECT_EQ(last.modeCount, 100u);
    EXPECT_EQ(last.modes[99].dwWidth, 100u);
}

}  // namespace
