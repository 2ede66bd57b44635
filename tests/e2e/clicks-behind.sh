# shellcheck shell=bash
# Cases of the real window that both display runners run (tests/e2e/e2e.sh on X11,
# tests/e2e/wayland/wayland.sh on Wayland): a dialog disabled under a modal box takes no click.
# Each case clicks on the box's owner while the box shows, and the same click once it is gone,
# so that a click proves to arrive where it should do something.
# The sourcing script provides, besides tests/window-case.sh, tests/lib/linux-window.sh and
# tests/lib/dialog-template.sh (click_button, click_in_dialog over its click_at):
#   start_display       starts the display server, with a keyboard and a mouse
#   find_window RE      prints a shown window whose title matches, with the focus or without
#   tap_key KEY         presses and lets go of a key, by its Linux input name (A, ENTER, ESC)
#   window_size WIN     prints the width and height of a window's inside in pixels, "W H"
#   key_names KEY...    prints the keys' names as the session's hold_key takes them, one a line
#   clicks_done         the clicks on a disabled window are over: the display goes back to the
#                       focus rules of its own that the rest of a case runs under
# shellcheck disable=SC2154 # the variables that the sourcing script provides (above)

# Clicks the main dialog's OK, Cancel, "Configure..." and antialiasing check box ($1, the
# window).
click_main_controls() {
    local button
    for button in IDOK IDCANCEL IDC_CONFIGURE_BUTTON; do
        click_button "$1" IDD_CONFIG_DIALOG "$button"
    done
    click_in_dialog "$1" IDD_CONFIG_DIALOG 172 41 1  # the check box
}

# Opens the About box from the system menu, which a right click on the main dialog's empty area
# opens, and prints its window.
open_about_box() {
    click_in_dialog "$1" IDD_CONFIG_DIALOG 180 58 3  # inside "Video Options", below the check box
    sleep 0.3
    tap_key A  # the item's mnemonic: "&About Config..."
    wait_window '^About Config$'
}

# Closes the About box ($1) with a click on its OK.
close_about_box() {
    click_button "$1" IDD_ABOUTBOX IDOK
    wait_window_gone '^About Config$'
}

# The eight capture boxes' keys and what input.cfg then holds after the system keyboard's
# record: lines 0-3 feed slots 0-3; lines 4, 5, 6, 7 feed slots 7, 8, 6, 5; slot 4 keeps Esc.
readonly kCaptureKeys=(W S A D ESC ENTER SPACE F1)
readonly kCapturedKeys="11 1f 1e 20 01 3b 39 01 1c"

# The main dialog is disabled under the About box: clicks on its controls do nothing. Once the
# box is closed the dialog is still there, nothing was toggled, and OK writes what it would have.
case_clicks_behind_about_box() {
    use_demo_files
    start_display
    start_config
    local main about
    main=$(wait_window "$kMainWindow") || exit 1
    about=$(open_about_box "$main") || exit 1
    click_main_controls "$main"
    # Each click gave the keyboard back to the box, which Enter closes. (Under the clicked
    # dialog it may be out of the mouse's reach: sway raises a window on a click, and keeps the
    # box behind it when the program activates the box.)
    wait_window '^About Config$' >/dev/null || exit 1
    tap_key ENTER
    wait_window_gone '^About Config$'
    # Had a click gone through, the dialog would have ended, or a capture box would show now.
    about=$(open_about_box "$main") || exit 1
    close_about_box "$about"
    expect_no_files
    click_button "$main" IDD_CONFIG_DIALOG IDOK
    expect_exit "a click on OK" 0
    expect_file device.cfg "$kDeviceCfg"
    expect_file input.cfg "$kSysKeyboard $kDefaultKeys"
}

# The main dialog is disabled under a capture box: a click on OK writes no file mid-capture,
# Cancel does not end the program, and the box, back in front with the keyboard, goes on
# capturing keys.
case_clicks_behind_capture_box() {
    use_demo_files
    start_display
    start_config
    local main about keys
    main=$(wait_window "$kMainWindow") || exit 1
    click_button "$main" IDD_CONFIG_DIALOG IDC_CONFIGURE_BUTTON
    wait_window '^Move up$' >/dev/null || exit 1
    click_main_controls "$main"
    expect_no_files
    clicks_done
    mapfile -t keys < <(key_names "${kCaptureKeys[@]}")
    capture_boxes "${keys[@]}"
    about=$(open_about_box "$main") || exit 1
    close_about_box "$about"
    expect_no_files
    click_button "$main" IDD_CONFIG_DIALOG IDOK
    expect_exit "a click on OK" 0
    expect_file input.cfg "$kSysKeyboard $kCapturedKeys"
    expect_file device.cfg "$kDeviceCfg"
}

# The no-device message box comes from the main dialog's first showing, before the dialog is
# on the screen (as on Windows, where it comes from the dialog's WM_SHOWWINDOW): the box is the
# only window, so no click can reach the disabled dialog. The box's own OK takes a click, which
# ends the program with nothing written.
case_clicks_behind_message_box() {
    use_demo_files
    start_display
    start_config CONFIG_MACHINE="$root/demo/machines/no-3d.json"
    local box
    box=$(wait_window '^No graphics device$') || exit 1
    [ -z "$(find_window "$kMainWindow")" ] || fail "the main dialog shows under the no-device box"
    click_message_box_button "$box"
    expect_exit "a click on the no-device box's OK" 0
    expect_no_files
}

# Clicks the one button of a message box ($1): the box lays it out in the middle of its bottom
# row, 12 pixels above the box's bottom edge, at least 23 pixels high.
click_message_box_button() {
    local width height
    read -r width height <<<"$(window_size "$1")"
    [ -n "$height" ] || fail "no window $1 to click in"
    click_at "$1" $((width / 2)) $((height - 12 - 10)) 1 "$width" "$height"
}
