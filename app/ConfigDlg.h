// The main configuration dialog and its About box.
#pragma once

#include <cstdio>

#include "Afx.h"
#include "resource.h"

class CConfigDlg : public CDialog {
public:
    explicit CConfigDlg(CWnd* pParent = nullptr);
    ~CConfigDlg() override;

    enum { IDD = IDD_CONFIG_DIALOG };

    char m_noDeviceCaption[512];
    char m_noDeviceText[512];
    CButton m_antialiasCheck;
    CComboBox m_deviceCombo;
    CComboBox m_inputCombo;
    HICON m_hIcon;

    BOOL DestroyWindow() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The localization files (localization/).
    void ReadConfigTexts(FILE* stream);
    void ReadKeyboardNames(FILE* stream);
    void ReadJoystickNames(FILE* stream);

    // Graphics device selection (graphics/).
    void FillGraphicsDeviceList();
    bool ProbeAntialiasing();
    void OnSelchangeDeviceCombo();
    void OnAntialiasClicked();

    // Input configuration (input/).
    void FillInputDeviceList();
    void OnConfigureClicked();
    void WriteInputConfig();

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnShowWindow(BOOL bShow, UINT nStatus);

    DECLARE_MESSAGE_MAP()
};

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override;

    enum { IDD = IDD_ABOUTBOX };

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};

// Whether the first-show work (the two device lists) has run: 0 or 1.
extern BYTE g_dialogInitialised;
