#include "HeadlessDisplay.h"

#include <cstdio>
#include <cstdlib>

#include "CodePage.h"
#include "KeyTable.h"
#include "WindowManager.h"

namespace platform::headless {
namespace {

WindowManager& Manager() {
    return WindowManager::Instance();
}

std::optional<long long> Number(const Word& word) {
    return NumberOf(word);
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

Window* Control(const Word& idWord, std::string* why) {
    Window* active = Active();
    const auto id = Number(idWord);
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

}  // namespace

HeadlessDisplay::HeadlessDisplay(std::vector<Step> script, std::string scriptName,
                                 std::FILE* traceOut)
    : m_trace(traceOut), m_script(std::move(script)), m_scriptName(std::move(scriptName)) {}

void HeadlessDisplay::AddAction(const std::string& verb, ScriptAction action) {
    m_actions[verb] = std::move(action);
}

void HeadlessDisplay::WindowChanged(const Window& window, Change change) {
    m_trace.WindowChanged(window, change);
}

void HeadlessDisplay::IconDrawn(const Window& window, int iconId, int x, int y) {
    m_trace.IconDrawn(window, iconId, x, y);
}

void HeadlessDisplay::MessageBoxAnswered(const Window& box, int answer) {
    m_trace.MessageBoxAnswered(box, answer);
}

void HeadlessDisplay::Note(std::string_view text) {
    m_trace.Note(text);
}

void HeadlessDisplay::Fail(const Step& step, const std::string& why) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s:%d: %s: %s\n", m_scriptName.c_str(), step.line, step.source.c_str(),
                 why.c_str());
    std::fflush(stderr);
    std::_Exit(3);
}

void HeadlessDisplay::WaitForInput(std::optional<Millis> deadline) {
    if (m_next >= m_script.size()) {
        std::fflush(stdout);
        std::fprintf(stderr,
                     "%s: the script has ended, but the program still waits for the person "
                     "(the window in front is %s)\n",
                     m_scriptName.c_str(), Describe(Active()).c_str());
        std::_Exit(3);
    }
    const Step& step = m_script[m_next];
    if (!m_stepStarted) {
        m_stepStarted = m_now;
    }
    const Outcome outcome = Apply(step);
    if (outcome.applied) {
        ++m_next;
        m_stepStarted.reset();
        return;
    }
    std::optional<Millis> next = deadline;
    if (outcome.retryAt && (!next || *outcome.retryAt < *next)) {
        next = outcome.retryAt;
    }
    if (!next) {
        Fail(step, outcome.why + " (and nothing else can happen)");
    }
    if (*next - *m_stepStarted > m_timeout) {
        Fail(step, outcome.why + " (after waiting " + std::to_string(m_timeout) + " ms)");
    }
    m_now = std::max(m_now, *next);
}

int HeadlessDisplay::ProgramEnded(int status) {
    while (m_next < m_script.size() && m_script[m_next].continuation) {
        ++m_next;
    }
    if (m_next < m_script.size()) {
        const Step& step = m_script[m_next];
        std::fflush(stdout);
        std::fprintf(stderr, "%s:%d: %s: the program ended before this step\n",
                     m_scriptName.c_str(), step.line, step.source.c_str());
        return 3;
    }
    return status;
}

HeadlessDisplay::Outcome HeadlessDisplay::Apply(const Step& step) {
    const std::vector<Word>& w = step.words;
    const std::string& verb = w[0].text;
    auto words = [&w](std::size_t count) { return w.size() == count; };
    std::string why;

    if (verb == "wait" && words(2) && Number(w[1])) {
        const auto ms = Number(w[1]);
        const Millis until = *m_stepStarted + *ms;
        if (m_now >= until) {
            return {true, {}, {}};
        }
        return {false, "waiting", until};
    }
    if (verb == "wait" && words(3) && w[1].text == "window") {
        Window* active = Active();
        const auto id = Number(w[2]);
        const bool matches =
            active && ((id && active->kind == WindowKind::Dialog && active->templateId == *id) ||
                       (w[2].quoted && Utf8(active->text) == w[2].text));
        if (matches) {
            return {true, {}, {}};
        }
        return {false, "the window in front is " + Describe(active), {}};
    }
    if (verb == "wait" && words(2) && w[1].text == "messagebox") {
        Window* active = Active();
        if (active && active->kind == WindowKind::MessageBox) {
            return {true, {}, {}};
        }
        return {false, "the window in front is " + Describe(active), {}};
    }
    if (verb == "stop" && words(1)) {
        // The run ends here, as when the person pulls the plug: the program does nothing more.
        std::fflush(stdout);
        std::_Exit(0);
    }
    if (verb == "timeout" && words(2) && Number(w[1])) {
        m_timeout = *Number(w[1]);
        return {true, {}, {}};
    }
    if (verb == "expect") {
        return Expect(w);
    }
    if (verb == "click" && words(2)) {
        Window* control = Control(w[1], &why);
        if (!control) {
            return {false, why, {}};
        }
        Window* dialog = Manager().Find(control->parent);
        if (!control->visible || !control->enabled || !dialog->enabled) {
            return {false,
                    "control " + w[1].text + " cannot be clicked: it is " +
                        (!control->visible ? "hidden" : "disabled"),
                    {}};
        }
        Manager().Click(control->handle);
        return {true, {}, {}};
    }
    if (verb == "choose" && words(3)) {
        Window* combo = Control(w[1], &why);
        if (!combo || combo->kind != WindowKind::ComboBox) {
            return {false, combo ? "control " + w[1].text + " is not a combo box" : why, {}};
        }
        std::optional<long long> index = Number(w[2]);
        if (w[2].quoted) {
            for (std::size_t i = 0; i < combo->items.size(); ++i) {
                if (Utf8(combo->items[i]) == w[2].text) {
                    index = static_cast<long long>(i);
                    break;
                }
            }
        }
        if (!index || *index < 0 || *index >= static_cast<long long>(combo->items.size())) {
            return {false, "combo box " + w[1].text + " has no entry " + w[2].text, {}};
        }
        if (!combo->enabled || !Manager().Find(combo->parent)->enabled) {
            return {false, "combo box " + w[1].text + " is disabled", {}};
        }
        Manager().ChooseItem(combo->handle, static_cast<int>(*index));
        return {true, {}, {}};
    }
    if (verb == "type" && words(3) && w[2].quoted) {
        Window* combo = Control(w[1], &why);
        if (!combo || combo->kind != WindowKind::ComboBox) {
            return {false, combo ? "control " + w[1].text + " is not a combo box" : why, {}};
        }
        Manager().TypeText(combo->handle, w[2].text);
        return {true, {}, {}};
    }
    if (verb == "key" && words(3) && (w[1].text == "down" || w[1].text == "up")) {
        const auto key = FindKeyByName(w[2].text);
        if (!key) {
            Fail(step, "unknown key " + w[2].text);
        }
        const KeyMeaning meaning = Manager().KeyEvent(key->dik, w[1].text == "down");
        if (w[1].text == "down") {
            TypeKey(meaning);
        }
        return {true, {}, {}};
    }
    if (verb == "layout" && words(2)) {
        // The player's keyboard layout: what the keys after this step mean and type.
        const auto layout = KeyboardLayout::Named(w[1].text);
        if (!layout) {
            Fail(step, "unknown keyboard layout " + w[1].text + " (us, fr, de or ru)");
        }
        Manager().SetKeyboardLayout(*layout);
        return {true, {}, {}};
    }
    if (verb == "answer" && words(2)) {
        Window* active = Active();
        if (!active || active->kind != WindowKind::MessageBox) {
            return {false, "the window in front is " + Describe(active), {}};
        }
        for (const auto& button : MessageBoxButtons(active->boxType)) {
            if (w[1].text == button.label) {
                Manager().AnswerMessageBox(active->handle, button.id);
                return {true, {}, {}};
            }
        }
        Fail(step, Describe(active) + " has no button " + w[1].text);
    }
    if ((verb == "syscommand" && words(2)) || (verb == "close" && words(1))) {
        Window* active = Active();
        const auto command = verb == "close" ? std::optional<long long>(SC_CLOSE) : Number(w[1]);
        if (!command) {
            Fail(step, "syscommand takes a command number");
        }
        if (!active || active->kind != WindowKind::Dialog || !active->enabled) {
            return {false, "the window in front is " + Describe(active), {}};
        }
        Manager().SystemCommand(active->handle, static_cast<UINT>(*command));
        return {true, {}, {}};
    }
    if (verb == "hide" && words(1)) {
        Window* active = Active();
        if (!active || active->kind != WindowKind::Dialog) {
            return {false, "the window in front is " + Describe(active), {}};
        }
        m_hidden = active->handle;
        ShowWindow(m_hidden, SW_HIDE);
        return {true, {}, {}};
    }
    if (verb == "show" && words(1)) {
        if (!Manager().Find(m_hidden)) {
            Fail(step, "no hidden window to show");
        }
        ShowWindow(m_hidden, SW_SHOW);
        return {true, {}, {}};
    }
    if ((verb == "minimize" && words(3)) || (verb == "restore" && words(1))) {
        Window* active = Active();
        if (!active || active->kind != WindowKind::Dialog) {
            return {false, "the window in front is " + Describe(active), {}};
        }
        if (verb == "restore") {
            Manager().Restore(active->handle);
        } else if (Number(w[1]) && Number(w[2])) {
            Manager().Minimize(active->handle, static_cast<int>(*Number(w[1])),
                               static_cast<int>(*Number(w[2])));
        } else {
            Fail(step, "minimize takes a client width and height");
        }
        return {true, {}, {}};
    }
    if (auto action = m_actions.find(verb); action != m_actions.end()) {
        const std::string result = action->second({w.begin() + 1, w.end()});
        if (result.empty()) {
            return {true, {}, {}};
        }
        return {false, result, {}};
    }
    Fail(step, "not a step this script language has");
}

void HeadlessDisplay::TypeKey(const KeyMeaning& meaning) {
    // What a key types on the layout, into the focused list's edit field, as the real window's
    // text editing does: it replaces the field's text while the whole of it is selected (since
    // the field took the focus) and is added at its end afterwards. An accent waiting for the
    // next key types nothing yet; a character the code page has no place for is not typed.
    Window* combo = Manager().Find(Manager().Focus());
    KeyboardState& keys = Manager().Keyboard();
    if (!combo || combo->kind != WindowKind::ComboBox || !combo->enabled || keys.AltDown() ||
        keys.ControlDown() || meaning.dead) {
        return;
    }
    std::string typed;
    for (char32_t character : meaning.typed) {
        if (character >= 0x20) {
            typed += CodePage::Encode(character).value_or("");
        }
    }
    if (typed.empty()) {
        return;
    }
    Manager().TypeText(combo->handle, (combo->editSelected ? std::string() : combo->edit) + typed);
}

HeadlessDisplay::Outcome HeadlessDisplay::Expect(const std::vector<Word>& w) {
    const Step& step = m_script[m_next];
    if (w.size() < 2) {
        Fail(step, "expect what?");
    }
    const std::string& what = w[1].text;
    Window* active = Active();
    std::string why;
    auto outcome = [](bool ok, std::string whyNot) { return Outcome{ok, std::move(whyNot), {}}; };

    if (what == "caption" && w.size() == 3) {
        const std::string caption = active ? Utf8(active->text) : "";
        return outcome(active && caption == w[2].text,
                       "the window in front is " + Describe(active));
    }
    if (what == "messagebox" && (w.size() == 4 || w.size() == 6)) {
        if (!active || active->kind != WindowKind::MessageBox) {
            return outcome(false, "the window in front is " + Describe(active));
        }
        const bool texts = Utf8(active->text) == w[2].text && Utf8(active->boxText) == w[3].text;
        const bool icon =
            w.size() == 4 || (w[4].text == "icon" && IconName(active->boxType) == w[5].text);
        return outcome(texts && icon, "the message box is " + Quote(Utf8(active->text)) + " " +
                                          Quote(Utf8(active->boxText)) + " icon " +
                                          IconName(active->boxType));
    }
    if (w.size() < 3) {
        Fail(step, "expect " + what + " needs a control id");
    }
    Window* control = Control(w[2], &why);
    if (!control) {
        return outcome(false, why);
    }
    if (what == "text" && w.size() == 4) {
        return outcome(Utf8(control->text) == w[3].text,
                       "control " + w[2].text + " shows " + Quote(Utf8(control->text)));
    }
    if (what == "edit" && w.size() == 4) {
        return outcome(Utf8(control->edit) == w[3].text,
                       "control " + w[2].text + " shows " + Quote(Utf8(control->edit)));
    }
    if (what == "enabled" || what == "disabled") {
        return outcome(
            control->enabled == (what == "enabled"),
            "control " + w[2].text + " is " + (control->enabled ? "enabled" : "disabled"));
    }
    if (what == "checked" || what == "unchecked") {
        return outcome(
            (control->check != 0) == (what == "checked"),
            "control " + w[2].text + " is " + (control->check ? "checked" : "unchecked"));
    }
    if (what == "focus") {
        return outcome(Manager().Focus() == control->handle,
                       "control " + w[2].text + " does not have the focus");
    }
    if (what == "selection" && w.size() == 4 && (Number(w[3]) || w[3].text == "last")) {
        // "last": the last entry, whatever the machine lists.
        const long long expected =
            Number(w[3]) ? *Number(w[3]) : static_cast<long long>(control->items.size()) - 1;
        return outcome(control->selection == expected, "control " + w[2].text + " has selection " +
                                                           std::to_string(control->selection));
    }
    if (what == "items") {
        std::vector<std::string> expected;
        for (std::size_t i = 3; i < w.size(); ++i) {
            expected.push_back(w[i].text);
        }
        std::vector<std::string> actual;
        std::string shown;
        for (const std::string& item : control->items) {
            actual.push_back(Utf8(item));
            shown += (shown.empty() ? "" : " ") + Quote(actual.back());
        }
        return outcome(actual == expected, "control " + w[2].text + " has items [" + shown + "]");
    }
    Fail(step, "not an expectation this script language has");
}

}  // namespace platform::headless
