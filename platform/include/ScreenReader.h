// What the program tells screen readers beyond what the standard controls tell of themselves.
// Implemented by platform/user on Linux (read by the display driver, AT-SPI through Qt) and by
// platform/screenreader on Windows (oleacc's dynamic annotation).
#pragma once

#include "Win32.h"

// Names `control`, a control without text of its own (a combo box), for screen readers by the
// text of `label`, without the '&' that marks its mnemonic, where the dialog's order of controls
// gives it no label (a tab stop comes between the two). Where the system relates the two (AT-SPI),
// `control` is labelled by `label` and `label` labels `control`, and the name follows later changes
// of the label's text. On Windows the name is the label's text at the call: call it once the texts
// are final. Nothing is shown and nothing else changes when the system cannot take the name (no
// oleacc): a failure is silent.
void SetAccessibleLabel(HWND control, HWND label);
