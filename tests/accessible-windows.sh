# Sourced by the tests that read what a screen reader is told of Config's windows: through
# AT-SPI from the real window (tests/e2e/accessibility/accessibility.sh) and through Wine's MSAA
# from Config.exe (tests/wine/accessibility.sh), both against one table,
# tests/common/AccessibleWindows.txt, in the same cases. The sourcing script has sourced
# x-session.sh and window-case.sh, and provides $root, $work, $patience, $config_pid, fail,
# start_config, and:
#   reader          the reader's name in messages
#   seen_as         turns the table's lines (standard input) into what the reader is to print
#   read_window     prints what the reader tells of the window with the caption $1; $2 is what
#                   is expected of it
#   open_about_box  chooses "About Config..." of the main dialog's system menu
#   press_configure presses the main dialog's Configure...
#   after_main_dialog   checks, once the main dialog's program has ended, what the reader's
#                   system made of the names the program gave the dialog's two lists, where the
#                   table cannot show it (or nothing)
# shellcheck disable=SC2154 # the variables that the sourcing script provides (above)

# The table's block $1, as the table has it.
table_block() {
    awk -v block="== $1" '$0 == block { on = 1; next } /^== / { on = 0 } on && NF' \
        "$root/tests/common/AccessibleWindows.txt"
}

# Checks what the reader tells of the window of the table's block $1, and prints it; asks
# again while the window is still coming or being filled.
expect_window() {
    local block expected caption actual="" deadline=$((SECONDS + patience))
    block=$(table_block "$1")
    [ -n "$block" ] || fail "no block \"$1\" in tests/common/AccessibleWindows.txt"
    expected=$(seen_as <<<"$block")
    caption=$(head -n 1 <<<"$block" | sed -E 's/^[a-z ]+ "(.*)"$/\1/')
    while [ "$SECONDS" -le "$deadline" ]; do
        if actual=$(read_window "$caption" "$expected") && [ "$actual" = "$expected" ]; then
            printf '%s\n' "$actual"
            return
        fi
        kill -0 "$config_pid" 2>/dev/null || fail "$program ended before its window \"$caption\" was read"
        sleep 0.25
    done
    fail "$(printf '%s reads the window "%s" as:\n%s\nexpected:\n%s' "$reader" "$caption" \
        "$actual" "$expected")"
}

# Waits for the keyboard focus to be in a window with the caption $1. (The Qt display keeps a
# hidden window named as the program, "Config", so that wait_window cannot tell the boxes of
# that caption.)
wait_focus() {
    for _ in $(seq $((patience * 20))); do
        [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "$1" ] && return
        sleep 0.05
    done
    fail "no window \"$1\" has the keyboard focus"
}

# ---- Cases -----------------------------------------------------------------------------------

# The main dialog: a dialog named by its caption, its controls in the dialog's (tab) order, its
# two lists named by the texts above them.
case_main_dialog() {
    use_demo_files
    start_xvfb
    start_config
    wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
    expect_window main-dialog
    xdotool key Escape
    expect_exit "Esc" 0
    after_main_dialog
}

# The About box, opened from the system menu: its icon, its two lines, OK.
case_about_box() {
    use_demo_files
    start_xvfb
    start_config
    wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
    open_about_box
    wait_window '^About Config$' >/dev/null || exit 1
    expect_window about-box
    xdotool key Return
    wait_window_gone '^About Config$'
    wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
    xdotool key Escape
    expect_exit "Esc" 0
}

# A capture box: a dialog named by the action it captures, with no controls.
case_capture_box() {
    use_demo_files
    start_xvfb
    start_config
    wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
    press_configure
    wait_window '^Move up$' >/dev/null || exit 1
    expect_window capture-box
    capture_boxes w s a d Escape Return space F1
    wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
    xdotool key Escape
    expect_exit "Esc" 0
}

# Without Config.lan: the fatal box.
case_fatal_box() {
    start_xvfb
    start_config
    wait_window '^Fatal Error!$' >/dev/null || exit 1
    expect_window fatal-box
    xdotool key Return
    expect_exit "Enter on the fatal box" 0
}

# Folders where the two files go: OK shows the box of input.cfg, then that of device.cfg.
case_write_error_boxes() {
    use_demo_files
    mkdir "$work/run/input.cfg" "$work/run/device.cfg"
    start_xvfb
    start_config
    wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
    xdotool key Return
    expect_window input-cfg-error-box
    wait_focus Config
    xdotool key Return
    expect_window device-cfg-error-box
    wait_focus Config
    xdotool key Return
    expect_exit "Enter on the second box" 0
}
