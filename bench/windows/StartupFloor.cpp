// The floor of Config's start-up on Windows: exactly the DirectDraw/Direct3D 7 and DirectInput 7
// calls that Config makes before its main dialog shows, and the same dialog template, nothing
// else. As in Config, they are made when the dialog is first shown (WM_SHOWWINDOW), before it is
// drawn: every DirectDraw driver with its capabilities, display modes and Direct3D devices; the
// antialiasing probe on the first device Config would list; DirectInput with every attached
// keyboard and joystick created, given its data format and the dialog, acquired and asked its
// name. Esc or Enter closes the dialog; the input devices are released as it goes.
// scripts/bench.sh --windows times it from start to the dialog shown, beside Config.exe.
#include <cstring>
#include <vector>

#include "DirectDraw.h"
#include "DirectInput.h"
#include "resource.h"

namespace {

// What the enumeration of one driver needs: its modes' bit counts, and the first device that
// rasterizes in hardware and renders to one of them (the one Config selects and probes).
struct Driver {
    GUID guid{};
    std::vector<DWORD> modeBits;
};

bool g_found = false;
GUID g_probeDriver{};
GUID g_probeDevice{};

std::vector<IDirectInputDevice7A*> g_inputDevices;
IDirectInput7A* g_directInput = nullptr;

bool RendersTo(DWORD depths, DWORD bits) {
    return (bits == 32 && (depths & DDBD_32) != 0) || (bits == 24 && (depths & DDBD_24) != 0) ||
           (bits == 16 && (depths & DDBD_16) != 0);
}

HRESULT CALLBACK ModeCallback(LPDDSURFACEDESC2 mode, LPVOID context) {
    static_cast<Driver*>(context)->modeBits.push_back(mode->ddpfPixelFormat.dwRGBBitCount);
    return DDENUMRET_OK;
}

HRESULT CALLBACK DeviceCallback(LPSTR, LPSTR, LPD3DDEVICEDESC7 desc, LPVOID context) {
    const Driver* driver = static_cast<const Driver*>(context);
    if (g_found || (desc->dwDevCaps & D3DDEVCAPS_HWRASTERIZATION) == 0) {
        return D3DENUMRET_OK;
    }
    for (DWORD bits : driver->modeBits) {
        if (RendersTo(desc->dwDeviceRenderBitDepth, bits)) {
            g_found = true;
            g_probeDriver = driver->guid;
            g_probeDevice = desc->deviceGUID;
            break;
        }
    }
    return D3DENUMRET_OK;
}

BOOL CALLBACK DriverCallback(GUID* guid, LPSTR, LPSTR, LPVOID, HMONITOR) {
    LPVOID object = nullptr;
    if (FAILED(DirectDrawCreateEx(guid, &object, IID_IDirectDraw7, nullptr))) {
        return TRUE;
    }
    LPDIRECTDRAW7 directDraw = static_cast<LPDIRECTDRAW7>(object);
    if (FAILED(directDraw->QueryInterface(IID_IDirect3D7, &object))) {
        directDraw->Release();
        return TRUE;
    }
    LPDIRECT3D7 direct3D = static_cast<LPDIRECT3D7>(object);
    Driver driver;
    if (guid != nullptr) {
        driver.guid = *guid;
    }
    DDCAPS hal{};
    DDCAPS hel{};
    hal.dwSize = sizeof hal;
    hel.dwSize = sizeof hel;
    directDraw->GetCaps(&hal, &hel);
    directDraw->EnumDisplayModes(0, nullptr, &driver, ModeCallback);
    direct3D->EnumDevices(DeviceCallback, &driver);
    direct3D->Release();
    directDraw->Release();
    return TRUE;
}

// Config's probe: a 64 x 64 off-screen 3D surface and a device on it, asked for its caps. The
// driver's GUID is passed even for the primary driver, as 16 zero bytes.
void Probe() {
    LPVOID object = nullptr;
    if (FAILED(DirectDrawCreateEx(&g_probeDriver, &object, IID_IDirectDraw7, nullptr))) {
        return;
    }
    LPDIRECTDRAW7 directDraw = static_cast<LPDIRECTDRAW7>(object);
    if (FAILED(directDraw->QueryInterface(IID_IDirect3D7, &object))) {
        directDraw->Release();
        return;
    }
    LPDIRECT3D7 direct3D = static_cast<LPDIRECT3D7>(object);
    DDSURFACEDESC2 surfaceDesc;
    std::memset(&surfaceDesc, 0, sizeof surfaceDesc);
    surfaceDesc.dwSize = sizeof surfaceDesc;
    surfaceDesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    surfaceDesc.dwHeight = 64;
    surfaceDesc.dwWidth = 64;
    surfaceDesc.ddsCaps.dwCaps = DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN;
    LPDIRECTDRAWSURFACE7 surface = nullptr;
    LPDIRECT3DDEVICE7 device = nullptr;
    if (SUCCEEDED(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL)) &&
        SUCCEEDED(directDraw->CreateSurface(&surfaceDesc, &surface, nullptr)) &&
        SUCCEEDED(direct3D->CreateDevice(g_probeDevice, surface, &device))) {
        D3DDEVICEDESC7 caps;
        std::memset(&caps, 0, sizeof caps);
        device->GetCaps(&caps);
    }
    if (surface != nullptr) {
        surface->Release();
    }
    if (device != nullptr) {
        device->Release();
    }
    direct3D->Release();
    directDraw->Release();
}

BOOL CALLBACK InputCallback(LPCDIDEVICEINSTANCEA instance, LPVOID dialog) {
    const BYTE type = GET_DIDEVICE_TYPE(instance->dwDevType);
    if (type != DIDEVTYPE_KEYBOARD && type != DIDEVTYPE_JOYSTICK) {
        return DIENUM_CONTINUE;
    }
    IDirectInputDevice7A* device = nullptr;
    if (FAILED(g_directInput->CreateDeviceEx(instance->guidInstance, IID_IDirectInputDevice7A,
                                             reinterpret_cast<LPVOID*>(&device), nullptr))) {
        return DIENUM_CONTINUE;
    }
    const bool ready = SUCCEEDED(device->SetDataFormat(
                           type == DIDEVTYPE_JOYSTICK ? &c_dfDIJoystick : &c_dfDIKeyboard)) &&
                       SUCCEEDED(device->SetCooperativeLevel(
                           static_cast<HWND>(dialog), DISCL_NONEXCLUSIVE | DISCL_BACKGROUND)) &&
                       SUCCEEDED(device->Acquire());
    if (ready) {
        g_inputDevices.push_back(device);
    } else {
        device->Release();
    }
    return DIENUM_CONTINUE;
}

void OpenInput(HINSTANCE instance, HWND dialog) {
    if (FAILED(DirectInputCreateEx(instance, DIRECTINPUT_VERSION, IID_IDirectInput7A,
                                   reinterpret_cast<LPVOID*>(&g_directInput), nullptr))) {
        return;
    }
    g_directInput->EnumDevices(0, InputCallback, dialog, DIEDFL_ATTACHEDONLY);
    for (IDirectInputDevice7A* device : g_inputDevices) {
        DIDEVICEINSTANCEA info;
        std::memset(&info, 0, sizeof info);
        info.dwSize = sizeof info;
        device->GetDeviceInfo(&info);
    }
}

void CloseInput() {
    for (IDirectInputDevice7A* device : g_inputDevices) {
        device->Unacquire();
        device->Release();
    }
    g_inputDevices.clear();
    if (g_directInput != nullptr) {
        g_directInput->Release();
        g_directInput = nullptr;
    }
}

HINSTANCE g_instance = nullptr;
bool g_started = false;

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_SHOWWINDOW:
            if (!g_started) {
                g_started = true;
                DirectDrawEnumerateExA(DriverCallback, nullptr,
                                       DDENUM_ATTACHEDSECONDARYDEVICES |
                                           DDENUM_DETACHEDSECONDARYDEVICES |
                                           DDENUM_NONDISPLAYDEVICES);
                if (g_found) {
                    Probe();
                }
                OpenInput(g_instance, dialog);
            }
            return FALSE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                CloseInput();
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    g_instance = instance;
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_CONFIG_DIALOG), nullptr, DialogProc, 0);
    CloseInput();
    return 0;
}
