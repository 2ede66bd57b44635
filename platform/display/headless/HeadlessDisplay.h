// The headless display driver: no screen, virtual time, a script that plays the person and a
// trace of everything the program shows.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Display.h"
#include "KeyTable.h"
#include "KeyboardLayout.h"
#include "Script.h"
#include "Trace.h"

namespace platform::headless {

// An action that another part of the platform adds to the script language (for instance the
// simulated joystick buttons). Given the step's words after the verb, it returns an empty
// string when it applied, or why it could not.
using ScriptAction = std::function<std::string(const std::vector<Word>& arguments)>;

class HeadlessDisplay final : public Display {
public:
    HeadlessDisplay(std::vector<Step> script, std::string scriptName, std::FILE* traceOut);

    void AddAction(const std::string& verb, ScriptAction action);

    void WindowChanged(const Window& window, Change change) override;
    void IconDrawn(const Window& window, int iconId, int x, int y) override;
    void MessageBoxAnswered(const Window& box, int answer) override;
    void Note(std::string_view text) override;
    void WaitForInput(std::optional<Millis> deadline) override;
    Millis Now() override { return m_now; }
    ScreenSize Screen() override { return {}; }
    int ProgramEnded(int status) override;

private:
    struct Outcome {
        bool applied = false;
        std::string why;                // when not applied
        std::optional<Millis> retryAt;  // a time at which it will apply
    };

    // One verb of the script language. A handler returns nothing when the step's words are
    // not a form of its verb: a hardware driver's step of the same verb may take them.
    using VerbHandler = std::optional<Outcome> (HeadlessDisplay::*)(const Step& step);
    struct Verb {
        std::string_view name;
        VerbHandler handle;
    };
    // One check of "expect": the words after "expect"'s subject; nothing for a form the check
    // does not have. The window checks get no control; the others get the one their id names.
    using ExpectHandler = std::optional<Outcome> (*)(const std::vector<Word>& words,
                                                     Window* control);
    struct Expectation {
        std::string_view name;
        bool onControl;
        ExpectHandler check;
    };
    static const Verb* FindVerb(std::string_view name);
    static const Expectation* FindExpectation(std::string_view name);

    Outcome Apply(const Step& step);
    std::optional<Outcome> Wait(const Step& step);
    std::optional<Outcome> Stop(const Step& step);
    std::optional<Outcome> Timeout(const Step& step);
    std::optional<Outcome> Expect(const Step& step);
    std::optional<Outcome> Click(const Step& step);
    std::optional<Outcome> Choose(const Step& step);
    std::optional<Outcome> Type(const Step& step);
    std::optional<Outcome> Key(const Step& step);
    std::optional<Outcome> Answer(const Step& step);
    std::optional<Outcome> SysCommand(const Step& step);
    std::optional<Outcome> Hide(const Step& step);
    std::optional<Outcome> Show(const Step& step);
    std::optional<Outcome> Minimize(const Step& step);
    std::optional<Outcome> Restore(const Step& step);

    static std::optional<Outcome> ExpectCaption(const std::vector<Word>& w, Window* control);
    static std::optional<Outcome> ExpectMessageBox(const std::vector<Word>& w, Window* control);
    static std::optional<Outcome> ExpectText(const std::vector<Word>& w, Window* control);
    static std::optional<Outcome> ExpectEdit(const std::vector<Word>& w, Window* control);
    static std::optional<Outcome> ExpectEnabled(const std::vector<Word>& w, Window* control);
    static std::optional<Outcome> ExpectChecked(const std::vector<Word>& w, Window* control);
    static std::optional<Outcome> ExpectFocus(const std::vector<Word>& w, Window* control);
    static std::optional<Outcome> ExpectSelection(const std::vector<Word>& w, Window* control);
    static std::optional<Outcome> ExpectItems(const std::vector<Word>& w, Window* control);

    void TypeKey(const KeyInfo& key);
    [[noreturn]] void Fail(const Step& step, const std::string& why);

    Trace m_trace;
    std::vector<Step> m_script;
    std::string m_scriptName;
    std::size_t m_next = 0;
    Millis m_now = 0;
    std::optional<Millis> m_stepStarted;
    Millis m_timeout = 10000;
    HWND m_hidden = nullptr;
    const KeyboardLayout* m_layout = &UsKeyboardLayout();
    std::map<std::string, ScriptAction> m_actions;
};

}  // namespace platform::headless
