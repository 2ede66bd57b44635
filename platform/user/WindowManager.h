// The window manager: owns every window and control, the message queue, the quit request,
// window timers, keyboard focus and the keyboard state that the display feeds, and runs the
// modal loops. The Win32 functions of Win32.h are thin calls into it.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Display.h"
#include "KeyboardState.h"
#include "Window.h"

struct DIALOG_RESOURCE;

namespace platform {

// Messages that carry input from a display driver through the message queue, so that a modal
// loop's pre-translation sees them like any other message.
constexpr UINT kChooseItemMessage = WM_USER + 0x7F00;  // to a combo box: wParam = item index
constexpr UINT kAnswerBoxMessage = WM_USER + 0x7F01;   // to a message box: wParam = button id

// The width and height of a minimized window's client area.
constexpr int kMinimizedClientSize = 36;

// The module instance of the program's windows.
HINSTANCE ModuleInstance();

// A handle to one of the program's icon resources, or null when there is no such icon.
HICON IconHandle(int iconId);
int IconIdOf(HICON icon);

struct MessageBoxButton {
    int id;
    const char* label;
};
std::vector<MessageBoxButton> MessageBoxButtons(UINT type);

class WindowManager {
public:
    static WindowManager& Instance();

    void SetDisplay(std::unique_ptr<Display> display);
    Display* GetDisplay() { return m_display.get(); }
    KeyboardState& Keyboard() { return m_keyboard; }
    Millis Now();

    // ---- Windows
    Window* Find(HWND hwnd);
    // Creates a dialog and its controls from a template, hidden, without sending a message.
    HWND CreateDialogWindow(int templateId, HWND owner, DLGPROC dialogProc);
    // CreateDialogParam: the dialog above, then WM_INITDIALOG, the focus and showing it.
    HWND CreateDialog(int templateId, HWND owner, DLGPROC dialogProc, LPARAM initParam);
    void Destroy(HWND hwnd);
    // The top-level windows, oldest first.
    std::vector<HWND> TopLevelWindows() const;
    // The window the person is dealing with: the newest visible top-level window.
    HWND ActiveWindow() const;
    HWND DialogOf(HWND hwnd);
    HWND ControlById(HWND dialog, int id);

    void SetText(HWND hwnd, std::string text);
    void SetEnabled(HWND hwnd, bool enabled);
    void Show(HWND hwnd, int command);
    // Hides a window without telling it, as moving it out of sight does.
    void HideQuietly(HWND hwnd);
    void SetCheck(HWND hwnd, int check);
    void SetFocus(HWND hwnd);
    HWND Focus() const { return m_focus; }
    void Notify(Window& window, Change change);

    // ---- Messages
    LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void PostQuit(int exitCode);
    bool QuitPending() const { return m_quitPending; }
    // The pending quit request's exit code, taken away when `remove`.
    std::optional<int> PeekQuit(bool remove);
    LRESULT DefaultProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool DialogKeyboard(HWND dialog, MSG& msg);

    // GetMessage: the next posted message; else the quit request, which it takes (false);
    // else a paint or a due timer. With none of them it waits once for the person and gives
    // WM_NULL, so that a loop looks again at what the wait changed.
    bool NextMessage(MSG& msg);
    void EndModal(HWND dialog, INT_PTR result);
    // Shows a message box and waits for the person's answer, even while a quit request is
    // pending.
    int RunMessageBox(HWND owner, std::string text, std::string caption, UINT type);

    // ---- Timers and painting
    UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT interval);
    bool KillTimer(HWND hwnd, UINT_PTR id);
    std::optional<Millis> NextTimerDue() const;

    // ---- Input from a display driver
    // A key of the keyboard the display feeds: its state, then the key message.
    void KeyEvent(std::uint8_t dik, bool down);
    // The key message alone, for a key of another keyboard: every keyboard types into the
    // window with the focus.
    void PostKeyMessage(std::uint8_t dik, bool down);
    void Click(HWND control);
    void ChooseItem(HWND combo, int index);
    void TypeText(HWND combo, std::string text);
    void SystemCommand(HWND window, UINT command);
    void AnswerMessageBox(HWND box, int buttonId);
    void Minimize(HWND window, int clientWidth, int clientHeight);
    void Restore(HWND window);

private:
    WindowManager() = default;
    HWND NewHandle();
    Window& Add(std::unique_ptr<Window> window);
    bool TakePosted(MSG& msg);
    // The window that a key goes to: the focus, or the active window when nothing has it.
    HWND KeyboardTarget();
    bool TakePaint(MSG& msg);
    bool TakeTimer(MSG& msg);
    void Dispatch(MSG& msg);
    // Pumps one message, or waits for input; a pending quit request stays pending.
    void PumpOnce(const std::function<BOOL(MSG*)>& preTranslate);
    void MoveFocus(HWND dialog, bool backwards);
    bool Mnemonic(HWND dialog, char letter);
    void ClickButton(Window& button);
    void ChangeSelection(Window& combo, int index, bool notify);
    RECT PlaceTopLevel(const DIALOG_RESOURCE& resource, HWND owner, const DialogBaseUnits& base);

    std::unique_ptr<Display> m_display;
    std::map<std::uintptr_t, std::unique_ptr<Window>> m_windows;
    std::vector<HWND> m_topLevel;
    std::deque<MSG> m_queue;
    bool m_quitPending = false;
    int m_quitCode = 0;
    HWND m_focus = nullptr;
    KeyboardState m_keyboard;
    std::uintptr_t m_nextHandle = 0x10000;
};

}  // namespace platform
