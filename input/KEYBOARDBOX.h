// The key capture box: a caption bar that waits until a key of the keyboard is pressed and
// released, and ends with the key's code.
#pragma once

#include "Afx.h"
#include "DirectInput.h"
#include "resource.h"

class CKeyboardBox : public CDialog {
public:
    explicit CKeyboardBox(CWnd* pParent = nullptr);
    ~CKeyboardBox() override;

    enum { IDD = IDD_KEYBOARDBOX };

    std::int32_t m_deviceIndex = 0;      // position of the keyboard in g_inputManager's list
    const char* m_actionName = nullptr;  // the caption; not owned
    BYTE m_keySeen = 0;                  // a key has been seen down during this capture
    BYTE m_capturedCode = 0;             // code of the latest key seen down
    // Ticks in a row at which the device could not be acquired again (unplugged).
    int m_goneTicks = 0;
    // The box ended as Cancel would, capturing nothing, because its device could not be
    // acquired again for kGoneTicks ticks in a row; DoModal then answers IDCANCEL.
    BYTE m_deviceGone = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;  // ignored: a Close must not end the box

    void OnTimer(UINT_PTR nIDEvent);
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);

    DECLARE_MESSAGE_MAP()
};

// How many ticks in a row (10 ms each: a second) a box waits for a device that could not be
// acquired again before it gives up, ending as Cancel would: long enough for a device that
// comes back at once, short enough for the player.
constexpr int kGoneTicks = 100;

// Reads a device's immediate state; a device that lost its input or is no longer acquired is
// acquired again and, if that works, read once more. Returns the result of the last read;
// *pGone (when given) tells whether the device could not be acquired again.
HRESULT ReadDeviceState(IDirectInputDevice7A* device, DWORD size, LPVOID buffer,
                        BOOL* pGone = nullptr);

// True for the key-downs of Escape and Enter, which would otherwise close a capture box.
bool IsDialogClosingKey(const MSG* pMsg);
