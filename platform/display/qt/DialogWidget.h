// The top-level window of a dialog: its caption, icon and frame, the system menu, and what the
// person does to the frame (the close box, minimizing, a right click on the empty area).
#pragma once

#include <QWidget>

#include "Window.h"

class QMenu;

namespace platform::qt {

class DialogWidget final : public QWidget {
public:
    DialogWidget(const Window& dialog, QWidget* owner);

    // Opens the system menu at a point on the screen; its commands reach the dialog as
    // WM_SYSCOMMAND. False when the dialog has no system menu or takes no input now.
    bool PopUpSystemMenu(const QPoint& globalPosition);
    // Opens it where Alt+Space opens it: at the top left corner of the dialog.
    bool PopUpSystemMenu();

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    HWND m_handle;
    QMenu* m_systemMenu;
};

}  // namespace platform::qt
