// What the programs that check one of the tests' tables against Windows share: a top-level
// window of their own to hand DirectX, and a line a row saying what Windows answered and
// whether that fits the table.
#pragma once

#include <windows.h>

#include <cstdio>
#include <initializer_list>

// A top-level window of the class `className` (registered here, handled by `procedure`) with
// the caption `caption`; null when it could not be made.
inline HWND CreateOwnWindow(const char* className, const char* caption,
                            WNDPROC procedure = DefWindowProcA) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = className;
    if (!RegisterClassA(&windowClass)) {
        return nullptr;
    }
    return CreateWindowA(className, caption, WS_OVERLAPPEDWINDOW, 100, 100, 320, 120, nullptr,
                         nullptr, instance, nullptr);
}

// One answer of a row: the call asked and what it answered.
struct TableAnswer {
    const char* call;
    HRESULT result;
};

// The rows checked so far, each printed as it comes: its name in `nameWidth` columns, each
// answer, and "ok" or "differs". The program ends with ExitStatus(): 1 when a row differed or
// could not be checked.
class TableReport {
public:
    explicit TableReport(int nameWidth) : m_nameWidth(nameWidth) {}

    void Row(const char* name, std::initializer_list<TableAnswer> answers, bool fits) {
        std::printf("%-*s", m_nameWidth, name);
        const char* gap = " ";
        for (const TableAnswer& answer : answers) {
            std::printf("%s%s 0x%08lX", gap, answer.call,
                        static_cast<unsigned long>(answer.result));
            gap = "  ";
        }
        std::printf("  %s\n", fits ? "ok" : "differs");
        std::fflush(stdout);
        m_allFit = m_allFit && fits;
    }

    // A row that could not be checked at all, and why.
    void Unchecked(const char* name, const char* why) {
        std::printf("%s: %s\n", name, why);
        std::fflush(stdout);
        m_allFit = false;
    }

    int ExitStatus() const { return m_allFit ? 0 : 1; }

private:
    int m_nameWidth;
    bool m_allFit = true;
};
