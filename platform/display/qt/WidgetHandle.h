// Which window of the window manager a widget shows.
#pragma once

#include <QObject>
#include <QString>
#include <string>

#include "Win32.h"

namespace platform::qt {

void SetHandle(QObject* widget, HWND handle);
// The window that a widget, or a part of one (a combo box's edit field or list), shows; null
// for widgets that show none.
HWND HandleOf(const QObject* object);

// A window text, bytes in the ANSI code page, for Qt.
QString ShownText(const std::string& ansi);

}  // namespace platform::qt
