#!/usr/bin/env bash
# End-to-end tests of the real window on Wayland: the built Config, with Qt's Wayland platform,
# under a headless sway of its own, in a fresh folder, driven with key presses of a virtual
# keyboard that carries the evdev keymap and the keys' Linux input codes, as a player's keyboard
# does on a Wayland desktop.
#
# usage: wayland.sh CONFIG_BINARY REPO_ROOT SCREENSHOT_DIR CASE VIRTUAL_KEYBOARD [VIRTUAL_POINTER]
# VIRTUAL_POINTER (the built tests/e2e/wayland/virtual-pointer) is for the cases that click.
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -u
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$2" && pwd)
shots=$3
case_name=$4
keyboard_client=${5:-}
pointer_client=${6:-}

if [ -z "$keyboard_client" ] || [ ! -x "$keyboard_client" ]; then
    echo "SKIP: the virtual keyboard was not built (packages: libwayland-dev libxkbcommon-dev)"
    exit 77
fi
# shellcheck source=../../window-case.sh
. "$(dirname "$0")/../../window-case.sh"
require_tools "packages: sway grim jq util-linux" sway swaymsg grim jq setpriv
if [ ! -e "$(dirname "$binary")/plugins/display-qt.so" ]; then
    echo "SKIP: Config was built without its Qt display"
    exit 77
fi

# shellcheck disable=SC2119 # no command of its own to end with the case
start_window_case
# shellcheck source=../../lib/linux-window.sh
. "$(dirname "$0")/../../lib/linux-window.sh"
# Config runs on the compositor natively: Qt's Wayland platform, no X server to fall back on.
config_env=(-u DISPLAY QT_QPA_PLATFORM=wayland)
# shellcheck source=../../wayland-session.sh
. "$(dirname "$0")/../../wayland-session.sh"

# shellcheck source=../../lib/dialog-template.sh
. "$(dirname "$0")/../../lib/dialog-template.sh"

# What the cases that both displays run need of Wayland (tests/e2e/clicks-behind.sh).
start_display() {
    if [ -z "$pointer_client" ] || [ ! -x "$pointer_client" ]; then
        echo "SKIP: the virtual pointer was not built (packages: libwayland-dev)"
        exit 77
    fi
    start_sway
    start_pointer "$pointer_client"
    # A click on a window disabled under a modal box brings the box back to the front: the
    # program asks for the box's activation (xdg-activation, with the click's serial), which
    # desktops grant; sway by default only marks the box urgent, leaving it under its owner.
    swaymsg -q focus_on_window_activation focus || fail "sway took no activation policy"
}

find_window() {
    sway_windows | awk -F'\t' -v re="$1" '$5 ~ re { print $1; exit }'
}

# The virtual keyboard takes the keys' Linux input names as they are.
key_names() {
    printf '%s\n' "$@"
}

tap_key() {
    keys tap "$1"
}

# Between two capture boxes sway gives the keyboard to the dialog under them, and Qt's Wayland
# client then asks for that dialog's activation, which the policy above would grant after the
# next box has shown, leaving the box without the keyboard. So once the clicks are over, sway's
# own policy again: a request only marks the window urgent, and each new box takes the keyboard
# as it shows (as in the case configure-keyboard).
clicks_done() {
    swaymsg -q focus_on_window_activation urgent || fail "sway took no activation policy"
}

# shellcheck source=../clicks-behind.sh
. "$(dirname "$0")/../clicks-behind.sh"

# The demo machine's second device, the primary display driver's "Direct3D T&L HAL"
# (device.cfg: the driver's GUID, zeros for the primary, the device's GUID, the antialiasing
# byte); its first is kDeviceCfg.
readonly kTnlHalCfg="00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 78 9e 04 f5 61 48 d2 11 a4 07 00 a0 c9 06 29 a8 00"

# ---- Cases -----------------------------------------------------------------------------------

# The main dialog shows the texts of a Config.lan in the player's code page, chosen by the
# locale: Windows-1251 on a Russian system.
case_caption() {
    use_demo_files
    printf '%s\n' 'Настройка Quillmoor' 'Видео' 'Выберите видеокарту' 'Включить сглаживание' \
        'Ввод' 'Выберите устройство ввода' 'Настроить...' 'OK' 'Отмена' 'Нет видеокарты' \
        'Quillmoor не нашёл видеокарту, на которой пойдёт игра.' |
        iconv -f UTF-8 -t CP1251 >"$work/run/Config.lan"
    start_sway
    start_config LANG=ru_RU.UTF-8
    local window
    window=$(wait_window '^Настройка Quillmoor$') || exit 1
    screenshot main-dialog "$window"
    keys tap ESC
    expect_exit "Esc" 0
    expect_no_files
}

# Esc cancels: the program ends and writes nothing.
case_escape_cancels() {
    use_demo_files
    start_sway
    start_config
    wait_window "$kMainWindow" >/dev/null || exit 1
    keys tap ESC
    expect_exit "Esc" 0
    expect_no_files
}

# Enter presses the default button, OK: both files are written.
case_enter_presses_ok() {
    use_demo_files
    start_sway
    start_config
    local window
    window=$(wait_window "$kMainWindow") || exit 1
    screenshot main-dialog "$window"
    keys tap ENTER
    expect_exit "Enter" 0
    expect_file device.cfg "$kDeviceCfg"
    expect_file input.cfg "$kSysKeyboard $kDefaultKeys"
}

# The device list, with the keyboard: Tab to it, Down twice and Up once choose its second
# device, whose GUID OK writes.
case_device_list() {
    use_demo_files
    start_sway
    start_config
    local window
    window=$(wait_window "$kMainWindow") || exit 1
    local key
    for key in TAB TAB TAB TAB DOWN DOWN UP; do
        keys tap "$key"
    done
    screenshot second-device "$window"
    keys tap ENTER
    expect_exit "Enter" 0
    expect_file device.cfg "$kTnlHalCfg"
}

# "Configure..." on the keyboard, reached with Tab and pressed with Space: one capture box per
# action, each ended by a key held down and let go. Each key's DirectInput code comes from its
# position, extended keys (arrows, right Ctrl) included; Esc and Enter are captured like any
# other key.
case_configure_keyboard() {
    use_demo_files
    start_sway
    start_config
    wait_window "$kMainWindow" >/dev/null || exit 1
    keys tap TAB
    keys tap TAB
    keys tap TAB
    keys tap SPACE  # Configure...
    capture_boxes UP S LEFT RIGHTCTRL ESC ENTER SPACE F12
    wait_window "$kMainWindow" >/dev/null || exit 1
    # The focus is back on Configure...; Tab three times reaches OK.
    keys tap TAB
    keys tap TAB
    keys tap TAB
    keys tap ENTER
    expect_exit "Enter on OK" 0
    # Lines 0-3 feed slots 0-3; lines 4, 5, 6, 7 feed slots 7, 8, 6, 5; slot 4 keeps Esc.
    expect_file input.cfg "$kSysKeyboard c8 1f cb 9d 01 58 39 01 1c"
    expect_file device.cfg "$kDeviceCfg"
}

# Alt+F4, with Alt's modifier state carried by the keyboard, chooses the system menu's Close.
case_alt_f4_closes() {
    use_demo_files
    start_sway
    start_config
    wait_window "$kMainWindow" >/dev/null || exit 1
    keys tap LEFTALT F4
    expect_exit "Alt+F4" 0
    expect_no_files
}

# scripts/run.sh on a Wayland desktop, which usually also offers an X server (XWayland): the
# window is a native Wayland one. The X display named here does not exist, so a window that
# went through X would not show at all.
case_native_wayland() {
    use_demo_files
    start_sway
    # shellcheck source=../../../scripts/desktop.sh
    . "$root/scripts/desktop.sh"
    local platform
    platform=$(DISPLAY=:4711 QT_QPA_PLATFORM="" desktop_platform) || fail "no desktop found"
    [ "$platform" = wayland ] || fail "the desktop's platform is \"$platform\", not wayland"
    start_config DISPLAY=:4711 QT_QPA_PLATFORM="$platform"
    local window
    window=$(wait_window "$kMainWindow") || exit 1
    [ "$(window_field "$window" 4)" = xdg_shell ] || fail "the window is not a Wayland one"
    keys tap ESC
    expect_exit "Esc" 0
}

"case_${case_name//-/_}" || exit 1
echo "PASS $case_name"
