#include "DialogWidget.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMouseEvent>

#include "WidgetHandle.h"
#include "WindowManager.h"

namespace platform::qt {
namespace {

WindowManager& Manager() {
    return WindowManager::Instance();
}

Qt::WindowFlags FlagsOf(const Window& dialog) {
    // A dialog with an owner stays over it; one without is an application window of its own
    // with a taskbar button.
    Qt::WindowFlags flags = dialog.parent ? Qt::Dialog : Qt::Window;
    flags |= Qt::CustomizeWindowHint;
    if ((dialog.style & WS_CAPTION) == WS_CAPTION) {
        flags |= Qt::WindowTitleHint;
    }
    if (dialog.hasSystemMenu) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    return flags;
}

}  // namespace

DialogWidget::DialogWidget(const Window& dialog, QWidget* owner)
    : QWidget(owner, FlagsOf(dialog)), m_handle(dialog.handle), m_systemMenu(new QMenu(this)) {
    SetHandle(this, m_handle);
    setFocusPolicy(Qt::NoFocus);
    // No Qt modality: Qt would drop the keys that reach a blocked owner, a key's release among
    // them, and the keyboard state would keep it down (Alt of Alt+C, still held as the capture
    // box opens, and the box would never see the keyboard free). The window manager keeps a
    // disabled owner from input itself.
}

bool DialogWidget::PopUpSystemMenu(const QPoint& globalPosition) {
    const Window* dialog = Manager().Find(m_handle);
    if (!dialog || !dialog->hasSystemMenu || !dialog->enabled || !dialog->visible) {
        return false;
    }
    m_systemMenu->clear();
    for (const MenuItem& item : dialog->systemMenu) {
        if (item.flags & MF_SEPARATOR) {
            m_systemMenu->addSeparator();
            continue;
        }
        // A tab separates the item from its shortcut text, which the menu shows on the right.
        QAction* action = m_systemMenu->addAction(ShownText(item.text));
        const HWND handle = m_handle;
        const auto command = static_cast<UINT>(item.id);
        connect(action, &QAction::triggered, this,
                [handle, command] { Manager().SystemCommand(handle, command); });
    }
    m_systemMenu->popup(globalPosition);
    return true;
}

bool DialogWidget::PopUpSystemMenu() {
    return PopUpSystemMenu(mapToGlobal(QPoint(0, 0)));
}

void DialogWidget::closeEvent(QCloseEvent* event) {
    // The window stays until the program destroys it; the close box is a system command.
    event->ignore();
    const Window* dialog = Manager().Find(m_handle);
    if (dialog && dialog->hasSystemMenu && dialog->enabled) {
        Manager().SystemCommand(m_handle, SC_CLOSE);
    }
}

void DialogWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        PopUpSystemMenu(event->globalPosition().toPoint());
        return;
    }
    QWidget::mousePressEvent(event);
}

void DialogWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        const Window* dialog = Manager().Find(m_handle);
        if (dialog && isMinimized() && !dialog->iconic) {
            Manager().Minimize(m_handle, kMinimizedClientSize, kMinimizedClientSize);
        } else if (dialog && !isMinimized() && dialog->iconic) {
            Manager().Restore(m_handle);
        }
    }
    QWidget::changeEvent(event);
}

}  // namespace platform::qt
