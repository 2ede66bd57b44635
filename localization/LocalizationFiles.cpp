// The three .lan loaders: Config.lan gives the dialog its texts and the no-device box its
// caption and text; keyboard.lan and joystick.lan give the action names.
#include <cstring>

#include "Config.h"
#include "ConfigDlg.h"
#include "ReadLine.h"

namespace {

// Lines 2 to 9 of Config.lan, in file order.
constexpr int kControlTextIds[] = {
    IDC_VIDEO_GROUP,
    IDC_DEVICE_LABEL,
    IDC_ANTIALIAS_CHECK,
    IDC_INPUT_GROUP,
    IDC_INPUT_LABEL,
    IDC_CONFIGURE_BUTTON,
    IDOK,
    IDCANCEL,
};

// Copies a line into a 512-byte member, keeping at most its first 511 bytes.
void CopyToMember(char (&member)[512], const char* line) {
    std::strncpy(member, line, sizeof member - 1);
    member[sizeof member - 1] = '\0';
}

// One action name per line, up to the first empty line or the end of the file.
void ReadActionNames(FILE* stream, CPtrArray& names) {
    char* line = new char[LINE_BUFFER_SIZE];
    line[0] = '\0';
    for (;;) {
        ReadLine(stream, line);
        const std::size_t length = std::strlen(line);
        if (length == 0) {
            break;
        }
        char* name = new char[length + 1];
        std::strcpy(name, line);
        names.Add(name);
    }
    delete[] line;
}

}  // namespace

void CConfigDlg::ReadConfigTexts(FILE* stream) {
    char* line = new char[LINE_BUFFER_SIZE];
    line[0] = '\0';

    ReadLine(stream, line);
    SetWindowText(line);
    for (int id : kControlTextIds) {
        ReadLine(stream, line);
        SetDlgItemText(id, line);
    }
    ReadLine(stream, line);
    CopyToMember(m_noDeviceCaption, line);
    ReadLine(stream, line);
    CopyToMember(m_noDeviceText, line);

    delete[] line;
}

void CConfigDlg::ReadKeyboardNames(FILE* stream) {
    ReadActionNames(stream, g_keyboardActionNames);
}

void CConfigDlg::ReadJoystickNames(FILE* stream) {
    ReadActionNames(stream, g_joystickActionNames);
}
