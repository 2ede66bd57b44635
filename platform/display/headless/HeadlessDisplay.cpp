/*
 * Plays a script against the program in virtual time and passes what the program shows on to the
 * trace. WaitForInput drives it: a call either applies the next step and returns with the clock
 * unchanged, or moves the clock forward so that the caller can run what is due and call again. A
 * step that can't succeed, or a script and program that don't end together, gives exit status 3.
 */
#include "HeadlessDisplay.h"

#include <cstdio>
#include <cstdlib>

#include "CodePage.h"
#include "KeyTable.h"
#include "ScriptWindows.h"

namespace platform::headless {

HeadlessDisplay::HeadlessDisplay(std::vector<Step> script, std::string scriptName,
                                 std::FILE* traceOut)
    : m_trace(traceOut), m_script(std::move(script)), m_scriptName(std::move(scriptName)) {}

// A verb added a second time replaces its earlier action.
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

// _Exit runs no destructors or exit handlers and need not flush streams, so both are flushed by
// hand.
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
    // Set at the first attempt only and cleared once the step applies, so retries share one time
    // allowance.
    if (!m_stepStarted) {
        m_stepStarted = m_now;
    }
    const Outcome outcome = Apply(step);
    if (outcome.applied) {
        ++m_next;
        m_stepStarted.reset();
        return;
    }
    // The earlier time wins: with a deadline of 500 and a retry at 300, the clock goes to 300.
    std::optional<Millis> next = deadline;
    if (outcome.retryAt && (!next || *outcome.retryAt < *next)) {
        next = outcome.retryAt;
    }
    // Without either time the clock has nowhere to go, and waiting would never end.
    if (!next) {
        Fail(step, outcome.why + " (and nothing else can happen)");
    }
    // Checked before the clock moves: with a limit of 10000, a step begun at 2000 may wait until
    // 12000, not 12001.
    if (*next - *m_stepStarted > m_timeout) {
        Fail(step, outcome.why + " (after waiting " + std::to_string(m_timeout) + " ms)");
    }
    // A deadline already past must not turn the clock back.
    m_now = std::max(m_now, *next);
}

int HeadlessDisplay::ProgramEnded(int status) {
    // Continuation steps next in line may stay unplayed; the first other step left counts as a
    // failure, whatever the program's own status.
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

void HeadlessDisplay::TypeKey(const KeyInfo& key) {
    // What the key types on the keyboard layout, into the focused list's edit field, as the real
    // window's text editing does: it replaces the field's text while the whole of it is
    // selected (since the field took the focus) and is added at its end afterwards.
    Window* combo = Manager().Find(Manager().Focus());
    KeyboardState& keys = Manager().Keyboard();
    if (!combo || combo->kind != WindowKind::ComboBox || !combo->enabled || keys.AltDown() ||
        keys.ControlDown()) {
        return;
    }
    const std::optional<std::string_view> typed = m_layout->Typed(key.name, keys.ShiftDown());
    if (!typed || typed->empty()) {
        return;
    }
    // Typing "2" over a selected "10" gives "2"; unselected, it gives "102".
    Manager().TypeText(combo->handle, (combo->editSelected ? std::string() : combo->edit) +
                                          CodePage::FromUtf8(*typed));
}

}  // namespace platform::headless
