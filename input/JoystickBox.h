// The button capture box: a caption bar that waits until a button of the joystick, or a key of
// the keyboard, is pressed and released, and ends with its code and which of the two it was.
#pragma once

#include "CaptureBox.h"

class CJoystickBox : public CCaptureBox {
public:
    explicit CJoystickBox(CWnd* pParent = nullptr);
    ~CJoystickBox() override;

    enum { IDD = IDD_JOYSTICKBOX };

    std::int32_t m_isButton = 0;  // 1: the code is a button index; 0: a key code
    BYTE m_armed = 0;             // the box ends at the first tick with no button down

protected:
    BOOL OnInitDialog() override;

    void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()
};
