// The state of one window or control. The window manager owns every Window; display drivers
// only read them to mirror what they show.
#pragma once

#include <string>
#include <vector>

#include "Win32.h"

namespace platform {

using Millis = long long;

enum class WindowKind { Dialog, Button, Static, ComboBox, MessageBox };

struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0;
    std::string text;
};

struct Window {
    HWND handle = nullptr;
    WindowKind kind = WindowKind::Dialog;
    HWND parent = nullptr;  // a control's dialog; a top-level window's owner (or none)
    int id = 0;             // control id
    int templateId = 0;     // the dialog template a dialog was made from
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;  // caption or control text, bytes in the ANSI code page
    RECT rect{};       // client area in pixels: on the screen, or in the parent's client area
    bool visible = false;
    bool enabled = true;
    bool iconic = false;
    int check = 0;
    // A button held down by Space (its pushed look): Space coming up clicks it.
    bool pushed = false;
    int iconId = 0;  // SS_ICON statics
    std::vector<HWND> children;
    // The control whose text names this one for screen readers, where the program said so
    // (SetAccessibleLabel) rather than the dialog's order; null otherwise.
    HWND accessibleLabel = nullptr;

    // Combo boxes
    std::vector<std::string> items;
    int selection = -1;
    std::string edit;
    // The whole edit field is selected, as it is when the field takes the focus: the next
    // character typed replaces it.
    bool editSelected = false;
    // How many entries the dropped-down list shows (its template height less the edit field,
    // an entry a font's height): PageUp and PageDown move by one less.
    int listRows = 1;

    // Message boxes: the caption is `text`.
    std::string boxText;
    UINT boxType = 0;

    // Dialogs
    std::string fontName;
    int pointSize = 0;
    int bigIconId = 0;
    int smallIconId = 0;
    bool hasSystemMenu = false;
    std::vector<MenuItem> systemMenu;
    DLGPROC dialogProc = nullptr;  // sees each message first; FALSE leaves it to the default
    LONG_PTR messageResult = 0;    // DWLP_MSGRESULT: what a handled message answers
    HWND focusBeforeModal = nullptr;
    bool modalEnded = false;
    INT_PTR modalResult = 0;
    bool needsPaint = false;
    RECT restoredRect{};

    bool IsButtonOfType(DWORD type) const {
        return kind == WindowKind::Button && (style & BS_TYPEMASK) == type;
    }
    bool IsPushButton() const {
        return IsButtonOfType(BS_PUSHBUTTON) || IsButtonOfType(BS_DEFPUSHBUTTON);
    }
    bool IsTopLevel() const { return kind == WindowKind::Dialog || kind == WindowKind::MessageBox; }
};

}  // namespace platform
