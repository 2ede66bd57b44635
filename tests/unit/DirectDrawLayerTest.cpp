// The DirectDraw layer's objects: reference counts, the live-object count and the failures it
// reports for steps a driver refuses.
#include <gtest/gtest.h>

#include "OneHalDriver.h"
#include "ProbeSurface.h"

namespace {

using platform::GraphicsStep;
using platform::sim::FaultPoint;

const GUID& kDevice = IID_IDirect3DHALDevice;

class DirectDrawLayer : public testing::Test {
protected:
    IDirectDraw7* CreateDirectDraw() {
        GUID primary{};
        LPVOID object = nullptr;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns
        // a pointer. On failure the caller gets whatever the layer left in object.
        EXPECT_EQ(DirectDrawCreateEx(&primary, &object, IID_IDirectDraw7, nullptr), DD_OK);
        return static_cast<IDirectDraw7*>(object);
    }

    // The Direct3D interface of `directDraw`, or null when it gives none.
    static IDirect3D7* Direct3DOf(IDirectDraw7* directDraw) {
        LPVOID object = nullptr;
        EXPECT_EQ(directDraw->QueryInterface(IID_IDirect3D7, &object), S_OK);
        return static_cast<IDirect3D7*>(object);
    }

    // Runs after each test of this fixture and of those derived from it, so every test must
    // release all it created. An ASSERT that leaves a test early can therefore cause a second
    // failure here.
    void TearDown() override { EXPECT_EQ(platform::LiveGraphicsObjects(), 0); }
};

TEST_F(DirectDrawLayer, ObjectsLiveUntilTheLastReferenceIsReleased) {
    InstallOneHalDriver();
    IDirectDraw7* directDraw = CreateDirectDraw();
    IDirect3D7* direct3D = Direct3DOf(directDraw);
    ASSERT_NE(direct3D, nullptr);
    // CreateSurface is refused until a cooperative level is set, so this call has to come first.
    ASSERT_EQ(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    DDSURFACEDESC2 desc = ProbeSurfaceDesc();
    IDirectDrawSurface7* surface = nullptr;
    ASSERT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DD_OK);
    IDirect3DDevice7* device = nullptr;
    ASSERT_EQ(direct3D->CreateDevice(kDevice, surface, &device), D3D_OK);
    // The four are the DirectDraw object, its Direct3D interface, the surface and the device.
    EXPECT_EQ(platform::LiveGraphicsObjects(), 4);

    D3DDEVICEDESC7 caps{};
    device->GetCaps(&caps);
    EXPECT_EQ(caps.dpcTriCaps.dwRasterCaps, D3DPRASTERCAPS_ANTIALIASSORTINDEPENDENT);

    // Released in the probe's order: the device keeps its surface and Direct3D keeps its
    // DirectDraw object until they go too.
    surface->Release();
    // Still four, because the device holds a reference to the surface it renders to.
    EXPECT_EQ(platform::LiveGraphicsObjects(), 4);
    device->Release();
    // The device's last reference takes the surface with it, so the count falls by two, from 4 to
    // 2.
    EXPECT_EQ(platform::LiveGraphicsObjects(), 2);
    directDraw->Release();
    // Direct3D still holds the DirectDraw object. Releasing Direct3D below frees both, and
    // TearDown checks that the count reaches 0.
    EXPECT_EQ(platform::LiveGraphicsObjects(), 2);
    direct3D->Release();
}

TEST_F(DirectDrawLayer, RefusedStepsFailWithNothingHeld) {
    // The first entry lets one DirectDraw object be created and refuses the second attempt; the
    // other makes the driver refuse the surface.
    InstallOneHalDriver({{{GraphicsStep::CreateDirectDraw, 0, 0}, FaultPoint{false, {2}}},
                         {{GraphicsStep::CreateSurface, 0, 0}, FaultPoint{true, {}}}});
    IDirectDraw7* directDraw = CreateDirectDraw();

    // Starts as a pointer that is not null, so the null found afterwards must have been written by
    // the failing call.
    LPVOID object = reinterpret_cast<LPVOID>(1);
    EXPECT_LT(DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr), 0);
    EXPECT_EQ(object, nullptr);

    // A surface needs a cooperative level first, and then this driver refuses it anyway.
    DDSURFACEDESC2 desc = ProbeSurfaceDesc();
    IDirectDrawSurface7* surface = nullptr;
    EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DDERR_NOCOOPERATIVELEVELSET);
    ASSERT_EQ(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    // Failure codes are negative as HRESULTs, so this accepts any failure and does not fix which
    // one a refusing driver gives.
    EXPECT_LT(directDraw->CreateSurface(&desc, &surface, nullptr), 0);
    EXPECT_EQ(surface, nullptr);
    // Only the first DirectDraw object is left: neither refused step may leave a half-made object
    // in the count.
    EXPECT_EQ(platform::LiveGraphicsObjects(), 1);
    directDraw->Release();
}

TEST_F(DirectDrawLayer, UnknownDriverAndDeviceGuidsAreRefused) {
    InstallOneHalDriver();
    // The same GUID is tried twice, first as a display driver and then as a Direct3D device; each
    // call has its own error code.
    GUID unknown = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    LPVOID object = nullptr;
    EXPECT_EQ(DirectDrawCreateEx(&unknown, &object, IID_IDirectDraw7, nullptr),
              DDERR_INVALIDDIRECTDRAWGUID);

    IDirectDraw7* directDraw = CreateDirectDraw();
    IDirect3D7* direct3D = Direct3DOf(directDraw);
    ASSERT_NE(direct3D, nullptr);
    ASSERT_EQ(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    DDSURFACEDESC2 desc = ProbeSurfaceDesc();
    IDirectDrawSurface7* surface = nullptr;
    ASSERT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DD_OK);
    IDirect3DDevice7* device = nullptr;
    EXPECT_EQ(direct3D->CreateDevice(unknown, surface, &device), D3DERR_INVALID_DEVICE);
    // The refused device must take no reference either, or the releases below would not bring the
    // count to 0 in TearDown.
    EXPECT_EQ(device, nullptr);
    surface->Release();
    direct3D->Release();
    directDraw->Release();
}

struct SurfaceCase {
    std::string name;
    // A plain function pointer is enough, as the lambdas in the cases capture nothing and convert
    // to it.
    void (*change)(DDSURFACEDESC2&);  // applied to the probe's surface description
    HRESULT surfaceResult;
    // Read only when the surface was made, so the cases whose surface is refused leave it at its
    // default.
    HRESULT deviceResult = D3D_OK;  // CreateDevice on the surface, when it was made
};

// GoogleTest finds this by the argument's namespace, so it must stay beside the struct; without it
// a failing case would be printed as raw bytes.
void PrintTo(const SurfaceCase& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring a second testing::Test
// base beside the one that DirectDrawLayer already has.
class SurfaceDescription : public DirectDrawLayer,
                           public testing::WithParamInterface<SurfaceCase> {};

// CreateSurface and CreateDevice check the description as DirectDraw does, on a driver with
// 1 MiB of video memory and a 16-bit display, whose device renders 16 bits only.
TEST_P(SurfaceDescription, IsCheckedAsDirectDrawDoes) {
    InstallOneHalDriver();
    IDirectDraw7* directDraw = CreateDirectDraw();
    IDirect3D7* direct3D = Direct3DOf(directDraw);
    ASSERT_NE(direct3D, nullptr);
    ASSERT_EQ(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    DDSURFACEDESC2 desc = ProbeSurfaceDesc();
    // Each case alters a valid description in one respect, so the expected error can be traced to
    // that change.
    GetParam().change(desc);
    IDirectDrawSurface7* surface = nullptr;
    EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), GetParam().surfaceResult);
    // The pointer and the result must agree: a refused surface leaves null and a created one does
    // not.
    EXPECT_EQ(surface == nullptr, FAILED(GetParam().surfaceResult));
    if (surface != nullptr) {
        IDirect3DDevice7* device = nullptr;
        EXPECT_EQ(direct3D->CreateDevice(kDevice, surface, &device), GetParam().deviceResult);
        if (device != nullptr) {
            device->Release();
        }
        surface->Release();
    }
    direct3D->Release();
    directDraw->Release();
}

// LargerThanVideoMemory asks for 1024 x 1024 pixels of 2 bytes, 2 MiB where the driver has 1 MiB.
// The last two cases get their surface and fail only at CreateDevice.
INSTANTIATE_TEST_SUITE_P(
    Cases, SurfaceDescription,
    testing::Values(
        SurfaceCase{"TheProbesSurface", [](DDSURFACEDESC2&) {}, DD_OK},
        SurfaceCase{"SizeOfTheOlderDescription", [](DDSURFACEDESC2& d) { d.dwSize = 108; },
                    DDERR_INVALIDPARAMS},
        SurfaceCase{"WithoutCapsFlag", [](DDSURFACEDESC2& d) { d.dwFlags &= ~DDSD_CAPS; },
                    DDERR_INVALIDPARAMS},
        SurfaceCase{"WidthWithoutItsFlag", [](DDSURFACEDESC2& d) { d.dwFlags &= ~DDSD_WIDTH; },
                    DDERR_INVALIDPARAMS},
        SurfaceCase{"NoHeight", [](DDSURFACEDESC2& d) { d.dwHeight = 0; }, DDERR_INVALIDPARAMS},
        SurfaceCase{"PrimaryAndOffScreen",
                    [](DDSURFACEDESC2& d) { d.ddsCaps.dwCaps |= DDSCAPS_PRIMARYSURFACE; },
                    DDERR_INVALIDCAPS},
        SurfaceCase{"UnknownCaps", [](DDSURFACEDESC2& d) { d.ddsCaps.dwCaps |= 0x80000000; },
                    DDERR_INVALIDCAPS},
        SurfaceCase{"LargerThanVideoMemory",
                    [](DDSURFACEDESC2& d) { d.dwWidth = d.dwHeight = 1024; },
                    DDERR_OUTOFVIDEOMEMORY},
        SurfaceCase{"InSystemMemoryWhateverItsSizeButNotForAHardwareDevice",
                    [](DDSURFACEDESC2& d) {
                        d.dwWidth = d.dwHeight = 1024;
                        // Takes the same 2 MiB out of video memory, so the surface is created, but
                        // a hardware device cannot render to it. The |= keeps the caps that the
                        // probe asked for.
                        d.ddsCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY;
                    },
                    DD_OK, D3DERR_SURFACENOTINVIDMEM},
        SurfaceCase{"DepthTheDeviceDoesNotRender",
                    [](DDSURFACEDESC2& d) {
                        // The flag marks the pixel format as filled in. Without it the format is
                        // not part of the request and the surface would follow the 16-bit display.
                        d.dwFlags |= DDSD_PIXELFORMAT;
                        d.ddpfPixelFormat.dwSize = sizeof d.ddpfPixelFormat;
                        d.ddpfPixelFormat.dwFlags = DDPF_RGB;
                        d.ddpfPixelFormat.dwRGBBitCount = 32;
                    },
                    DD_OK, DDERR_INVALIDPIXELFORMAT}),
    [](const auto& test) { return test.param.name; });

struct EnumerationCase {
    std::string name;
    DWORD flags;
    // Compared as a whole, so a driver reported twice, left out or out of order fails the case.
    std::vector<std::string> reported;  // descriptions, in order
    HRESULT result = DD_OK;
};

void PrintTo(const EnumerationCase& c, std::ostream* out) {
    *out << c.name;
}

// Needs no count of live objects, since enumerating creates none that the test would have to
// release.
class DriverEnumeration : public testing::TestWithParam<EnumerationCase> {};

// The primary display driver is always reported; every other driver only when the flags ask
// for its kind.
TEST_P(DriverEnumeration, ReportsTheKindsOfDriverTheFlagsAskFor) {
    std::vector<platform::GraphicsDriverInfo> drivers(4);
    drivers[0].description = "Primary";
    const std::pair<const char*, platform::DriverDisplay> others[] = {
        {"Second monitor", platform::DriverDisplay::Attached},
        {"Card off the desktop", platform::DriverDisplay::Detached},
        {"3D add-on", platform::DriverDisplay::None}};
    // Index 0 is the primary driver and keeps its default GUID and display; the others take entry
    // i - 1, so driver 1 is "Second monitor".
    for (std::size_t i = 1; i < drivers.size(); ++i) {
        drivers[i].guid = GUID{static_cast<DWORD>(i), 0, 0, {}};
        drivers[i].description = others[i - 1].first;
        drivers[i].display = others[i - 1].second;
    }
    // The list is moved into the simulated hardware, so drivers must not be used after this. The
    // empty fault list lets every step succeed.
    platform::SetGraphicsHardware(
        std::make_unique<platform::sim::SimGraphics>(std::move(drivers), GraphicsFaults{}));
    std::vector<std::string> reported;
    // The callback is a C function pointer and can capture nothing, so the result vector travels
    // through context. Returning TRUE asks for the next driver; FALSE would end the enumeration
    // after the first.
    const auto collect = [](GUID*, LPSTR description, LPSTR, LPVOID context, HMONITOR) -> BOOL {
        static_cast<std::vector<std::string>*>(context)->push_back(description);
        return TRUE;
    };
    EXPECT_EQ(DirectDrawEnumerateExA(collect, &reported, GetParam().flags), GetParam().result);
    EXPECT_EQ(reported, GetParam().reported);
}

// The three known flags are the bits 1, 2 and 4, so 0x8 is outside them. The call then fails
// before any callback, and not even the primary driver is reported.
INSTANTIATE_TEST_SUITE_P(
    Flags, DriverEnumeration,
    testing::Values(
        EnumerationCase{"None", 0, {"Primary"}},
        EnumerationCase{"Attached", DDENUM_ATTACHEDSECONDARYDEVICES, {"Primary", "Second monitor"}},
        EnumerationCase{
            "Detached", DDENUM_DETACHEDSECONDARYDEVICES, {"Primary", "Card off the desktop"}},
        EnumerationCase{"NonDisplay", DDENUM_NONDISPLAYDEVICES, {"Primary", "3D add-on"}},
        EnumerationCase{"DisplaysWithoutNonDisplay",
                        DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES,
                        {"Primary", "Second monitor", "Card off the desktop"}},
        EnumerationCase{"All",
                        DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES |
                            DDENUM_NONDISPLAYDEVICES,
                        {"Primary", "Second monitor", "Card off the desktop", "3D add-on"}},
        EnumerationCase{"UnknownFlag", 0x8, {}, DDERR_INVALIDPARAMS}),
    [](const auto& test) { return test.param.name; });

}  // namespace
