// The graphics device table: every Direct3D 7 device of the machine that rasterizes in
// hardware and can render to one of its driver's 16, 24 or 32-bit display modes, in the order
// DirectDraw reported drivers and, within a driver, devices.
#pragma once

#include "DirectDraw.h"

constexpr int MAX_GRAPHICS_DEVICES = 100;
constexpr DWORD MAX_DISPLAY_MODES = 100;

struct GraphicsDevice {
    char name[40];                            // shown in the combo box: at most 39 characters
    GUID* deviceGuidPtr;                      // always &deviceGuid
    D3DDEVICEDESC7 deviceDesc;                // as the device callback received it
    DWORD hwRasterization;                    // deviceDesc.dwDevCaps & D3DDEVCAPS_HWRASTERIZATION
    GUID* driverGuidPtr;                      // &driverGuid; null for the primary display driver
    DDCAPS halCaps;                           // the driver's hardware capabilities
    DDCAPS helCaps;                           // the emulation layer's capabilities
    DDSURFACEDESC2 defaultMode;               // a copy of modes[defaultModeIndex]
    GUID deviceGuid;                          // the Direct3D device
    GUID driverGuid;                          // the DirectDraw driver; zero for the primary one
    DDSURFACEDESC2 modes[MAX_DISPLAY_MODES];  // the modes the device can render to
    DWORD modeCount;                          // valid entries of modes
    int defaultModeIndex;                     // 0 or 1
};

// Records 0 to g_graphicsDeviceCount - 1 are kept devices; the record at g_graphicsDeviceCount
// is where the next candidate is built.
extern GraphicsDevice g_graphicsDevices[MAX_GRAPHICS_DEVICES];
extern int g_graphicsDeviceCount;
// The table index of the device chosen in the combo box, which is also its list position.
extern int g_selectedDevice;
// 1 when full-scene antialiasing is requested; toggled by each click on the check box.
extern BYTE g_antialias;

// The enumeration callbacks. The context of the mode and device callbacks is the driver record:
// a GraphicsDevice that describes the driver being enumerated.
BOOL CALLBACK EnumDriverCallback(GUID* driverGuid, LPSTR driverDescription, LPSTR driverName,
                                 LPVOID context, HMONITOR monitor);
HRESULT CALLBACK EnumModeCallback(LPDDSURFACEDESC2 mode, LPVOID context);
HRESULT CALLBACK EnumD3DDeviceCallback(LPSTR deviceDescription, LPSTR deviceName,
                                       LPD3DDEVICEDESC7 deviceDesc, LPVOID context);
