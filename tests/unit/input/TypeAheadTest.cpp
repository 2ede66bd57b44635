// Keys typed ahead of the program: each goes to the window that has the focus when the program
// takes it, so that a key follows the focus that the keys before it moved.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Afx.h"
#include "DirectInputKeys.h"
#include "WindowManager.h"

namespace {

// The main dialog's template with three entries in its device list (1013), the first selected;
// the arrow keys move through them when the list has the focus.
class ListDialog final : public CDialog {
public:
    ListDialog() : CDialog(102) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        for (const char* item : {"First", "Second", "Third"}) {
            ::SendMessage(::GetDlgItem(m_hWnd, 1013), CB_ADDSTRING, 0,
                          reinterpret_cast<LPARAM>(item));
        }
        ::SendMessage(::GetDlgItem(m_hWnd, 1013), CB_SETCURSEL, 0, 0);
        return TRUE;
    }
};

// Hands the dialog every key of `keys` at once, as a window system does when the person types
// faster than the program reads; at the next wait it notes the list's selection and ends the
// dialog.
class BurstDisplay final : public platform::Display {
public:
    BurstDisplay(std::vector<std::pair<std::uint8_t, bool>> keys, CDialog& dialog)
        : m_keys(std::move(keys)), m_dialog(dialog) {}

    LRESULT Selection() const { return m_selection; }

    void WindowChanged(const platform::Window&, platform::Change) override {}
    void IconDrawn(const platform::Window&, int, int, int) override {}
    void MessageBoxAnswered(const platform::Window&, int) override {}
    void Note(std::string_view) override {}
    platform::Millis Now() override { return 0; }
    platform::ScreenSize Screen() override { return {1024, 768}; }

    void WaitForInput(std::optional<platform::Millis>) override {
        if (m_keys.empty()) {
            m_selection = ::SendMessage(::GetDlgItem(m_dialog.m_hWnd, 1013), CB_GETCURSEL, 0, 0);

            m_dialog.EndDialog(IDCANCEL);
            return;
        }
        for (const auto& [dik, down] : m_keys) {
            platform::WindowManager::Instance().KeyEvent(dik, down);
        }
        m_keys.clear();
    }

private:
    std::vector<std::pair<std::uint8_t, bool>> m_keys;
    CDialog& m_dialog;
    LRESULT m_selection = -2;
};

TEST(TypeAhead, DownAfterTabsMovesTheListThatTheTabsFocused) {
    // OK has the first focus; three Tabs reach the device list (Cancel and Configure... come
    // before it; the template's check box is disabled); Down picks its second entry.
    ListDialog dialog;
    std::vector<std::pair<std::uint8_t, bool>> keys;
    for (int i = 0; i < 3; ++i) {
        keys.insert(keys.end(), {{DIK_TAB, true}, {DIK_TAB, false}});
    }
    keys.insert(keys.end(), {{DIK_DOWN, true}, {DIK_DOWN, false}});
    auto display = std::make_unique<BurstDisplay>(std::move(keys), dialog);
    const BurstDisplay& burst = *display;
    platform::WindowManager::Instance().SetDisplay(std::move(display));
    dialog.DoModal();
    EXPECT_EQ(burst.Selection(), 1);
    platform::WindowManager::Instance().SetDisplay(nullptr);
}

}  // namespace
