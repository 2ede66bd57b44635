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
#include "TableReport.h"

int main() {
    const HWND window = CreateOwnWindow("DrawProbe", "draw probe");
    if (!window) {
        std::printf("cannot create the window\n");
        return 1;
    }
    ShowWindow(window, SW_SHOW);
    TableReport report(40);
    report.CheckRows(DrawProbeCases(), "no DirectDraw or Direct3D",
                     [&](const DrawProbeCase& row) -> std::optional<RowAnswers> {
                         DrawProbeAnswers answers;
                         if (!RunDrawProbeCase(row, window, IID_IDirect3DHALDevice, answers)) {
                             return std::nullopt;
                         }
                         return RowAnswers{{{"level", answers.level},
                                            {"surface", answers.surface},
                                            {"device", answers.device}},
                                           DrawAnswersFit(row, answers)};
                     });
    DestroyWindow(window);
    return report.ExitStatus();
}
