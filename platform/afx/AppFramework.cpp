#include <string>

#include "AfxInternal.h"

namespace {

CWinApp* g_currentApp = nullptr;
std::string g_title;

// The executable's file name without its directory and extension.
std::string TitleFromPath(const char* path) {
    std::string name = path ? path : "";
    if (auto slash = name.find_last_of("/\\"); slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return name;
}

}  // namespace

const std::string& platform::afx::ApplicationTitle() {
    return g_title;
}

CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName) {
    g_currentApp = this;
}

CWinApp::~CWinApp() {
    if (g_currentApp == this) {
        g_currentApp = nullptr;
    }
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

BOOL CWinApp::InitInstance() {
    return TRUE;
}
int CWinApp::ExitInstance() {
    return 0;
}

int CWinApp::Run() {
    MSG msg;
    while (::GetMessage(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return ExitInstance();
}

HICON CWinApp::LoadIcon(UINT id) const {
    return ::LoadIcon(m_hInstance, MAKEINTRESOURCE(static_cast<int>(id)));
}

BOOL CWinApp::Enable3dControlsStatic() {
    return TRUE;
}

void CWinApp::OnHelp() {
    // The help file is named after the program and lies beside it.
    const std::string helpFile = g_title + ".HLP";
    ::WinHelp(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, helpFile.c_str(), HELP_FINDER, 0);
}

CWinApp* AfxGetApp() {
    return g_currentApp;
}

CWnd* AfxGetMainWnd() {
    return g_currentApp ? g_currentApp->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
    return ::GetModuleHandle(nullptr);
}

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
    CWnd* main = AfxGetMainWnd();
    HWND owner = main && ::IsWindow(main->m_hWnd) ? main->m_hWnd : nullptr;
    // A quit request already posted (the main window has gone) would end the box before the
    // person saw it: it waits outside the queue while the box shows, and is posted again.
    MSG quit{};
    const bool quitPending = ::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    const int answer = ::MessageBox(owner, text, g_title.c_str(), type);
    if (quitPending) {
        ::PostQuitMessage(static_cast<int>(quit.wParam));
    }
    return answer;
}

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (!app) {
        return 1;
    }
    g_title = TitleFromPath(argc > 0 ? argv[0] : nullptr);
    app->m_title = app->m_pszAppName ? app->m_pszAppName : g_title;
    if (app->m_pszAppName) {
        g_title = app->m_pszAppName;
    }
    app->m_pszAppName = app->m_title.c_str();
    app->m_hInstance = AfxGetInstanceHandle();
    if (!app->InitInstance()) {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) {
            app->m_pMainWnd->DestroyWindow();
        }
        return app->ExitInstance();
    }
    return app->Run();
}
