/*
 * Gives the script's verbs and checks their view of the windows: the one in front, a control in
 * it, and text for messages. Window text is converted to UTF-8 before it is compared with script
 * words or shown.
 */
#include "ScriptWindows.h"

#include "CodePage.h"
#include "Trace.h"

namespace platform::headless {

WindowManager& Manager() {
    return WindowManager::Instance();
}

std::string Utf8(const std::string& ansi) {
    return CodePage::ToUtf8(ansi);
}

std::string Describe(const Window* window) {
    if (!window) {
        return "no window";
    }
    if (window->kind == WindowKind::MessageBox) {
        return "message box " + Quote(Utf8(window->text));
    }
    return "dialog " + std::to_string(window->templateId) + " " + Quote(Utf8(window->text));
}

Window* Active() {
    return Manager().Find(Manager().ActiveWindow());
}

// Writes *why whenever it returns null, so why must point to a string. The id is tested first, so
// a word that is no number is reported even with no window open.
Window* Control(const Word& idWord, std::string* why) {
    Window* active = Active();
    const auto id = NumberOf(idWord);
    if (!id) {
        *why = "\"" + idWord.text + "\" is not a control id";
        return nullptr;
    }
    if (!active || active->kind != WindowKind::Dialog) {
        *why = "the window in front is " + Describe(active) + ", not a dialog";
        return nullptr;
    }
    Window* control = Manager().Find(Manager().ControlById(active->handle, static_cast<int>(*id)));
    if (!control) {
        *why = Describe(active) + " has no control " + idWord.text;
    }
    return control;
}

}  // namespace platform::headless
