// The framework's main window: InitInstance points m_pMainWnd at a window on its own stack, and
// AfxWinMain destroys the main window that InitInstance leaves behind. A main window that goes
// without ever having had a window (a dialog that could not be created) must be forgotten as it
// goes, or AfxWinMain reads it from a stack frame that has ended.
#include <gtest/gtest.h>

#include "Afx.h"

namespace {

class AppWhoseMainWindowNeverOpened : public CWinApp {
public:
    BOOL InitInstance() override {
        CWnd window;
        m_pMainWnd = &window;
        return FALSE;
    }
};

TEST(MainWindow, IsForgottenWhenItGoesWithoutEverHavingAWindow) {
    AppWhoseMainWindowNeverOpened app;
    AfxWinMain(0, nullptr);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

}  // namespace
