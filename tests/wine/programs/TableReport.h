// What the programs that check one of the tests' tables against Windows share: a top-level
// window of their own to hand DirectX, and a line a row saying what Windows answered and
// whether that fits the table.
#pragma once

#include <windows.h>

#include <cstdio>
#include <optional>
#include <vector>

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

// What Windows answered for one row, and whether that fits the table.
struct RowAnswers {
    std::vector<TableAnswer> answers;
    bool fits = false;
};

// Checks a table's rows in turn and prints a line a row, as it comes: its name in `nameWidth`
// columns, each answer, and "ok" or "differs". The program ends with ExitStatus(): 1 when a
// row differed or could not be checked.
class TableReport {
public:
    explicit TableReport(int nameWidth) : m_nameWidth(nameWidth) {}

    // `check(row)` gives a row's answers, or nothing when the row could not be checked at all,
    // which `unchecked` explains and which ends the table: the rows after it build on it.
    template <class Rows, class Check>
    void CheckRows(const Rows& rows, const char* unchecked, Check check) {
        for (const auto& row : rows) {
            const std::optional<RowAnswers> answers = check(row);
            if (!answers) {
                std::printf("%s: %s\n", row.name, unchecked);
                std::fflush(stdout);
                m_allFit = false;
                return;
            }
            Print(row.name, *answers);
        }
    }

    int ExitStatus() const { return m_allFit ? 0 : 1; }

private:
    void Print(const char* name, const RowAnswers& row) {
        std::printf("%-*s", m_nameWidth, name);
        const char* gap = " ";
        for (const TableAnswer& answer : row.answers) {
            std::printf("%s%s 0x%08lX", gap, answer.call,
                        static_cast<unsigned long>(answer.result));
            gap = "  ";
        }
        std::printf("  %s\n", row.fits ? "ok" : "differs");
        std::fflush(stdout);
        m_allFit = m_allFit && row.fits;
    }

    int m_nameWidth;
    bool m_allFit = true;
};
