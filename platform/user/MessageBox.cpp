// Message boxes: their buttons, and the modal loop that shows one and waits for the answer.
#include "WindowManager.h"

#include "Geometry.h"

namespace platform {

std::vector<MessageBoxButton> MessageBoxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO:
            return {{IDYES, "Yes"}, {IDNO, "No"}};
        default:
            return {{IDOK, "OK"}};
    }
}

int WindowManager::RunMessageBox(HWND owner, std::string text, std::string caption, UINT type) {
    auto box = std::make_unique<Window>();
    box->handle = NewHandle();
    box->kind = WindowKind::MessageBox;
    box->parent = Find(owner) ? owner : nullptr;
    box->text = std::move(caption);
    box->boxText = std::move(text);
    box->boxType = type;
    box->style = WS_POPUP | WS_CAPTION;
    const Window* ownerWindow = Find(box->parent);
    RECT area{0, 0, 1024, 768};
    if (m_display) {
        area = {0, 0, m_display->Screen().width, m_display->Screen().height};
    }
    if (ownerWindow) {
        area = ownerWindow->rect;
    }
    box->rect = {area.left + (Width(area) - 300) / 2, area.top + (Height(area) - 100) / 2, 0, 0};
    box->rect.right = box->rect.left + 300;
    box->rect.bottom = box->rect.top + 100;
    const HWND handle = box->handle;
    Add(std::move(box));
    m_topLevel.push_back(handle);

    const bool disableOwner = ownerWindow && ownerWindow->enabled;
    const HWND ownerHandle = ownerWindow ? ownerWindow->handle : nullptr;
    if (disableOwner) {
        SetEnabled(ownerHandle, false);
    }
    const HWND previousFocus = m_focus;
    Window& shown = *Find(handle);
    shown.visible = true;
    Notify(shown, Change::Shown);
    SetFocus(handle);

    const UINT buttonType = type;
    auto keys = [this, handle, buttonType](MSG* msg) -> BOOL {
        if (msg->message == WM_KEYDOWN && DialogOf(msg->hwnd) == handle) {
            const auto buttons = MessageBoxButtons(buttonType);
            if (msg->wParam == VK_RETURN || msg->wParam == VK_SPACE) {
                AnswerMessageBox(handle, buttons.front().id);
                return TRUE;
            }
            if (msg->wParam == VK_ESCAPE) {
                for (const auto& button : buttons) {
                    if (button.id == IDCANCEL || buttons.size() == 1) {
                        AnswerMessageBox(handle, button.id);
                    }
                }
                return TRUE;
            }
        }
        return FALSE;
    };
    int answer = IDOK;
    while (true) {
        Window* window = Find(handle);
        if (!window) {
            break;
        }
        if (window->modalEnded) {
            answer = static_cast<int>(window->modalResult);
            break;
        }
        PumpOnce(keys);
    }
    if (disableOwner && Find(ownerHandle)) {
        SetEnabled(ownerHandle, true);
    }
    Destroy(handle);
    if (previousFocus && Find(previousFocus)) {
        SetFocus(previousFocus);
    }
    return answer;
}

}  // namespace platform
