// system-command.exe: chooses an item of a window's system menu, as a click on it does, for
// the items that a window manager's own menu hides under Wine (Alt+Space opens the window
// manager's menu for a window it manages, not the program's).
//
//   system-command.exe CAPTION ID [SECONDS]
//
// Waits up to SECONDS (10) for a top-level window named CAPTION and posts it WM_SYSCOMMAND
// with the item's id. Exit status 0, 1 when there is no such window, 2 for wrong arguments.
#include <windows.h>

#include <cstdlib>

#include "WaitForWindow.h"

int main(int argc, char** argv) {
    const auto [window, status] =
        WaitForCommandLineWindow(argc, argv, 2, "system-command.exe CAPTION ID [SECONDS]");
    if (!window) {
        return status;
    }
    const auto id = static_cast<WPARAM>(std::strtoul(argv[2], nullptr, 0));
    return PostMessageA(window, WM_SYSCOMMAND, id, 0) ? 0 : 1;
}
