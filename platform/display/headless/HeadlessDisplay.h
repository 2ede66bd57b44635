// The headless display driver: no screen, virtual time, a script that plays the person and a
// trace of everything the program shows.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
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

    Outcome Apply(const Step& step);
    Outcome Expect(const std::vector<Word>& words);
    void TypeKey(const KeyMeaning& meaning);
    [[noreturn]] void Fail(const Step& step, const std::string& why);

    Trace m_trace;
    std::vector<Step> m_script;
    std::string m_scriptName;
    std::size_t m_next = 0;
    Millis m_now = 0;
    std::optional<Millis> m_stepStarted;
    Millis m_timeout = 10000;
    HWND m_hidden = nullptr;
    std::map<std::string, ScriptAction> m_actions;
};

}  // namespace platform::headless
