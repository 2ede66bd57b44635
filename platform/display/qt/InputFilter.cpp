#include "InputFilter.h"

#include <array>
#include <utility>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "KeyLookup.h"
#include "ScanCodes.h"
#include "WidgetHandle.h"
#include "WindowManager.h"

namespace platform::qt {
namespace {

// Activates the widget of the program's window in front (the newest visible top-level one).
void ActivateFrontWindow() {
    const HWND front = ::GetForegroundWindow();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (front != nullptr && HandleOf(widget) == front && widget->isVisible()) {
            widget->raise();
            widget->activateWindow();
            return;
        }
    }
}

WindowManager& Manager() {
    return WindowManager::Instance();
}

// The same once the toolkit has done what it does for the event at hand. The window system
// takes the last activation it is asked for; a Wayland client asks for one with a token that
// takes a round trip, and the toolkit's own requests for the window the compositor just
// focused come while the event is handled: the front window's must come after them.
void ActivateFrontWindowLater() {
    QTimer::singleShot(0, QApplication::instance(), ActivateFrontWindow);
}

constexpr std::uint8_t kSpace = 0x39;

// The accent each dead key shows on its own; a dead key not here has no spacing form.
constexpr std::array<std::pair<int, char32_t>, 7> kSpacingAccents = {{
    {Qt::Key_Dead_Grave, U'`'},
    {Qt::Key_Dead_Acute, U'\u00B4'},
    {Qt::Key_Dead_Circumflex, U'^'},
    {Qt::Key_Dead_Tilde, U'~'},
    {Qt::Key_Dead_Diaeresis, U'\u00A8'},
    {Qt::Key_Dead_Cedilla, U'\u00B8'},
    {Qt::Key_Dead_Caron, U'\u02C7'},
}};

// What a key means on the player's layout, as the toolkit read it from the window system's
// keymap: its virtual key (a Latin letter's own, else its position's) and what it types.
KeyMeaning MeaningOf(const QKeyEvent* event, std::uint8_t dik, bool down) {
    KeyMeaning meaning;
    const int key = event->key();
    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    meaning.vk = VirtualKeyFor(dik, letter ? static_cast<char32_t>(key) : 0);
    if (!down) {
        return meaning;
    }
    if (key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay) {
        meaning.dead = true;
        if (const auto accent = LookUpKey(kSpacingAccents, key)) {
            meaning.typed = *accent;
        }
        return meaning;
    }
    for (const char32_t character : event->text().toStdU32String()) {
        meaning.typed += character;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (meaning.typed.empty() && !(modifiers & Qt::ControlModifier) && key > 0x20 &&
        key < 0x110000 && QChar::isPrint(static_cast<char32_t>(key))) {
        // The window system gave no text (some do not with Alt held): the key's character,
        // which the toolkit names in capitals, small unless Shift is held.
        const auto character = static_cast<char32_t>(key);
        meaning.typed = (modifiers & Qt::ShiftModifier) ? character : QChar::toLower(character);
    }
    return meaning;
}

bool EditsText(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            break;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Undo) ||
        event->matches(QKeySequence::SelectAll)) {
        return true;
    }
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text[0].isPrint();
    return typed &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

InputFilter::InputFilter(std::function<bool(HWND)> openSystemMenu)
    : m_openSystemMenu(std::move(openSystemMenu)) {}

bool InputFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken as a key press: no Qt shortcut or mnemonic of a widget fires.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return m_forwarding
                       ? false
                       : Key(static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyPress);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return Mouse(watched, event);
        case QEvent::WindowActivate:
            FrontWindowInstead(watched);
            return false;
        case QEvent::ApplicationStateChange:
            if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
                ReleaseAllKeys();
            }
            return false;
        default:
            return false;
    }
}

void InputFilter::SetKeyState(std::uint8_t dik, bool down) {
    Manager().Keyboard().Set(dik, down);
    if (down) {
        m_down.insert(dik);
    } else {
        m_down.erase(dik);
    }
}

bool InputFilter::Key(QKeyEvent* event, bool down) {
    const auto dik = DirectInputCodeOf(event->nativeScanCode());
    if (!dik) {
        return true;  // a key with no DirectInput code: nothing the program can see
    }
    if (!down && event->isAutoRepeat()) {
        return true;  // the key is still held: a repeat is only another press
    }
    if (QApplication::activePopupWidget()) {
        // An open menu reads the keys itself, as the system's menu loop does; the keyboard
        // state still follows them.
        SetKeyState(*dik, down);
        return false;
    }
    const bool alt = Manager().Keyboard().AltDown();
    if (down && *dik == kSpace && alt && m_openSystemMenu(Manager().ActiveWindow())) {
        SetKeyState(*dik, down);
        return true;
    }
    if (down) {
        m_down.insert(*dik);
    } else {
        m_down.erase(*dik);
    }
    Manager().KeyEvent(*dik, down, Composed(MeaningOf(event, *dik, down)));
    if (down && EditsText(event)) {
        ForwardToEditField(event);
    }
    return true;
}

KeyMeaning InputFilter::Composed(KeyMeaning meaning) {
    if (meaning.typed.empty()) {
        return meaning;  // a modifier or a key that types nothing: the accent goes on waiting
    }
    const char32_t accent = m_pendingAccent;
    m_pendingAccent = 0;
    if (meaning.dead) {
        if (accent != 0) {
            meaning.typed.insert(meaning.typed.begin(), accent);  // two accents: both, as they are
            meaning.dead = false;
        } else {
            m_pendingAccent = meaning.typed.front();
        }
        return meaning;
    }
    if (accent != 0) {
        const std::u32string rest = meaning.typed.substr(1);
        meaning.typed = AfterAccent(accent, meaning.typed.front()) + rest;
    }
    return meaning;
}

void InputFilter::ForwardToEditField(QKeyEvent* event) {
    const Window* focus = Manager().Find(Manager().Focus());
    if (!focus || focus->kind != WindowKind::ComboBox || !focus->enabled) {
        return;
    }
    const Window* dialog = Manager().Find(focus->parent);
    if (!dialog || !dialog->enabled) {
        return;
    }
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* combo = qobject_cast<QComboBox*>(widget);
        if (combo && HandleOf(combo) == focus->handle && combo->lineEdit()) {
            QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                           event->isAutoRepeat(), static_cast<quint16>(event->count()));
            m_forwarding = true;
            QCoreApplication::sendEvent(combo->lineEdit(), &copy);
            m_forwarding = false;
            return;
        }
    }
}

void InputFilter::ReleaseAllKeys() {
    // Keys released while another application had the keyboard: the state forgets them, and
    // no window hears of a release it did not see.
    const std::set<std::uint8_t> held = m_down;
    for (std::uint8_t dik : held) {
        SetKeyState(dik, false);
    }
}

void InputFilter::FrontWindowInstead(QObject* watched) {
    // A disabled window cannot be the active one: when the window manager activates it (a
    // click, or a switch between windows), the activation goes to the window in front, the
    // modal box that disabled it, as on Windows.
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !widget->isWindow()) {
        return;
    }
    const Window* window = Manager().Find(HandleOf(widget));
    if (window && !window->enabled) {
        ActivateFrontWindowLater();
    }
}

bool InputFilter::Mouse(QObject* watched, QEvent* event) {
    const HWND handle = HandleOf(watched);
    const Window* window = Manager().Find(handle);
    if (!window) {
        return false;  // not one of the program's windows (a menu)
    }
    const Window* dialog = Manager().Find(Manager().DialogOf(handle));
    if (dialog && !dialog->enabled) {
        // A disabled window takes no input. A click on it brings the window in front (the
        // modal box that disabled it) back to the front with the keyboard, as on Windows,
        // whatever the window manager made of the click.
        if (event->type() == QEvent::MouseButtonPress) {
            ActivateFrontWindowLater();
        }
        return true;
    }
    if (event->type() == QEvent::Wheel && window->kind == WindowKind::ComboBox &&
        !QApplication::activePopupWidget()) {
        return true;  // the wheel does not change a closed combo box's selection
    }
    const bool takesFocus =
        (window->kind == WindowKind::Button && !window->IsButtonOfType(BS_GROUPBOX)) ||
        window->kind == WindowKind::ComboBox;
    if (event->type() == QEvent::MouseButtonPress && takesFocus && window->enabled &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Manager().SetFocus(handle);
    }
    return false;
}

}  // namespace platform::qt
