#!/usr/bin/env bash
# The run command: installs what is missing, builds Config and starts it in demo/ on the
# desktop, natively on Wayland or X11. On a machine without a display it runs the same program
# under a virtual X server, keeps a screenshot of the dialog, presses OK, and shows what was
# written.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target Config show-config-files host-3d-devices
config="$root/build/release/app/Config"
show="$root/build/release/tools/show-config-files"

# The machine's own 3D devices when one of them would be offered; otherwise the demo machine
# of the program's era stands in for the graphics hardware.
echo "This machine's 3D devices:"
if "$root/build/release/tools/host-3d-devices" | sed 's/^/  /'; then
    echo "Config uses this machine's own graphics and input devices."
    unset CONFIG_MACHINE
else
    echo "None of them would be offered, so Config runs on the demo machine's graphics"
    echo "(demo/machines/typical.json), with this machine's keyboard and joysticks."
    export CONFIG_MACHINE="$root/demo/machines/typical.json"
fi
export CONFIG_DISPLAY=qt
cd demo

# shellcheck source=desktop.sh
. "$root/scripts/desktop.sh"
if platform=$(desktop_platform); then
    # Natively on a Wayland desktop, through X11 on an X one (scripts/desktop.sh).
    export QT_QPA_PLATFORM="$platform"
    case "$platform" in
        wayland) echo "Starting Config in demo/, on the Wayland desktop ($WAYLAND_DISPLAY)." ;;
        xcb) echo "Starting Config in demo/, on the X display $DISPLAY." ;;
        *) echo "Starting Config in demo/, on Qt's platform $platform." ;;
    esac
    "$config" || true
    echo
    "$show" . || true
    exit 0
fi

echo "There is no display here: this is a demonstration without a screen. Config runs under a"
echo "virtual X server (Xvfb), a screenshot of its dialog is kept, and OK is pressed for you."
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=":$(tr -d '\n' < "$work/display")"
export DISPLAY
mkdir -p "$work/xdg" && chmod 700 "$work/xdg"
XDG_RUNTIME_DIR="$work/xdg" "$config" &
program=$!
window=""
for _ in $(seq 200); do
    window=$(xdotool search --name '^Quillmoor configuration utility$' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.05
done
if [ -z "$window" ]; then
    echo "The dialog did not show." >&2
    kill $program 2>/dev/null || true
    exit 1
fi
sleep 0.5
import -window "$window" "$root/demo/screenshot.png"
echo "Screenshot of the dialog: demo/screenshot.png"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key Return
wait $program || true
echo
echo "Config wrote, in demo/:"
"$show" .
