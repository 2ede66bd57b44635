// What a screen reader is told about a window: its role, its name and the label that names it,
// by the rules Windows' accessibility (MSAA) applies to the standard dialog controls. The rules
// live here, once; a display driver mirrors what they give and decides nothing of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "MnemonicText.h"
#include "Window.h"

namespace platform {

enum class AccessibleRole { Dialog, PushButton, CheckBox, Grouping, StaticText, Graphic, ComboBox };

AccessibleRole AccessibleRoleOf(const Window& window);

// The control whose text names `control`, one of `siblings` (its dialog's controls in the
// dialog's order), or null. Only a control without text of its own (a combo box) has one. As
// the dialog manager sends a label's mnemonic on to the next tab stop, so the label of a
// control is found back from it: the first static text or group box before it, unless a
// visible control that starts a group or is a tab stop comes first; the label itself may be
// hidden.
const Window* AccessibleLabelOf(const Window& control, const std::vector<const Window*>& siblings);

// The name, bytes in the ANSI code page: a dialog's or message box's caption; a button's,
// check box's, group box's or static text's own text without the mnemonic's '&' (a static
// text that shows '&' as it is, SS_NOPREFIX, keeps it); a combo box's `label`'s name; none for
// an icon.
std::string AccessibleNameOf(const Window& window, const Window* label);

// The same, for a window of the window manager: the label the program gave it
// (SetAccessibleLabel), or else the one looked up among its dialog's controls.
const Window* AccessibleLabel(HWND control);
std::string AccessibleName(HWND window);

// The controls of its dialog that `label` names, in the dialog's order.
std::vector<HWND> AccessibleLabelled(HWND label);

// The parts of a message box that it builds itself: its text (a static text that shows '&' as
// it is) and its buttons.
std::string MessageBoxTextName(const std::string& text);
std::string MessageBoxButtonName(std::string_view label);

}  // namespace platform
