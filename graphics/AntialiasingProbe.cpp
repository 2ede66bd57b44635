// The antialiasing check box: enabled only while the chosen device supports sort-independent
// full-scene antialiasing, which a short-lived test device on a small surface tells.
#include <cstring>

#include "ConfigDlg.h"
#include "GraphicsDevices.h"

bool CConfigDlg::ProbeAntialiasing() {
    const GraphicsDevice& device = g_graphicsDevices[g_selectedDevice];

    // The driver GUID is passed even for the primary display driver, as 16 zero bytes.
    GUID driverGuid = device.driverGuid;
    LPVOID object = nullptr;
    if (FAILED(DirectDrawCreateEx(&driverGuid, &object, IID_IDirectDraw7, nullptr))) {
        return false;
    }
    LPDIRECTDRAW7 directDraw = static_cast<LPDIRECTDRAW7>(object);
    if (FAILED(directDraw->QueryInterface(IID_IDirect3D7, &object))) {
        directDraw->Release();
        return false;
    }
    LPDIRECT3D7 direct3D = static_cast<LPDIRECT3D7>(object);

    // A 64 x 64 off-screen surface that a 3D device can draw on, in the display's format.
    DDSURFACEDESC2 surfaceDesc;
    std::memset(&surfaceDesc, 0, sizeof surfaceDesc);
    surfaceDesc.dwSize = sizeof surfaceDesc;
    surfaceDesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    surfaceDesc.dwHeight = 64;
    surfaceDesc.dwWidth = 64;
    surfaceDesc.ddsCaps.dwCaps = DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN;

    // The normal level needs no window, and the test surface is off-screen. The dialog's own
    // window is not given: a DirectDraw that ties it to Direct3D (Wine's) would then paint the
    // dialog's client area itself, over its controls.
    if (FAILED(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL))) {
        direct3D->Release();
        directDraw->Release();
        return false;
    }
    LPDIRECTDRAWSURFACE7 surface = nullptr;
    if (FAILED(directDraw->CreateSurface(&surfaceDesc, &surface, nullptr))) {
        direct3D->Release();
        directDraw->Release();
        return false;
    }
    GUID deviceGuid = device.deviceGuid;
    LPDIRECT3DDEVICE7 d3dDevice = nullptr;
    if (FAILED(direct3D->CreateDevice(deviceGuid, surface, &d3dDevice))) {
        surface->Release();
        direct3D->Release();
        directDraw->Release();
        return false;
    }

    D3DDEVICEDESC7 caps;
    std::memset(&caps, 0, sizeof caps);  // cppcheck-suppress memsetClassFloat ; IEEE 754: 0.0
    d3dDevice->GetCaps(&caps);
    const bool antialiasing =
        (caps.dpcTriCaps.dwRasterCaps & D3DPRASTERCAPS_ANTIALIASSORTINDEPENDENT) != 0;

    surface->Release();
    d3dDevice->Release();
    direct3D->Release();
    directDraw->Release();
    return antialiasing;
}

void CConfigDlg::OnSelchangeDeviceCombo() {
    const int selection = m_deviceCombo.GetCurSel();
    if (selection == CB_ERR) {
        return;
    }
    // The list is in table order: the position is the table index.
    g_selectedDevice = selection;
    // The mark and g_antialias stay as they are: a device without the capability only
    // disables the box.
    m_antialiasCheck.EnableWindow(ProbeAntialiasing() ? TRUE : FALSE);
}

void CConfigDlg::OnAntialiasClicked() {
    // The automatic check box moves its own mark on each click; the flag follows it.
    g_antialias = g_antialias == 0 ? 1 : 0;
}
