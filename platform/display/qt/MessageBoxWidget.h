// A message box: its icon, caption, text and buttons. A button answers the box through the
// window manager, which ends the box.
#pragma once

#include <QWidget>

#include "Window.h"

namespace platform::qt {

class MessageBoxWidget final : public QWidget {
public:
    MessageBoxWidget(const Window& box, QWidget* owner, const QFont& font);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    HWND m_handle;
    UINT m_type;
};

}  // namespace platform::qt
