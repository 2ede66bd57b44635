#!/usr/bin/env bash
# End-to-end tests of the real window: the built Config in a virtual X server (Xvfb), in a
# fresh folder, driven with real key presses through xdotool as a player would drive it.
#
# usage: e2e.sh CONFIG_BINARY REPO_ROOT SCREENSHOT_DIR CASE
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
# shellcheck disable=SC2119 # start_config takes a case's own environment; none here needs one
set -u
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$2" && pwd)
shots=$3
case_name=$4
# shellcheck source=../window-case.sh
. "$(dirname "$0")/../window-case.sh"

require_tools "packages: xvfb xdotool imagemagick x11-utils openbox wmctrl" \
    Xvfb xdotool import xprop xdpyinfo openbox wmctrl

# shellcheck disable=SC2119 # no command of its own to end with the case
start_window_case
# shellcheck source=../lib/linux-window.sh
. "$(dirname "$0")/../lib/linux-window.sh"

# ---- The X server and the program ------------------------------------------------------------

# shellcheck source=../x-session.sh
. "$(dirname "$0")/../x-session.sh"
# shellcheck source=../lib/dialog-template.sh
. "$(dirname "$0")/../lib/dialog-template.sh"

caption_of() {
    xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

# What the cases that both displays run need of X (tests/e2e/clicks-behind.sh).
start_display() {
    start_xvfb
}

find_window() {
    xdotool search --onlyvisible --name "$1" | head -n 1
}

# X's name (keysym) of a key that those cases name by its Linux input name.
key_names() {
    local key
    for key in "$@"; do
        case $key in
            ESC) echo Escape ;;
            ENTER) echo Return ;;
            SPACE) echo space ;;
            [A-Z]) echo "${key,,}" ;;
            *) echo "$key" ;;
        esac
    done
}

tap_key() {
    xdotool key "$(key_names "$1")"
}

window_size() {
    xwininfo -id "$1" | awk '$1 == "Width:" { width = $2 } $1 == "Height:" { height = $2 }
        END { if (height) print width, height }'
}

# The window manager's focus rules are the same for the clicks and after them.
clicks_done() {
    :
}

# shellcheck source=clicks-behind.sh
. "$(dirname "$0")/clicks-behind.sh"

# ---- Cases -----------------------------------------------------------------------------------

# The main dialog shows the caption of a localized Config.lan, in the ANSI code page.
case_caption() {
    use_demo_files
    printf '%b' 'Quillmoor-Einstellungen f\xfcr Spieler\nVideo\nGrafikkarte w\xe4hlen\n' \
        'Kantengl\xe4ttung\nEingabe\nEingabeger\xe4t w\xe4hlen\nBelegen...\nOK\nAbbrechen\n' \
        'Keine Grafikkarte\nQuillmoor hat keine Grafikkarte gefunden.\n' >"$work/run/Config.lan"
    start_xvfb
    start_config
    local window
    window=$(wait_window '^Quillmoor-Einstellungen f') || exit 1
    local caption
    caption=$(caption_of "$window")
    [ "$caption" = "Quillmoor-Einstellungen für Spieler" ] || fail "caption is \"$caption\""
    screenshot main-dialog "$window"
    xdotool key Escape
    expect_exit "Esc" 0
}

# Esc cancels: the program ends and writes nothing.
case_escape_cancels() {
    use_demo_files
    start_xvfb
    start_config
    wait_window "$kMainWindow" >/dev/null || exit 1
    xdotool key Escape
    expect_exit "Esc" 0
    expect_no_files
}

# Enter presses the default button, OK: the program ends.
case_enter_presses_ok() {
    use_demo_files
    start_xvfb
    start_config
    local window
    window=$(wait_window "$kMainWindow") || exit 1
    screenshot main-dialog "$window"
    xdotool key Return
    expect_exit "Enter" 0
    expect_file device.cfg "$kDeviceCfg"
    expect_file input.cfg "$kSysKeyboard $kDefaultKeys"
}

# "Configure..." on the keyboard: one capture box per action, each answered with a real key
# press and release. Esc and Enter are captured like any other key, not closing the box.
case_configure_keyboard() {
    use_demo_files
    start_xvfb
    start_config
    local main
    main=$(wait_window "$kMainWindow") || exit 1
    click_button "$main" IDD_CONFIG_DIALOG IDC_CONFIGURE_BUTTON
    capture_boxes w s a d Escape Return space F1
    wait_window "$kMainWindow" >/dev/null || exit 1
    # Enter would press the focused "Configure..." again: OK is clicked.
    click_button "$main" IDD_CONFIG_DIALOG IDOK
    expect_exit "a click on OK" 0
    # Lines 0-3 feed slots 0-3; lines 4, 5, 6, 7 feed slots 7, 8, 6, 5; slot 4 keeps Esc.
    expect_file input.cfg "$kSysKeyboard 11 1f 1e 20 01 3b 39 01 1c"
    expect_file device.cfg "$kDeviceCfg"
}

# Alt+Space opens the system menu; its last item opens the About box, which Enter closes and
# the main dialog stays.
case_about_box() {
    use_demo_files
    start_xvfb
    start_config
    wait_window "$kMainWindow" >/dev/null || exit 1
    xdotool key alt+space
    sleep 0.3
    screenshot system-menu
    xdotool key a  # the item's mnemonic: "&About Config..."
    wait_window '^About Config$' >/dev/null || exit 1
    screenshot about-box
    xdotool key Return
    wait_window_gone '^About Config$'
    wait_window "$kMainWindow" >/dev/null || exit 1
    xdotool key Escape
    expect_exit "Esc" 0
    expect_no_files
}

# The mouse: a right click on the dialog's empty area opens the system menu; the About box
# closes with a click on its OK button; a click on Cancel ends the program.
case_mouse() {
    use_demo_files
    start_xvfb
    start_config
    local main about
    main=$(wait_window "$kMainWindow") || exit 1
    click_in_dialog "$main" IDD_CONFIG_DIALOG 180 58 3  # inside "Video Options", below the check box
    sleep 0.3
    xdotool key a
    about=$(wait_window '^About Config$') || exit 1
    click_button "$about" IDD_ABOUTBOX IDOK
    wait_window_gone '^About Config$'
    click_button "$main" IDD_CONFIG_DIALOG IDCANCEL
    expect_exit "a click on Cancel" 0
    expect_no_files
}

# The window's close box, as the window manager closes a window, ends the dialog as Cancel does.
case_close_box() {
    use_demo_files
    start_xvfb
    start_config
    wait_window "$kMainWindow" >/dev/null || exit 1
    wmctrl -c "$kMainCaption"
    expect_exit "the close box" 0
    expect_no_files
}

# Alt+F4 chooses the system menu's Close, which ends the dialog as Cancel does.
case_alt_f4_closes() {
    use_demo_files
    start_xvfb
    start_config
    wait_window "$kMainWindow" >/dev/null || exit 1
    xdotool key alt+F4
    expect_exit "Alt+F4" 0
    expect_no_files
}

# Without Config.lan the fatal box shows; Enter closes it and the program ends.
case_missing_config_lan() {
    start_xvfb
    start_config
    local window
    window=$(wait_window '^Fatal Error!$') || exit 1
    screenshot fatal-box "$window"
    xdotool key Return
    expect_exit "Enter on the fatal box" 0
    expect_no_files
}

# With no display the program says so in one line on standard error and exits with status 2.
case_no_display() {
    use_demo_files
    local display
    for display in "" ":4711"; do
        local status=0
        (cd "$work/run" && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" \
            CONFIG_DISPLAY=qt "$binary") >"$work/stdout" 2>"$work/stderr" || status=$?
        [ "$status" = 2 ] || fail "DISPLAY=\"$display\": exit status $status, not 2"
        [ "$(wc -l < "$work/stderr")" = 1 ] || fail "DISPLAY=\"$display\": not one line: $(cat "$work/stderr")"
        grep -q '^Config: no display to show the window on.*xvfb-run.*CONFIG_DISPLAY=headless' \
            "$work/stderr" || fail "DISPLAY=\"$display\": says $(cat "$work/stderr")"
    done
    expect_no_files
}

"case_${case_name//-/_}" || exit 1
echo "PASS $case_name"
