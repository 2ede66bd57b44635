#include "QtDisplay.h"

#include <QScreen>
#include <climits>
#include <vector>

#include "AccessibleWidgets.h"
#include "ControlWidgets.h"
#include "DialogLook.h"
#include "DialogWidget.h"
#include "MessageBoxWidget.h"
#include "WidgetHandle.h"
#include "WindowManager.h"

namespace platform::qt {
namespace {

WindowManager& Manager() {
    return WindowManager::Instance();
}

QRect Geometry(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

QFont FontOf(const Window& window) {
    const Window* dialog = window.kind == WindowKind::Dialog ? &window : nullptr;
    return dialog ? TemplateFont(dialog->fontName, dialog->pointSize)
                  : TemplateFont("MS Sans Serif", 8);
}

}  // namespace

QtDisplay::QtDisplay(std::unique_ptr<QApplication> application)
    : m_application(std::move(application)),
      m_input(
          std::make_unique<InputFilter>([this](HWND window) { return OpenSystemMenu(window); })),
      m_wake(std::make_unique<QTimer>()) {
    QApplication::setQuitOnLastWindowClosed(false);
    InstallAccessibility();
    m_application->installEventFilter(m_input.get());
    m_wake->setSingleShot(true);
    m_wake->setTimerType(Qt::PreciseTimer);
}

QtDisplay::~QtDisplay() {
    TearDown();
}

void QtDisplay::TearDown() {
    if (!m_application) {
        return;
    }
    CloseWindows();
    m_application.reset();
}

void QtDisplay::CloseWindows() {
    std::vector<QPointer<QWidget>> unowned;
    for (auto& [handle, widget] : m_widgets) {
        if (widget && widget->isWindow()) {
            widget->hide();
            if (!widget->parentWidget()) {
                unowned.push_back(widget);
            }
        }
    }
    m_widgets.clear();
    for (QPointer<QWidget>& widget : unowned) {
        delete widget.data();  // with its controls and the windows it owns
    }
    m_wake.reset();
    RemoveAccessibility();
    m_application->removeEventFilter(m_input.get());
    m_input.reset();
}

// ---- Time ----------------------------------------------------------------------------------

Millis QtDisplay::Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 m_start)
        .count();
}

void QtDisplay::WaitForInput(std::optional<Millis> deadline) {
    if (!m_application) {
        return;
    }
    if (deadline) {
        const Millis wait = *deadline - Now();
        if (wait <= 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return;
        }
        // The timer only wakes the dispatcher when the window manager's next timer is due.
        m_wake->start(static_cast<int>(std::min<Millis>(wait, INT_MAX)));
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    m_wake->stop();
}

// ---- Screen and layout -----------------------------------------------------------------------

ScreenSize QtDisplay::Screen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return {};
    }
    const QSize size = screen->geometry().size();
    return {size.width(), size.height()};
}

DialogBaseUnits QtDisplay::BaseUnits(std::string_view fontName, int pointSize) {
    return BaseUnitsOf(TemplateFont(fontName, pointSize));
}

// ---- Windows -------------------------------------------------------------------------------

QWidget* QtDisplay::CreateTopLevel(const Window& window) {
    QWidget* owner = nullptr;
    if (const Window* ownerWindow = Manager().Find(window.parent)) {
        owner = WidgetOf(*ownerWindow);
    }
    if (window.kind == WindowKind::MessageBox) {
        auto* box = new MessageBoxWidget(window, owner, FontOf(window));
        m_widgets[window.handle] = box;
        return box;
    }
    auto* dialog = new DialogWidget(window, owner);
    m_widgets[window.handle] = dialog;
    dialog->setFont(FontOf(window));
    dialog->setWindowTitle(ShownText(window.text));
    dialog->setWindowIcon(WindowIcon(window.bigIconId ? window.bigIconId : window.smallIconId));
    const QRect geometry = Geometry(window.rect);
    dialog->setFixedSize(geometry.size());
    dialog->move(geometry.topLeft());
    for (HWND child : window.children) {
        if (const Window* control = Manager().Find(child)) {
            m_widgets[child] = CreateControlWidget(*control, dialog);
        }
    }
    return dialog;
}

QWidget* QtDisplay::WidgetOf(const Window& window) {
    if (auto found = m_widgets.find(window.handle); found != m_widgets.end()) {
        if (found->second) {
            return found->second;
        }
        m_widgets.erase(found);
    }
    if (window.IsTopLevel()) {
        return CreateTopLevel(window);
    }
    // A control appears with its dialog.
    const Window* dialog = Manager().Find(window.parent);
    if (!dialog || m_widgets.count(dialog->handle)) {
        return nullptr;
    }
    CreateTopLevel(*dialog);
    const auto found = m_widgets.find(window.handle);
    return found == m_widgets.end() ? nullptr : found->second.data();
}

void QtDisplay::Forget(const Window& window) {
    const auto found = m_widgets.find(window.handle);
    if (found == m_widgets.end()) {
        return;
    }
    QPointer<QWidget> widget = found->second;
    m_widgets.erase(found);
    // A window the program destroys goes at once; the window manager has destroyed its
    // controls first.
    if (widget) {
        widget->hide();
        delete widget.data();
    }
}

void QtDisplay::WindowChanged(const Window& window, Change change) {
    if (!m_application) {
        return;
    }
    if (change == Change::Destroyed) {
        Forget(window);
        return;
    }
    QWidget* widget = WidgetOf(window);
    if (!widget) {
        return;
    }
    if (change == Change::Focus) {
        ShowFocus(widget);
    } else if (window.IsTopLevel()) {
        UpdateTopLevel(widget, window, change);
    } else {
        UpdateControlWidget(widget, window, change);
    }
}

void QtDisplay::UpdateTopLevel(QWidget* widget, const Window& window, Change change) {
    switch (change) {
        case Change::Shown:
            if (window.kind == WindowKind::Dialog) {
                const QRect geometry = Geometry(window.iconic ? window.restoredRect : window.rect);
                widget->setFixedSize(geometry.size());
                widget->move(geometry.topLeft());
            }
            widget->show();
            widget->raise();
            widget->activateWindow();
            break;
        case Change::Hidden:
            widget->hide();
            break;
        case Change::Text:
            widget->setWindowTitle(ShownText(window.text));
            break;
        case Change::Icons:
            widget->setWindowIcon(
                WindowIcon(window.bigIconId ? window.bigIconId : window.smallIconId));
            break;
        case Change::Iconic:
            if (window.iconic && !widget->isMinimized()) {
                widget->showMinimized();
            } else if (!window.iconic && widget->isMinimized()) {
                widget->showNormal();
            }
            break;
        default:
            // A disabled window keeps its look; the input filter keeps input away from it.
            break;
    }
}

void QtDisplay::ShowFocus(QWidget* widget) {
    // As if moved with Tab: the style shows where the focus is, and a combo box's edit
    // field selects its text.
    widget->setFocus(Qt::TabFocusReason);
    QWidget* topLevel = widget->window();
    if (topLevel->isVisible() && !topLevel->isActiveWindow()) {
        topLevel->activateWindow();
    }
}

bool QtDisplay::OpenSystemMenu(HWND window) {
    const auto found = m_widgets.find(window);
    auto* dialog =
        found == m_widgets.end() ? nullptr : dynamic_cast<DialogWidget*>(found->second.data());
    return dialog && dialog->PopUpSystemMenu();
}

int QtDisplay::ProgramEnded(int status) {
    if (TeardownMayHang()) {
        // The application object stays: start-up ends the process without destroying it.
        CloseWindows();
    } else {
        TearDown();
    }
    return status;
}

bool QtDisplay::TeardownMayHang() const {
    // Qt's Wayland client (6.4) reads the connection in two threads of its own, which it stops
    // as the application object goes. A read that the main thread announced for the first one,
    // stopped before taking it up, stays announced; the second, woken by a late answer of the
    // compositor, waits for it for ever, and so does the main thread for the second: the
    // process would hang with its windows gone (docs/real-window.md). On X11 the application
    // object goes as usual.
    return m_application && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace platform::qt
