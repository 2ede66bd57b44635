// The dialog keyboard on the player's layout: what a key types (KeyboardLayout), how the window
// manager hands it on (WM_CHAR, WM_SYSCHAR, WM_DEADCHAR) and how a mnemonic matches it in the
// code page; Space on a button; a message box and a quit request.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Afx.h"
#include "CharacterCase.h"
#include "CodePage.h"
#include "DirectInputKeys.h"
#include "KeyboardLayout.h"
#include "WindowManager.h"

namespace {

using platform::CodePage;
using platform::KeyboardLayout;
using platform::WindowManager;

WindowManager& Manager() {
    return WindowManager::Instance();
}

// ---- What a key means on a layout ---------------------------------------------------------

struct LayoutCase {
    const char* name;
    const char* layout;
    std::uint8_t dik;
    bool shift;
    UINT vk;
    std::u32string typed;
};

class LayoutMeaning : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutMeaning, GivesTheVirtualKeyAndCharacter) {
    const LayoutCase& c = GetParam();
    auto layout = KeyboardLayout::Named(c.layout);
    ASSERT_TRUE(layout);
    const platform::KeyMeaning meaning = layout->Press(c.dik, c.shift, false, false);
    EXPECT_EQ(meaning.vk, c.vk);
    EXPECT_EQ(meaning.typed, c.typed);
    EXPECT_FALSE(meaning.dead);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LayoutMeaning,
    testing::Values(LayoutCase{"UsA", "us", DIK_A, false, 'A', U"a"},
                    LayoutCase{"UsShiftedOne", "us", DIK_1, true, '1', U"!"},
                    // AZERTY: the key a US keyboard marks Q is A, its digits need Shift.
                    LayoutCase{"FrenchQPosition", "fr", DIK_Q, false, 'A', U"a"},
                    LayoutCase{"FrenchSemicolonPosition", "fr", DIK_SEMICOLON, false, 'M', U"m"},
                    LayoutCase{"FrenchTwoAlone", "fr", DIK_2, false, '2', U"\u00E9"},
                    LayoutCase{"FrenchTwoShifted", "fr", DIK_2, true, '2', U"2"},
                    LayoutCase{"FrenchMPosition", "fr", DIK_M, false, 0xBC, U","},
                    // QWERTZ: Y and Z change places.
                    LayoutCase{"GermanYPosition", "de", DIK_Y, false, 'Z', U"z"},
                    LayoutCase{"GermanZPosition", "de", DIK_Z, true, 'Y', U"Y"},
                    // Russian: the letters are Cyrillic, the virtual keys those of the positions.
                    LayoutCase{"RussianAPosition", "ru", DIK_A, false, 'A', U"\u0444"},
                    LayoutCase{"RussianNPositionShifted", "ru", DIK_N, true, 'N', U"\u0422"},
                    LayoutCase{"SpaceOnEveryLayout", "ru", DIK_SPACE, false, VK_SPACE, U" "},
                    LayoutCase{"FunctionKeyTypesNothing", "fr", DIK_F1, false, VK_F1, U""}),
    [](const testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

TEST(LayoutDeadKey, WaitsForTheNextKey) {
    const struct {
        std::uint8_t second;
        std::u32string typed;
    } cases[] = {
        {DIK_E, U"\u00EA"},  // ^ and e: ê
        {DIK_SPACE, U"^"},   // ^ and the space bar: the accent alone
        {DIK_X, U"^x"},      // no x with a circumflex: both, as they are
    };
    for (const auto& c : cases) {
        KeyboardLayout french = *KeyboardLayout::Named("fr");
        const platform::KeyMeaning dead = french.Press(DIK_LBRACKET, false, false, false);
        EXPECT_TRUE(dead.dead);
        EXPECT_EQ(dead.typed, U"^");
        // Shift between the two keys types nothing and keeps the accent.
        EXPECT_EQ(french.Press(DIK_LSHIFT, true, false, false).typed, U"");
        EXPECT_EQ(french.Press(c.second, false, false, false).typed, c.typed);
        EXPECT_EQ(french.Press(DIK_E, false, false, false).typed, U"e") << "the accent is used up";
    }
}

TEST(LayoutNames, UnknownNamesAreRefused) {
    for (const char* name : {"us", "fr", "de", "ru"}) {
        EXPECT_EQ(KeyboardLayout::Named(name)->Id(), name);
    }
    EXPECT_FALSE(KeyboardLayout::Named("FR"));
    EXPECT_FALSE(KeyboardLayout::Named("azerty"));
}

TEST(CharacterCase, CapitalsOfTheCodePagesLetters) {
    const std::pair<char32_t, char32_t> pairs[] = {
        {U'a', U'A'},           {U'\u00E9', U'\u00C9'},  // é
        {U'\u00FF', U'\u0178'},                          // ÿ
        {U'\u010D', U'\u010C'},                          // č (1250)
        {U'\u013E', U'\u013D'},                          // ľ: the capital at the odd code
        {U'\u017C', U'\u017B'},                          // ż
        {U'\u0442', U'\u0422'},                          // т
        {U'\u0451', U'\u0401'},                          // ё
        {U'\u03C9', U'\u03A9'},                          // ω
        {U'\u03AC', U'\u0386'},                          // ά
        {U'\u03C2', U'\u03A3'},                          // final sigma
    };
    for (const auto& [small, capital] : pairs) {
        EXPECT_EQ(platform::UpperCaseOf(small), capital)
            << std::hex << static_cast<unsigned>(small);
        EXPECT_EQ(platform::UpperCaseOf(capital), capital);
    }
    for (char32_t other : {U'1', U'?', U'\u00F7', U'\u00DF', U'\u00D7'}) {
        EXPECT_EQ(platform::UpperCaseOf(other), other);
    }
}

// ---- The dialog keyboard on a layout ------------------------------------------------------

// Runs a list of actions, one at each wait for the person; when they have all run, `done`
// ends what still waits (a dialog with kStillOpen; a message box with Cancel).
constexpr int kStillOpen = 99;

class StepDisplay final : public platform::Display {
public:
    StepDisplay(std::vector<std::function<void()>> steps, std::function<void()> done)
        : m_steps(std::move(steps)), m_done(std::move(done)) {}

    void WindowChanged(const platform::Window&, platform::Change) override {}
    void IconDrawn(const platform::Window&, int, int, int) override {}
    void MessageBoxAnswered(const platform::Window&, int) override {}
    void Note(std::string_view) override {}
    platform::Millis Now() override { return m_now; }
    platform::ScreenSize Screen() override { return {1024, 768}; }
    void WaitForInput(std::optional<platform::Millis>) override {
        ++m_now;
        if (m_next < m_steps.size()) {
            m_steps[m_next++]();
            return;
        }
        m_done();
    }

private:
    std::vector<std::function<void()>> m_steps;
    std::function<void()> m_done;
    std::size_t m_next = 0;
    platform::Millis m_now = 0;
};

// The main dialog's template with OK's and Cancel's texts given, in the code page's bytes.
class TextsDialog final : public CDialog {
public:
    TextsDialog(std::string ok, std::string cancel)
        : CDialog(102), m_ok(std::move(ok)), m_cancel(std::move(cancel)) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        ::SetWindowText(::GetDlgItem(m_hWnd, IDOK), m_ok.c_str());
        ::SetWindowText(::GetDlgItem(m_hWnd, IDCANCEL), m_cancel.c_str());
        return TRUE;
    }

private:
    std::string m_ok;
    std::string m_cancel;
};

// A key of the keyboard the display feeds, with modifiers held around it.
std::vector<std::function<void()>> Keys(std::vector<std::uint8_t> held, std::uint8_t key) {
    return {[held, key] {
        for (std::uint8_t modifier : held) {
            Manager().KeyEvent(modifier, true);
        }
        Manager().KeyEvent(key, true);
        Manager().KeyEvent(key, false);
        for (std::uint8_t modifier : held) {
            Manager().KeyEvent(modifier, false);
        }
    }};
}

INT_PTR RunDialog(const std::string& ok, const std::string& cancel,
                  std::vector<std::function<void()>> steps) {
    TextsDialog dialog(ok, cancel);
    Manager().SetDisplay(std::make_unique<StepDisplay>(
        std::move(steps), [&dialog] { dialog.EndDialog(kStillOpen); }));
    const INT_PTR result = dialog.DoModal();
    Manager().SetDisplay(nullptr);
    return result;
}

struct MnemonicCase {
    const char* name;
    const char* codePage;
    const char* layout;
    const char* ok;  // bytes in the code page
    const char* cancel;
    bool alt;
    std::vector<std::uint8_t> keys;  // pressed one after the other
    INT_PTR result;                  // IDOK, IDCANCEL, or kStillOpen: nothing was pressed
};

class LayoutMnemonic : public testing::TestWithParam<MnemonicCase> {
protected:
    void TearDown() override {
        CodePage::Select("1252", nullptr);
        Manager().SetKeyboardLayout(KeyboardLayout());
    }
};

TEST_P(LayoutMnemonic, PressesTheControlOfTheTypedCharacter) {
    const MnemonicCase& c = GetParam();
    ASSERT_TRUE(CodePage::Select(c.codePage, nullptr));
    Manager().SetKeyboardLayout(*KeyboardLayout::Named(c.layout));
    std::vector<std::function<void()>> steps;
    for (std::uint8_t key : c.keys) {
        auto press =
            Keys(c.alt ? std::vector<std::uint8_t>{DIK_LMENU} : std::vector<std::uint8_t>{}, key);
        steps.insert(steps.end(), press.begin(), press.end());
    }
    EXPECT_EQ(RunDialog(c.ok, c.cancel, std::move(steps)), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutMnemonic,
    testing::Values(
        // The key a US keyboard marks Q types a on AZERTY.
        MnemonicCase{"UsAltQ", "1252", "us", "&Accept", "&Quit", true, {DIK_Q}, IDCANCEL},
        MnemonicCase{"FrenchAltQ", "1252", "fr", "&Accept", "&Quit", true, {DIK_Q}, IDOK},
        // QWERTZ: the key a US keyboard marks Y types z.
        MnemonicCase{"GermanAltY",
                     "1252",
                     "de",
                     "&Yes",
                     "&Zur\xFC"
                     "ck",
                     true,
                     {DIK_Y},
                     IDCANCEL},
        MnemonicCase{"UsAltY",
                     "1252",
                     "us",
                     "&Yes",
                     "&Zur\xFC"
                     "ck",
                     true,
                     {DIK_Y},
                     IDOK},
        // Russian in 1251: "О&тмена" (т is the key US marks N); "&Готово" by its small г.
        MnemonicCase{"RussianAltT",
                     "1251",
                     "ru",
                     "&\xC3\xEE\xF2\xEE\xE2\xEE",
                     "\xCE&\xF2\xEC\xE5\xED\xE0",
                     true,
                     {DIK_N},
                     IDCANCEL},
        MnemonicCase{"RussianAltG",
                     "1251",
                     "ru",
                     "&\xC3\xEE\xF2\xEE\xE2\xEE",
                     "\xCE&\xF2\xEC\xE5\xED\xE0",
                     true,
                     {DIK_U},
                     IDOK},
        // The letter alone on a button: é (the 2 key of AZERTY) presses "&Évaluer".
        MnemonicCase{"FrenchAccentedLetterAlone",
                     "1252",
                     "fr",
                     "&\xC9valuer",
                     "&Quit",
                     false,
                     {DIK_2},
                     IDOK},
        // A dead key reaches no mnemonic, not even "&^"; with e after it, it types ê.
        MnemonicCase{"FrenchDeadKeyAlone",
                     "1252",
                     "fr",
                     "&\xCAtre",
                     "&^",
                     false,
                     {DIK_LBRACKET},
                     kStillOpen},
        MnemonicCase{"FrenchDeadKeyThenE",
                     "1252",
                     "fr",
                     "&\xCAtre",
                     "&^",
                     false,
                     {DIK_LBRACKET, DIK_E},
                     IDOK},
        // т has no place in 1252: nothing is pressed (not the '?' it would be stored as).
        MnemonicCase{
            "CharacterOutsideTheCodePage", "1252", "ru", "&?", "&Quit", true, {DIK_N}, kStillOpen}),
    [](const testing::TestParamInfo<MnemonicCase>& param) {
        return std::string(param.param.name);
    });

// A character already in the code page (as another layout would type it): matched as Windows
// matches it, whatever the case, for the letters of each code page.
TEST(CodePageMnemonic, MatchesWhateverTheCase) {
    const struct {
        const char* codePage;
        const char* ok;
        unsigned char typed;
        UINT message;
    } cases[] = {
        {"1250",
         "&\xC8"
         "ern\xFD",
         0xE8, WM_CHAR},                                              // Černý by č
        {"1250", "&\xAF\xF3\xB3ty", 0xBF, WM_SYSCHAR},                // Żółty by ż
        {"1253", "&\xC1\xED\xEF\xE9\xE3\xEC\xE1", 0xE1, WM_SYSCHAR},  // Ανοιγμα by α
        {"1253", "&\xA2\xEA\xF5\xF1\xEF", 0xDC, WM_CHAR},             // Άκυρο by ά
        {"1251", "&\xA8\xEB\xEA\xE0", 0xB8, WM_CHAR},                 // Ёлка by ё
        {"1252",
         "&\xDE"
         "orn",
         0xFE, WM_SYSCHAR},  // Þorn by þ
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(CodePage::Select(c.codePage, nullptr));
        const INT_PTR result = RunDialog(
            c.ok, "Cancel", {[&c] { ::PostMessage(Manager().Focus(), c.message, c.typed, 0); }});
        EXPECT_EQ(result, IDOK) << c.codePage << " " << c.ok;
    }
    CodePage::Select("1252", nullptr);
}

// ---- Space on a button ----------------------------------------------------------------------

TEST(SpaceOnButton, DownPushesAndUpClicksTheButtonStillPushed) {
    bool pushedWhileHeld = false;
    const INT_PTR clicked = RunDialog("OK", "Cancel",
                                      {
                                          [] { Manager().KeyEvent(DIK_SPACE, true); },
                                          [&pushedWhileHeld] {
                                              pushedWhileHeld =
                                                  Manager().Find(Manager().Focus())->pushed;
                                              Manager().KeyEvent(DIK_SPACE, false);
                                          },
                                      });
    EXPECT_TRUE(pushedWhileHeld);
    EXPECT_EQ(clicked, IDOK);
}

TEST(SpaceOnButton, FocusMovedAwayWhileHeldClicksNothing) {
    HWND ok = nullptr;
    bool okPushedAfterTab = true;
    const INT_PTR result = RunDialog(
        "OK", "Cancel",
        {
            [&ok] {
                ok = Manager().Focus();
                Manager().KeyEvent(DIK_SPACE, true);
                Manager().KeyEvent(DIK_TAB, true);
                Manager().KeyEvent(DIK_TAB, false);
            },
            [&] {
                okPushedAfterTab = Manager().Find(ok)->pushed;
                Manager().KeyEvent(DIK_SPACE, false);  // on Cancel, which Space did not push
            },
        });
    EXPECT_FALSE(okPushedAfterTab);
    EXPECT_EQ(result, kStillOpen);
}

// ---- A message box and a quit request -------------------------------------------------------

class QuitAndMessageBox : public testing::Test {
protected:
    void TearDown() override {
        Manager().PeekQuit(true);
        Manager().SetDisplay(nullptr);
    }
    // A display that answers the box in front with OK at its first wait, and notes whether a
    // box was shown at all.
    void AnswerBoxes() {
        Steps({[this] {
            const platform::Window* box = Manager().Find(Manager().ActiveWindow());
            m_boxWaited = box && box->kind == platform::WindowKind::MessageBox;
            if (m_boxWaited) {
                Manager().AnswerMessageBox(box->handle, IDOK);
            }
        }});
    }
    static void Steps(std::vector<std::function<void()>> steps) {
        Manager().SetDisplay(std::make_unique<StepDisplay>(std::move(steps), [] {
            Manager().AnswerMessageBox(Manager().ActiveWindow(), IDCANCEL);
        }));
    }
    bool m_boxWaited = false;
};

TEST_F(QuitAndMessageBox, PendingQuitEndsTheBoxAndStaysPending) {
    AnswerBoxes();
    ::PostQuitMessage(4);
    EXPECT_EQ(::MessageBox(nullptr, "text", "caption", MB_OK), 0);
    EXPECT_FALSE(m_boxWaited);
    EXPECT_EQ(Manager().PeekQuit(false), 4);
}

TEST_F(QuitAndMessageBox, QuitPostedWhileShownEndsTheBox) {
    Steps({[] { ::PostQuitMessage(5); }});
    EXPECT_EQ(::MessageBox(nullptr, "text", "caption", MB_OK), 0);
    EXPECT_EQ(Manager().PeekQuit(false), 5);
}

// The framework's guard before the program's last error box (written after the main window
// has gone and posted its quit): the quit waits outside while the box shows, so the player
// sees and answers the box, and is posted again after it.
TEST_F(QuitAndMessageBox, FrameworkBoxIsShownDespiteAPendingQuit) {
    AnswerBoxes();
    ::PostQuitMessage(0);
    EXPECT_EQ(AfxMessageBox("Error writing device file!", MB_ICONERROR), IDOK);
    EXPECT_TRUE(m_boxWaited);
    EXPECT_EQ(Manager().PeekQuit(false), 0);
}

}  // namespace
