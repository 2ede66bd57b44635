// Resource identifiers of the program.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_CONFIG_DIALOG 102
#define IDR_MAINFRAME 128
#define IDD_KEYBOARDBOX 136
#define IDD_JOYSTICKBOX 138

#define IDC_INPUT_COMBO 1002
#define IDC_VIDEO_GROUP 1003
#define IDC_ANTIALIAS_CHECK 1004
#define IDC_DEVICE_LABEL 1005
#define IDC_INPUT_GROUP 1006
#define IDC_INPUT_LABEL 1007
#define IDC_CONFIGURE_BUTTON 1008
#define IDC_DEVICE_COMBO 1013

// The system-menu command of the About box: low four bits clear, below the platform's own.
#define IDM_ABOUTBOX 0x0010
