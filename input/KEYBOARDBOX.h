// The key capture box: a caption bar that waits until a key of the keyboard is pressed and
// released, and ends with the key's code.
#pragma once

#include "CaptureBox.h"

class CKeyboardBox : public CCaptureBox {
public:
    explicit CKeyboardBox(CWnd* pParent = nullptr);
    ~CKeyboardBox() override;

    enum { IDD = IDD_KEYBOARDBOX };

protected:
    void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()
};
