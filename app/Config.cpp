#include "Config.h"

#include "ConfigDlg.h"
#include "DeviceConfigFile.h"

// Constructed in this order before the framework starts, destroyed in reverse at exit.
CConfigApp g_app;  // NOLINT(cert-err58-cpp): the framework finds its one application here
CPtrArray g_keyboardActionNames;
CPtrArray g_joystickActionNames;

BEGIN_MESSAGE_MAP(CConfigApp, CWinApp)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CConfigApp::CConfigApp() : CWinApp(nullptr) {}

CConfigApp::~CConfigApp() = default;

BOOL CConfigApp::InitInstance() {
    Enable3dControlsStatic();

    CConfigDlg dlg(nullptr);
    m_pMainWnd = &dlg;  // cppcheck-suppress danglingLifetime ; the framework forgets it with dlg
    const INT_PTR nResponse = dlg.DoModal();
    // Only OK hands the graphics choice to the game; Cancel, the Close box and a quit request
    // during start-up (-1) write nothing.
    if (nResponse == IDOK) {
        WriteDeviceConfig();
    }

    for (INT_PTR i = 0; i < g_keyboardActionNames.GetSize(); i++) {
        delete[] static_cast<char*>(g_keyboardActionNames[i]);
    }
    for (INT_PTR i = 0; i < g_joystickActionNames.GetSize(); i++) {
        delete[] static_cast<char*>(g_joystickActionNames[i]);
    }
    // FALSE: the framework ends without entering its message loop.
    return FALSE;
}
