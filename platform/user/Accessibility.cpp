// The accessibility rules of the standard dialog controls: roles, names and labels, and the
// labels that the program gives where the dialog's order gives none.
#include "Accessibility.h"

#include "ScreenReader.h"
#include "WindowManager.h"

namespace platform {
namespace {

// The mask keeps just the type bits, so flags such as SS_NOPREFIX do not disturb the comparison.
// Each static type other than SS_ICON counts as text.
bool IsStaticText(const Window& window) {
    return window.kind == WindowKind::Static && (window.style & SS_TYPEMASK) != SS_ICON;
}

// What answers WM_GETDLGCODE with DLGC_STATIC: static controls and group boxes.
bool CanLabel(const Window& window) {
    return window.kind == WindowKind::Static || window.IsButtonOfType(BS_GROUPBOX);
}

// A combo box's own text is the entry chosen in it, which would not tell a listener what the box
// is for, so its name is borrowed from a label.
bool HasTextOfItsOwn(const Window& window) {
    return window.kind != WindowKind::ComboBox;
}

}  // namespace

AccessibleRole AccessibleRoleOf(const Window& window) {
    switch (window.kind) {
        case WindowKind::Dialog:
        case WindowKind::MessageBox:
            return AccessibleRole::Dialog;
        case WindowKind::ComboBox:
            return AccessibleRole::ComboBox;
        case WindowKind::Static:
            return IsStaticText(window) ? AccessibleRole::StaticText : AccessibleRole::Graphic;
        case WindowKind::Button:
            if (window.IsButtonOfType(BS_GROUPBOX)) {
                return AccessibleRole::Grouping;
            }
            return window.IsButtonOfType(BS_AUTOCHECKBOX) ? AccessibleRole::CheckBox
                                                          : AccessibleRole::PushButton;
    }
    // Reached only by a kind the switch does not list.
    return AccessibleRole::PushButton;
}

// Walks back from the control to the nearest label. With a static text, combo box A and combo box
// B in that order, A gets the static text; B gets null, because A, if visible and a tab stop, ends
// the search.
const Window* AccessibleLabelOf(const Window& control, const std::vector<const Window*>& siblings) {
    if (HasTextOfItsOwn(control)) {
        return nullptr;
    }
    // The search compares addresses, so `control` has to be the very object in the list and not a
    // copy. If it is not found, the walk back starts from the last sibling.
    auto it = siblings.begin();
    while (it != siblings.end() && *it != &control) {
        ++it;
    }
    while (it != siblings.begin()) {
        const Window* before = *--it;
        // Tested before the group and tab stop styles, so a label that itself starts a group still
        // names the control. Visibility is not asked of a label, only of a control that would end
        // the search.
        if (CanLabel(*before)) {
            return before;
        }
        if (before->visible && (before->style & (WS_GROUP | WS_TABSTOP))) {
            return nullptr;
        }
    }
    return nullptr;
}

std::string AccessibleNameOf(const Window& window, const Window* label) {
    switch (window.kind) {
        case WindowKind::Dialog:
        case WindowKind::MessageBox:
            return window.text;
        case WindowKind::ComboBox:
            // The null label stops the recursion after one step: a combo box set as another's
            // label contributes an empty name.
            return label ? AccessibleNameOf(*label, nullptr) : std::string();
        case WindowKind::Static:
            if (!IsStaticText(window)) {
                return {};
            }
            return (window.style & SS_NOPREFIX) ? window.text : WithoutMnemonic(window.text);
        case WindowKind::Button:
            return WithoutMnemonic(window.text);
    }
    return {};
}

// Gives null for an unknown handle, a top-level window or a window whose parent is not found.
const Window* AccessibleLabel(HWND control) {
    auto& manager = WindowManager::Instance();
    const Window* window = manager.Find(control);
    const Window* dialog = window ? manager.Find(window->parent) : nullptr;
    if (!window || window->IsTopLevel() || !dialog) {
        return nullptr;
    }
    // A label set by the program is final. Once that label no longer exists the control has none,
    // and the dialog's order is not consulted instead.
    if (window->accessibleLabel) {
        return manager.Find(window->accessibleLabel);  // null once the label is gone
    }
    // These pointers serve this one lookup and are not kept. Children that the manager no longer
    // finds are left out, which does not change the order of the others.
    std::vector<const Window*> siblings;
    for (HWND child : dialog->children) {
        if (const Window* sibling = manager.Find(child)) {
            siblings.push_back(sibling);
        }
    }
    return AccessibleLabelOf(*window, siblings);
}

std::string AccessibleName(HWND window) {
    const Window* found = WindowManager::Instance().Find(window);
    return found ? AccessibleNameOf(*found, AccessibleLabel(window)) : std::string();
}

// Asks the forward lookup about each child instead of having rules of its own, so the two
// directions cannot disagree. Each question builds the sibling list again, so the work grows with
// the square of the number of controls.
std::vector<HWND> AccessibleLabelled(HWND label) {
    auto& manager = WindowManager::Instance();
    const Window* window = manager.Find(label);
    const Window* dialog = window ? manager.Find(window->parent) : nullptr;
    std::vector<HWND> labelled;
    if (!window || window->IsTopLevel() || !dialog) {
        return labelled;
    }
    for (HWND child : dialog->children) {
        if (const Window* named = AccessibleLabel(child); named && named->handle == label) {
            labelled.push_back(child);
        }
    }
    return labelled;
}

std::string MessageBoxTextName(const std::string& text) {
    return text;
}

std::string MessageBoxButtonName(std::string_view label) {
    return WithoutMnemonic(label);
}

}  // namespace platform

// A pair that does not qualify is ignored without a report, and an earlier label stays in force.
// The handle is stored, not the pointer, so that a later lookup can notice that the label has
// gone.
void SetAccessibleLabel(HWND control, HWND label) {
    auto& manager = platform::WindowManager::Instance();
    platform::Window* window = manager.Find(control);
    const platform::Window* labelWindow = manager.Find(label);
    // Only a control and a label of the same dialog name each other.
    if (window && labelWindow && !window->IsTopLevel() && labelWindow->parent == window->parent) {
        window->accessibleLabel = label;
    }
}
