// draw-probe.exe: Windows' DirectDraw side of the table of what the antialiasing probe asks
// (tests/common/DrawProbeCases.h). Runs each row against the primary display driver and its
// Direct3D hardware device, with a top-level window of its own where the row gives one, and
// prints what SetCooperativeLevel, CreateSurface and CreateDevice answered, with "ok" or
// "differs". Ends with status 1 when a row differs.
#include <windows.h>
#include <ddraw.h>
#include <d3d.h>

#include <cstdio>

#include "DrawProbeCases.h"

namespace {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND CreateOwnWindow() {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "DrawProbe";
    RegisterClassA(&windowClass);
    return CreateWindowA("DrawProbe", "draw probe", WS_OVERLAPPEDWINDOW, 100, 100, 320, 120,
                         nullptr, nullptr, instance, nullptr);
}

}  // namespace

int main() {
    const HWND window = CreateOwnWindow();
    if (!window) {
        std::printf("cannot create the window\n");
        return 1;
    }
    ShowWindow(window, SW_SHOW);
    bool allFit = true;
    for (const DrawProbeCase& row : DrawProbeCases()) {
        DrawProbeAnswers answers;
        if (!RunDrawProbeCase(row, window, IID_IDirect3DHALDevice, answers)) {
            std::printf("%s: no DirectDraw or Direct3D\n", row.name);
            return 1;
        }
        const bool fits = DrawAnswersFit(row, answers);
        allFit = allFit && fits;
        std::printf("%-40s level 0x%08lX  surface 0x%08lX  device 0x%08lX  %s\n", row.name,
                    static_cast<unsigned long>(answers.level),
                    static_cast<unsigned long>(answers.surface),
                    static_cast<unsigned long>(answers.device), fits ? "ok" : "differs");
        std::fflush(stdout);
    }
    DestroyWindow(window);
    return allFit ? 0 : 1;
}
