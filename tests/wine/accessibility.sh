#!/usr/bin/env bash
# What Windows' accessibility (MSAA) tells a screen reader of Config.exe's windows, read under
# Wine by msaa-names.exe beside it, against the table that the real window's AT-SPI tests read
# too (tests/common/AccessibleWindows.txt). Wine's oleacc answers for the standard controls
# with their names; where it is known to differ from Windows, the comparison allows it:
#   - every window's role is "client" (Wine gives class-specific roles to edit controls only;
#     Windows gives dialog, push button, check box, grouping, text, graphic, combo box);
#   - MSAA tells no relations: the table's "labelled by" and "label for" are AT-SPI's alone;
#   - a combo box is named by its own window text, its edit field's, with the first '&'
#     dropped (Windows names it by its label). Config.exe names the main dialog's two lists
#     by the texts above them with oleacc's dynamic annotation, which Windows' oleacc then
#     gives screen readers as their names; Wine's oleacc (8.0) takes the annotation but keeps
#     nothing of it (its IAccPropServices::SetHwndPropStr is a stub that only reports its call
#     on the debug channel fixme:oleacc). So the case main-dialog reads that report instead:
#     each list annotated with its label's name (after_main_dialog);
#   - an icon of a dialog template is named by its window text, the template's mark of a
#     resource number (0xFF) and the number, read as characters (icon 128: "ÿ€"); Windows
#     gives a graphic no name.
#
# usage: accessibility.sh [--i386-root ROOT] WINDOWS_BUILD_DIR REPO_ROOT WORK_DIR CASE
#   WORK_DIR holds the Wine prefix, made by the case "prefix" of tests/wine/wine.sh.
#   --i386-root: the 32-bit programs in the 32-bit Wine of an i386 root, as wine.sh runs them.
# Exit status: 0 passed, 1 failed, 77 skipped (Wine or the X tools cannot run here).
set -u
# shellcheck source=../window-case.sh
. "$(dirname "$0")/../window-case.sh"
# shellcheck source=i386-wine.sh
. "$(dirname "$0")/i386-wine.sh"
i386_test_arguments "$@"
set -- "${i386_args[@]}"
build=$(cd "$1" && pwd)
root=$(cd "$2" && pwd)
work_dir=$(cd "$3" && pwd)
case_name=$4

require_tools "bash scripts/install-deps.sh wine" \
    wine wineserver Xvfb xdotool xwininfo xdpyinfo openbox wmctrl
require_windows_programs Config.exe msaa-names.exe system-command.exe

export WINEPREFIX="$work_dir/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || { echo "FAIL $case_name: no Wine prefix in $WINEPREFIX" >&2; exit 1; }

start_window_case stop_wine
shots="$work/screenshots"

fail() {
    echo "FAIL $case_name: $*" >&2
    exit 1
}

# shellcheck source=../x-session.sh
. "$(dirname "$0")/../x-session.sh"
program=Config.exe
patience=${PATIENCE:-60}
key_hold=0.15
settle=0.5
[ -n "$i386_root" ] && i386_slow_pace

# Config.exe's standard error carries Wine's reports of what oleacc was asked and does not do.
start_config() {
    mkdir -p "$work/run"
    (cd "$work/run" && WINEDEBUG=-all,fixme+oleacc exec wine "$build/Config.exe") \
        >"$work/stdout" 2>"$work/stderr" &
    config_pid=$!
}

# shellcheck source=../accessible-windows.sh
. "$(dirname "$0")/../accessible-windows.sh"
reader="Wine's MSAA"

# What Wine is known to answer otherwise than Windows: no relations, every role "client", and
# the names of combo boxes and icons left open ("*").
seen_as() {
    sed -E 's/ (labelled by|label for) ".*"$//
            s/^( *)(combo box|graphic) ".*"$/\1client */; s/^( *)[a-z ]+ (".*")$/\1client \2/'
}

# Each list's annotation as Wine's oleacc reports it: the control's client object (OBJID_CLIENT,
# -4, printed unsigned; CHILDID_SELF, 0) given the name (PROPID_ACC_NAME) of its label's text.
# (On Windows, MSAA then reads the lists as combo box "Select graphic device" and combo box
# "Select input device".)
after_main_dialog() {
    local name_property='{608d3df8-8128-4aa7-a428-f55e49267291}' label
    for label in "Select graphic device" "Select input device"; do
        grep -E ':fixme:oleacc:AccPropServices_SetHwndPropStr \(' "$work/stderr" |
            grep -qF " 4294967292 0 $name_property L\"$label\")" ||
            fail "Wine's oleacc reports no annotation of the list \"$label\" with its name"
    done
}

# What msaa-names.exe reads, with the names left open where the expected lines ($2) leave them.
read_window() {
    local raw
    raw=$(cd "$work" && wine "$build/msaa-names.exe" "$1" 1 2>&1 | tr -d '\r')
    awk 'NR == FNR { want[FNR] = $0; next }
         { if (want[FNR] ~ /^ *client \*$/) sub(/ ".*"$/, " *"); print }' \
        <(printf '%s\n' "$2") <(printf '%s\n' "$raw")
}

# Under Wine, Alt+Space opens the window manager's menu of a window it manages, not the
# program's system menu: the item (id 16) is chosen by system-command.exe.
open_about_box() {
    (cd "$work" && wine "$build/system-command.exe" "Quillmoor configuration utility" 16) ||
        fail "system-command.exe could not choose About Config..."
}

# OK has the focus, and the check box is disabled for Wine's devices: two Tabs to Configure...,
# which Enter presses.
press_configure() {
    xdotool key Tab Tab Return
}

# The cases are in accessible-windows.sh.

"case_${case_name//-/_}" || exit 1
echo "PASS $case_name"
