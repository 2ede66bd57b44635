// msaa-names.exe: what Windows' accessibility (MSAA, oleacc) tells a screen reader of a window
// of another program: the window and its controls, in their order, with their roles and names.
//
//   msaa-names.exe CAPTION [SECONDS]
//
// Waits up to SECONDS (10) for a top-level window named CAPTION, then prints one line for the
// window's client object and one for each of its children, as AccessibleChildren gives them:
// the role's text (GetRoleText), the name in quotes, and where a call failed, what it answered:
//
//   dialog "Quillmoor configuration utility"
//     push button "OK"
//
// Texts are printed in UTF-8. Exit status 0, 1 when there is no such window or its object
// cannot be had, 2 for wrong arguments.
#include <windows.h>

#include <oleacc.h>

#include <cstdio>

#include "WaitForWindow.h"
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text, int length) {
    if (length <= 0) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::string Failed(const char* what, HRESULT result) {
    char text[64];
    std::snprintf(text, sizeof text, "%s 0x%08lX", what, static_cast<unsigned long>(result));
    return text;
}

// "ROLE "NAME"" of an object's own self, or what the calls answered instead.
std::string Describe(IAccessible* object) {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;

    std::string line;
    VARIANT role;
    VariantInit(&role);
    HRESULT result = object->get_accRole(self, &role);
    if (result == S_OK && role.vt == VT_I4) {
        char text[128] = {};
        GetRoleTextA(static_cast<DWORD>(role.lVal), text, sizeof text);
        line = text;
    } else {
        line = Failed("get_accRole", result);
    }
    VariantClear(&role);

    BSTR name = nullptr;
    result = object->get_accName(self, &name);
    if (result == S_OK && name) {
        line += " \"" + Utf8(name, static_cast<int>(SysStringLen(name))) + "\"";
    } else if (result == S_FALSE) {
        line += " \"\"";  // no name
    } else {
        line += " " + Failed("get_accName", result);
    }
    SysFreeString(name);
    return line;
}

// A child as AccessibleChildren gives it: an object of its own (the child window's), whose
// client object tells the control's role and name; or an element of the parent's.
std::string DescribeChild(VARIANT& child) {
    if (child.vt == VT_DISPATCH && child.pdispVal) {
        IAccessible* object = nullptr;
        HWND window = nullptr;
        if (SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IAccessible),
                                                     reinterpret_cast<void**>(&object)))) {
            WindowFromAccessibleObject(object, &window);
        }
        std::string line;
        IAccessible* client = nullptr;
        if (window && AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                                 __uuidof(IAccessible),
                                                 reinterpret_cast<void**>(&client)) == S_OK) {
            line = Describe(client);
            client->Release();
        } else if (object) {
            line = Describe(object);
        } else {
            line = "no IAccessible";
        }
        if (object) {
            object->Release();
        }
        return line;
    }
    if (child.vt == VT_I4) {
        char text[64];
        std::snprintf(text, sizeof text, "element %ld of its parent", child.lVal);
        return text;
    }
    return "a child of type " + std::to_string(child.vt);
}

}  // namespace

int main(int argc, char** argv) {
    const auto [window, status] =
        WaitForCommandLineWindow(argc, argv, 1, "msaa-names.exe CAPTION [SECONDS]");
    if (!window) {
        return status;
    }
    CoInitialize(nullptr);
    IAccessible* client = nullptr;
    const HRESULT result =
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&client));
    if (result != S_OK || !client) {
        std::printf("%s\n", Failed("AccessibleObjectFromWindow", result).c_str());
        CoUninitialize();
        return 1;
    }
    std::printf("%s\n", Describe(client).c_str());

    LONG count = 0;
    client->get_accChildCount(&count);
    std::vector<VARIANT> children(static_cast<std::size_t>(count > 0 ? count : 0));
    LONG obtained = 0;
    const HRESULT listed =
        count > 0 ? AccessibleChildren(client, 0, count, children.data(), &obtained) : S_OK;
    if (FAILED(listed)) {
        std::printf("  %s\n", Failed("AccessibleChildren", listed).c_str());
    }
    for (LONG i = 0; i < obtained; ++i) {
        std::printf("  %s\n", DescribeChild(children[static_cast<std::size_t>(i)]).c_str());
        VariantClear(&children[static_cast<std::size_t>(i)]);
    }
    client->Release();
    CoUninitialize();
    return 0;
}
