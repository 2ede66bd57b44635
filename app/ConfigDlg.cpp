#include "ConfigDlg.h"

#include <cstdio>
#include <cstring>

#include "Config.h"
#include "InputManager.h"
#include "ScreenReader.h"

BYTE g_dialogInitialised = 0;

// ---- About box -----------------------------------------------------------------------------

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX, nullptr) {}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()

// ---- Main dialog ---------------------------------------------------------------------------

namespace {

// Shown if no graphics device qualifies before Config.lan has given the localized texts.
constexpr char kDefaultNoDeviceCaption[] = "Config";
constexpr char kDefaultNoDeviceText[] = "No usable 3D graphics device was found.";

}  // namespace

CConfigDlg::CConfigDlg(CWnd* pParent) : CDialog(IDD_CONFIG_DIALOG, pParent) {
    std::strcpy(m_noDeviceCaption, kDefaultNoDeviceCaption);
    std::strcpy(m_noDeviceText, kDefaultNoDeviceText);
    m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

CConfigDlg::~CConfigDlg() = default;

void CConfigDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ANTIALIAS_CHECK, m_antialiasCheck);
    DDX_Control(pDX, IDC_DEVICE_COMBO, m_deviceCombo);
    DDX_Control(pDX, IDC_INPUT_COMBO, m_inputCombo);
}

BEGIN_MESSAGE_MAP(CConfigDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_CBN_SELCHANGE(IDC_DEVICE_COMBO, OnSelchangeDeviceCombo)
ON_WM_SHOWWINDOW()
ON_BN_CLICKED(IDC_CONFIGURE_BUTTON, OnConfigureClicked)
ON_BN_CLICKED(IDC_ANTIALIAS_CHECK, OnAntialiasClicked)
END_MESSAGE_MAP()

BOOL CConfigDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    // "About Config..." at the end of the system menu.
    CMenu* pSysMenu = GetSystemMenu(FALSE);
    if (pSysMenu != nullptr) {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUTBOX);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // The .lan files are read in text mode; a folder, a pipe or a device counts as a file that
    // cannot be opened.
    const char* failure = nullptr;
    if (FILE* stream = fopen("Config.lan", "rt")) {
        ReadConfigTexts(stream);
        fclose(stream);  // NOLINT(cert-err33-c): read only, nothing to lose
        if (FILE* keyboard = fopen("keyboard.lan", "rt")) {
            ReadKeyboardNames(keyboard);
            fclose(keyboard);  // NOLINT(cert-err33-c): read only, nothing to lose
            if (FILE* joystick = fopen("joystick.lan", "rt")) {
                ReadJoystickNames(joystick);
                fclose(joystick);  // NOLINT(cert-err33-c): read only, nothing to lose
            } else {
                failure = "Error! Could not open localization file! (joystick.lan)";
            }
        } else {
            failure = "Error! Could not open localization file! (keyboard.lan)";
        }
    } else {
        failure = "Error! Could not open localization file!";
    }

    if (failure != nullptr) {
        // Fatal: the box, then a quit request that ends the modal loop before it starts.
        MessageBox(failure, "Fatal Error!", MB_ICONERROR);
        PostQuitMessage(0);
        return FALSE;
    }

    // The two lists have no text of their own, and Configure... stands between each list and
    // the text above it in the dialog's order, so screen readers would find no name for them:
    // each is named by that text, now that Config.lan has given it.
    SetAccessibleLabel(m_deviceCombo.GetSafeHwnd(), ::GetDlgItem(m_hWnd, IDC_DEVICE_LABEL));
    SetAccessibleLabel(m_inputCombo.GetSafeHwnd(), ::GetDlgItem(m_hWnd, IDC_INPUT_LABEL));

    g_dialogInitialised = 0;
    return TRUE;
}

void CConfigDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
    CDialog::OnShowWindow(bShow, nStatus);
    if (g_dialogInitialised == 0) {
        FillGraphicsDeviceList();
        FillInputDeviceList();
        g_dialogInitialised = 1;
    }
}

void CConfigDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

void CConfigDlg::OnPaint() {
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

        // The icon in the middle of the client area.
        const int cxIcon = GetSystemMetrics(SM_CXICON);
        const int cyIcon = GetSystemMetrics(SM_CYICON);
        RECT rect;
        GetClientRect(&rect);
        const int x = (rect.right - rect.left - cxIcon + 1) / 2;
        const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

HCURSOR CConfigDlg::OnQueryDragIcon() {
    return static_cast<HCURSOR>(m_hIcon);
}

BOOL CConfigDlg::DestroyWindow() {
    if (g_inputManager != nullptr) {
        delete g_inputManager;
    }
    return CDialog::DestroyWindow();
}

void CConfigDlg::OnOK() {
    CDialog::OnOK();
    WriteInputConfig();
}
