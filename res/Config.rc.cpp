// The program's resources: dialog templates, the string table, the icon and the version block.
#include "Resources.h"
#include "resource.h"

// Constant tables describe the dialogs, strings, icons and version data, and g_resourceTable
// gathers them as pointers with counts for the rest of the program. Each dialog row points to its
// own array of controls. The counts come from sizeof, so a row can be added without changing a
// number elsewhere.
extern const ICON_RESOURCE kMainIcon;

namespace {

// Shared by all the controls below; a control's own state is added to it, as WS_DISABLED is for
// the antialiasing check box, which therefore starts greyed.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Main dialog: an extended template at (0, 0), 243 x 154 dialog units.
const DLGITEM_RESOURCE kConfigDialogItems[] = {
    {CONTROL_CLASS::Button, IDOK, "OK", 7, 131, 50, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
    {CONTROL_CLASS::Button, IDCANCEL, "Cancel", 186, 131, 50, 14,
     kChild | BS_PUSHBUTTON | WS_TABSTOP, 0},
    {CONTROL_CLASS::Button, IDC_VIDEO_GROUP, "Video Options", 7, 7, 229, 65, kChild | BS_GROUPBOX,
     0},
    {CONTROL_CLASS::Button, IDC_ANTIALIAS_CHECK, "Enable fullscene antialiasing", 122, 35, 105, 13,
     kChild | BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED, 0},
    {CONTROL_CLASS::Static, IDC_DEVICE_LABEL, "Select graphic device", 13, 24, 96, 10,
     kChild | SS_LEFT | WS_GROUP, 0},
    {CONTROL_CLASS::Button, IDC_INPUT_GROUP, "Input Options", 7, 67, 229, 59, kChild | BS_GROUPBOX,
     0},
    {CONTROL_CLASS::Static, IDC_INPUT_LABEL, "Select input device", 13, 81, 100, 9,
     kChild | SS_LEFT | WS_GROUP, 0},
    {CONTROL_CLASS::Button, IDC_CONFIGURE_BUTTON, "Configure...", 167, 93, 53, 11,
     kChild | BS_PUSHBUTTON | WS_TABSTOP, 0},
    {CONTROL_CLASS::ComboBox, IDC_DEVICE_COMBO, nullptr, 13, 35, 107, 32,
     kChild | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 0},
    {CONTROL_CLASS::ComboBox, IDC_INPUT_COMBO, nullptr, 13, 92, 152, 34,
     kChild | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 0},
};

// About box: a classic template at (0, 0), 235 x 55 dialog units, not visible at creation.
const DLGITEM_RESOURCE kAboutItems[] = {
    {CONTROL_CLASS::Static, IDC_STATIC, nullptr, 11, 17, 20, 20, kChild | SS_ICON, IDR_MAINFRAME},
    {CONTROL_CLASS::Static, IDC_STATIC, "Config Version 1.0", 40, 10, 119, 8,
     kChild | SS_LEFT | WS_GROUP | SS_NOPREFIX, 0},
    {CONTROL_CLASS::Static, IDC_STATIC, "Copyright (C) Quillmoor Games", 40, 25, 119, 8,
     kChild | SS_LEFT | WS_GROUP, 0},
    {CONTROL_CLASS::Button, IDOK, "OK", 178, 7, 50, 14,
     kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0},
};

// Without WS_VISIBLE these boxes stay hidden until shown, and without WS_SYSMENU their caption has
// no close button.
constexpr DWORD kCaptureBoxStyle = WS_POPUP | WS_CAPTION | DS_SETFONT;

// Positions and sizes are in dialog units, which scale with the font named in the row, so changing
// the font resizes the dialog and its controls. Only the main dialog starts visible. The two
// capture boxes have no controls: null with a count of 0, so readers must go by the count.
const DIALOG_RESOURCE kDialogs[] = {
    {IDD_ABOUTBOX, false, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 0, 0, 0,
     235, 55, "About Config", "MS Sans Serif", 8, 0, 0, 1, kAboutItems,
     sizeof kAboutItems / sizeof kAboutItems[0]},
    {IDD_CONFIG_DIALOG, true,
     DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT, WS_EX_APPWINDOW,
     0, 0, 243, 154, "Quillmoor configuration utility", "MS Sans Serif", 8, 0, 0, 1,
     kConfigDialogItems, sizeof kConfigDialogItems / sizeof kConfigDialogItems[0]},
    {IDD_KEYBOARDBOX, false, kCaptureBoxStyle, 0, 0, 0, 186, 10, "", "MS Sans Serif", 8, 0, 0, 1,
     nullptr, 0},
    {IDD_JOYSTICKBOX, false, kCaptureBoxStyle, 0, 0, 0, 186, 10, "", "MS Sans Serif", 8, 0, 0, 1,
     nullptr, 0},
};

// The ampersand makes A the access key when the text is used in a menu.
const STRING_RESOURCE kStrings[] = {
    {IDS_ABOUTBOX, "&About Config..."},
};

// Holds a copy of kMainIcon, not a reference, so kMainIcon must have its value before this array
// is initialized; a constant initializer guarantees that across source files.
const ICON_RESOURCE kIcons[] = {kMainIcon};

// Entries with empty values still count as entries, 12 in all. The version texts repeat the
// numbers in kVersion, so change both together.
const VERSION_STRING kVersionStrings[] = {
    {"Comments", ""},
    {"CompanyName", "Quillmoor Games"},
    {"FileDescription", "Config  Application"},
    {"FileVersion", "1, 0, 0, 1"},
    {"InternalName", "Config"},
    {"LegalCopyright", "Copyright (C) Quillmoor Games"},
    {"LegalTrademarks", ""},
    {"OriginalFilename", "Config.EXE"},
    {"PrivateBuild", ""},
    {"ProductName", "Config Application"},
    {"ProductVersion", "1, 0, 0, 1"},
    {"SpecialBuild", ""},
};

const VERSION_RESOURCE kVersion = {
    {1, 0, 0, 1}, {1, 0, 0, 1},    1033,
    1200,         kVersionStrings, sizeof kVersionStrings / sizeof kVersionStrings[0],
};

}  // namespace

// Each pointer is followed by the count of its array: 4 dialogs, 1 string, 1 icon; the version
// block is single and has none. IconHandle searches the icons through this table.
const RESOURCE_TABLE g_resourceTable = {
    kDialogs, sizeof kDialogs / sizeof kDialogs[0], kStrings,  sizeof kStrings / sizeof kStrings[0],
    kIcons,   sizeof kIcons / sizeof kIcons[0],     &kVersion,
};
