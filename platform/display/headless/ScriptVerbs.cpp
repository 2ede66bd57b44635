// The verbs of the script language, one handler each (docs/script.md lists them).
#include <array>
#include <cstdio>
#include <cstdlib>

#include "HeadlessDisplay.h"
#include "KeyTable.h"
#include "ScriptWindows.h"

namespace platform::headless {
// "press" has no row because ParseScript has already turned it into "key" and "wait" steps.
// "close" shares the handler of "syscommand", which looks at the verb to tell them apart.
const HeadlessDisplay::Verb* HeadlessDisplay::FindVerb(std::string_view name) {
    static constexpr std::array kVerbs{
        Verb{"wait", &HeadlessDisplay::Wait},
        Verb{"stop", &HeadlessDisplay::Stop},
        Verb{"timeout", &HeadlessDisplay::Timeout},
        Verb{"expect", &HeadlessDisplay::Expect},
        Verb{"click", &HeadlessDisplay::Click},
        Verb{"choose", &HeadlessDisplay::Choose},
        Verb{"type", &HeadlessDisplay::Type},
        Verb{"key", &HeadlessDisplay::Key},
        Verb{"layout", &HeadlessDisplay::Layout},
        Verb{"answer", &HeadlessDisplay::Answer},
        Verb{"syscommand", &HeadlessDisplay::SysCommand},
        Verb{"close", &HeadlessDisplay::SysCommand},
        Verb{"hide", &HeadlessDisplay::Hide},
        Verb{"show", &HeadlessDisplay::Show},
        Verb{"minimize", &HeadlessDisplay::Minimize},
        Verb{"restore", &HeadlessDisplay::Restore},
    };
    for (const Verb& verb : kVerbs) {
        if (verb.name == name) {
            return &verb;
        }
    }
    return nullptr;
}

// A built-in handler that returns nothing says that this form of the verb is not its own, and the
// step then goes to the added actions. So "key down pad A", with four words, passes through Key
// and can be taken by an action named "key". ParseScript makes no step without words, so words[0]
// exists.
HeadlessDisplay::Outcome HeadlessDisplay::Apply(const Step& step) {
    const std::string& verb = step.words[0].text;
    if (const Verb* builtIn = FindVerb(verb)) {
        if (std::optional<Outcome> outcome = (this->*builtIn->handle)(step)) {
            return *outcome;
        }
    }
    // A step that a hardware driver added (or a form of a verb that only it has).
    if (auto action = m_actions.find(verb); action != m_actions.end()) {
        // The action gets the words after the verb and answers with a string: empty for success,
        // otherwise the reason it did not succeed.
        const std::string result = action->second({step.words.begin() + 1, step.words.end()});
        if (result.empty()) {
            return {true, {}, {}};
        }
        return {false, result, {}};
    }
    // The function has no return after this call, so Fail must not come back.
    Fail(step, "not a step this script language has");
}

// Handles a wait for time, for a window and for a message box. An unmet wait returns a false
// Outcome at once and does not block here; other forms return nothing, so an added action may take
// them.
std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::Wait(const Step& step) {
    const std::vector<Word>& w = step.words;
    if (w.size() == 2 && NumberOf(w[1])) {
        // The end is counted from the start of the step and not from this call, so applying the
        // step again does not push it back. With a start at 1000, "wait 30" ends at 1030, and
        // until then the Outcome carries 1030 as the time to wait for. m_stepStarted must be set
        // before this runs.
        const Millis until = *m_stepStarted + *NumberOf(w[1]);
        if (m_now >= until) {
            return Outcome{true, {}, {}};
        }
        return Outcome{false, "waiting", until};
    }
    Window* active = Active();
    if (w.size() == 3 && w[1].text == "window") {
        const auto id = NumberOf(w[2]);
        // A plain number is matched against a dialog's template id, a quoted word against the
        // caption. NumberOf gives nothing for quoted text, so "101" in quotes means a window with
        // that caption. A caption can also match a message box, while an id cannot.
        const bool matches =
            active && ((id && active->kind == WindowKind::Dialog && active->templateId == *id) ||
                       (w[2].quoted && Utf8(active->text) == w[2].text));
        return Outcome{matches, "the window in front is " + Describe(active), {}};
    }
    if (w.size() == 2 && w[1].text == "messagebox") {
        return Outcome{active && active->kind == WindowKind::MessageBox,
                       "the window in front is " + Describe(active),
                       {}};
    }
    return std::nullopt;
}

std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::Stop(const Step& step) {
    if (step.words.size() != 1) {
        return std::nullopt;
    }
    // The run ends here, as when the person pulls the plug: the program does nothing more.
    std::fflush(stdout);
    // _Exit runs no destructors or atexit handlers and need not write out buffered output, which
    // is why stdout is flushed first. The exit status is 0, so a script that reaches "stop" ends
    // as a success.
    std::_Exit(0);
}

std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::Timeout(const Step& step) {
    const std::vector<Word>& w = step.words;
    if (w.size() != 2 || !NumberOf(w[1])) {
        return std::nullopt;
    }
    // The new limit stays in the display after this step, until another "timeout" sets it again.
    m_timeout = *NumberOf(w[1]);
    return Outcome{true, {}, {}};
}

std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::Click(const Step& step) {
    const std::vector<Word>& w = step.words;
    if (w.size() != 2) {
        return std::nullopt;
    }
    std::string why;
    Window* control = Control(w[1], &why);
    if (!control) {
        return Outcome{false, why, {}};
    }
    Window* dialog = Manager().Find(control->parent);
    // The control is looked up in the window in front, and that dialog can itself be disabled,
    // which blocks the click even if the control is enabled. If the control is both hidden and
    // disabled, the message says hidden.
    if (!control->visible || !control->enabled || !dialog->enabled) {
        return Outcome{false,
                       "control " + w[1].text + " cannot be clicked: it is " +
                           (!control->visible ? "hidden" : "disabled"),
                       {}};
    }
    Manager().Click(control->handle);
    return Outcome{true, {}, {}};
}

std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::Choose(const Step& step) {
    const std::vector<Word>& w = step.words;
    if (w.size() != 3) {
        return std::nullopt;
    }
    std::string why;
    Window* combo = Control(w[1], &why);
    if (!combo || combo->kind != WindowKind::ComboBox) {
        return Outcome{false, combo ? "control " + w[1].text + " is not a combo box" : why, {}};
    }
    // By position, or by name: the first entry of that name, as the person's eye finds it.
    std::optional<long long> index = NumberOf(w[2]);
    // Quotes decide between name and position: "2" in quotes looks for an entry called 2, while a
    // plain 2 means the third entry. With no entry of that name the index stays empty and the
    // range test below reports it.
    if (w[2].quoted) {
        for (std::size_t i = 0; i < combo->items.size(); ++i) {
            if (Utf8(combo->items[i]) == w[2].text) {
                index = static_cast<long long>(i);
                break;
            }
        }
    }
    // For three items the valid positions are 0 to 2. Testing before the cast to int keeps a large
    // number from being cut down to a position that exists.
    if (!index || *index < 0 || *index >= static_cast<long long>(combo->items.size())) {
        return Outcome{false, "combo box " + w[1].text + " has no entry " + w[2].text, {}};
    }
    // A combo box in a disabled dialog counts as disabled too, as in Click.
    if (!combo->enabled || !Manager().Find(combo->parent)->enabled) {
        return Outcome{false, "combo box " + w[1].text + " is disabled", {}};
    }
    Manager().ChooseItem(combo->handle, static_cast<int>(*index));
    return Outcome{true, {}, {}};
}

std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::Type(const Step& step) {
    const std::vector<Word>& w = step.words;
    // The text must be quoted, so a plain word or number is not taken as something to type.
    if (w.size() != 3 || !w[2].quoted) {
        return std::nullopt;
    }
    std::string why;
    Window* combo = Control(w[1], &why);
    if (!combo || combo->kind != WindowKind::ComboBox) {
        return Outcome{false, combo ? "control " + w[1].text + " is not a combo box" : why, {}};
    }
    Manager().TypeText(combo->handle, w[2].text);
    return Outcome{true, {}, {}};
}

std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::Key(const Step& step) {
    // "key down|up KEY" on the one keyboard; with a keyboard's name before the key it is the
    // simulated machine's step.
    const std::vector<Word>& w = step.words;
    // The form with a keyboard name has four words and returns nothing here, which lets Apply
    // offer it to an added action.
    if (w.size() != 3 || (w[1].text != "down" && w[1].text != "up")) {
        return std::nullopt;
    }
    const auto key = FindKeyByName(w[2].text);
    if (!key) {
        Fail(step, "unknown key " + w[2].text);
    }
    const bool down = w[1].text == "down";
    // Both directions go to the window manager, so it sees each press and its release. What the
    // key means comes back from that call, and text is typed on the way down alone; doing it on
    // the way up as well would enter each character twice.
    const KeyMeaning meaning = Manager().KeyEvent(key->dik, down);
    if (down) {
        TypeKey(meaning);
    }
    return Outcome{true, {}, {}};
}

std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::Layout(const Step& step) {
    // "layout fr": the player's keyboard layout, what the keys after this step mean and type.
    const std::vector<Word>& w = step.words;
    if (w.size() != 2) {
        return std::nullopt;
    }
    const auto layout = KeyboardLayout::Named(w[1].text);
    if (!layout) {
        Fail(step, "unknown keyboard layout " + w[1].text + " (us, fr, de or ru)");
    }
    // The layout must be set before the "key" steps it is meant for; it does not reach back to
    // keys already sent.
    Manager().SetKeyboardLayout(*layout);
    return Outcome{true, {}, {}};
}

std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::Answer(const Step& step) {
    const std::vector<Word>& w = step.words;
    if (w.size() != 2) {
        return std::nullopt;
    }
    Window* active = Active();
    if (!active || active->kind != WindowKind::MessageBox) {
        return Outcome{false, "the window in front is " + Describe(active), {}};
    }
    // The buttons follow from the box's type, and the label must match exactly, including case. No
    // box in front is an unmet step, but a box without that button goes to Fail.
    for (const auto& button : MessageBoxButtons(active->boxType)) {
        if (w[1].text == button.label) {
            Manager().AnswerMessageBox(active->handle, button.id);
            return Outcome{true, {}, {}};
        }
    }
    Fail(step, Describe(active) + " has no button " + w[1].text);
}

// "syscommand N", and "close", which is the Close command.
std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::SysCommand(const Step& step) {
    const std::vector<Word>& w = step.words;
    const bool close = w[0].text == "close";
    if (w.size() != (close ? 1u : 2u)) {
        return std::nullopt;
    }
    // Just one side of the conditional is evaluated, so w[1] is not read for "close", which has a
    // single word.
    const auto command = close ? std::optional<long long>(SC_CLOSE) : NumberOf(w[1]);
    if (!command) {
        Fail(step, "syscommand takes a command number");
    }
    Window* active = Active();
    // A message box or a disabled dialog in front leaves the step unmet, and no command is sent.
    if (!active || active->kind != WindowKind::Dialog || !active->enabled) {
        return Outcome{false, "the window in front is " + Describe(active), {}};
    }
    Manager().SystemCommand(active->handle, static_cast<UINT>(*command));
    return Outcome{true, {}, {}};
}

std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::Hide(const Step& step) {
    if (step.words.size() != 1) {
        return std::nullopt;
    }
    Window* active = Active();
    if (!active || active->kind != WindowKind::Dialog) {
        return Outcome{false, "the window in front is " + Describe(active), {}};
    }
    // The handle is kept because "show" names no window and works from m_hidden. There is room for
    // one: hiding a second dialog replaces the first.
    m_hidden = active->handle;
    ShowWindow(m_hidden, SW_HIDE);
    return Outcome{true, {}, {}};
}

std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::Show(const Step& step) {
    if (step.words.size() != 1) {
        return std::nullopt;
    }
    // Looking the handle up again covers both a script that has hidden nothing and a window
    // destroyed since it was hidden.
    if (!Manager().Find(m_hidden)) {
        Fail(step, "no hidden window to show");
    }
    ShowWindow(m_hidden, SW_SHOW);
    return Outcome{true, {}, {}};
}

std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::Minimize(const Step& step) {
    const std::vector<Word>& w = step.words;
    if (w.size() != 3) {
        return std::nullopt;
    }
    Window* active = Active();
    if (!active || active->kind != WindowKind::Dialog) {
        return Outcome{false, "the window in front is " + Describe(active), {}};
    }
    // Both words are tested before the optionals are dereferenced below.
    if (!NumberOf(w[1]) || !NumberOf(w[2])) {
        Fail(step, "minimize takes a client width and height");
    }
    Manager().Minimize(active->handle, static_cast<int>(*NumberOf(w[1])),
                       static_cast<int>(*NumberOf(w[2])));
    return Outcome{true, {}, {}};
}

std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::Restore(const Step& step) {
    if (step.words.size() != 1) {
        return std::nullopt;
    }
    // Restore acts on the dialog in front, so a minimized dialog must still be the active window
    // when this step runs.
    Window* active = Active();
    if (!active || active->kind != WindowKind::Dialog) {
        return Outcome{false, "the window in front is " + Describe(active), {}};
    }
    Manager().Restore(active->handle);
    return Outcome{true, {}, {}};
}

}  // namespace platform::headless
