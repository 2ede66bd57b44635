// The dialog manager: dialogs and their controls made from templates, and the dialog keyboard
// (Tab and Shift+Tab, the arrows within a group, Enter for the default button, Escape, Space,
// mnemonics).
#include "WindowManager.h"

#include <algorithm>

#include "CharacterCase.h"
#include "CodePage.h"
#include "Geometry.h"
#include "Resources.h"

namespace platform {
namespace {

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
    return WindowKind::Static;
}

// The byte after the first single '&' of a text, as Windows marks mnemonics.
std::optional<unsigned char> MnemonicOf(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] == '&') {
                ++i;
                continue;
            }
            return static_cast<unsigned char>(text[i + 1]);
        }
    }
    return std::nullopt;
}

// Whether a control's mnemonic is the typed character, whatever the case of either, as letters
// of the code page: an accented capital answers its small letter, Cyrillic and Greek too.
bool IsMnemonic(const std::string& text, char32_t typed) {
    const std::optional<unsigned char> mark = MnemonicOf(text);
    if (!mark) {
        return false;
    }
    const std::optional<char32_t> marked = CodePage::CharacterOf(*mark);
    return marked && SameLetter(*marked, typed);
}

}  // namespace

HWND WindowManager::CreateDialogWindow(int templateId, HWND owner, DLGPROC dialogProc) {
    const DIALOG_RESOURCE* resource = FindDialogResource(templateId);
    if (!resource) {
        return nullptr;
    }
    auto dialog = std::make_unique<Window>();
    dialog->handle = m_tree.NewHandle();
    dialog->kind = WindowKind::Dialog;
    dialog->parent = owner;
    dialog->templateId = templateId;
    dialog->style = resource->style & ~WS_VISIBLE;
    dialog->exStyle = resource->exStyle;
    dialog->text = resource->caption ? resource->caption : "";
    dialog->fontName = resource->fontName ? resource->fontName : "";
    dialog->pointSize = resource->pointSize;
    dialog->enabled = (resource->style & WS_DISABLED) == 0;
    dialog->dialogProc = dialogProc;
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
    Window& added = m_tree.Add(std::move(dialog));

    for (std::size_t i = 0; i < resource->itemCount; ++i) {
        const DLGITEM_RESOURCE& item = resource->items[i];
        auto control = std::make_unique<Window>();
        control->handle = m_tree.NewHandle();
        control->kind = KindOf(item.controlClass);
        control->parent = added.handle;
        control->id = item.id;
        control->style = item.style;
        control->text = item.text ? item.text : "";
        control->iconId = item.iconId;
        control->visible = (item.style & WS_VISIBLE) != 0;
        control->enabled = (item.style & WS_DISABLED) == 0;
        control->rect = {ToPixelsX(item.x, base), ToPixelsY(item.y, base),
                         ToPixelsX(item.x + item.cx, base), ToPixelsY(item.y + item.cy, base)};
        if (control->kind == WindowKind::ComboBox) {
            // The template's height includes the list: the field is 12 units, an entry 8.
            control->listRows = std::max(1, (item.cy - 12) / 8);
        }
        added.children.push_back(control->handle);
        m_tree.Add(std::move(control));
    }
    return added.handle;
}

HWND WindowManager::CreateDialog(int templateId, HWND owner, DLGPROC dialogProc, LPARAM initParam) {
    const DIALOG_RESOURCE* resource = FindDialogResource(templateId);
    const HWND hwnd = CreateDialogWindow(templateId, owner, dialogProc);
    if (!hwnd) {
        return nullptr;
    }
    const LRESULT focusDefault = Send(hwnd, WM_INITDIALOG, 0, initParam);
    if (Find(hwnd) && focusDefault) {
        HWND first = nullptr;
        for (HWND child : Find(hwnd)->children) {
            const Window* control = Find(child);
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
    return Find(hwnd) ? hwnd : nullptr;
}

void WindowManager::MoveFocus(HWND dialog, bool backwards) {
    Window* window = Find(dialog);
    if (!window) {
        return;
    }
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
    auto current = std::find(stops.begin(), stops.end(), m_focus.Window());
    std::size_t index = 0;
    if (current != stops.end()) {
        const auto position = static_cast<std::size_t>(current - stops.begin());
        index = backwards ? (position + stops.size() - 1) % stops.size()
                          : (position + 1) % stops.size();
    } else if (backwards) {
        index = stops.size() - 1;
    }
    SetFocus(stops[index]);
}

HWND WindowManager::NextInGroup(HWND dialog, HWND from, bool backwards) {
    Window* window = Find(dialog);
    if (!window) {
        return nullptr;
    }
    const std::vector<HWND>& children = window->children;
    const auto at = std::find(children.begin(), children.end(), from);
    if (at == children.end()) {
        return nullptr;
    }
    const std::size_t count = children.size();
    auto startsGroup = [this, &children](std::size_t index) {
        const Window* control = Find(children[index]);
        return control && (control->style & WS_GROUP);
    };
    auto next = [count](std::size_t index) { return (index + 1) % count; };
    auto previous = [count](std::size_t index) { return (index + count - 1) % count; };
    // A group runs from a control with WS_GROUP up to the next one, on round the end of the
    // template. One step forwards goes to the next control, or back to the group's first when
    // the next starts a group; one step backwards goes to the previous control, or from the
    // group's first to its last.
    auto step = [&](std::size_t index) {
        std::size_t to = index;
        if (!backwards) {
            if (!startsGroup(next(index))) {
                return next(index);
            }
            for (std::size_t n = 0; n < count && !startsGroup(to); ++n) {
                to = previous(to);
            }
            return to;
        }
        if (!startsGroup(index)) {
            return previous(index);
        }
        for (std::size_t n = 0; n < count && !startsGroup(next(to)); ++n) {
            to = next(to);
        }
        return to;
    };
    // Hidden and disabled controls are passed by; labels and group boxes take the focus too.
    const auto origin = static_cast<std::size_t>(at - children.begin());
    std::size_t index = origin;
    for (std::size_t n = 0; n < count; ++n) {
        index = step(index);
        if (index == origin) {
            return nullptr;
        }
        const Window* control = Find(children[index]);
        if (control && control->visible && control->enabled) {
            return control->handle;
        }
    }
    return nullptr;
}

bool WindowManager::Mnemonic(HWND dialog, unsigned char character) {
    Window* window = Find(dialog);
    const std::optional<char32_t> typed = CodePage::CharacterOf(character);
    if (!window || !typed) {
        return false;
    }
    const std::vector<HWND> children = window->children;
    // The search starts at the focused control and goes on round the template, so that of two
    // controls with the same letter the one at or after the focus answers.
    const auto focused = std::find(children.begin(), children.end(), m_focus.Window());
    const std::size_t first =
        focused == children.end() ? 0 : static_cast<std::size_t>(focused - children.begin());
    for (std::size_t n = 0; n < children.size(); ++n) {
        const std::size_t i = (first + n) % children.size();
        Window* control = Find(children[i]);
        if (!control || !control->visible || !control->enabled ||
            control->kind == WindowKind::ComboBox ||
            (control->kind == WindowKind::Static && (control->style & SS_NOPREFIX))) {
            continue;
        }
        if (!IsMnemonic(control->text, *typed)) {
            continue;
        }
        if (control->kind == WindowKind::Button && !control->IsButtonOfType(BS_GROUPBOX)) {
            SetFocus(control->handle);
            ClickButton(*control);
            return true;
        }
        // A label or group box gives the focus to the next tab stop after it, round the
        // template.
        for (std::size_t m = 1; m < children.size(); ++m) {
            Window* next = Find(children[(i + m) % children.size()]);
            if (next && next->visible && next->enabled && (next->style & WS_TABSTOP)) {
                SetFocus(next->handle);
                return true;
            }
        }
        return true;
    }
    return false;
}

bool WindowManager::DialogKeyboard(HWND dialog, MSG& msg) {
    if (DialogOf(msg.hwnd) != dialog) {
        return false;
    }
    Window* window = Find(dialog);
    if (!window || !window->enabled) {
        return false;
    }
    Window* focus = Find(m_focus.Window());
    if (focus && DialogOf(focus->handle) != dialog) {
        focus = nullptr;
    }
    const bool shift = m_focus.MessageKeys().ShiftDown();
    const bool onButton =
        focus && focus->kind == WindowKind::Button && !focus->IsButtonOfType(BS_GROUPBOX);
    // A character typed (TranslateMessage's): with Alt, or where the focus takes no characters
    // (anywhere but a list's edit field), it is a mnemonic. Enter, Escape, Tab and Backspace
    // are keys, not mnemonics.
    if (msg.message == WM_SYSCHAR ||
        (msg.message == WM_CHAR && !(focus && focus->kind == WindowKind::ComboBox))) {
        const auto character = static_cast<unsigned char>(msg.wParam);
        return character >= 0x20 && Mnemonic(dialog, character);
    }
    if (msg.message == WM_KEYUP && msg.wParam == VK_SPACE) {
        // Space coming up clicks the button it pushed, if that button still has the focus.
        if (onButton && focus->pushed) {
            SetPushed(*focus, false);
            ClickButton(*focus);
        }
        return onButton;
    }
    if (msg.message != WM_KEYDOWN) {
        return false;
    }
    switch (msg.wParam) {
        case VK_TAB:
            MoveFocus(dialog, shift);
            return true;
        case VK_RETURN: {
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
            Window* buttonWindow = Find(button);
            if (buttonWindow && !buttonWindow->enabled) {
                return true;
            }
            Send(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
            return true;
        }
        case VK_ESCAPE:
            Send(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(ControlById(dialog, IDCANCEL)));
            return true;
        case VK_SPACE:
            if (onButton && focus->enabled) {
                SetPushed(*focus, true);
            }
            return onButton;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            // A list keeps its arrows; elsewhere they move through the focused control's group.
            if (!focus || focus->kind == WindowKind::ComboBox) {
                return false;
            }
            if (const HWND next = NextInGroup(dialog, focus->handle,
                                              msg.wParam == VK_LEFT || msg.wParam == VK_UP)) {
                SetFocus(next);
            }
            return true;
        default:
            break;
    }
    // Other keys reach the focused control, and TranslateMessage makes characters of them.
    return false;
}

}  // namespace platform
