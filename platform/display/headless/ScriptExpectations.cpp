// The checks of "expect", one handler each: the window in front, or a control of it.
#include <array>

#include "HeadlessDisplay.h"
#include "ScriptWindows.h"
#include "Trace.h"

namespace platform::headless {

// The flag in each row tells Expect whether the third word is a control id to resolve before the
// check runs. Opposite checks such as "enabled" and "disabled" share a handler, which reads the
// word again to learn which was asked. The pointer returned leads into a static table and stays
// valid.
const HeadlessDisplay::Expectation* HeadlessDisplay::FindExpectation(std::string_view name) {
    static constexpr std::array kExpectations{
        Expectation{"caption", false, &HeadlessDisplay::ExpectCaption},
        Expectation{"messagebox", false, &HeadlessDisplay::ExpectMessageBox},
        Expectation{"text", true, &HeadlessDisplay::ExpectText},
        Expectation{"edit", true, &HeadlessDisplay::ExpectEdit},
        Expectation{"enabled", true, &HeadlessDisplay::ExpectEnabled},
        Expectation{"disabled", true, &HeadlessDisplay::ExpectEnabled},
        Expectation{"checked", true, &HeadlessDisplay::ExpectChecked},
        Expectation{"unchecked", true, &HeadlessDisplay::ExpectChecked},
        Expectation{"focus", true, &HeadlessDisplay::ExpectFocus},
        Expectation{"selection", true, &HeadlessDisplay::ExpectSelection},
        Expectation{"items", true, &HeadlessDisplay::ExpectItems},
    };
    for (const Expectation& expectation : kExpectations) {
        if (expectation.name == name) {
            return &expectation;
        }
    }
    return nullptr;
}

// Separates two kinds of failure. A malformed step, including one whose handler returns nothing,
// goes to Fail; a check that does not hold comes back as a false Outcome with the reason. Fail
// must not return, since the lines after it use what was just tested.
std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::Expect(const Step& step) {
    const std::vector<Word>& w = step.words;
    if (w.size() < 2) {
        Fail(step, "expect what?");
    }
    const Expectation* expectation = FindExpectation(w[1].text);
    if (!expectation) {
        Fail(step, "not an expectation this script language has");
    }
    Window* control = nullptr;
    // Handlers marked onControl use the control pointer without a test, so it must be resolved
    // here. A control that cannot be found is a check that does not hold, with the reason Control
    // wrote into why.
    if (expectation->onControl) {
        if (w.size() < 3) {
            Fail(step, "expect " + w[1].text + " needs a control id");
        }
        std::string why;
        control = Control(w[2], &why);
        if (!control) {
            return Outcome{false, why, {}};
        }
    }
    // The handler is called without an object, so it works from the words, the control and the
    // window manager alone.
    std::optional<Outcome> outcome = expectation->check(w, control);
    if (!outcome) {
        Fail(step, "not an expectation this script language has");
    }
    return outcome;
}

// The caption is converted to UTF-8 and must equal the script's word in full. With no window in
// front the comparison is skipped and the result is false.
std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::ExpectCaption(const std::vector<Word>& w,
                                                                       Window*) {
    if (w.size() != 3) {
        return std::nullopt;
    }
    Window* active = Active();
    return Outcome{active && Utf8(active->text) == w[2].text,
                   "the window in front is " + Describe(active),
                   {}};
}

// "expect messagebox CAPTION TEXT [icon NAME]".
std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::ExpectMessageBox(
    const std::vector<Word>& w, Window*) {
    // Four words are the form without an icon and six the form with one; five would be "icon" with
    // its name left out, which is malformed.
    if (w.size() != 4 && w.size() != 6) {
        return std::nullopt;
    }
    Window* active = Active();
    if (!active || active->kind != WindowKind::MessageBox) {
        return Outcome{false, "the window in front is " + Describe(active), {}};
    }
    const bool texts = Utf8(active->text) == w[2].text && Utf8(active->boxText) == w[3].text;
    // Without the icon words the icon is not compared, though the message still reports it.
    const bool icon =
        w.size() == 4 || (w[4].text == "icon" && IconName(active->boxType) == w[5].text);
    return Outcome{texts && icon,
                   "the message box is " + Quote(Utf8(active->text)) + " " +
                       Quote(Utf8(active->boxText)) + " icon " + IconName(active->boxType),
                   {}};
}

// Compares the control's text field, where ExpectEdit compares its separate edit field; a new
// check has to pick the right one.
std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::ExpectText(const std::vector<Word>& w,
                                                                    Window* control) {
    if (w.size() != 4) {
        return std::nullopt;
    }
    return Outcome{Utf8(control->text) == w[3].text,
                   "control " + w[2].text + " shows " + Quote(Utf8(control->text)),
                   {}};
}

// Needs exactly four words, so a text with spaces has to be quoted in the script to arrive as one
// word.
std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::ExpectEdit(const std::vector<Word>& w,
                                                                    Window* control) {
    if (w.size() != 4) {
        return std::nullopt;
    }
    return Outcome{Utf8(control->edit) == w[3].text,
                   "control " + w[2].text + " shows " + Quote(Utf8(control->edit)),
                   {}};
}

// "expect enabled ID" and "expect disabled ID".
std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::ExpectEnabled(const std::vector<Word>& w,
                                                                       Window* control) {
    // Comparing two truth values serves both forms: for "disabled" the right side is false, so a
    // control whose enabled flag is false gives false == false, and the check holds.
    return Outcome{control->enabled == (w[1].text == "enabled"),
                   "control " + w[2].text + " is " + (control->enabled ? "enabled" : "disabled"),
                   {}};
}

// "expect checked ID" and "expect unchecked ID".
std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::ExpectChecked(const std::vector<Word>& w,
                                                                       Window* control) {
    // Any nonzero check state counts as checked, both in the comparison and in the message.
    return Outcome{(control->check != 0) == (w[1].text == "checked"),
                   "control " + w[2].text + " is " + (control->check ? "checked" : "unchecked"),
                   {}};
}

std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::ExpectFocus(const std::vector<Word>& w,
                                                                     Window* control) {
    // The message is worded for the failing case, although it is also filled in when the focus is
    // right.
    return Outcome{Manager().Focus() == control->handle,
                   "control " + w[2].text + " does not have the focus",
                   {}};
}

// "expect selection ID N", or "last": the last entry, whatever the machine lists.
std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::ExpectSelection(const std::vector<Word>& w,
                                                                         Window* control) {
    // NumberOf gives nothing for a quoted word, so a quoted "2" is malformed here, while last is
    // compared by its text and may be quoted or not.
    if (w.size() != 4 || (!NumberOf(w[3]) && w[3].text != "last")) {
        return std::nullopt;
    }
    // Positions count from 0, so "last" of three items is 3 - 1 = 2. The size is made signed
    // before the subtraction, so an empty list gives -1 and not a huge unsigned number.
    const long long expected =
        NumberOf(w[3]) ? *NumberOf(w[3]) : static_cast<long long>(control->items.size()) - 1;
    return Outcome{control->selection == expected,
                   "control " + w[2].text + " has selection " + std::to_string(control->selection),
                   {}};
}

// "expect items ID A B ...": every entry, in order; none for an empty list.
std::optional<HeadlessDisplay::Outcome> HeadlessDisplay::ExpectItems(const std::vector<Word>& w,
                                                                     Window* control) {
    // Words 0 to 2 are the verb, the check and the id, so the entries start at 3. Expect has
    // already made sure of those three words.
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
    // Vector equality asks for the same length, order and text, so an extra entry on either side
    // makes the check fail.
    return Outcome{actual == expected, "control " + w[2].text + " has items [" + shown + "]", {}};
}

}  // namespace platform::headless
