// key-codes.exe: Windows' DirectInput side of the key table (tests/common/KeyCases.h).
//   key-codes.exe table   prints the table, one key a line: its name, its Linux input code and
//                         the code Windows' DirectInput gives it
//   key-codes.exe         shows a window "key codes" and prints each change of DirectInput's
//                         keyboard state, read as Config reads it (the system keyboard,
//                         c_dfDIKeyboard, non-exclusive and in the background), as "down 0xNN"
//                         or "up 0xNN", until the window is closed
// Every code of the table is checked against the DIK_ constants of the Windows headers here.
#define DIRECTINPUT_VERSION 0x0700
#include <windows.h>
#include <dinput.h>

#include <cstdio>
#include <cstring>

#include "KeyCases.h"
#include "TableReport.h"

#define CONFIG_CHECK_KEY(key, linuxCode, code) \
    static_assert((code) == DIK_##key, "DIK_" #key " is not the table's code");
CONFIG_KEY_CASES(CONFIG_CHECK_KEY)
#undef CONFIG_CHECK_KEY

namespace {

constexpr UINT_PTR kPollTimer = 1;

LPDIRECTINPUTDEVICE7A g_keyboard = nullptr;
BYTE g_previous[256] = {};

void PrintTable() {
#define CONFIG_PRINT_KEY(key, linuxCode, code) std::printf(#key " %d 0x%02X\n", linuxCode, code);
    CONFIG_KEY_CASES(CONFIG_PRINT_KEY)
#undef CONFIG_PRINT_KEY
}

void Poll() {
    BYTE keys[256];
    HRESULT hr = g_keyboard->GetDeviceState(sizeof keys, keys);
    if (hr == DIERR_INPUTLOST && SUCCEEDED(g_keyboard->Acquire())) {
        hr = g_keyboard->GetDeviceState(sizeof keys, keys);
    }
    if (FAILED(hr)) {
        return;
    }
    for (int k = 0; k < 256; ++k) {
        if ((keys[k] & 0x80) != (g_previous[k] & 0x80)) {
            std::printf("%s 0x%02X\n", (keys[k] & 0x80) ? "down" : "up", k);
            std::fflush(stdout);
        }
        g_previous[k] = keys[k];
    }
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            Poll();
            return 0;
        // Keys are only read through DirectInput here: Alt and F10 must not open the system
        // menu, whose loop would hold the keys that follow.
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

int Watch() {
    const HWND hwnd = CreateOwnWindow("KeyCodes", "key codes", WindowProc);
    if (!hwnd) {
        std::printf("cannot create the window\n");
        return 1;
    }
    LPDIRECTINPUT7A input = nullptr;
    HRESULT hr = DirectInputCreateEx(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION,
                                     IID_IDirectInput7A, reinterpret_cast<void**>(&input), nullptr);
    if (SUCCEEDED(hr)) {
        hr = input->CreateDeviceEx(GUID_SysKeyboard, IID_IDirectInputDevice7A,
                                   reinterpret_cast<void**>(&g_keyboard), nullptr);
    }
    if (SUCCEEDED(hr)) {
        hr = g_keyboard->SetDataFormat(&c_dfDIKeyboard);
    }
    if (SUCCEEDED(hr)) {
        hr = g_keyboard->SetCooperativeLevel(hwnd, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    }
    if (FAILED(hr)) {
        std::printf("cannot open the keyboard through DirectInput: 0x%08lX\n",
                    static_cast<unsigned long>(hr));
        return 1;
    }
    g_keyboard->Acquire();
    ShowWindow(hwnd, SW_SHOW);
    SetTimer(hwnd, kPollTimer, 5, nullptr);
    std::printf("watching\n");
    std::fflush(stdout);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        DispatchMessageA(&msg);
    }
    g_keyboard->Unacquire();
    g_keyboard->Release();
    input->Release();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "table") == 0) {
        PrintTable();
        return 0;
    }
    return Watch();
}
