// The DirectDraw layer's objects: reference counts, the live-object count and the failures it
// reports for steps a driver refuses.
#include <gtest/gtest.h>

#include "GraphicsHardware.h"
#include "ProbeSurface.h"
#include "SimGraphics.h"

namespace {

using platform::GraphicsStep;
using platform::sim::FaultPoint;

const GUID kDevice = {0x84E63DE0, 0x46AA, 0x11CF, {0x81, 0x6F, 0x00, 0x00, 0xC0, 0x20, 0x15, 0x6E}};

class DirectDrawLayer : public testing::Test {
protected:
    void Machine(std::map<std::tuple<GraphicsStep, std::size_t, std::size_t>, FaultPoint> faults) {
        platform::GraphicsDriverInfo driver;
        driver.description = "Primary Display Driver";
        driver.modes = {{640, 480, 16, 60}};
        platform::Direct3DDeviceInfo device;
        device.name = "Direct3D HAL";
        device.guid = kDevice;
        device.devCaps = D3DDEVCAPS_HWRASTERIZATION;
        device.renderBitDepths = DDBD_16;
        device.rasterCaps = D3DPRASTERCAPS_ANTIALIASSORTINDEPENDENT;
        driver.devices = {device};
        platform::SetGraphicsHardware(std::make_unique<platform::sim::SimGraphics>(
            std::vector<platform::GraphicsDriverInfo>{driver}, std::move(faults)));
    }

    IDirectDraw7* CreateDirectDraw() {
        GUID primary{};
        LPVOID object = nullptr;
        EXPECT_EQ(DirectDrawCreateEx(&primary, &object, IID_IDirectDraw7, nullptr), DD_OK);
        return static_cast<IDirectDraw7*>(object);
    }

    void TearDown() override { EXPECT_EQ(platform::LiveGraphicsObjects(), 0); }
};

TEST_F(DirectDrawLayer, ObjectsLiveUntilTheLastReferenceIsReleased) {
    Machine({});
    IDirectDraw7* directDraw = CreateDirectDraw();
    LPVOID object = nullptr;
    ASSERT_EQ(directDraw->QueryInterface(IID_IDirect3D7, &object), S_OK);
    auto* direct3D = static_cast<IDirect3D7*>(object);
    ASSERT_EQ(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    DDSURFACEDESC2 desc = ProbeSurfaceDesc();
    IDirectDrawSurface7* surface = nullptr;
    ASSERT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DD_OK);
    IDirect3DDevice7* device = nullptr;
    ASSERT_EQ(direct3D->CreateDevice(kDevice, surface, &device), D3D_OK);
    EXPECT_EQ(platform::LiveGraphicsObjects(), 4);

    D3DDEVICEDESC7 caps{};
    device->GetCaps(&caps);
    EXPECT_EQ(caps.dpcTriCaps.dwRasterCaps, D3DPRASTERCAPS_ANTIALIASSORTINDEPENDENT);

    // Released in the probe's order: the device keeps its surface and Direct3D keeps its
    // DirectDraw object until they go too.
    surface->Release();
    EXPECT_EQ(platform::LiveGraphicsObjects(), 4);
    device->Release();
    EXPECT_EQ(platform::LiveGraphicsObjects(), 2);
    directDraw->Release();
    EXPECT_EQ(platform::LiveGraphicsObjects(), 2);
    direct3D->Release();
}

TEST_F(DirectDrawLayer, RefusedStepsFailWithNothingHeld) {
    Machine({{{GraphicsStep::CreateDirectDraw, 0, 0}, FaultPoint{false, {2}}},
             {{GraphicsStep::CreateSurface, 0, 0}, FaultPoint{true, {}}}});
    IDirectDraw7* directDraw = CreateDirectDraw();

    LPVOID object = reinterpret_cast<LPVOID>(1);
    EXPECT_LT(DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr), 0);
    EXPECT_EQ(object, nullptr);

    // A surface needs a cooperative level first, and then this driver refuses it anyway.
    DDSURFACEDESC2 desc = ProbeSurfaceDesc();
    IDirectDrawSurface7* surface = nullptr;
    EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DDERR_NOCOOPERATIVELEVELSET);
    ASSERT_EQ(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    EXPECT_LT(directDraw->CreateSurface(&desc, &surface, nullptr), 0);
    EXPECT_EQ(surface, nullptr);
    EXPECT_EQ(platform::LiveGraphicsObjects(), 1);
    directDraw->Release();
}

TEST_F(DirectDrawLayer, UnknownDriverAndDeviceGuidsAreRefused) {
    Machine({});
    GUID unknown = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    LPVOID object = nullptr;
    EXPECT_EQ(DirectDrawCreateEx(&unknown, &object, IID_IDirectDraw7, nullptr),
              DDERR_INVALIDDIRECTDRAWGUID);

    IDirectDraw7* directDraw = CreateDirectDraw();
    ASSERT_EQ(directDraw->QueryInterface(IID_IDirect3D7, &object), S_OK);
    auto* direct3D = static_cast<IDirect3D7*>(object);
    ASSERT_EQ(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    DDSURFACEDESC2 desc = ProbeSurfaceDesc();
    IDirectDrawSurface7* surface = nullptr;
    ASSERT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DD_OK);
    IDirect3DDevice7* device = nullptr;
    EXPECT_EQ(direct3D->CreateDevice(unknown, surface, &device), D3DERR_INVALID_DEVICE);
    EXPECT_EQ(device, nullptr);
    surface->Release();
    direct3D->Release();
    directDraw->Release();
}

}  // namespace
