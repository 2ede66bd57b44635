// The window tree: the tree itself (WindowTree), finding and destroying windows, the module's
// icons, and the state a display mirrors (text, enabled, check), each change told to it.
#include "WindowManager.h"

#include "Resources.h"

namespace platform {
namespace {

// Windows live in a map keyed by handle, which owns them; a second list keeps the handles of the
// top-level ones. A manager call looks up its window, changes the fields, then calls Notify, which
// tells the display and writes the state file. An unknown handle yields null or no action. Code
// run by Send may destroy windows, so a Window pointer must be looked up again after a Send before
// it is used.
constexpr std::uintptr_t kIconHandleBase = 0x7F0000;

}  // namespace

HINSTANCE ModuleInstance() {
    return reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000});
}

// Only an id listed in the resource table gets a handle, the base plus the id: a listed 128 gives
// 0x7F0080.
HICON IconHandle(int iconId) {
    for (std::size_t i = 0; i < g_resourceTable.iconCount; ++i) {
        if (g_resourceTable.icons[i].id == iconId) {
            return reinterpret_cast<HICON>(kIconHandleBase + static_cast<std::uintptr_t>(iconId));
        }
    }
    return nullptr;
}

// Reverses IconHandle by subtraction, without consulting the table: 0x7F0080 gives 128, while null
// and values up to the base give 0.
int IconIdOf(HICON icon) {
    const auto value = reinterpret_cast<std::uintptr_t>(icon);
    return value > kIconHandleBase ? static_cast<int>(value - kIconHandleBase) : 0;
}

WindowManager& WindowManager::Instance() {
    static WindowManager instance;
    return instance;
}

void WindowManager::SetDisplay(std::unique_ptr<Display> display) {
    m_display = std::move(display);
}

Millis WindowManager::Now() {
    return m_display ? m_display->Now() : 0;
}

// Counts up before answering, so the first handle is 0x10004. Removal gives no number back, so a
// stale handle finds nothing rather than a newer window.
HWND WindowTree::NewHandle() {
    m_nextHandle += 4;
    return reinterpret_cast<HWND>(m_nextHandle);
}

Window& WindowTree::Add(std::unique_ptr<Window> window) {
    Window& added = *window;
    if (added.IsTopLevel()) {
        m_topLevel.push_back(added.handle);
    }
    // The handle must be set before Add, as it is the key. std::move is only a cast; the pointer
    // is handed over by the assignment, after the key is computed.
    m_windows[reinterpret_cast<std::uintptr_t>(window->handle)] = std::move(window);
    return added;  // cppcheck-suppress returnReference ; the window, now owned by m_windows
}

void WindowTree::Remove(HWND hwnd) {
    std::erase(m_topLevel, hwnd);
    m_windows.erase(reinterpret_cast<std::uintptr_t>(hwnd));
}

Window* WindowTree::Find(HWND hwnd) const {
    auto it = m_windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    return it == m_windows.end() ? nullptr : it->second.get();
}

HWND WindowTree::Active() const {
    for (auto it = m_topLevel.rbegin(); it != m_topLevel.rend(); ++it) {
        const Window* window = Find(*it);
        if (window && window->visible) {
            return *it;
        }
    }
    return nullptr;
}

HWND WindowTree::DialogOf(HWND hwnd) const {
    const Window* window = Find(hwnd);
    if (!window) {
        return nullptr;
    }
    return window->IsTopLevel() ? hwnd : window->parent;
}

HWND WindowTree::ControlById(HWND dialog, int id) const {
    const Window* window = Find(dialog);
    if (!window) {
        return nullptr;
    }
    // Searches direct children only, and the first match wins: of the About box's three IDC_STATIC
    // controls, only the first in the list can be found.
    for (HWND child : window->children) {
        const Window* control = Find(child);
        if (control && control->id == id) {
            return child;
        }
    }
    return nullptr;
}

Window* WindowManager::Find(HWND hwnd) {
    return m_tree.Find(hwnd);
}

HWND WindowManager::ActiveWindow() const {
    return m_tree.Active();
}

HWND WindowManager::DialogOf(HWND hwnd) {
    return m_tree.DialogOf(hwnd);
}

HWND WindowManager::ControlById(HWND dialog, int id) {
    return m_tree.ControlById(dialog, id);
}

// Destroying a window tells it (WM_DESTROY, then its controls go, then WM_NCDESTROY) and
// takes away what the other rooms hold for it: the focus, its posted messages, its timers.
// Its procedure may destroy it itself while being told; then there is nothing left to do.
void WindowManager::Destroy(HWND hwnd) {
    Window* window = Find(hwnd);
    if (!window) {
        return;
    }
    if (window->visible && window->IsTopLevel()) {
        // Hidden before WM_DESTROY goes out, so Active already passes over this window while its
        // procedure runs.
        window->visible = false;
        Notify(*window, Change::Hidden);
    }
    Send(hwnd, WM_DESTROY, 0, 0);
    window = Find(hwnd);
    if (!window) {
        return;
    }
    // A copy, because destroying a child sends messages whose handlers may alter the list or free
    // this window. A child already gone is skipped by the lookup at the top.
    const std::vector<HWND> children = window->children;
    for (HWND child : children) {
        Destroy(child);
    }
    const HWND focus = m_focus.Window();
    if (focus == hwnd || (focus && DialogOf(focus) == hwnd)) {
        m_focus.MoveTo(nullptr);
    }
    Send(hwnd, WM_NCDESTROY, 0, 0);
    window = Find(hwnd);
    if (!window) {
        return;
    }
    // The display is told while the Window still exists. Remove comes last because it frees the
    // object.
    Notify(*window, Change::Destroyed);
    m_queue.Forget(hwnd);
    m_timers.Forget(hwnd);
    m_tree.Remove(hwnd);
}

void WindowManager::Notify(Window& window, Change change) {
    if (m_display) {
        m_display->WindowChanged(window, change);
    }
    WriteStateFile();
}

void WindowManager::SetText(HWND hwnd, std::string text) {
    if (Window* window = Find(hwnd)) {
        // A combo box keeps this text in its edit field, and its `text` stays untouched.
        if (window->kind == WindowKind::ComboBox) {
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
    // An unchanged value ends here, with neither a notification nor WM_ENABLE.
    if (!window || window->enabled == enabled) {
        return;
    }
    window->enabled = enabled;
    Notify(*window, Change::Enabled);
    Send(hwnd, WM_ENABLE, enabled ? TRUE : FALSE, 0);
}

void WindowManager::SetCheck(HWND hwnd, int check) {
    Window* window = Find(hwnd);
    if (window && window->check != check) {
        window->check = check;
        Notify(*window, Change::Checked);
    }
}

}  // namespace platform
