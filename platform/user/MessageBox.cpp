// Message boxes: their buttons, and the modal loop that shows one and waits for the answer.
#include "WindowManager.h"

namespace platform {
namespace {

// A message box's client area, in pixels.
constexpr int kMessageBoxWidth = 300;
constexpr int kMessageBoxHeight = 100;

}  // namespace

// Never returns an empty list, and the order counts: RunMessageBox gives the first button's id as
// the answer to Enter and Space. Types without a case here get a lone OK.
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

// The answer Escape gives: IDCANCEL where there is such a button, or the only button's id, so a
// plain OK box gives IDOK. MB_YESNO has neither and yields 0, which leaves the box open.
int CancelAnswer(UINT type) {
    const auto buttons = MessageBoxButtons(type);
    for (const auto& button : buttons) {
        if (button.id == IDCANCEL || buttons.size() == 1) {
            return button.id;
        }
    }
    return 0;
}

int WindowManager::RunMessageBox(HWND owner, std::string text, std::string caption, UINT type) {
    auto box = std::make_unique<Window>();
    box->handle = m_tree.NewHandle();
    box->kind = WindowKind::MessageBox;
    box->parent = Find(owner) ? owner : nullptr;
    box->text = std::move(caption);
    box->boxText = std::move(text);
    box->boxType = type;
    box->style = WS_POPUP | WS_CAPTION;
    const Window* ownerWindow = Find(box->parent);
    box->rect = CentredOver(box->parent, kMessageBoxWidth, kMessageBoxHeight);
    const HWND handle = box->handle;
    m_tree.Add(std::move(box));

    // Only an owner that was enabled is disabled here and enabled again at the end; one already
    // disabled, say by an outer modal box, stays so.
    const bool disableOwner = ownerWindow && ownerWindow->enabled;
    const HWND ownerHandle = ownerWindow ? ownerWindow->handle : nullptr;
    if (disableOwner) {
        SetEnabled(ownerHandle, false);
    }
    const HWND previousFocus = m_focus.Window();
    Window& shown = *Find(handle);
    shown.visible = true;
    Notify(shown, Change::Shown);
    SetFocus(handle);

    const UINT buttonType = type;
    // Runs in PumpOnce before dispatch; TRUE keeps the message from the window's procedure. Escape
    // is swallowed even when it answers nothing.
    auto keys = [this, handle, buttonType](MSG* msg) -> BOOL {
        if (msg->message == WM_KEYDOWN && DialogOf(msg->hwnd) == handle) {
            const auto buttons = MessageBoxButtons(buttonType);
            if (msg->wParam == VK_RETURN || msg->wParam == VK_SPACE) {
                AnswerMessageBox(handle, buttons.front().id);
                return TRUE;
            }
            if (msg->wParam == VK_ESCAPE) {
                if (const int answer = CancelAnswer(buttonType)) {
                    AnswerMessageBox(handle, answer);
                }
                return TRUE;
            }
        }
        return FALSE;
    };
    int answer = IDOK;
    while (true) {
        // Looked up afresh on each pass, since a message handled in PumpOnce may have destroyed
        // the box; the answer is then still IDOK.
        Window* window = Find(handle);
        if (!window) {
            break;
        }
        if (window->modalEnded) {
            answer = static_cast<int>(window->modalResult);
            break;
        }
        if (!PumpOnce(keys)) {
            answer = 0;  // a quit request: the box ends unanswered, and the quit waits outside
            break;
        }
    }
    // The owner may have gone while the loop ran, so its handle is looked up again, as is the
    // earlier focus below.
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
