// The input device manager: every opened keyboard and joystick with its bindings.
#pragma once

#include "Afx.h"

class CInputManager {
public:
    CInputManager();
    virtual ~CInputManager();

    CPtrArray m_devices;
};

extern CInputManager* g_inputManager;
