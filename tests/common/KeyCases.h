// Every key the display drivers know: by its DirectInput name, which the headless script's
// `key down NAME` takes, and by its position, the Linux input code, which the Qt driver gets
// (as the X11 key code or the Wayland key, both the input code + 8), with the DirectInput code
// that Windows' DirectInput reports for it: the key's set-1 scan code, 0x80 added for an
// extended key. One table for the Linux build's key table and Qt driver (tests/unit) and for
// Windows' DirectInput under Wine (tests/wine, key-codes.exe, which also checks every code
// against the DIK_ constants of the Windows headers as it is compiled). Wine's DirectInput
// (Wine 8, a US keyboard in a virtual X server) reports every key here with Windows' code:
// no row needs a note of where it differs.
#pragma once

// KEY(name, linuxCode, directInputCode)
#define CONFIG_KEY_CASES(KEY)  \
    KEY(ESCAPE, 1, 0x01)       \
    KEY(1, 2, 0x02)            \
    KEY(2, 3, 0x03)            \
    KEY(3, 4, 0x04)            \
    KEY(4, 5, 0x05)            \
    KEY(5, 6, 0x06)            \
    KEY(6, 7, 0x07)            \
    KEY(7, 8, 0x08)            \
    KEY(8, 9, 0x09)            \
    KEY(9, 10, 0x0A)           \
    KEY(0, 11, 0x0B)           \
    KEY(MINUS, 12, 0x0C)       \
    KEY(EQUALS, 13, 0x0D)      \
    KEY(BACK, 14, 0x0E)        \
    KEY(TAB, 15, 0x0F)         \
    KEY(Q, 16, 0x10)           \
    KEY(W, 17, 0x11)           \
    KEY(E, 18, 0x12)           \
    KEY(R, 19, 0x13)           \
    KEY(T, 20, 0x14)           \
    KEY(Y, 21, 0x15)           \
    KEY(U, 22, 0x16)           \
    KEY(I, 23, 0x17)           \
    KEY(O, 24, 0x18)           \
    KEY(P, 25, 0x19)           \
    KEY(LBRACKET, 26, 0x1A)    \
    KEY(RBRACKET, 27, 0x1B)    \
    KEY(RETURN, 28, 0x1C)      \
    KEY(LCONTROL, 29, 0x1D)    \
    KEY(A, 30, 0x1E)           \
    KEY(S, 31, 0x1F)           \
    KEY(D, 32, 0x20)           \
    KEY(F, 33, 0x21)           \
    KEY(G, 34, 0x22)           \
    KEY(H, 35, 0x23)           \
    KEY(J, 36, 0x24)           \
    KEY(K, 37, 0x25)           \
    KEY(L, 38, 0x26)           \
    KEY(SEMICOLON, 39, 0x27)   \
    KEY(APOSTROPHE, 40, 0x28)  \
    KEY(GRAVE, 41, 0x29)       \
    KEY(LSHIFT, 42, 0x2A)      \
    KEY(BACKSLASH, 43, 0x2B)   \
    KEY(Z, 44, 0x2C)           \
    KEY(X, 45, 0x2D)           \
    KEY(C, 46, 0x2E)           \
    KEY(V, 47, 0x2F)           \
    KEY(B, 48, 0x30)           \
    KEY(N, 49, 0x31)           \
    KEY(M, 50, 0x32)           \
    KEY(COMMA, 51, 0x33)       \
    KEY(PERIOD, 52, 0x34)      \
    KEY(SLASH, 53, 0x35)       \
    KEY(RSHIFT, 54, 0x36)      \
    KEY(MULTIPLY, 55, 0x37)    \
    KEY(LMENU, 56, 0x38)       \
    KEY(SPACE, 57, 0x39)       \
    KEY(CAPITAL, 58, 0x3A)     \
    KEY(F1, 59, 0x3B)          \
    KEY(F2, 60, 0x3C)          \
    KEY(F3, 61, 0x3D)          \
    KEY(F4, 62, 0x3E)          \
    KEY(F5, 63, 0x3F)          \
    KEY(F6, 64, 0x40)          \
    KEY(F7, 65, 0x41)          \
    KEY(F8, 66, 0x42)          \
    KEY(F9, 67, 0x43)          \
    KEY(F10, 68, 0x44)         \
    KEY(NUMLOCK, 69, 0x45)     \
    KEY(SCROLL, 70, 0x46)      \
    KEY(NUMPAD7, 71, 0x47)     \
    KEY(NUMPAD8, 72, 0x48)     \
    KEY(NUMPAD9, 73, 0x49)     \
    KEY(SUBTRACT, 74, 0x4A)    \
    KEY(NUMPAD4, 75, 0x4B)     \
    KEY(NUMPAD5, 76, 0x4C)     \
    KEY(NUMPAD6, 77, 0x4D)     \
    KEY(ADD, 78, 0x4E)         \
    KEY(NUMPAD1, 79, 0x4F)     \
    KEY(NUMPAD2, 80, 0x50)     \
    KEY(NUMPAD3, 81, 0x51)     \
    KEY(NUMPAD0, 82, 0x52)     \
    KEY(DECIMAL, 83, 0x53)     \
    KEY(OEM_102, 86, 0x56)     \
    KEY(F11, 87, 0x57)         \
    KEY(F12, 88, 0x58)         \
    KEY(NUMPADENTER, 96, 0x9C) \
    KEY(RCONTROL, 97, 0x9D)    \
    KEY(DIVIDE, 98, 0xB5)      \
    KEY(SYSRQ, 99, 0xB7)       \
    KEY(RMENU, 100, 0xB8)      \
    KEY(PAUSE, 119, 0xC5)      \
    KEY(HOME, 102, 0xC7)       \
    KEY(UP, 103, 0xC8)         \
    KEY(PRIOR, 104, 0xC9)      \
    KEY(LEFT, 105, 0xCB)       \
    KEY(RIGHT, 106, 0xCD)      \
    KEY(END, 107, 0xCF)        \
    KEY(DOWN, 108, 0xD0)       \
    KEY(NEXT, 109, 0xD1)       \
    KEY(INSERT, 110, 0xD2)     \
    KEY(DELETE, 111, 0xD3)     \
    KEY(LWIN, 125, 0xDB)       \
    KEY(RWIN, 126, 0xDC)       \
    KEY(APPS, 127, 0xDD)
