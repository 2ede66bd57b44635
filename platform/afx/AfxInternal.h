// What the framework's own files share: the handle map from windows to their CWnd objects
// and the dialog procedure that routes the system's messages to them.
#pragma once

#include <string>

#include "Afx.h"

namespace platform::afx {

void MapWindow(HWND hwnd, CWnd* wnd);
void UnmapWindow(HWND hwnd);
CWnd* FromHandle(HWND hwnd);
// The dialog procedure of every framework dialog: WM_INITDIALOG's lParam is its CWnd.
DLGPROC DialogProcedure();
const std::string& ApplicationTitle();

}  // namespace platform::afx
