// What the real window tells a screen reader, read through Qt's accessibility as its AT-SPI
// bridge reads it: a dialog of its own, made from a template of this test, whose controls
// name each other as the window manager's rules say (platform/user/Accessibility.h). The
// program's own dialogs are read through AT-SPI by tests/e2e/accessibility; this dialog has
// what they lack, lists with labels.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>

#include "QtStartup.h"
#include "Resources.h"
#include "ScreenReader.h"
#include "WidgetHandle.h"
#include "WindowManager.h"

namespace {

constexpr int kDialogId = 500;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The order here matters, since a list can take its name from the text before it. List 11 comes
// right after static 10 and gets its text as a label, while list 13 comes after button 12, a tab
// stop, and starts without one. The texts also cover both uses of the ampersand: "&g" marks a
// mnemonic and "&&" stands for one literal "&".
const DLGITEM_RESOURCE kItems[] = {
    {CONTROL_CLASS::Static, 10, "Select &graphic device:", 7, 7, 100, 10, kChild | WS_GROUP, 0},
    {CONTROL_CLASS::ComboBox, 11, "", 7, 20, 100, 40, kChild | CBS_DROPDOWN | WS_TABSTOP, 0},
    {CONTROL_CLASS::Button, 12, "&Configure...", 120, 20, 50, 14, kChild | WS_TABSTOP, 0},
    {CONTROL_CLASS::ComboBox, 13, "", 7, 40, 100, 40, kChild | CBS_DROPDOWN | WS_TABSTOP, 0},
    {CONTROL_CLASS::Button, 14, "Fish && Chips", 120, 40, 80, 13,
     kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
};
const DIALOG_RESOURCE kDialogs[] = {
    {kDialogId, false, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 0, 0, 0, 200, 70,
     "Labelled lists", "MS Sans Serif", 8, 0, 0, 1, kItems, std::size(kItems)},
};

}  // namespace

// This test's resources in place of the program's.
const RESOURCE_TABLE g_resourceTable = {kDialogs, std::size(kDialogs), nullptr, 0, nullptr, 0,
                                        nullptr};

namespace {

using platform::WindowManager;

// The display is started once for the suite, but each test gets a newly created dialog, so texts
// and labels changed by one test do not reach the next.
class QtAccessibilityTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Qt chooses its platform plugin when the application object is built, so this must come
        // before StartQtDisplay. The final 1 replaces a value already in the environment, and the
        // tests need no screen.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::string error;
        auto display = platform::qt::StartQtDisplay(s_argc, s_argv, &error);
        ASSERT_TRUE(display) << error;
        WindowManager::Instance().SetDisplay(std::move(display));
    }

    void SetUp() override {
        auto& manager = WindowManager::Instance();
        m_dialog = manager.CreateDialogWindow(kDialogId, nullptr, nullptr);
        // A fatal failure here keeps the test body from running with a null dialog.
        ASSERT_TRUE(m_dialog);
        const HWND device = manager.ControlById(m_dialog, 11);
        // The single "&" is deliberate: a list entry must be read out as it stands, whereas in a
        // label it would mark a mnemonic.
        manager.Send(device, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Direct3D T&L HAL"));
        manager.Send(device, CB_SETCURSEL, 0, 0);
        manager.Show(m_dialog, SW_SHOW);
    }

    void TearDown() override { WindowManager::Instance().Destroy(m_dialog); }

    // The widget that shows the window itself (not a part of one, such as the dialog's menu).
    static bool Shows(QWidget* widget, HWND window) {
        return widget->property("configWindow").isValid() &&
               platform::qt::HandleOf(widget) == window;
    }

    // Finds the top-level widget that shows m_dialog, then searches its descendants at any depth
    // for the one that shows the window asked for. Gives null when no widget shows it, so callers
    // assert before using the result.
    QAccessibleInterface* Accessible(HWND window) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!Shows(top, m_dialog)) {
                continue;
            }
            if (window == m_dialog) {
                return QAccessible::queryAccessibleInterface(top);
            }
            for (QWidget* child : top->findChildren<QWidget*>()) {
                if (Shows(child, window)) {
                    return QAccessible::queryAccessibleInterface(child);
                }
            }
        }
        return nullptr;
    }

    QAccessibleInterface* Control(int id) {
        return Accessible(WindowManager::Instance().ControlById(m_dialog, id));
    }

    // Gives the label only when there is exactly one; none and several both come back as null.
    static QAccessibleInterface* LabelOf(QAccessibleInterface* control) {
        const auto relations = control->relations(QAccessible::Label);
        return relations.size() == 1 ? relations.front().first : nullptr;
    }

    HWND m_dialog = nullptr;
    // QApplication keeps referring to argc and argv for as long as it lives, so these are static
    // rather than locals of SetUpTestSuite. The name is a writable array because argv holds
    // non-const char pointers.
    static inline int s_argc = 1;
    static inline char s_name[] = "qt_accessibility_tests";
    static inline char* s_argv[] = {s_name, nullptr};
};

TEST_F(QtAccessibilityTest, DialogIsADialogNamedByItsCaption) {
    QAccessibleInterface* dialog = Accessible(m_dialog);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), "Labelled lists");
    // The children in the dialog's order.
    ASSERT_EQ(dialog->childCount(), 5);
    // Children count from 0 in template order, so 0, 2 and 4 are controls 10, 12 and 14. The
    // mnemonic mark is gone from the first two names, and "&&" has become "&" in the last.
    EXPECT_EQ(dialog->child(0)->text(QAccessible::Name), "Select graphic device:");
    EXPECT_EQ(dialog->child(2)->text(QAccessible::Name), "Configure...");
    EXPECT_EQ(dialog->child(4)->text(QAccessible::Name), "Fish & Chips");
}

TEST_F(QtAccessibilityTest, ListIsNamedAndLabelledByTheTextBeforeIt) {
    QAccessibleInterface* list = Control(11);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::ComboBox);
    EXPECT_EQ(list->text(QAccessible::Name), "Select graphic device:");
    EXPECT_EQ(list->text(QAccessible::Value), "Direct3D T&L HAL");
    QAccessibleInterface* label = LabelOf(list);
    ASSERT_TRUE(label);
    // Comparing the QObjects behind the interfaces shows that the label is the very widget of
    // control 10, not just something with the same text.
    EXPECT_EQ(label->object(), Control(10)->object());
}

TEST_F(QtAccessibilityTest, ListAfterATabStopHasNoLabel) {
    QAccessibleInterface* list = Control(13);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->text(QAccessible::Name), "");
    EXPECT_EQ(LabelOf(list), nullptr);
}

TEST_F(QtAccessibilityTest, ListAfterATabStopIsNamedByTheLabelTheProgramGivesIt) {
    auto& manager = WindowManager::Instance();
    // The labelled control goes first and its label second. The dialog is already showing, so the
    // new relation must take effect on a live window.
    SetAccessibleLabel(manager.ControlById(m_dialog, 13), manager.ControlById(m_dialog, 10));
    QAccessibleInterface* list = Control(13);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->text(QAccessible::Name), "Select graphic device:");
    QAccessibleInterface* label = LabelOf(list);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->object(), Control(10)->object());
    // The label labels both lists: the one after it and the one it was given.
    QList<QObject*> labelled;
    for (const auto& [other, relation] : Control(10)->relations(QAccessible::Labelled)) {
        EXPECT_EQ(relation, QAccessible::Labelled);
        labelled.append(other->object());
    }
    // The comparison depends on order: 11, then 13.
    EXPECT_EQ(labelled, (QList<QObject*>{Control(11)->object(), Control(13)->object()}));
    // The name follows the label's text.
    manager.SetText(manager.ControlById(m_dialog, 10), "&Grafikkarte:");
    // The interface was fetched before the text changed, so it must give the current name and not
    // one remembered from the first reading.
    EXPECT_EQ(list->text(QAccessible::Name), "Grafikkarte:");
}

TEST_F(QtAccessibilityTest, NamesFollowTheTexts) {
    auto& manager = WindowManager::Instance();
    manager.SetText(manager.ControlById(m_dialog, 10), "&Grafikkarte:");
    manager.SetText(manager.ControlById(m_dialog, 12), "&Belegen...");
    manager.SetText(m_dialog, "Beschriftete Listen");
    // Nothing set a text on list 11 itself; its new name can only come through label 10.
    EXPECT_EQ(Control(11)->text(QAccessible::Name), "Grafikkarte:");
    EXPECT_EQ(Control(12)->text(QAccessible::Name), "Belegen...");
    EXPECT_EQ(Accessible(m_dialog)->text(QAccessible::Name), "Beschriftete Listen");
}

}  // namespace
