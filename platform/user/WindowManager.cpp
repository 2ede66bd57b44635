/*
 * Keeps a program's dialogs, controls and message boxes in memory and runs the messages between
 * them, while a Display, if one is set, shows them and supplies the clock and the input. m_windows
 * owns every window by handle, and m_topLevel lists the top-level ones from oldest to newest.
 * Keys, clicks and choices are queued, taken by NextMessage or by a message box's own loop, and
 * passed to Send, which asks the dialog procedure first and DefaultProcedure second. A Send can
 * run program code that destroys windows, so pointers must be looked up again by handle after it.
 */
#include "WindowManager.h"

#include <algorithm>
#include <cctype>

#include "KeyTable.h"
#include "Resources.h"

namespace platform {
namespace {

// Icon ids are added to this base, so that an icon handle can be turned back into its id without a
// table: id 102 becomes 0x7F0066.
constexpr std::uintptr_t kIconHandleBase = 0x7F0000;

// A dialog unit is a quarter of the template font's average character width and an eighth of
// its height.
int ToPixelsX(int units, const DialogBaseUnits& base) {
    // The division drops the fraction: with a base of 6, 50 units are 75 pixels and 7 units are
    // 10.
    return units * base.x / 4;
}
int ToPixelsY(int units, const DialogBaseUnits& base) {
    return units * base.y / 8;
}
int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

const DIALOG_RESOURCE* FindDialogResource(int id) {
    for (std::size_t i = 0; i < g_resourceTable.dialogCount; ++i) {
        if (g_resourceTable.dialogs[i].id == id) {
            return &g_resourceTable.dialogs[i];
        }
    }
    return nullptr;
}

WindowKind KindOf(CONTROL_CLASS controlClass) {
    switch (controlClass) {
        case CONTROL_CLASS::Button:
            return WindowKind::Button;
        case CONTROL_CLASS::Static:
            return WindowKind::Static;
        case CONTROL_CLASS::ComboBox:
            return WindowKind::ComboBox;
    }
    // Reached only by a value outside the enumeration; such a control is kept as a plain label.
    return WindowKind::Static;
}

// The letter after the first single '&' of a text, as Windows marks mnemonics.
std::optional<char> MnemonicOf(const std::string& text) {
    // The bound leaves out an '&' at the very end, which has no letter after it. A double '&&'
    // stands for the character itself and is stepped over, so "Save && E&xit" gives 'X'. The
    // letter is made upper case to match the virtual key codes that Mnemonic is called with.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] == '&') {
                ++i;
                continue;
            }
            return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
        }
    }
    return std::nullopt;
}

}  // namespace

HINSTANCE ModuleInstance() {
    return reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000});
}

HICON IconHandle(int iconId) {
    // The table is searched first so that a handle is given out only for an icon that exists.
    for (std::size_t i = 0; i < g_resourceTable.iconCount; ++i) {
        if (g_resourceTable.icons[i].id == iconId) {
            return reinterpret_cast<HICON>(kIconHandleBase + static_cast<std::uintptr_t>(iconId));
        }
    }
    return nullptr;
}

int IconIdOf(HICON icon) {
    const auto value = reinterpret_cast<std::uintptr_t>(icon);
    // A null or foreign handle at or below the base gives 0, which callers take as no icon.
    return value > kIconHandleBase ? static_cast<int>(value - kIconHandleBase) : 0;
}

// The order matters: the first button is the one that Return and Space choose in RunMessageBox.
// Types other than the two named here get OK alone.
std::vector<MessageBoxButton> MessageBoxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO:
            return {{IDYES, "Yes"}, {IDNO, "No"}};
        default:
            return {{IDOK, "OK"}};
    }
}

WindowManager& WindowManager::Instance() {
    static WindowManager instance;
    return instance;
}

void WindowManager::SetDisplay(std::unique_ptr<Display> display) {
    m_display = std::move(display);
}

Millis WindowManager::Now() {
    // Without a display the clock stands at 0, so a timer with a nonzero interval does not come
    // due.
    return m_display ? m_display->Now() : 0;
}

// ---- Windows ------------------------------------------------------------------------------

HWND WindowManager::NewHandle() {
    // The counter only grows, so a handle kept after its window is destroyed does not come to mean
    // a later one. The step of four leaves room for the system menu handle, which is the window's
    // handle plus one.
    m_nextHandle += 4;
    return reinterpret_cast<HWND>(m_nextHandle);
}

Window& WindowManager::Add(std::unique_ptr<Window> window) {
    // The reference is taken before the pointer is moved into the map. The Window itself does not
    // move in memory, so the reference holds until Destroy erases the entry.
    Window& added = *window;
    m_windows[reinterpret_cast<std::uintptr_t>(window->handle)] = std::move(window);
    return added;
}

// Null means that the window never existed or is gone. The pointer is good only until the window
// is destroyed, so keep the handle, not the pointer, across calls that may run program code.
Window* WindowManager::Find(HWND hwnd) {
    auto it = m_windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    return it == m_windows.end() ? nullptr : it->second.get();
}

RECT WindowManager::PlaceTopLevel(const DIALOG_RESOURCE& resource, HWND owner,
                                  const DialogBaseUnits& base) {
    const int width = ToPixelsX(resource.cx, base);
    const int height = ToPixelsY(resource.cy, base);
    RECT area{0, 0, 1024, 768};
    if (m_display) {
        const ScreenSize screen = m_display->Screen();
        area = {0, 0, screen.width, screen.height};
    }
    // An owner takes the place of the screen as the area to centre over. An owner from 100 to 500
    // and a dialog 200 wide give a left edge of 100 + (400 - 200) / 2 = 200.
    if (const Window* ownerWindow = Find(owner)) {
        area = ownerWindow->rect;
    }
    RECT rect{};
    if (resource.x == 0 && resource.y == 0) {
        // A template at (0, 0) is centred: over its owner, or on the screen.
        rect.left = area.left + (Width(area) - width) / 2;
        rect.top = area.top + (Height(area) - height) / 2;
    } else {
        // Any other template position is converted as it stands, without regard to the owner.
        rect.left = ToPixelsX(resource.x, base);
        rect.top = ToPixelsY(resource.y, base);
    }
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return rect;
}

// Builds the dialog and its controls from the template without sending a message, so no program
// code runs until CreateDialog sends WM_INITDIALOG.
HWND WindowManager::CreateDialogWindow(int templateId, HWND owner, DLGPROC dialogProc) {
    const DIALOG_RESOURCE* resource = FindDialogResource(templateId);
    if (!resource) {
        return nullptr;
    }
    auto dialog = std::make_unique<Window>();
    dialog->handle = NewHandle();
    dialog->kind = WindowKind::Dialog;
    dialog->parent = owner;
    dialog->templateId = templateId;
    // The dialog starts hidden whatever its template says. CreateDialog reads WS_VISIBLE from the
    // template itself and shows the dialog once it is initialised.
    dialog->style = resource->style & ~WS_VISIBLE;
    dialog->exStyle = resource->exStyle;
    dialog->text = resource->caption ? resource->caption : "";
    dialog->fontName = resource->fontName ? resource->fontName : "";
    dialog->pointSize = resource->pointSize;
    dialog->enabled = (resource->style & WS_DISABLED) == 0;
    dialog->dialogProc = dialogProc;
    // The units depend on the font, so the font name and size must be set by now. All positions
    // below are scaled by this one base.
    const DialogBaseUnits base =
        m_display ? m_display->BaseUnits(dialog->fontName, dialog->pointSize) : DialogBaseUnits{};
    dialog->rect = PlaceTopLevel(*resource, owner, base);
    dialog->hasSystemMenu = (resource->style & WS_SYSMENU) != 0;
    if (dialog->hasSystemMenu) {
        // A fixed-size dialog's system menu: Move and Close.
        dialog->systemMenu = {{MF_STRING, SC_MOVE, "&Move"},
                              {MF_SEPARATOR, 0, ""},
                              {MF_STRING, SC_CLOSE, "&Close\tAlt+F4"}};
    }
    Window& added = Add(std::move(dialog));
    // New windows go to the end, which makes this one the active window as soon as it is visible.
    m_topLevel.push_back(added.handle);

    for (std::size_t i = 0; i < resource->itemCount; ++i) {
        const DLGITEM_RESOURCE& item = resource->items[i];
        auto control = std::make_unique<Window>();
        control->handle = NewHandle();
        control->kind = KindOf(item.controlClass);
        control->parent = added.handle;
        control->id = item.id;
        control->style = item.style;
        control->text = item.text ? item.text : "";
        control->iconId = item.iconId;
        control->visible = (item.style & WS_VISIBLE) != 0;
        control->enabled = (item.style & WS_DISABLED) == 0;
        // The right and bottom edges are converted from the sums, not added up from converted
        // sizes, so that neighbours still meet after rounding. With a base of 6, a control at x 1
        // with width 1 ends at pixel 3, just where one at x 2 begins.
        control->rect = {ToPixelsX(item.x, base), ToPixelsY(item.y, base),
                         ToPixelsX(item.x + item.cx, base), ToPixelsY(item.y + item.cy, base)};
        // Children keep the template's order, which is also the Tab order and the order in which
        // ids and mnemonics are searched.
        added.children.push_back(control->handle);
        Add(std::move(control));
    }
    return added.handle;
}

// Takes a window down in a fixed order: hidden, WM_DESTROY, its children, the focus, WM_NCDESTROY,
// and last its record. The program can still reach the controls during WM_DESTROY but no longer
// during WM_NCDESTROY.
void WindowManager::Destroy(HWND hwnd) {
    Window* window = Find(hwnd);
    if (!window) {
        return;
    }
    // Hidden before any message is sent, so that ActiveWindow already passes over it while the
    // program handles WM_DESTROY.
    if (window->visible && window->IsTopLevel()) {
        window->visible = false;
        Notify(*window, Change::Hidden);
    }
    Send(hwnd, WM_DESTROY, 0, 0);
    // The procedure may itself have destroyed the window during the message; then the work is
    // done.
    window = Find(hwnd);
    if (!window) {
        return;
    }
    // The loop runs over a copy, since nested calls could free the window that holds the list.
    // Destroying a control on its own leaves its handle in the parent's list, so users of children
    // must expect Find to return null.
    const std::vector<HWND> children = window->children;
    for (HWND child : children) {
        Destroy(child);
    }
    // The focus is dropped without WM_KILLFOCUS. A focused child was already dealt with by its own
    // Destroy call above.
    if (m_focus == hwnd || (m_focus && DialogOf(m_focus) == hwnd)) {
        m_focus = nullptr;
    }
    Send(hwnd, WM_NCDESTROY, 0, 0);
    window = Find(hwnd);
    if (!window) {
        return;
    }
    // The display is told while the Window still exists, because it is handed a reference to it.
    Notify(*window, Change::Destroyed);
    std::erase(m_topLevel, hwnd);
    // Messages addressed to this window go with it. Queued keys carry no window yet, so they stay
    // and reach whichever window has the focus later.
    std::erase_if(m_queue, [hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
    m_windows.erase(reinterpret_cast<std::uintptr_t>(hwnd));
}

std::vector<HWND> WindowManager::TopLevelWindows() const {
    return m_topLevel;
}

// There is no stored active window: it is the newest top-level window that is visible. If a main
// dialog opens a second one and that is hidden, the main dialog is active again.
HWND WindowManager::ActiveWindow() const {
    for (auto it = m_topLevel.rbegin(); it != m_topLevel.rend(); ++it) {
        auto found = m_windows.find(reinterpret_cast<std::uintptr_t>(*it));
        if (found != m_windows.end() && found->second->visible) {
            return *it;
        }
    }
    return nullptr;
}

HWND WindowManager::DialogOf(HWND hwnd) {
    Window* window = Find(hwnd);
    if (!window) {
        return nullptr;
    }
    // A top-level window answers with itself, even when it has an owner, so keys in an owned
    // dialog are not credited to the owner.
    return window->IsTopLevel() ? hwnd : window->parent;
}

HWND WindowManager::ControlById(HWND dialog, int id) {
    Window* window = Find(dialog);
    if (!window) {
        return nullptr;
    }
    for (HWND child : window->children) {
        Window* control = Find(child);
        // Where several controls share an id, the first in template order is found.
        if (control && control->id == id) {
            return child;
        }
    }
    return nullptr;
}

// The display is called directly, before the caller goes on, so the change must already be stored
// in the window.
void WindowManager::Notify(Window& window, Change change) {
    if (m_display) {
        m_display->WindowChanged(window, change);
    }
}

void WindowManager::SetText(HWND hwnd, std::string text) {
    if (Window* window = Find(hwnd)) {
        if (window->kind == WindowKind::ComboBox) {
            // Only the edit field changes: the selected index stays, and the dialog gets no
            // CBN_EDITCHANGE, which TypeText sends for the user's typing.
            window->edit = std::move(text);
            Notify(*window, Change::ComboEdit);
        } else {
            window->text = std::move(text);
            Notify(*window, Change::Text);
        }
    }
}

void WindowManager::SetEnabled(HWND hwnd, bool enabled) {
    Window* window = Find(hwnd);
    // Repeating the present state sends nothing, so WM_ENABLE marks a real change.
    if (!window || window->enabled == enabled) {
        return;
    }
    window->enabled = enabled;
    Notify(*window, Change::Enabled);
    Send(hwnd, WM_ENABLE, enabled ? TRUE : FALSE, 0);
}

void WindowManager::Show(HWND hwnd, int command) {
    Window* window = Find(hwnd);
    if (!window) {
        return;
    }
    switch (command) {
        case SW_HIDE:
            if (window->visible) {
                // The message goes out while the window still has its old state. The handler may
                // destroy it, hence the new lookup before the flag is changed.
                Send(hwnd, WM_SHOWWINDOW, FALSE, 0);
                if ((window = Find(hwnd)) != nullptr) {
                    window->visible = false;
                    Notify(*window, Change::Hidden);
                }
            }
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            if (!window->iconic) {
                Minimize(hwnd, kMinimizedClientSize, kMinimizedClientSize);
            }
            break;
        case SW_RESTORE:
            // Does nothing unless the window is minimized. The case then runs on, so that
            // restoring also shows a hidden window.
            Restore(hwnd);
            [[fallthrough]];
        default:
            if (!window->visible) {
                Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
                if ((window = Find(hwnd)) != nullptr) {
                    window->visible = true;
                    window->needsPaint = true;
                    Notify(*window, Change::Shown);
                }
            }
            break;
    }
}

// The silent counterpart of SW_HIDE, for SetWindowPos: the display learns of it, but the dialog
// gets no WM_SHOWWINDOW.
void WindowManager::HideQuietly(HWND hwnd) {
    Window* window = Find(hwnd);
    if (window && window->visible) {
        window->visible = false;
        Notify(*window, Change::Hidden);
    }
}

HWND WindowManager::CreateDialog(int templateId, HWND owner, DLGPROC dialogProc, LPARAM initParam) {
    // Kept apart from the window because the template's WS_VISIBLE is needed below and was removed
    // from the window's own style.
    const DIALOG_RESOURCE* resource = FindDialogResource(templateId);
    const HWND hwnd = CreateDialogWindow(templateId, owner, dialogProc);
    if (!hwnd) {
        return nullptr;
    }
    // A nonzero answer asks for the default focus; 0 means that the procedure has placed the focus
    // itself or wants none.
    const LRESULT focusDefault = Send(hwnd, WM_INITDIALOG, 0, initParam);
    if (Find(hwnd) && focusDefault) {
        HWND first = nullptr;
        for (HWND child : Find(hwnd)->children) {
            const Window* control = Find(child);
            // Tested after WM_INITDIALOG, so controls that the procedure has just hidden or
            // disabled are passed over. If none is left, the dialog itself takes the focus.
            if (control && control->visible && control->enabled && (control->style & WS_TABSTOP)) {
                first = child;
                break;
            }
        }
        SetFocus(first ? first : hwnd);
    }
    // A visible template is shown right after WM_INITDIALOG.
    if (Find(hwnd) && (resource->style & WS_VISIBLE)) {
        Show(hwnd, SW_SHOW);
    }
    // The procedure may have destroyed the dialog while it was being initialised or shown.
    return Find(hwnd) ? hwnd : nullptr;
}

void WindowManager::SetCheck(HWND hwnd, int check) {
    Window* window = Find(hwnd);
    // Only a real change reaches the display. The dialog is not told here; ClickButton sends
    // BN_CLICKED for a user's click.
    if (window && window->check != check) {
        window->check = check;
        Notify(*window, Change::Checked);
    }
}

void WindowManager::SetFocus(HWND hwnd) {
    if (m_focus == hwnd) {
        return;
    }
    HWND previous = m_focus;
    // Set before either message, so a handler of WM_KILLFOCUS that asks for the focus already sees
    // the new window. A null handle takes the focus away without giving it to another window.
    m_focus = hwnd;
    if (previous && Find(previous)) {
        Send(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    if (Window* window = Find(hwnd)) {
        Notify(*window, Change::Focus);
        Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
}

// ---- Messages ------------------------------------------------------------------------------

LRESULT WindowManager::Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window) {
        return 0;
    }
    if (window->dialogProc) {
        // A procedure that handles a message but stores no result thus answers 0, not the answer
        // left by an earlier message.
        window->messageResult = 0;
        const INT_PTR handled = window->dialogProc(hwnd, message, wParam, lParam);
        window = Find(hwnd);
        if (handled) {
            // These messages answer with the procedure's own result; the others with the
            // result it left in DWLP_MSGRESULT.
            if (message == WM_INITDIALOG || message == WM_QUERYDRAGICON) {
                return handled;
            }
            // The procedure may have destroyed its window, and the stored result went with it.
            return window ? window->messageResult : 0;
        }
        if (!window) {
            return 0;
        }
    }
    return DefaultProcedure(hwnd, message, wParam, lParam);
}

void WindowManager::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    m_queue.push_back(MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(Now()), {}});
}

std::optional<int> WindowManager::PeekQuit(bool remove) {
    if (!m_quitPending) {
        return std::nullopt;
    }
    // Looking without removing leaves the request pending for NextMessage; removing it means that
    // WM_QUIT is not delivered a second time.
    m_quitPending = !remove;
    return m_quitCode;
}

void WindowManager::PostQuit(int exitCode) {
    // A quit request is a flag and not an entry in the queue, so messages posted after it are
    // still handled before it. A second request replaces the exit code.
    m_quitPending = true;
    m_quitCode = exitCode;
}

void WindowManager::ClickButton(Window& button) {
    // Checked when the click is carried out, not when it was posted, so a button disabled in the
    // meantime ignores it.
    if (!button.enabled || !button.visible) {
        return;
    }
    if (button.IsButtonOfType(BS_GROUPBOX)) {
        return;
    }
    const HWND handle = button.handle;
    // Only an automatic check box changes its own mark, any nonzero state becoming 0. This comes
    // before BN_CLICKED, so that the handler reads the new state.
    if (button.IsButtonOfType(BS_AUTOCHECKBOX)) {
        SetCheck(handle, button.check ? 0 : 1);
    }
    if (Window* clicked = Find(handle)) {
        Send(clicked->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(clicked->id), BN_CLICKED),
             reinterpret_cast<LPARAM>(handle));
    }
}

void WindowManager::ChangeSelection(Window& combo, int index, bool notify) {
    // Index -1 is allowed and clears both selection and edit field; anything else outside the list
    // changes nothing.
    if (index < -1 || index >= static_cast<int>(combo.items.size())) {
        return;
    }
    combo.selection = index;
    combo.edit = index >= 0 ? combo.items[static_cast<std::size_t>(index)] : std::string();
    Notify(combo, Change::ComboSelection);
    // True for choices made by the user, false for CB_SETCURSEL, so that a program setting its own
    // list is not told of it. The handler may destroy the combo box, so nothing may touch it after
    // this Send.
    if (notify) {
        const HWND handle = combo.handle;
        Send(combo.parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(combo.id), CBN_SELCHANGE),
             reinterpret_cast<LPARAM>(handle));
    }
}

// What controls and unhandled dialog messages do by default. It is reached from Send when there is
// no dialog procedure or it declined, and directly from DefWindowProc.
LRESULT WindowManager::DefaultProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window) {
        return 0;
    }
    switch (message) {
        case BM_CLICK:
            if (window->kind == WindowKind::Button) {
                ClickButton(*window);
            }
            return 0;
        case BM_GETCHECK:
            return window->check;
        case BM_SETCHECK:
            SetCheck(hwnd, static_cast<int>(wParam));
            return 0;
        case CB_ADDSTRING: {
            if (window->kind != WindowKind::ComboBox) {
                return CB_ERR;
            }
            const char* text = reinterpret_cast<const char*>(lParam);
            window->items.emplace_back(text ? text : "");
            Notify(*window, Change::ComboItems);
            // Items are appended unsorted, so the new one's index is the count less one.
            return static_cast<LRESULT>(window->items.size() - 1);
        }
        case CB_GETCOUNT:
            return static_cast<LRESULT>(window->items.size());
        case CB_GETCURSEL:
            return window->selection;
        case CB_SETCURSEL: {
            // The cast through a signed type turns a WPARAM of -1 back into -1, which clears the
            // selection and, like any index outside the list, answers CB_ERR.
            const auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
            if (index < 0 || index >= static_cast<int>(window->items.size())) {
                ChangeSelection(*window, -1, false);
                return CB_ERR;
            }
            ChangeSelection(*window, index, false);
            return index;
        }
        case CB_GETLBTEXTLEN:
        case CB_GETLBTEXT: {
            // Unsigned on purpose here: a negative index becomes a huge one and fails the same
            // test.
            const auto index = static_cast<std::size_t>(wParam);
            if (index >= window->items.size()) {
                return CB_ERR;
            }
            const std::string& item = window->items[index];
            if (message == CB_GETLBTEXT && lParam) {
                char* out = reinterpret_cast<char*>(lParam);
                // The caller's buffer must hold the item and a terminator, one byte more than
                // CB_GETLBTEXTLEN answers; its size is not known here.
                std::copy(item.begin(), item.end(), out);
                out[item.size()] = '\0';
            }
            return static_cast<LRESULT>(item.size());
        }
        case kChooseItemMessage:
            // Tested when the message is handled, so a choice queued before the list was disabled
            // has no effect.
            if (window->kind == WindowKind::ComboBox && window->enabled) {
                ChangeSelection(*window, static_cast<int>(wParam), true);
            }
            return 0;
        case kAnswerBoxMessage:
            if (window->kind == WindowKind::MessageBox) {
                // The display hears of the answer while the box is still there. EndModal only
                // marks it, and the loop in RunMessageBox then destroys it.
                if (m_display) {
                    m_display->MessageBoxAnswered(*window, static_cast<int>(wParam));
                }
                EndModal(hwnd, static_cast<INT_PTR>(wParam));
            }
            return 0;
        case WM_SETICON:
            if (wParam) {
                window->bigIconId = IconIdOf(reinterpret_cast<HICON>(lParam));
            } else {
                window->smallIconId = IconIdOf(reinterpret_cast<HICON>(lParam));
            }
            Notify(*window, Change::Icons);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_CLOSE:
            // Nothing is destroyed here: the procedure decides what Cancel does. A message box
            // ignores WM_CLOSE.
            if (window->kind == WindowKind::Dialog) {
                // A dialog closes as if Cancel had been chosen.
                Send(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            }
            return 0;
        case WM_SYSCOMMAND:
            // Windows uses the low four bits of a system command itself, so they are masked off:
            // 0xF061 still counts as SC_CLOSE, 0xF060.
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    if (window->hasSystemMenu) {
                        Send(hwnd, WM_CLOSE, 0, 0);
                    }
                    break;
                case SC_MINIMIZE:
                    Minimize(hwnd, kMinimizedClientSize, kMinimizedClientSize);
                    break;
                case SC_RESTORE:
                    Restore(hwnd);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_F1) {
                // F1 asks the window's dialog for help.
                HELPINFO info{sizeof(HELPINFO), 1, window->id, hwnd, 0, {}};
                // The structure lives on this stack frame, so a handler must not keep the pointer
                // after it returns.
                Send(DialogOf(hwnd), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
                return 0;
            }
            if (window->kind == WindowKind::ComboBox && window->enabled &&
                (wParam == VK_DOWN || wParam == VK_UP)) {
                // The selection stops at the ends without wrapping. Down from no selection (-1)
                // chooses item 0, while Up from item 0 gives -1 and is refused.
                const int next = window->selection + (wParam == VK_DOWN ? 1 : -1);
                if (next >= 0 && next < static_cast<int>(window->items.size())) {
                    ChangeSelection(*window, next, true);
                }
            }
            return 0;
        case WM_QUERYDRAGICON:
        case WM_ICONERASEBKGND:
        default:
            return 0;
    }
}

// Keys get their window only now, when they leave the queue. A key that finds no window is dropped
// and the next entry tried, so false means that the queue is empty.
bool WindowManager::TakePosted(MSG& msg) {
    while (!m_queue.empty()) {
        msg = m_queue.front();
        m_queue.pop_front();
        const bool key = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP;
        if (key && !msg.hwnd) {
            msg.hwnd = KeyboardTarget();
            if (!msg.hwnd) {
                continue;  // no window to take the key
            }
        }
        return true;
    }
    return false;
}

bool WindowManager::TakePaint(MSG& msg) {
    for (HWND hwnd : m_topLevel) {
        Window* window = Find(hwnd);
        if (window && window->visible && window->needsPaint) {
            // Cleared as the message is taken, so several requests make one WM_PAINT, and a dialog
            // that never paints is not asked again and again. A hidden window keeps its mark until
            // it is shown.
            window->needsPaint = false;
            msg = MSG{hwnd, WM_PAINT, 0, 0, static_cast<DWORD>(Now()), {}};
            return true;
        }
    }
    return false;
}

bool WindowManager::TakeTimer(MSG& msg) {
    const Millis now = Now();
    for (HWND hwnd : m_topLevel) {
        Window* window = Find(hwnd);
        if (!window) {
            continue;
        }
        for (Timer& timer : window->timers) {
            if (timer.due <= now) {
                // Moved on before the message is handed out, so a handler that opens a message box
                // does not get the same tick again from the box's loop.
                timer.due = now + timer.interval;
                msg = MSG{hwnd, WM_TIMER, timer.id, 0, static_cast<DWORD>(now), {}};
                return true;
            }
        }
    }
    return false;
}

void WindowManager::Dispatch(MSG& msg) {
    if (Find(msg.hwnd)) {
        Send(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    }
}

// Handles at most one message and returns, so that the caller can check after each whether its
// window has ended. It waits for input only when nothing was ready. A pending quit is left alone
// for NextMessage to deliver once the box is gone.
void WindowManager::PumpOnce(const std::function<BOOL(MSG*)>& preTranslate) {
    MSG msg{};
    if (TakePosted(msg) || TakePaint(msg) || TakeTimer(msg)) {
        if (!preTranslate || !preTranslate(&msg)) {
            Dispatch(msg);
        }
        return;
    }
    if (m_display) {
        m_display->WaitForInput(NextTimerDue());
    }
}

bool WindowManager::NextMessage(MSG& msg) {
    if (TakePosted(msg)) {
        return true;
    }
    // Quit comes after all posted messages but before painting and timers, which might otherwise
    // keep arriving and hold it back.
    if (m_quitPending) {
        m_quitPending = false;
        msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(m_quitCode), 0, static_cast<DWORD>(Now()),
                  {}};
        return false;
    }
    if (TakePaint(msg) || TakeTimer(msg)) {
        return true;
    }
    if (m_display) {
        m_display->WaitForInput(NextTimerDue());
    }
    // Input that came during the wait is in the queue and is taken by the next call. The empty
    // message only lets the caller's loop turn once more.
    msg = MSG{nullptr, WM_NULL, 0, 0, static_cast<DWORD>(Now()), {}};
    return true;
}

void WindowManager::EndModal(HWND dialog, INT_PTR result) {
    if (Window* window = Find(dialog)) {
        // Only a mark: the loop that owns the window reads it, so a handler can end its own window
        // and still finish its work on it.
        window->modalEnded = true;
        window->modalResult = result;
    }
}

// Shows the box and pumps messages until it is answered, so the program's other windows go on
// painting and receiving timers while this call waits. Program code can therefore run inside it
// and destroy the owner or the box.
int WindowManager::RunMessageBox(HWND owner, std::string text, std::string caption, UINT type) {
    auto box = std::make_unique<Window>();
    box->handle = NewHandle();
    box->kind = WindowKind::MessageBox;
    box->parent = Find(owner) ? owner : nullptr;
    box->text = std::move(caption);
    box->boxText = std::move(text);
    box->boxType = type;
    box->style = WS_POPUP | WS_CAPTION;
    const Window* ownerWindow = Find(box->parent);
    RECT area{0, 0, 1024, 768};
    if (m_display) {
        area = {0, 0, m_display->Screen().width, m_display->Screen().height};
    }
    if (ownerWindow) {
        area = ownerWindow->rect;
    }
    // The box has a fixed size of 300 by 100. On a screen of 1024 by 768 without an owner its
    // corner falls at (362, 334).
    box->rect = {area.left + (Width(area) - 300) / 2, area.top + (Height(area) - 100) / 2, 0, 0};
    box->rect.right = box->rect.left + 300;
    box->rect.bottom = box->rect.top + 100;
    const HWND handle = box->handle;
    Add(std::move(box));
    m_topLevel.push_back(handle);

    // Remembered so that the owner is enabled again only if this box disabled it. With a second
    // box over the same owner, the inner one leaves it disabled for the outer one.
    const bool disableOwner = ownerWindow && ownerWindow->enabled;
    // The handle is kept because the owner may be destroyed while the box is up, after which the
    // pointer must not be used.
    const HWND ownerHandle = ownerWindow ? ownerWindow->handle : nullptr;
    if (disableOwner) {
        SetEnabled(ownerHandle, false);
    }
    const HWND previousFocus = m_focus;
    Window& shown = *Find(handle);
    shown.visible = true;
    Notify(shown, Change::Shown);
    SetFocus(handle);

    const UINT buttonType = type;
    auto keys = [this, handle, buttonType](MSG* msg) -> BOOL {
        // Only key presses aimed at this box are taken; everything else goes on to its own window.
        if (msg->message == WM_KEYDOWN && DialogOf(msg->hwnd) == handle) {
            const auto buttons = MessageBoxButtons(buttonType);
            if (msg->wParam == VK_RETURN || msg->wParam == VK_SPACE) {
                AnswerMessageBox(handle, buttons.front().id);
                return TRUE;
            }
            if (msg->wParam == VK_ESCAPE) {
                for (const auto& button : buttons) {
                    // Escape means Cancel, or the only button there is. OK/Cancel answers IDCANCEL
                    // and OK alone IDOK, while for Yes/No the key is swallowed without an answer.
                    if (button.id == IDCANCEL || buttons.size() == 1) {
                        AnswerMessageBox(handle, button.id);
                    }
                }
                return TRUE;
            }
        }
        return FALSE;
    };
    // Stays the answer if the box is destroyed without having been answered.
    int answer = IDOK;
    while (true) {
        Window* window = Find(handle);
        if (!window) {
            break;
        }
        if (window->modalEnded) {
            answer = static_cast<int>(window->modalResult);
            break;
        }
        PumpOnce(keys);
    }
    // The owner is enabled before the focus goes back, so that it can take keys again at once.
    if (disableOwner && Find(ownerHandle)) {
        SetEnabled(ownerHandle, true);
    }
    Destroy(handle);
    // Destroying the box has cleared the focus. It returns to the earlier window only if that one
    // still exists.
    if (previousFocus && Find(previousFocus)) {
        SetFocus(previousFocus);
    }
    return answer;
}

// ---- Dialog keyboard handling --------------------------------------------------------------

void WindowManager::MoveFocus(HWND dialog, bool backwards) {
    Window* window = Find(dialog);
    if (!window) {
        return;
    }
    // Collected anew on each call, since controls may have been shown, hidden, enabled or disabled
    // since the last Tab.
    std::vector<HWND> stops;
    for (HWND child : window->children) {
        Window* control = Find(child);
        if (control && control->visible && control->enabled && (control->style & WS_TABSTOP)) {
            stops.push_back(child);
        }
    }
    if (stops.empty()) {
        return;
    }
    auto current = std::find(stops.begin(), stops.end(), m_focus);
    std::size_t index = 0;
    if (current != stops.end()) {
        const auto position = static_cast<std::size_t>(current - stops.begin());
        // Adding the size before subtracting keeps the unsigned sum from falling below zero: with
        // three stops, going back from position 0 gives (0 + 3 - 1) % 3 = 2. If the focus is on
        // none of the stops, Tab starts at the first and Shift+Tab at the last.
        index = backwards ? (position + stops.size() - 1) % stops.size()
                          : (position + 1) % stops.size();
    } else if (backwards) {
        index = stops.size() - 1;
    }
    SetFocus(stops[index]);
}

bool WindowManager::Mnemonic(HWND dialog, char letter) {
    Window* window = Find(dialog);
    if (!window) {
        return false;
    }
    // A copy, because the click below runs program code that may destroy the dialog.
    const std::vector<HWND> children = window->children;
    for (std::size_t i = 0; i < children.size(); ++i) {
        Window* control = Find(children[i]);
        // A combo box's text is no label, and an SS_NOPREFIX label shows its '&' as a plain
        // character, so neither has a mnemonic.
        if (!control || !control->visible || !control->enabled ||
            control->kind == WindowKind::ComboBox ||
            (control->kind == WindowKind::Static && (control->style & SS_NOPREFIX))) {
            continue;
        }
        if (MnemonicOf(control->text) != letter) {
            continue;
        }
        // A button is focused and clicked at once. The first match wins, so a letter used twice
        // reaches only the earlier control.
        if (control->kind == WindowKind::Button && !control->IsButtonOfType(BS_GROUPBOX)) {
            SetFocus(control->handle);
            ClickButton(*control);
            return true;
        }
        // A label or group box gives the focus to the next control that can take it.
        for (std::size_t j = i + 1; j < children.size(); ++j) {
            Window* next = Find(children[j]);
            if (next && next->visible && next->enabled && (next->style & WS_TABSTOP)) {
                SetFocus(next->handle);
                return true;
            }
        }
        // The letter belonged to a label, so the key counts as used even if no later control could
        // take the focus.
        return true;
    }
    return false;
}

// True means that the key was used up here and must not be dispatched as well; false leaves it to
// the window it was sent to.
bool WindowManager::DialogKeyboard(HWND dialog, MSG& msg) {
    if (DialogOf(msg.hwnd) != dialog) {
        return false;
    }
    Window* window = Find(dialog);
    if (!window || !window->enabled) {
        return false;
    }
    Window* focus = Find(m_focus);
    // A focus in another window counts as no focus, so that Return and Space do not act on a
    // button of a different dialog.
    if (focus && DialogOf(m_focus) != dialog) {
        focus = nullptr;
    }
    // The messages do not say whether Alt or Shift is held, so this is read from m_keyboard, which
    // KeyEvent keeps up to date.
    const bool alt = m_keyboard.IsDown(0x38) || m_keyboard.IsDown(0xB8);
    const bool shift = m_keyboard.IsDown(0x2A) || m_keyboard.IsDown(0x36);
    // A button is clicked when Space comes up. The press is swallowed further down, so one stroke
    // makes one click.
    if (msg.message == WM_KEYUP && msg.wParam == VK_SPACE) {
        if (focus && focus->kind == WindowKind::Button) {
            ClickButton(*focus);
        }
        return focus && focus->kind == WindowKind::Button;
    }
    if (msg.message != WM_KEYDOWN) {
        return false;
    }
    switch (msg.wParam) {
        case VK_TAB:
            MoveFocus(dialog, shift);
            return true;
        case VK_RETURN: {
            // A push button with the focus comes first, then the first default push button of the
            // dialog, then IDOK.
            int id = IDOK;
            if (focus && focus->IsPushButton()) {
                id = focus->id;
            } else {
                for (HWND child : window->children) {
                    Window* control = Find(child);
                    if (control && control->IsButtonOfType(BS_DEFPUSHBUTTON)) {
                        id = control->id;
                        break;
                    }
                }
            }
            const HWND button = ControlById(dialog, id);
            // A disabled button swallows the key. If no control has the id, the command is still
            // sent, with a null handle, so a dialog without an OK button can react to Return.
            Window* buttonWindow = Find(button);
            if (buttonWindow && !buttonWindow->enabled) {
                return true;
            }
            Send(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
            return true;
        }
        case VK_ESCAPE:
            // Sent whether or not the dialog has a Cancel button; without one the handle is null.
            Send(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(ControlById(dialog, IDCANCEL)));
            return true;
        case VK_SPACE:
            return focus && focus->kind == WindowKind::Button;
        default:
            break;
    }
    const auto vk = static_cast<UINT>(msg.wParam);
    const bool letterOrDigit = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
    // In a combo box a plain letter is text, so it counts as a mnemonic only with Alt. Elsewhere
    // the letter alone is enough. Virtual key codes of letters and digits equal their upper-case
    // characters, so the code can be compared directly.
    if (letterOrDigit && (alt || !focus || focus->kind != WindowKind::ComboBox)) {
        return Mnemonic(dialog, static_cast<char>(vk));
    }
    return false;
}

// ---- Timers ------------------------------------------------------------------------------

UINT_PTR WindowManager::SetTimer(HWND hwnd, UINT_PTR id, UINT interval) {
    Window* window = Find(hwnd);
    if (!window) {
        return 0;
    }
    // An earlier timer with the same id is replaced, so its old due time no longer counts.
    std::erase_if(window->timers, [id](const Timer& t) { return t.id == id; });
    window->timers.push_back(Timer{id, interval, Now() + interval});
    Notify(*window, Change::Timers);
    return id;
}

bool WindowManager::KillTimer(HWND hwnd, UINT_PTR id) {
    Window* window = Find(hwnd);
    if (!window ||
        std::erase_if(window->timers, [id](const Timer& t) { return t.id == id; }) == 0) {
        return false;
    }
    Notify(*window, Change::Timers);
    return true;
}

std::optional<Millis> WindowManager::NextTimerDue() const {
    // No value means that no timer is set; a time already past means that one is due now.
    std::optional<Millis> next;
    for (const auto& [handle, window] : m_windows) {
        for (const Timer& timer : window->timers) {
            if (!next || timer.due < *next) {
                next = timer.due;
            }
        }
    }
    return next;
}

// ---- Input from the display -----------------------------------------------------------------

void WindowManager::KeyEvent(std::uint8_t dik, bool down) {
    // The held state changes at once while the message waits in the queue. It is recorded even for
    // keys that have no virtual key code and post nothing.
    m_keyboard.Set(dik, down);
    PostKeyMessage(dik, down);
}

void WindowManager::PostKeyMessage(std::uint8_t dik, bool down) {
    const auto key = FindKeyByCode(dik);
    if (!key || key->vk == 0) {
        return;
    }
    // The layout Windows gives key messages: a repeat count of 1, the scan code from bit 16, bit
    // 24 for an extended key, and the top two bits set on release. Code 0xC8 pressed gives
    // 0x01480001, and released 0xC1480001.
    const LPARAM lParam =
        static_cast<LPARAM>((static_cast<DWORD>(dik & 0x7F) << 16) |
                            ((dik & 0x80) ? (1u << 24) : 0u) | 1u | (down ? 0u : 0xC0000000u));
    // No window yet: the key goes to the window that has the focus when the message is taken
    // from the queue, so that keys typed ahead (Tab, then Down) follow the focus that the keys
    // before them moved.
    Post(nullptr, down ? WM_KEYDOWN : WM_KEYUP, key->vk, lParam);
}

HWND WindowManager::KeyboardTarget() {
    // A focus whose window is gone does not count; the newest visible top-level window then gets
    // the key.
    return m_focus && Find(m_focus) ? m_focus : ActiveWindow();
}

void WindowManager::Click(HWND control) {
    // Posted and not carried out here, so that clicks keep their order among the keys typed before
    // them.
    Post(control, BM_CLICK, 0, 0);
}

void WindowManager::ChooseItem(HWND combo, int index) {
    // An index of -1 survives the casts to WPARAM and back, and clears the selection.
    Post(combo, kChooseItemMessage, static_cast<WPARAM>(index), 0);
}

void WindowManager::TypeText(HWND combo, std::string text) {
    Window* window = Find(combo);
    if (!window || window->kind != WindowKind::ComboBox) {
        return;
    }
    // Replaces the whole field and leaves the selected index as it was. Unlike keys and clicks
    // this acts at once, ahead of anything still in the queue.
    window->edit = std::move(text);
    Notify(*window, Change::ComboEdit);
    Send(window->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(window->id), CBN_EDITCHANGE),
         reinterpret_cast<LPARAM>(combo));
}

void WindowManager::SystemCommand(HWND window, UINT command) {
    Post(window, WM_SYSCOMMAND, command, 0);
}

void WindowManager::AnswerMessageBox(HWND box, int buttonId) {
    Post(box, kAnswerBoxMessage, static_cast<WPARAM>(buttonId), 0);
}

void WindowManager::Minimize(HWND hwnd, int clientWidth, int clientHeight) {
    Window* window = Find(hwnd);
    if (!window || !window->IsTopLevel()) {
        return;
    }
    // Saved only on the way from normal to minimized. A second call would otherwise store the
    // small rectangle, and Restore could not bring the old size back.
    if (!window->iconic) {
        window->restoredRect = window->rect;
    }
    window->iconic = true;
    // The top left corner stays: {100, 50, 500, 350} minimized to 64 by 64 becomes {100, 50, 164,
    // 114}.
    window->rect = {window->rect.left, window->rect.top, window->rect.left + clientWidth,
                    window->rect.top + clientHeight};
    window->needsPaint = true;
    Notify(*window, Change::Iconic);
}

void WindowManager::Restore(HWND hwnd) {
    Window* window = Find(hwnd);
    // The saved rectangle means something only while the window is minimized; without this test a
    // normal window could get an empty or outdated one.
    if (!window || !window->iconic) {
        return;
    }
    window->iconic = false;
    window->rect = window->restoredRect;
    window->needsPaint = true;
    Notify(*window, Change::Iconic);
}

}  // namespace platform
