// The surface the antialiasing probe renders on: a 64 x 64 off-screen 3D device surface.
#pragma once

#include "DirectDraw.h"

inline DDSURFACEDESC2 ProbeSurfaceDesc() {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 64;
    desc.dwHeight = 64;
    desc.ddsCaps.dwCaps = DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN;
    return desc;
}
