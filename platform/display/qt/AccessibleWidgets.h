// What the real window tells a screen reader (through Qt's accessibility, AT-SPI on Linux):
// the roles, names and labels that the window manager's accessibility rules give
// (platform/user/Accessibility.h), mirrored, never decided here.
#pragma once

#include "Window.h"

class QWidget;

namespace platform::qt {

// Makes Qt ask the window manager about the dialogs, message boxes, combo boxes and static
// texts it shows: a dialog is a dialog named by its caption, a combo box is named by its label
// and related to it as labelled by it, a static text is related to the controls it labels.
// Until RemoveAccessibility.
void InstallAccessibility();
void RemoveAccessibility();

// Gives a control's widget the name the rules give the control; again after each change of
// a text.
void MirrorAccessibleName(QWidget* widget, const Window& control);

}  // namespace platform::qt
