// dialog-state: what Config.exe's windows show to the person, read from outside through user32,
// for the table of dialog keys (tests/common/DialogKeyCases.txt) under Wine; and the few
// changes a row's start needs.
//
//   dialog-state.exe                 prints the state, one fact a line:
//       front "CAPTION" CLASS        the foreground window
//       focus ID                     the control of the foreground window with the keyboard
//                                    focus (a combo box's edit field counts as the combo box;
//                                    "none", or "window" for the window itself)
//       enabled ID 0|1, checked ID 0|1, sel ID N, count ID N, edit ID "TEXT"
//                                    the main dialog's check box and lists
//   dialog-state.exe enable ID       enables a control of the main dialog
//   dialog-state.exe serve           stays, reading commands from its standard input, one a
//                                    line: "state" or "enable ID", each answered as above and
//                                    then by the line "end" (a failed one by "error TEXT" before
//                                    it). One Wine process then serves every look of a test,
//                                    instead of a Wine process started for each.
//
// The main dialog is found by its caption (the first line of Config.lan) and class.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

const char kMainCaption[] = "Quillmoor configuration utility";
const char kDialogClass[] = "#32770";

HWND MainDialog() {
    return FindWindowA(kDialogClass, kMainCaption);
}

// The child of top that holds hwnd (a control, for its combo box's edit field).
HWND ControlOf(HWND top, HWND hwnd) {
    while (hwnd && GetParent(hwnd) != top) {
        hwnd = GetParent(hwnd);
    }
    return hwnd;
}

void PrintState() {
    const HWND front = GetForegroundWindow();
    char text[512] = "";
    char className[64] = "";
    if (front) {
        GetWindowTextA(front, text, sizeof text);
        GetClassNameA(front, className, sizeof className);
    }
    std::printf("front \"%s\" %s\n", text, className);

    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = front ? GetWindowThreadProcessId(front, nullptr) : 0;
    if (thread && GetGUIThreadInfo(thread, &info) && info.hwndFocus) {
        if (info.hwndFocus == front) {
            std::printf("focus window\n");
        } else if (const HWND control = ControlOf(front, info.hwndFocus)) {
            std::printf("focus %d\n", GetDlgCtrlID(control));
        } else {
            std::printf("focus elsewhere\n");
        }
    } else {
        std::printf("focus none\n");
    }

    const HWND main = MainDialog();
    if (!main) {
        return;
    }
    if (const HWND check = GetDlgItem(main, 1004)) {
        std::printf("enabled 1004 %d\n", IsWindowEnabled(check) ? 1 : 0);
        std::printf("checked 1004 %d\n", static_cast<int>(SendMessageA(check, BM_GETCHECK, 0, 0)));
    }
    for (const int id : {1013, 1002}) {
        const HWND combo = GetDlgItem(main, id);
        if (!combo) {
            continue;
        }
        std::printf("sel %d %d\n", id, static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)));
        std::printf("count %d %d\n", id, static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0)));
        // GetWindowText reads another program's controls without asking them: WM_GETTEXT asks.
        SendMessageA(combo, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        std::printf("edit %d \"%s\"\n", id, text);
    }
}

// Enables the control of the main dialog with the id given; false, with the reason on
// standard error, when there is no main dialog.
bool Enable(const char* id) {
    const HWND main = MainDialog();
    if (!main) {
        std::fprintf(stderr, "dialog-state: no window \"%s\"\n", kMainCaption);
        return false;
    }
    EnableWindow(GetDlgItem(main, std::atoi(id)), TRUE);
    return true;
}

// Answers the commands of standard input until it ends.
int Serve() {
    char line[256];
    while (std::fgets(line, sizeof line, stdin)) {
        line[std::strcspn(line, "\r\n")] = '\0';
        if (std::strcmp(line, "state") == 0) {
            PrintState();
        } else if (std::strncmp(line, "enable ", 7) == 0) {
            if (!Enable(line + 7)) {
                std::printf("error no window \"%s\"\n", kMainCaption);
            }
        } else {
            std::printf("error unknown command \"%s\"\n", line);
        }
        std::printf("end\n");
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 1) {
        PrintState();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "serve") == 0) {
        return Serve();
    }
    if (argc == 3 && std::strcmp(argv[1], "enable") == 0) {
        return Enable(argv[2]) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: dialog-state.exe [enable ID | serve]\n");
    return 2;
}
