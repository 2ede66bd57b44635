// The Qt display driver: one real window per top-level window of the window manager, with a
// widget per control, kept in step with the window manager's state. What the person does
// reaches the window manager as input; the modal loops sleep in Qt's event dispatcher.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <map>
#include <memory>

#include "Display.h"
#include "InputFilter.h"

namespace platform::qt {

class QtDisplay final : public Display {
public:
    explicit QtDisplay(std::unique_ptr<QApplication> application);
    ~QtDisplay() override;

    void WindowChanged(const Window& window, Change change) override;
    void IconDrawn(const Window&, int, int, int) override {}
    void MessageBoxAnswered(const Window&, int) override {}
    void Note(std::string_view) override {}
    void WaitForInput(std::optional<Millis> deadline) override;
    Millis Now() override;
    ScreenSize Screen() override;
    DialogBaseUnits BaseUnits(std::string_view fontName, int pointSize) override;
    int ProgramEnded(int status) override;
    bool TeardownMayHang() const override;

private:
    QWidget* WidgetOf(const Window& window);
    QWidget* CreateTopLevel(const Window& window);
    void UpdateTopLevel(QWidget* widget, const Window& window, Change change);
    void ShowFocus(QWidget* widget);
    bool OpenSystemMenu(HWND window);
    void Forget(const Window& window);
    // Hides and deletes every window, and lets go of the input and accessibility hooks.
    void CloseWindows();
    // CloseWindows, then the application object and with it the connection to the desktop.
    void TearDown();

    std::unique_ptr<QApplication> m_application;
    std::unique_ptr<InputFilter> m_input;
    std::unique_ptr<QTimer> m_wake;
    // Every mirrored window and control; a widget that went with its owner reads as null.
    std::map<HWND, QPointer<QWidget>> m_widgets;
    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

}  // namespace platform::qt
