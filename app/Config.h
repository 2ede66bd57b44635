// The application object and the action-name lists, which live from before the framework
// starts until the process ends.
#pragma once

#include "Afx.h"

class CConfigApp : public CWinApp {
public:
    CConfigApp();
    ~CConfigApp() override;

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CConfigApp g_app;

// One heap string (char[]) per game action, in the order of their .lan files. The lists do not
// own the strings: InitInstance deletes them once the dialog has closed.
extern CPtrArray g_keyboardActionNames;
extern CPtrArray g_joystickActionNames;
