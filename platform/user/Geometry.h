// Dialog units and rectangle sizes, shared by the dialog manager, window placement and
// message boxes.
#pragma once

#include "Display.h"
#include "Win32.h"

namespace platform {

// A dialog unit is a quarter of the template font's average character width and an eighth of
// its height.
inline int ToPixelsX(int units, const DialogBaseUnits& base) {
    return units * base.x / 4;
}
inline int ToPixelsY(int units, const DialogBaseUnits& base) {
    return units * base.y / 8;
}
inline int Width(const RECT& r) {
    return r.right - r.left;
}
inline int Height(const RECT& r) {
    return r.bottom - r.top;
}

}  // namespace platform
