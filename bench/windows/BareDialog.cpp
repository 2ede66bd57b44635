// The floor for showing the main dialog on Windows: the main dialog's template
// (IDD_CONFIG_DIALOG in res/Config.rc), shown by the system's modal dialog with nothing behind
// it. Esc or Enter closes it and the program ends. scripts/bench.sh --windows times it from
// start to the dialog shown, beside Config.exe and startup-floor.exe.
#include "Win32.h"
#include "resource.h"

namespace {

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_CONFIG_DIALOG), nullptr, DialogProc, 0);
    return 0;
}
