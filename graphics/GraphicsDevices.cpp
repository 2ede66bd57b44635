// Enumeration of the DirectDraw drivers, their display modes and their Direct3D devices into
// the device table, and the graphics device list of the main dialog.
#include "GraphicsDevices.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "ConfigDlg.h"

// DirectDraw and Direct3D call these back through their own pointer types. Each has exactly
// its type, calling convention included, so it is handed over without a cast; in the 32-bit
// build a callback without CALLBACK would clean up its caller's stack the wrong way.
static_assert(std::is_same_v<decltype(&EnumDriverCallback), LPDDENUMCALLBACKEXA>);
static_assert(std::is_same_v<decltype(&EnumModeCallback), LPDDENUMMODESCALLBACK2>);
static_assert(std::is_same_v<decltype(&EnumD3DDeviceCallback), LPD3DENUMDEVICESCALLBACK7>);

GraphicsDevice g_graphicsDevices[MAX_GRAPHICS_DEVICES];
int g_graphicsDeviceCount = 0;
int g_selectedDevice = 0;
BYTE g_antialias = 0;

namespace {

// Names are cut to 39 characters; the rest of the 40 bytes is zero.
void CopyName(char (&name)[40], const char* source) {
    std::memset(name, 0, sizeof name);
    std::memcpy(name, source, std::min(std::strlen(source), sizeof name - 1));
}

// Whether the device can render to a mode of this RGB bit count. Palettised and other depths
// never qualify.
bool RendersToBitCount(DWORD renderBitDepths, DWORD bitCount) {
    switch (bitCount) {
        case 32:
            return (renderBitDepths & DDBD_32) != 0;
        case 24:
            return (renderBitDepths & DDBD_24) != 0;
        case 16:
            return (renderBitDepths & DDBD_16) != 0;
        default:
            return false;
    }
}

}  // namespace

BOOL CALLBACK EnumDriverCallback(GUID* driverGuid, LPSTR driverDescription, LPSTR, LPVOID,
                                 HMONITOR) {
    LPVOID object = nullptr;
    if (FAILED(DirectDrawCreateEx(driverGuid, &object, IID_IDirectDraw7, nullptr))) {
        return TRUE;
    }
    LPDIRECTDRAW7 directDraw = static_cast<LPDIRECTDRAW7>(object);
    if (FAILED(directDraw->QueryInterface(IID_IDirect3D7, &object))) {
        directDraw->Release();
        return TRUE;
    }
    LPDIRECT3D7 direct3D = static_cast<LPDIRECT3D7>(object);

    // The driver record: what the driver offers, handed to the mode and device callbacks.
    GraphicsDevice driver;
    std::memset(&driver, 0, sizeof driver);  // cppcheck-suppress memsetClassFloat ; IEEE 754: 0.0
    CopyName(driver.name, driverDescription);
    driver.halCaps.dwSize = sizeof(DDCAPS);
    driver.helCaps.dwSize = sizeof(DDCAPS);
    directDraw->GetCaps(&driver.halCaps, &driver.helCaps);
    driver.driverGuidPtr = driverGuid;
    if (driverGuid != nullptr) {
        driver.driverGuid = *driverGuid;
    }
    directDraw->EnumDisplayModes(0, nullptr, &driver, EnumModeCallback);
    direct3D->EnumDevices(EnumD3DDeviceCallback, &driver);

    direct3D->Release();
    directDraw->Release();
    return TRUE;
}

HRESULT CALLBACK EnumModeCallback(LPDDSURFACEDESC2 mode, LPVOID context) {
    GraphicsDevice* driver = static_cast<GraphicsDevice*>(context);
    // The record holds 100 modes; a driver's further modes are left out.
    if (driver->modeCount < MAX_DISPLAY_MODES) {
        driver->modes[driver->modeCount] = *mode;
        driver->modeCount++;
    }
    return DDENUMRET_OK;
}

HRESULT CALLBACK EnumD3DDeviceCallback(LPSTR, LPSTR deviceName, LPD3DDEVICEDESC7 deviceDesc,
                                       LPVOID context) {
    // The table holds 100 devices; once it is full, further devices are left out.
    if (g_graphicsDeviceCount >= MAX_GRAPHICS_DEVICES) {
        return D3DENUMRET_OK;
    }
    const GraphicsDevice* driver = static_cast<const GraphicsDevice*>(context);
    GraphicsDevice& candidate = g_graphicsDevices[g_graphicsDeviceCount];

    candidate.deviceDesc = *deviceDesc;
    candidate.deviceGuid = deviceDesc->deviceGUID;
    candidate.deviceGuidPtr = &candidate.deviceGuid;
    candidate.hwRasterization = deviceDesc->dwDevCaps & D3DDEVCAPS_HWRASTERIZATION;
    candidate.modeCount = 0;
    candidate.halCaps = driver->halCaps;
    candidate.helCaps = driver->helCaps;

    // Devices of the primary display driver go by their own names; those of any other driver
    // by the driver's description, which tells the player which card they are on.
    if (driver->driverGuidPtr != nullptr) {
        candidate.driverGuid = driver->driverGuid;
        candidate.driverGuidPtr = &candidate.driverGuid;
        CopyName(candidate.name, driver->name);
    } else {
        candidate.driverGuidPtr = nullptr;
        std::memset(&candidate.driverGuid, 0, sizeof candidate.driverGuid);
        CopyName(candidate.name, deviceName);
    }

    if (candidate.hwRasterization == 0) {
        return D3DENUMRET_OK;
    }

    // Keep the driver's modes, in order, whose bit count the device renders to.
    for (DWORD i = 0; i < driver->modeCount; i++) {
        const DDSURFACEDESC2& mode = driver->modes[i];
        if (RendersToBitCount(deviceDesc->dwDeviceRenderBitDepth,
                              mode.ddpfPixelFormat.dwRGBBitCount)) {
            candidate.modes[candidate.modeCount] = mode;
            candidate.modeCount++;
        }
    }
    if (candidate.modeCount == 0) {
        return D3DENUMRET_OK;
    }

    // The first mode is the default unless its width is 0; then the second, if there is one.
    if (candidate.modes[0].dwWidth != 0 || candidate.modeCount == 1) {
        candidate.defaultMode = candidate.modes[0];
        candidate.defaultModeIndex = 0;
    } else {
        candidate.defaultMode = candidate.modes[1];
        candidate.defaultModeIndex = 1;
    }

    g_graphicsDeviceCount++;
    return D3DENUMRET_OK;
}

void CConfigDlg::FillGraphicsDeviceList() {
    DirectDrawEnumerateExA(EnumDriverCallback, nullptr,
                           DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES |
                               DDENUM_NONDISPLAYDEVICES);

    // The combo box does not sort: position k is record k.
    for (int i = 0; i < g_graphicsDeviceCount; i++) {
        m_deviceCombo.AddString(g_graphicsDevices[i].name);
    }

    if (g_graphicsDeviceCount == 0) {
        // The program cannot do its work: say so, then quit once the dialog's loop runs.
        MessageBox(m_noDeviceText, m_noDeviceCaption, MB_ICONERROR);
        PostQuitMessage(0);
    }

    m_deviceCombo.SetCurSel(0);
    g_selectedDevice = 0;

    if (ProbeAntialiasing()) {
        m_antialiasCheck.EnableWindow(TRUE);
    }
}
