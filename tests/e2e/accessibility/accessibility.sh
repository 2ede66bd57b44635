#!/usr/bin/env bash
# What a screen reader hears of the real window: Config in a virtual X server with Qt's
# accessibility on, read through AT-SPI (atspi-tree.py) as a screen reader reads it. Each case
# has a D-Bus session bus of its own (dbus-run-session), on which the AT-SPI bus of
# at-spi2-core starts when Qt asks for it, and ends with it.
#
# usage: accessibility.sh CONFIG_BINARY REPO_ROOT CASE
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -u
# shellcheck source=../../window-case.sh
. "$(dirname "$0")/../../window-case.sh"

require_tools "bash scripts/install-deps.sh" \
    dbus-run-session Xvfb xdotool xwininfo xdpyinfo openbox wmctrl
# The system's Python, whose GObject bindings read AT-SPI (not one that a user's PATH may put
# first).
python=/usr/bin/python3
if [ ! -x /usr/libexec/at-spi-bus-launcher ] || [ ! -x "$python" ] ||
    ! "$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
    echo "SKIP: no AT-SPI (packages: at-spi2-core gir1.2-atspi-2.0 python3-gi)"
    exit 77
fi
# The case runs in a D-Bus session of its own, with a runtime folder of its own, where the
# AT-SPI bus puts its socket.
if [ -z "${CONFIG_A11Y_SESSION:-}" ]; then
    runtime=$(mktemp -d)
    status=0
    CONFIG_A11Y_SESSION=1 XDG_RUNTIME_DIR="$runtime" dbus-run-session -- bash "$0" "$@" ||
        status=$?
    rm -rf "$runtime"
    exit "$status"
fi

binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$2" && pwd)
case_name=$3
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck disable=SC2119 # no command of its own to end with the case
start_window_case
shots="$work/screenshots"
# shellcheck source=../../lib/linux-window.sh
. "$here/../../lib/linux-window.sh"
# Config's accessibility is on, always, as under a screen reader.
config_env=(QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)

# shellcheck source=../../x-session.sh
. "$here/../../x-session.sh"
# shellcheck source=../../lib/dialog-template.sh
. "$here/../../lib/dialog-template.sh"

# shellcheck source=../../accessible-windows.sh
. "$here/../../accessible-windows.sh"
reader=AT-SPI

# AT-SPI's role names for a group box, a static text and an icon.
seen_as() {
    sed -E 's/^( *)grouping /\1panel /; s/^( *)text /\1label /; s/^( *)graphic /\1image /'
}

read_window() {
    "$python" "$here/atspi-tree.py" Config "$1" 1 2>&1
}

press_configure() {
    click_button "$(wait_window "$kMainWindow")" IDD_CONFIG_DIALOG IDC_CONFIGURE_BUTTON
}

# AT-SPI tells the lists' names and their relations to their labels: the table shows them.
after_main_dialog() { :; }

open_about_box() {
    xdotool key alt+space
    sleep 0.3
    xdotool key a  # the item's mnemonic: "&About Config..."
}

# ---- Cases -----------------------------------------------------------------------------------
# The cases of both readers are in accessible-windows.sh; these are the real window's alone.

# The main dialog in the texts of another Config.lan, in the ANSI code page and with mnemonics:
# the two lists are named by their labels as that file gives them, without the '&'. (The Windows
# build names them at the same point, but Wine's MSAA does not tell those names:
# tests/wine/accessibility.sh.)
case_main_dialog_localized() {
    use_demo_files
    printf '%b' 'Quillmoor-Einstellungen\n&Video\n&Grafikkarte w\xe4hlen\n' \
        'Kantengl\xe4ttung einschalten\n&Eingabe\n&Steuerger\xe4t w\xe4hlen\n&Zuweisen...\n' \
        'OK\nAbbrechen\nKeine Grafikkarte\nQuillmoor hat keine Grafikkarte gefunden.\n' \
        >"$work/run/Config.lan"
    start_xvfb
    start_config
    wait_window '^Quillmoor-Einstellungen$' >/dev/null || exit 1
    expect_window main-dialog-localized
    xdotool key Escape
    expect_exit "Esc" 0
}

# (Wine's DirectDraw cannot be told to offer no device.)

# A machine with no 3D device in hardware: the localized no-device box.
case_no_device_box() {
    use_demo_files
    start_xvfb
    start_config CONFIG_MACHINE="$root/demo/machines/no-3d.json"
    wait_window '^No graphics device$' >/dev/null || exit 1
    expect_window no-device-box
    xdotool key Return
    expect_exit "Enter on the no-device box" 0
}

"case_${case_name//-/_}" || exit 1
echo "PASS $case_name"
