// What DirectDraw and Direct3D 7 answer to what the antialiasing probe asks, and to the
// neighbouring requests it must not make: the cooperative level with and without a window, the
// 64 x 64 test surface, and the Direct3D hardware device on it. One table for the Linux build's
// DirectDraw on a simulated machine with a hardware device (tests/unit) and for Windows'
// DirectDraw under Wine (tests/wine, draw-probe.exe), each row from a fresh DirectDraw object
// of the primary display driver.
//
// Included after the DirectDraw and Direct3D names: the platform's DirectDraw.h on Linux,
// <ddraw.h> and <d3d.h> on Windows.
#pragma once

#include <cstring>
#include <vector>

// No cooperative level is set, or no surface is made.
inline constexpr DWORD kNoLevel = 0xFFFFFFFFu;
inline constexpr DWORD kNoSurface = 0;

struct DrawProbeCase {
    const char* name;
    bool withWindow;  // the level is set for a top-level window of the program's own, else null
    DWORD level;      // SetCooperativeLevel's flags, or kNoLevel
    HRESULT levelAnswer;
    DWORD surfaceCaps;  // the test surface's ddsCaps, or kNoSurface
    HRESULT surfaceAnswer;
    HRESULT deviceAnswer;  // CreateDevice of the hardware device on that surface, when made
};

struct DrawProbeAnswers {
    HRESULT level = 0;
    HRESULT surface = 0;
    HRESULT device = 0;
};

inline constexpr DWORD kProbeSurfaceCaps = DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN;

inline std::vector<DrawProbeCase> DrawProbeCases() {
    constexpr DWORD kExclusiveFullscreen = DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN;
    return {
        // The levels: normal with or without a window; exclusive only full-screen, and only
        // for a window.
        {"normal with a window", true, DDSCL_NORMAL, DD_OK, kNoSurface, 0, 0},
        {"normal without a window", false, DDSCL_NORMAL, DD_OK, kNoSurface, 0, 0},
        {"exclusive full-screen with a window", true, kExclusiveFullscreen, DD_OK, kNoSurface, 0,
         0},
        {"exclusive full-screen without a window", false, kExclusiveFullscreen, DDERR_INVALIDPARAMS,
         kNoSurface, 0, 0},
        {"exclusive alone with a window", true, DDSCL_EXCLUSIVE, DDERR_INVALIDPARAMS, kNoSurface, 0,
         0},
        {"exclusive alone without a window", false, DDSCL_EXCLUSIVE, DDERR_INVALIDPARAMS,
         kNoSurface, 0, 0},
        {"full-screen alone", true, DDSCL_FULLSCREEN, DDERR_INVALIDPARAMS, kNoSurface, 0, 0},
        // The normal flag beside the exclusive full-screen level is ignored.
        {"normal and exclusive", true, DDSCL_NORMAL | kExclusiveFullscreen, DD_OK, kNoSurface, 0,
         0},
        {"no level flag", true, 0, DDERR_INVALIDPARAMS, kNoSurface, 0, 0},
        // The probe's own steps, and the surfaces it must make them on.
        {"the probe: normal without a window", false, DDSCL_NORMAL, DD_OK, kProbeSurfaceCaps, DD_OK,
         D3D_OK},
        {"the probe with its window", true, DDSCL_NORMAL, DD_OK, kProbeSurfaceCaps, DD_OK, D3D_OK},
        {"the test surface before a level", false, kNoLevel, 0, kProbeSurfaceCaps,
         DDERR_NOCOOPERATIVELEVELSET, 0},
        {"a surface without 3D", false, DDSCL_NORMAL, DD_OK, DDSCAPS_OFFSCREENPLAIN, DD_OK,
         DDERR_INVALIDCAPS},
        {"the test surface in system memory", false, DDSCL_NORMAL, DD_OK,
         kProbeSurfaceCaps | DDSCAPS_SYSTEMMEMORY, DD_OK, D3DERR_SURFACENOTINVIDMEM},
    };
}

// Runs one row on a fresh DirectDraw object of the primary display driver (given as 16 zero
// bytes, as the probe gives it); `window` is the program's top-level window. False when
// DirectDraw or Direct3D cannot be had at all.
inline bool RunDrawProbeCase(const DrawProbeCase& row, HWND window, REFCLSID hardwareDevice,
                             DrawProbeAnswers& answers) {
    GUID primary;
    std::memset(&primary, 0, sizeof primary);
    LPVOID object = nullptr;
    if (FAILED(DirectDrawCreateEx(&primary, &object, IID_IDirectDraw7, nullptr))) {
        return false;
    }
    IDirectDraw7* directDraw = static_cast<IDirectDraw7*>(object);
    if (FAILED(directDraw->QueryInterface(IID_IDirect3D7, &object))) {
        directDraw->Release();
        return false;
    }
    IDirect3D7* direct3D = static_cast<IDirect3D7*>(object);
    answers = DrawProbeAnswers();
    if (row.level != kNoLevel) {
        answers.level =
            directDraw->SetCooperativeLevel(row.withWindow ? window : nullptr, row.level);
    }
    if (row.surfaceCaps != kNoSurface) {
        DDSURFACEDESC2 desc;
        std::memset(&desc, 0, sizeof desc);
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
        desc.dwHeight = 64;
        desc.dwWidth = 64;
        desc.ddsCaps.dwCaps = row.surfaceCaps;
        IDirectDrawSurface7* surface = nullptr;
        answers.surface = directDraw->CreateSurface(&desc, &surface, nullptr);
        if (SUCCEEDED(answers.surface)) {
            IDirect3DDevice7* device = nullptr;
            answers.device = direct3D->CreateDevice(hardwareDevice, surface, &device);
            if (SUCCEEDED(answers.device)) {
                device->Release();
            }
            surface->Release();
        }
    }
    direct3D->Release();
    directDraw->Release();
    return true;
}

inline bool DrawAnswersFit(const DrawProbeCase& row, const DrawProbeAnswers& answers) {
    return answers.level == row.levelAnswer && answers.surface == row.surfaceAnswer &&
           answers.device == row.deviceAnswer;
}
