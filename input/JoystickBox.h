// The button capture box: a caption bar that waits until a button of the joystick, or a key of
// the keyboard, is pressed and released, and ends with its code and which of the two it was.
#pragma once

#include "Afx.h"
#include "DirectInput.h"
#include "resource.h"

class CJoystickBox : public CDialog {
public:
    explicit CJoystickBox(CWnd* pParent = nullptr);
    ~CJoystickBox() override;

    enum { IDD = IDD_JOYSTICKBOX };

    std::int32_t m_isButton = 0;         // 1: the code is a button index; 0: a key code
    std::int32_t m_deviceIndex = 0;      // position of the joystick in g_inputManager's list
    const char* m_actionName = nullptr;  // the caption; not owned
    BYTE m_keySeen = 0;                  // a key has been seen down during this capture
    BYTE m_armed = 0;                    // the box ends at the first tick with no button down
    BYTE m_capturedCode = 0;             // code of the latest press seen
    // Ticks in a row at which neither the joystick nor a keyboard could be acquired again.
    int m_goneTicks = 0;
    // The box ended as Cancel would, capturing nothing, because neither the joystick nor a
    // keyboard could be acquired again for kGoneTicks ticks in a row; DoModal then answers
    // IDCANCEL.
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
