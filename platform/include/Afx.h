// The application framework the program is written against: the subset of the MFC classes,
// macros and helpers that it uses, declared here from what it needs. Implemented by
// platform/afx over the Win32 API alone: user32 on Windows, platform/user elsewhere.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Win32.h"

class CCmdTarget;
class CWnd;
class CMenu;
class CWinApp;

// ---- Message maps --------------------------------------------------------------------------
// Each entry binds a message (and, for WM_COMMAND, a notification code and a control id) to a
// small thunk that casts the target to the class that declared the map and calls its handler
// with the message's arguments unpacked.
using AFX_HANDLER = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    AFX_HANDLER pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// clang-format off
#define DECLARE_MESSAGE_MAP()                        \
protected:                                           \
    static const AFX_MSGMAP* GetThisMessageMap();    \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }   \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                   \
        using ThisClass [[maybe_unused]] = theClass;                                    \
        using TheBaseClass [[maybe_unused]] = baseClass;                                \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {
#define END_MESSAGE_MAP()                                                           \
    {0, 0, 0, nullptr}                                                              \
    }                                                                               \
    ;                                                                               \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &messageEntries[0]}; \
    return &messageMap;                                                             \
    }

#define CONFIG_AFX_THUNK(body) \
    [](CCmdTarget * target, [[maybe_unused]] WPARAM wParam, [[maybe_unused]] LPARAM lParam) -> LRESULT { \
        [[maybe_unused]] auto* self = static_cast<ThisClass*>(target);                      \
        body;                                                                               \
    }

#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, BN_CLICKED, static_cast<UINT>(id), CONFIG_AFX_THUNK(self->memberFxn(); return 0)},
#define ON_BN_CLICKED(id, memberFxn) \
    {WM_COMMAND, BN_CLICKED, static_cast<UINT>(id), CONFIG_AFX_THUNK(self->memberFxn(); return 0)},
#define ON_CBN_SELCHANGE(id, memberFxn) \
    {WM_COMMAND, CBN_SELCHANGE, static_cast<UINT>(id), CONFIG_AFX_THUNK(self->memberFxn(); return 0)},
#define ON_WM_SYSCOMMAND()                                                             \
    {WM_SYSCOMMAND, 0, 0, CONFIG_AFX_THUNK(self->OnSysCommand(static_cast<UINT>(wParam), lParam); \
                                           return 0)},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, CONFIG_AFX_THUNK(self->OnPaint(); return 0)},
#define ON_WM_QUERYDRAGICON() \
    {WM_QUERYDRAGICON, 0, 0,  \
     CONFIG_AFX_THUNK(return reinterpret_cast<LRESULT>(self->OnQueryDragIcon()))},
#define ON_WM_SHOWWINDOW()                                                                   \
    {WM_SHOWWINDOW, 0, 0,                                                                    \
     CONFIG_AFX_THUNK(self->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); \
                      return 0)},
#define ON_WM_TIMER() \
    {WM_TIMER, 0, 0, CONFIG_AFX_THUNK(self->OnTimer(static_cast<UINT_PTR>(wParam)); return 0)},
#define ON_WM_HELPINFO() \
    {WM_HELP, 0, 0,      \
     CONFIG_AFX_THUNK(return self->OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam)))},

// clang-format on

// ---- Strings and arrays ---------------------------------------------------------------------
class CString {
public:
    CString() = default;
    CString(LPCSTR text) : m_text(text ? text : "") {}  // NOLINT(google-explicit-constructor)
    BOOL LoadString(UINT id);
    BOOL IsEmpty() const { return m_text.empty(); }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    operator LPCSTR() const { return m_text.c_str(); }  // NOLINT(google-explicit-constructor)

private:
    std::string m_text;
};

// An array of untyped pointers; it never owns what they point at.
class CPtrArray {
public:
    CPtrArray() = default;
    CPtrArray(const CPtrArray&) = delete;
    CPtrArray& operator=(const CPtrArray&) = delete;
    ~CPtrArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    INT_PTR Add(void* element);
    void* GetAt(INT_PTR index) const;
    void*& ElementAt(INT_PTR index);
    void* operator[](INT_PTR index) const { return GetAt(index); }
    void*& operator[](INT_PTR index) { return ElementAt(index); }
    void RemoveAll() { m_data.clear(); }

private:
    std::vector<void*> m_data;
};

// ---- Command targets and windows -----------------------------------------------------------
class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Looks the message up in this object's message map and its base maps; calls the handler
    // and stores its result when one is found.
    bool DispatchToMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }  // NOLINT(google-explicit-constructor)

    BOOL Attach(HWND hwnd);
    HWND Detach();

    // The window procedure: the message map first, then the system's default handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The message map, then the framework's own routing; FALSE when nothing handled it.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual BOOL DestroyWindow();
    virtual void DoDataExchange(CDataExchange* dx);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SetWindowText(LPCSTR text);
    int GetWindowText(LPSTR buffer, int size) const;
    void SetDlgItemText(int id, LPCSTR text);
    CWnd* GetDlgItem(int id) const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int command);
    BOOL IsIconic() const;
    void GetClientRect(LPRECT rect) const;
    CMenu* GetSystemMenu(BOOL revert);
    HICON SetIcon(HICON icon, BOOL bigIcon);
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc);
    BOOL KillTimer(UINT_PTR id);
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);

    // Default handling of the message being processed.
    LRESULT Default();

protected:
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    void OnShowWindow(BOOL show, UINT status);
    void OnTimer(UINT_PTR id);
    BOOL OnHelpInfo(HELPINFO* info);
    virtual void OnNcDestroy();

private:
    friend class CDialog;
    friend class CWndProcedure;
    MSG m_currentMsg{};
    std::unique_ptr<CMenu> m_systemMenu;
    mutable std::vector<std::unique_ptr<CWnd>> m_temporaryItems;
};

class CMenu {
public:
    HMENU m_hMenu = nullptr;
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr);
};

class CButton : public CWnd {
public:
    int GetCheck() const;
    void SetCheck(int check);
};

class CComboBox : public CWnd {
public:
    int AddString(LPCSTR text);
    int SetCurSel(int index);
    int GetCurSel() const;
    int GetCount() const;
    int GetLBText(int index, LPSTR buffer) const;
};

class CPaintDC {
public:
    explicit CPaintDC(CWnd* wnd);
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    ~CPaintDC();

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }  // NOLINT(google-explicit-constructor)
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

    HDC m_hDC = nullptr;

private:
    HWND m_hWnd;
    PAINTSTRUCT m_ps{};
};

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    void EndDialog(int result);
    // Pumps messages until EndDialog or until the dialog is gone; a quit request met on the
    // way is posted again for the loops outside, and the result is then -1.
    INT_PTR RunModalLoop();
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    UINT m_nIDHelp;
    UINT m_lpszTemplateName;
    CWnd* m_pParentWnd;
    INT_PTR m_nModalResult = -1;
    BOOL m_bContinueModal = FALSE;

    DECLARE_MESSAGE_MAP()
};

void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// ---- The application -----------------------------------------------------------------------
constexpr UINT ID_HELP = 57670;

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual int Run();

    HICON LoadIcon(UINT id) const;
    BOOL Enable3dControlsStatic();
    void OnHelp();

    CWnd* m_pMainWnd = nullptr;
    LPCSTR m_pszAppName = nullptr;
    HINSTANCE m_hInstance = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    friend int AfxWinMain(int argc, char** argv);
    std::string m_title;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);

// The framework's entry point: sets up the platform from the environment, then runs the
// application object's InitInstance (and its message loop when that returns TRUE).
int AfxWinMain(int argc, char** argv);
