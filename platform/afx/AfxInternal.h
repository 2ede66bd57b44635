// What the framework's own files share: the handle map from windows to their CWnd objects
// and the window procedure that routes the platform's messages to them.
#pragma once

#include "Afx.h"
#include "Window.h"

namespace platform::afx {

void MapWindow(HWND hwnd, CWnd* wnd);
void UnmapWindow(HWND hwnd);
CWnd* FromHandle(HWND hwnd);
WindowProcedure* FrameworkProcedure();
const std::string& ApplicationTitle();

}  // namespace platform::afx
