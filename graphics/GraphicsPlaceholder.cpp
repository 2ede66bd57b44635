// Graphics device selection: filled in by the graphics subsystem.
#include "ConfigDlg.h"
#include "DeviceConfigFile.h"

void CConfigDlg::FillGraphicsDeviceList() {}
bool CConfigDlg::ProbeAntialiasing() { return false; }
void CConfigDlg::OnSelchangeDeviceCombo() {}
void CConfigDlg::OnAntialiasClicked() {}
void WriteDeviceConfig() {}
