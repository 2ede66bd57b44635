// The widgets that show a dialog's controls: push buttons, the automatic check box, group
// boxes, static texts and icons, and drop-down combo boxes with an edit field. Each mirrors the
// state of its control and hands what the person does to the window manager; none acts on
// its own.
#pragma once

#include <QString>

#include "Display.h"

class QWidget;

namespace platform::qt {

// Builds the widget of `control` inside `dialog`, showing the control's current state.
QWidget* CreateControlWidget(const Window& control, QWidget* dialog);

// Brings the widget up to date after `change` to its control.
void UpdateControlWidget(QWidget* widget, const Window& control, Change change);

// A static text's '&' underlines the letter after it and "&&" shows one '&': the text as
// rich text that shows it so.
QString StaticTextMarkup(const QString& text);

}  // namespace platform::qt
