// Input configuration: filled in by the input subsystem.
#include "ConfigDlg.h"
#include "InputManager.h"

CInputManager* g_inputManager = nullptr;

CInputManager::CInputManager() = default;
CInputManager::~CInputManager() = default;

void CConfigDlg::FillInputDeviceList() {}
void CConfigDlg::OnConfigureClicked() {}
void CConfigDlg::WriteInputConfig() {}
