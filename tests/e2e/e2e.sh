#!/usr/bin/env bash
# End-to-end tests of the real window: the built Config in a virtual X server (Xvfb), in a
# fresh folder, driven with real key presses through xdotool as a player would drive it.
#
# usage: e2e.sh CONFIG_BINARY REPO_ROOT SCREENSHOT_DIR CASE
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -u
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$2" && pwd)
shots=$3
case_name=$4
# shellcheck source=../window-case.sh
. "$(dirname "$0")/../window-case.sh"

require_tools "packages: xvfb xdotool imagemagick x11-utils openbox wmctrl" \
    Xvfb xdotool import xprop xdpyinfo openbox wmctrl

# The headless scenarios check the program for leaks; the libraries behind a real window (Qt,
# fontconfig, xkbcommon) keep caches until the process ends, which are not the program's.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"

start_window_case

fail() {
    echo "FAIL $case_name: $*" >&2
    if [ -n "$config_pid" ] && [ -s "$work/stderr" ]; then
        echo "--- Config's standard error:" >&2
        cat "$work/stderr" >&2
    fi
    exit 1
}

# ---- The X server and the program ------------------------------------------------------------

# shellcheck source=../x-session.sh
. "$(dirname "$0")/../x-session.sh"
program=Config
patience=10
key_hold=0.1
settle=0

# Runs Config in the work folder with the demo's .lan files, or those named, on the demo
# machine's graphics or those of the machine file given.
start_config() {
    local machine=${1:-$root/demo/machines/typical.json}
    mkdir -p "$work/run" "$work/xdg"
    chmod 700 "$work/xdg"
    # The demo machine's graphics; the keyboard is the real one, fed by the X server. The
    # locale's code page is Windows-1252, whatever the machine's locale is.
    (cd "$work/run" && exec env -u LC_ALL -u LC_CTYPE LANG=C.UTF-8 CONFIG_DISPLAY=qt \
        XDG_RUNTIME_DIR="$work/xdg" \
        CONFIG_MACHINE="$machine" "$binary") \
        >"$work/stdout" 2>"$work/stderr" &
    config_pid=$!
}

caption_of() {
    xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

# The primary display driver's hardware device of the demo machine, no antialiasing.
readonly kDeviceCfg="00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 e0 3d e6 84 aa 46 cf 11 81 6f 00 00 c0 20 15 6e 00"
readonly kSysKeyboard="61 2b 1d 6f a0 d5 cf 11 bf c7 44 45 53 54 00 00"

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
    wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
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
    window=$(wait_window '^Quillmoor configuration utility$') || exit 1
    screenshot main-dialog "$window"
    xdotool key Return
    expect_exit "Enter" 0
    expect_file device.cfg "$kDeviceCfg"
    expect_file input.cfg "$kSysKeyboard c8 d0 cb cd 01 58 9d 1c 36"
}

# "Configure..." on the keyboard: one capture box per action, each answered with a real key
# press and release. Esc and Enter are captured like any other key, not closing the box.
case_configure_keyboard() {
    use_demo_files
    start_xvfb
    start_config
    local main
    main=$(wait_window '^Quillmoor configuration utility$') || exit 1
    click_at "$main" 193 98 1 243 154  # Configure...
    capture_boxes w s a d Escape Return space F1
    wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
    # Enter would press the focused "Configure..." again: OK is clicked.
    click_at "$main" 32 138 1 243 154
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
    wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
    xdotool key alt+space
    sleep 0.3
    screenshot system-menu
    xdotool key a  # the item's mnemonic: "&About Config..."
    wait_window '^About Config$' >/dev/null || exit 1
    screenshot about-box
    xdotool key Return
    wait_window_gone '^About Config$'
    wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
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
    main=$(wait_window '^Quillmoor configuration utility$') || exit 1
    click_at "$main" 180 58 3 243 154  # inside "Video Options", below the check box
    sleep 0.3
    xdotool key a
    about=$(wait_window '^About Config$') || exit 1
    click_at "$about" 203 14 1 235 55  # OK
    wait_window_gone '^About Config$'
    click_at "$main" 211 138 1 243 154  # Cancel
    expect_exit "a click on Cancel" 0
    expect_no_files
}

# The window's close box, as the window manager closes a window, ends the dialog as Cancel does.
case_close_box() {
    use_demo_files
    start_xvfb
    start_config
    wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
    wmctrl -c 'Quillmoor configuration utility'
    expect_exit "the close box" 0
    expect_no_files
}

# Alt+F4 chooses the system menu's Close, which ends the dialog as Cancel does.
case_alt_f4_closes() {
    use_demo_files
    start_xvfb
    start_config
    wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
    xdotool key alt+F4
    expect_exit "Alt+F4" 0
    expect_no_files
}

# The main dialog's controls, clicked where they are (in dialog units of its 243 x 154):
# OK, Cancel, "Configure..." and the antialiasing check box.
click_main_controls() {
    local at
    for at in "32 138" "211 138" "193 98" "172 41"; do
        # shellcheck disable=SC2086
        click_at "$1" $at 1 243 154
    done
}

# Opens the About box from the system menu, which a right click on the main dialog's empty area
# opens, and prints its window.
open_about_box() {
    click_at "$1" 180 58 3 243 154  # inside "Video Options", below the check box
    sleep 0.3
    xdotool key a
    wait_window '^About Config$'
}

# The main dialog is disabled under the About box: clicks on its controls do nothing. Once the
# box is closed the dialog is still there, nothing was toggled, and OK writes what it would have.
case_clicks_behind_about_box() {
    use_demo_files
    start_xvfb
    start_config
    local main about
    main=$(wait_window '^Quillmoor configuration utility$') || exit 1
    about=$(open_about_box "$main") || exit 1
    click_main_controls "$main"
    click_at "$about" 203 14 1 235 55  # the About box's OK
    wait_window_gone '^About Config$'
    # Had a click gone through, the dialog would have ended, or a capture box would show now.
    about=$(open_about_box "$main") || exit 1
    click_at "$about" 203 14 1 235 55
    wait_window_gone '^About Config$'
    expect_no_files
    click_at "$main" 32 138 1 243 154  # OK
    expect_exit "a click on OK" 0
    expect_file device.cfg "$kDeviceCfg"
    expect_file input.cfg "$kSysKeyboard c8 d0 cb cd 01 58 9d 1c 36"
}

# The main dialog is disabled under a capture box: a click on OK writes no file mid-capture,
# Cancel does not end the program, and the box goes on capturing keys.
case_clicks_behind_capture_box() {
    use_demo_files
    start_xvfb
    start_config
    local main about
    main=$(wait_window '^Quillmoor configuration utility$') || exit 1
    click_at "$main" 193 98 1 243 154  # Configure...
    wait_window '^Move up$' >/dev/null || exit 1
    click_main_controls "$main"
    expect_no_files
    capture_boxes w s a d Escape Return space F1
    about=$(open_about_box "$main") || exit 1
    click_at "$about" 203 14 1 235 55
    wait_window_gone '^About Config$'
    expect_no_files
    click_at "$main" 32 138 1 243 154  # OK
    expect_exit "a click on OK" 0
    expect_file input.cfg "$kSysKeyboard 11 1f 1e 20 01 3b 39 01 1c"
    expect_file device.cfg "$kDeviceCfg"
}

# The main dialog is disabled under a message box (no graphics device qualifies): a click on OK
# writes nothing and Configure opens no capture box; Enter on the box ends the program.
case_clicks_behind_message_box() {
    use_demo_files
    start_xvfb
    start_config "$root/demo/machines/no-3d.json"
    local box main
    box=$(wait_window '^No graphics device$') || exit 1
    main=$(xdotool search --name '^Quillmoor configuration utility$' | head -n 1)
    [ -n "$main" ] || fail "no main dialog under the box"
    click_main_controls "$main"
    xdotool windowfocus --sync "$box" key Return
    expect_exit "Enter on the no-device box" 0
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
