// Screen readers on Windows read a dialog through oleacc, whose accessible object of a combo box
// takes its name from the static text before it in the dialog's order, unless a tab stop comes
// between. Where that finds none, the name is given with oleacc's dynamic annotation: the
// control's client object is annotated (IAccPropServices::SetHwndPropStr) with the name, which
// oleacc's proxies then give to every screen reader in place of their own.
//
// oleacc is reached through COM at run time, and COM itself (ole32) is loaded by name: the
// program imports nothing it did not import before, and where either is missing it starts and
// runs as before, its lists unnamed, with nothing shown.
#include "ScreenReader.h"

// Defines the GUIDs that oleacc.h names here, so that nothing of oleacc is linked.
#include <initguid.h>

#include <oleacc.h>

#include "MnemonicText.h"

#include <memory>
#include <string>
#include <type_traits>

namespace {

struct LibraryRelease {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using Library = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryRelease>;

// The function `name` of `module`, of the type that the system header declares it with.
template <typename Function>
Function* Find(HMODULE module, const char* name) {
    const FARPROC found = GetProcAddress(module, name);
    return found ? reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(found)) : nullptr;
}

// A window's text, in the ANSI code page that the program keeps its texts in.
std::string WindowText(HWND window) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Text of the ANSI code page, widened.
std::wstring Widened(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength > 0 ? wideLength : 0), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), wideLength);
    return wide;
}

// COM for the calls of one annotation, from ole32 loaded by name; `services` is null where
// ole32, COM or oleacc's annotation service cannot be had.
class AnnotationServices {
public:
    AnnotationServices() : m_ole32(LoadLibraryA("ole32.dll")) {
        if (!m_ole32) {
            return;
        }
        const auto coInitialize = Find<decltype(::CoInitialize)>(m_ole32.get(), "CoInitialize");
        const auto coCreateInstance =
            Find<decltype(::CoCreateInstance)>(m_ole32.get(), "CoCreateInstance");
        m_coUninitialize = Find<decltype(::CoUninitialize)>(m_ole32.get(), "CoUninitialize");
        if (!coInitialize || !coCreateInstance || !m_coUninitialize) {
            return;
        }
        // The thread may have COM already, in this or another apartment: either serves.
        const HRESULT initialised = coInitialize(nullptr);
        m_initialised = SUCCEEDED(initialised);
        if (FAILED(initialised) && initialised != RPC_E_CHANGED_MODE) {
            return;
        }
        void* services = nullptr;
        if (SUCCEEDED(coCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_IAccPropServices, &services))) {
            m_services = static_cast<IAccPropServices*>(services);
        }
    }

    ~AnnotationServices() {
        // The annotation stays with the window once the service is released.
        if (m_services) {
            m_services->Release();
        }
        if (m_initialised) {
            m_coUninitialize();
        }
    }

    AnnotationServices(const AnnotationServices&) = delete;
    AnnotationServices& operator=(const AnnotationServices&) = delete;

    IAccPropServices* services() const { return m_services; }

private:
    Library m_ole32;  // released last, after COM
    decltype(::CoUninitialize)* m_coUninitialize = nullptr;
    bool m_initialised = false;
    IAccPropServices* m_services = nullptr;
};

}  // namespace

void SetAccessibleLabel(HWND control, HWND label) {
    if (!control || !label) {
        return;
    }
    // Named as the label shows its text, by the rule the Linux platform names it by.
    const std::wstring name = Widened(platform::WithoutMnemonic(WindowText(label)));
    const AnnotationServices annotation;
    if (IAccPropServices* services = annotation.services()) {
        // A failure leaves the control as oleacc names it, unnamed: nothing to tell the player.
        services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                 PROPID_ACC_NAME, name.c_str());
    }
}
