// dx7-devices: prints what DirectDraw/Direct3D 7 and DirectInput 7 enumerate on this machine,
// one line per driver, display mode depth, Direct3D device and input device. A Windows
// program: the Wine tests compare Config's choices with what it prints.
//
//   driver <n> guid=<GUID or none> description=<text>
//   modes <n> bits=<the RGB bit counts of the driver's display modes, comma separated>
//   device <n> guid=<GUID> hwraster=<0|1> depths=<16,24,32 as rendered> aa=<0|1> name=<text>
//   probe <n> guid=<GUID> result=<created|no-surface|no-device> aa=<0|1>
//   input type=<keyboard|mouse|joystick|other> guid=<GUID> name=<text>
//
// The probe line repeats Config's antialiasing probe on the device: a 64 x 64 off-screen surface
// at the normal cooperative level with no window, a Direct3D device on it, and its caps.
#define DIRECTINPUT_VERSION 0x0700
#include <windows.h>
#include <ddraw.h>
#include <d3d.h>
#include <dinput.h>

#include <cstdio>
#include <set>
#include <string>

#include "GuidText.h"

namespace {

using platform::GuidText;

// Context handed through the DirectX enumeration callbacks for one driver. The interface pointers
// are borrowed: DriverCallback holds the references and releases them, and there is no destructor
// to do it. The set drops duplicate bit counts and keeps them in ascending order.
struct Driver {
    int index = 0;
    std::set<DWORD> modeBits;
    LPDIRECTDRAW7 directDraw = nullptr;
    LPDIRECT3D7 direct3D = nullptr;
};

// Config's antialiasing probe on one device.
void Probe(const Driver& driver, GUID deviceGuid) {
    DDSURFACEDESC2 surfaceDesc{};
    // DirectDraw checks dwSize to recognise the structure version, so it must be filled in before
    // the call.
    surfaceDesc.dwSize = sizeof surfaceDesc;
    surfaceDesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    surfaceDesc.dwHeight = 64;
    surfaceDesc.dwWidth = 64;
    surfaceDesc.ddsCaps.dwCaps = DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN;
    LPDIRECTDRAWSURFACE7 surface = nullptr;
    // The result names the step that stopped the probe. It starts as the earliest failure and
    // moves on after each success, so "no-device" means the surface was created but the Direct3D
    // device was not. In both failure cases aa stays 0.
    const char* result = "no-surface";
    bool antialiasing = false;
    if (SUCCEEDED(driver.directDraw->CreateSurface(&surfaceDesc, &surface, nullptr))) {
        LPDIRECT3DDEVICE7 device = nullptr;
        result = "no-device";
        if (SUCCEEDED(driver.direct3D->CreateDevice(deviceGuid, surface, &device))) {
            result = "created";
            D3DDEVICEDESC7 caps{};
            device->GetCaps(&caps);
            antialiasing =
                (caps.dpcTriCaps.dwRasterCaps & D3DPRASTERCAPS_ANTIALIASSORTINDEPENDENT) != 0;
            // The device goes before the surface it renders to, and each is released only on the
            // path where it was created.
            device->Release();
        }
        surface->Release();
    }
    std::printf("probe %d guid=%s result=%s aa=%d\n", driver.index, GuidText(deviceGuid).c_str(),
                result, antialiasing ? 1 : 0);
}

// Called once for each display mode, so the same depth arrives many times, once per resolution for
// instance; the set keeps one copy. DDENUMRET_OK asks for the next mode.
HRESULT CALLBACK ModeCallback(LPDDSURFACEDESC2 mode, LPVOID context) {
    static_cast<Driver*>(context)->modeBits.insert(mode->ddpfPixelFormat.dwRGBBitCount);
    return DDENUMRET_OK;
}

// Prints the caps reported by enumeration, then runs Probe on the same device. The aa value here
// can therefore be compared with the one read from a created device on the probe line.
HRESULT CALLBACK DeviceCallback(LPSTR, LPSTR name, LPD3DDEVICEDESC7 desc, LPVOID context) {
    const Driver* driver = static_cast<const Driver*>(context);
    std::string depths;
    const std::pair<DWORD, const char*> kDepths[] = {
        {DDBD_16, "16"}, {DDBD_24, "24"}, {DDBD_32, "32"}};
    for (const auto& [flag, text] : kDepths) {
        // The depth field is a bit mask, so several may match. With DDBD_16 and DDBD_32 set the
        // text becomes "16,32"; with none of the three it stays empty.
        if (desc->dwDeviceRenderBitDepth & flag) {
            depths += depths.empty() ? text : std::string(",") + text;
        }
    }
    std::printf("device %d guid=%s hwraster=%d depths=%s aa=%d name=%s\n", driver->index,
                GuidText(desc->deviceGUID).c_str(),
                (desc->dwDevCaps & D3DDEVCAPS_HWRASTERIZATION) ? 1 : 0, depths.c_str(),
                (desc->dpcTriCaps.dwRasterCaps & D3DPRASTERCAPS_ANTIALIASSORTINDEPENDENT) ? 1 : 0,
                name);
    Probe(*driver, desc->deviceGUID);
    return D3DENUMRET_OK;
}

// Runs once per driver and does all the work for it before returning TRUE to go on to the next.
// DirectDraw passes a null guid for the primary display driver, printed as "none" and handed on
// unchanged to DirectDrawCreateEx.
BOOL CALLBACK DriverCallback(GUID* guid, LPSTR description, LPSTR, LPVOID context, HMONITOR) {
    int& count = *static_cast<int*>(context);
    Driver driver;
    // Counted before anything can fail, so a driver that can't be opened keeps its number and
    // still counts towards the exit status in main.
    driver.index = count++;
    std::printf("driver %d guid=%s description=%s\n", driver.index,
                guid ? GuidText(*guid).c_str() : "none", description);
    LPDIRECTDRAW7 directDraw = nullptr;
    if (FAILED(DirectDrawCreateEx(guid, reinterpret_cast<LPVOID*>(&directDraw), IID_IDirectDraw7,
                                  nullptr))) {
        std::printf("error %d DirectDrawCreateEx failed\n", driver.index);
        return TRUE;
    }
    // No flags and no filter description: the callback sees the modes without a restriction on
    // size or depth. It runs during this call, so a pointer to the local driver is good enough as
    // context.
    directDraw->EnumDisplayModes(0, nullptr, &driver, ModeCallback);
    std::string bits;
    for (DWORD b : driver.modeBits) {
        bits += (bits.empty() ? "" : ",") + std::to_string(b);
    }
    std::printf("modes %d bits=%s\n", driver.index, bits.c_str());
    LPDIRECT3D7 direct3D = nullptr;
    if (SUCCEEDED(
            directDraw->QueryInterface(IID_IDirect3D7, reinterpret_cast<LPVOID*>(&direct3D)))) {
        // Both pointers have to be stored before EnumDevices, because DeviceCallback calls Probe,
        // which uses them.
        driver.directDraw = directDraw;
        driver.direct3D = direct3D;
        // DirectDraw wants a cooperative level before surfaces are created, and DDSCL_NORMAL
        // accepts a null window. A failure is only reported; the devices are still enumerated.
        if (FAILED(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL))) {
            std::printf("error %d SetCooperativeLevel failed\n", driver.index);
        }
        direct3D->EnumDevices(DeviceCallback, &driver);
        direct3D->Release();
    }
    directDraw->Release();
    return TRUE;
}

BOOL CALLBACK InputCallback(LPCDIDEVICEINSTANCEA instance, LPVOID) {
    const char* type = "other";
    // dwDevType also carries a subtype and flags, so the macro picks out the main type in the low
    // byte before comparing.
    switch (GET_DIDEVICE_TYPE(instance->dwDevType)) {
        case DIDEVTYPE_KEYBOARD:
            type = "keyboard";
            break;
        case DIDEVTYPE_MOUSE:
            type = "mouse";
            break;
        case DIDEVTYPE_JOYSTICK:
            type = "joystick";
            break;
        default:
            break;
    }
    std::printf("input type=%s guid=%s name=%s\n", type, GuidText(instance->guidInstance).c_str(),
                instance->tszInstanceName);
    return DIENUM_CONTINUE;
}

}  // namespace

int main() {
    int drivers = 0;
    // The flags add attached and detached secondary displays and non-display devices to the
    // primary driver. The callbacks finish before this returns, so the count is final from here
    // on.
    DirectDrawEnumerateExA(DriverCallback, &drivers,
                           DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES |
                               DDENUM_NONDISPLAYDEVICES);
    LPDIRECTINPUT7A directInput = nullptr;
    if (SUCCEEDED(DirectInputCreateEx(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION,
                                      IID_IDirectInput7A, reinterpret_cast<LPVOID*>(&directInput),
                                      nullptr))) {
        // Device type 0 means no filter by type, and DIEDFL_ATTACHEDONLY leaves out devices that
        // are installed but not connected.
        directInput->EnumDevices(0, InputCallback, nullptr, DIEDFL_ATTACHEDONLY);
        directInput->Release();
    } else {
        std::printf("error DirectInputCreateEx failed\n");
    }
    std::fflush(stdout);
    // Success means at least one driver was enumerated. A DirectInput failure shows only as an
    // error line and leaves the status alone.
    return drivers > 0 ? 0 : 1;
}
