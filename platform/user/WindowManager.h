// The window manager: the one object behind the Win32 functions of Win32.h. It holds the
// rooms of this folder, each owning its state: the window tree (WindowTree.h), the message
// queue and quit request (MessageQueue.h), the timers (Timers.h), the focus and keyboard state
// (Focus.h), and the display driver it tells every change. Its member functions are defined in
// the file of the concern they belong to: WindowTree.cpp, WindowPlacement.cpp,
// MessageLoop.cpp, DialogManager.cpp, DefaultProcedure.cpp, MessageBox.cpp, Timers.cpp,
// Focus.cpp and DriverInput.cpp.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Display.h"
#include "Focus.h"
#include "KeyboardLayout.h"
#include "KeyboardState.h"
#include "MessageQueue.h"
#include "Timers.h"
#include "Window.h"
#include "WindowTree.h"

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
// The button that Escape and Close answer a message box with: Cancel, or OK when it is the only
// button; none (0) for a box that must be answered.
int CancelAnswer(UINT type);

class WindowManager {
public:
    static WindowManager& Instance();

    void SetDisplay(std::unique_ptr<Display> display);
    Display* GetDisplay() { return m_display.get(); }
    KeyboardState& Keyboard() { return m_focus.Keys(); }
    Millis Now();

    // ---- Windows
    Window* Find(HWND hwnd);
    // Creates a dialog and its controls from a template, hidden, without sending a message.
    HWND CreateDialogWindow(int templateId, HWND owner, DLGPROC dialogProc);
    // CreateDialogParam: the dialog above, then WM_INITDIALOG, the focus and showing it.
    HWND CreateDialog(int templateId, HWND owner, DLGPROC dialogProc, LPARAM initParam);
    void Destroy(HWND hwnd);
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
    HWND Focus() const { return m_focus.Window(); }
    void Notify(Window& window, Change change);
    // Keeps what the window in front shows in a file after every change (StateFile.cpp).
    void SetStateFile(std::string path);

    // ---- Messages
    LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void PostQuit(int exitCode);
    // The pending quit request's exit code, taken away when `remove`.
    std::optional<int> PeekQuit(bool remove);
    LRESULT DefaultProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool DialogKeyboard(HWND dialog, MSG& msg);
    // TranslateMessage: a key press taken from the queue posts what it typed, in the code
    // page, as WM_CHAR (WM_SYSCHAR with Alt; WM_DEADCHAR, WM_SYSDEADCHAR for a dead key), ahead
    // of the messages waiting. A character the code page cannot hold is not posted.
    bool Translate(const MSG& msg);

    // GetMessage: the next posted message; else the quit request, which it takes (false);
    // else a paint or a due timer. With none of them it waits once for the person and gives
    // WM_NULL, so that a loop looks again at what the wait changed.
    bool NextMessage(MSG& msg);
    void EndModal(HWND dialog, INT_PTR result);
    // Shows a message box and waits for the person's answer. A quit request, pending or
    // posted while it shows, ends it at once with 0 and stays pending for the loop outside.
    int RunMessageBox(HWND owner, std::string text, std::string caption, UINT type);

    // ---- Timers
    UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT interval);
    bool KillTimer(HWND hwnd, UINT_PTR id);
    std::optional<Millis> NextTimerDue() const;
    // A window's timers, in the order they were set.
    const std::vector<Timer>& TimersOf(HWND hwnd) const { return m_timers.Of(hwnd); }

    // ---- Input from a display driver
    // The layout a key means on when its driver does not say (the headless display; US at
    // start).
    void SetKeyboardLayout(KeyboardLayout layout) { m_layout = layout; }
    const KeyboardLayout& Layout() const { return m_layout; }
    // A key of the keyboard the display feeds: its state, then the key message. Its meaning
    // (virtual key, what it types) is the driver's, or else the layout's, which it gives.
    KeyMeaning KeyEvent(std::uint8_t dik, bool down);
    void KeyEvent(std::uint8_t dik, bool down, const KeyMeaning& meaning);
    // The key message alone, for a key of another keyboard: every keyboard types into the
    // window with the focus.
    void PostKeyMessage(std::uint8_t dik, bool down);
    void PostKeyMessage(std::uint8_t dik, bool down, const KeyMeaning& meaning);
    void Click(HWND control);
    void ChooseItem(HWND combo, int index);
    void TypeText(HWND combo, std::string text);
    void SystemCommand(HWND window, UINT command);
    void AnswerMessageBox(HWND box, int buttonId);
    void Minimize(HWND window, int clientWidth, int clientHeight);
    void Restore(HWND window);

private:
    WindowManager() = default;
    bool TakePosted(MSG& msg);
    // The window that a key goes to: the focus, or the active window when nothing has it.
    HWND KeyboardTarget();
    bool TakePaint(MSG& msg);
    bool TakeTimer(MSG& msg);
    void Dispatch(MSG& msg);
    // Pumps one message, or waits for input. Gives false, and pumps nothing, when the next
    // message would be a quit request, which stays pending.
    bool PumpOnce(const std::function<BOOL(MSG*)>& preTranslate);
    void WriteStateFile();
    void MoveFocus(HWND dialog, bool backwards);
    // The control the arrows move to from `from`: the next (or previous) one of its group that
    // is visible and enabled, round the group; none when no other is.
    HWND NextInGroup(HWND dialog, HWND from, bool backwards);
    // Presses the control whose mnemonic is `character`, a byte of the code page.
    bool Mnemonic(HWND dialog, unsigned char character);
    // Space on a push button, check box: down pushes it, up clicks it if it is still pushed.
    void SetPushed(Window& button, bool pushed);
    void ClickButton(Window& button);
    void ChangeSelection(Window& combo, int index, bool notify);
    RECT PlaceTopLevel(const DIALOG_RESOURCE& resource, HWND owner, const DialogBaseUnits& base);
    // A rectangle of this size centred over the owner, or on the screen without one.
    RECT CentredOver(HWND owner, int width, int height);

    std::unique_ptr<Display> m_display;
    std::string m_stateFile;
    WindowTree m_tree;
    MessageQueue m_queue;
    WindowTimers m_timers;
    KeyboardFocus m_focus;
    KeyboardLayout m_layout;
    // The key press taken from the queue last, with what it typed: TranslateMessage's source.
    std::optional<QueuedMessage> m_lastKeyDown;
};

}  // namespace platform
