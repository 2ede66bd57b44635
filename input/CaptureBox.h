// What the two capture boxes share: a caption bar that stays open until a press has been
// captured, that Escape, Enter, a Close and F1 cannot end, that polls its devices on a timer,
// and that ends as Cancel once nothing could end it any more.
#pragma once

#include "Afx.h"
#include "DirectInput.h"
#include "resource.h"

// How many ticks in a row (10 ms each: a second) a box waits for a device that could not be
// acquired again before it gives up, ending as Cancel would: long enough for a device that
// comes back at once, short enough for the player.
constexpr int kGoneTicks = 100;

class CCaptureBox : public CDialog {
public:
    CCaptureBox(UINT nIDTemplate, CWnd* pParent);
    ~CCaptureBox() override;

    std::int32_t m_deviceIndex = 0;      // position of the device in g_inputManager's list
    const char* m_actionName = nullptr;  // the caption; not owned
    BYTE m_keySeen = 0;                  // a key has been seen down during this capture
    BYTE m_capturedCode = 0;             // code of the latest press seen
    // Ticks in a row at which nothing that could end the box could be acquired again.
    int m_goneTicks = 0;
    // The box ended as Cancel would, capturing nothing, because nothing that could end it
    // could be acquired again for kGoneTicks ticks in a row; DoModal then answers IDCANCEL.
    BYTE m_deviceGone = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;  // ignored: a Close must not end the box

    // Counts this tick as one at which nothing could end the box (`nothingLeft`), or starts
    // the count again. After kGoneTicks such ticks in a row the box ends as Cancel would,
    // rather than hold the player in a box that nothing closes; true when it ended.
    bool EndedForGoneDevices(bool nothingLeft);

    BOOL OnHelpInfo(HELPINFO* pHelpInfo);

    DECLARE_MESSAGE_MAP()
};

// Reads a device's immediate state; a device that lost its input or is no longer acquired is
// acquired again and, if that works, read once more. Returns the result of the last read;
// *pGone (when given) tells whether the device could not be acquired again.
HRESULT ReadDeviceState(IDirectInputDevice7A* device, DWORD size, LPVOID buffer,
                        BOOL* pGone = nullptr);

// True for the key-downs of Escape and Enter, which would otherwise close a capture box.
bool IsDialogClosingKey(const MSG* pMsg);
