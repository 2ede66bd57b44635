# shellcheck shell=bash
# Sourced by scripts/run.sh (and the Wayland end-to-end tests): which of Qt's platforms Config's
# window uses on the desktop at hand.
#
# desktop_platform prints it: a platform named in QT_QPA_PLATFORM stays; otherwise "wayland"
# when there is a Wayland display, even where an X server is offered too (a Wayland desktop
# runs XWayland for older programs, and Qt would otherwise go through it on some desktops);
# "xcb" when there is only an X display. It fails, printing nothing, when there is no display.
desktop_platform() {
    if [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${DISPLAY:-}" ]; then
        return 1
    fi
    if [ -n "${QT_QPA_PLATFORM:-}" ]; then
        echo "$QT_QPA_PLATFORM"
    elif [ -n "${WAYLAND_DISPLAY:-}" ]; then
        echo wayland
    else
        echo xcb
    fi
}
