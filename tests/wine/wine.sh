#!/usr/bin/env bash
# Tests of the Windows build under Wine: Config.exe in a virtual X server (Xvfb) with a window
# manager, in a fresh folder, driven with real key presses through xdotool and with SDL virtual
# joysticks plugged into Wine. What it writes is checked against what Wine's DirectX 7
# enumerates, as dx7-devices.exe prints it.
#
# usage: wine.sh [--i386-root ROOT] WINDOWS_BUILD_DIR REPO_ROOT WORK_DIR CASE [FAULT_LIBRARY
#                PADS_LIBRARY]
#   WORK_DIR holds the Wine prefix (made by the case "prefix", which the others need) and the
#   screenshots. FAULT_LIBRARY is tests/faults/faultlib.c built for this machine, which the
#   case killed-while-writing preloads into Wine; PADS_LIBRARY is tests/wine/winepads.c, which
#   the joystick cases preload.
#   The prefix that wineboot makes is made once for each version of Wine (64-bit and 32-bit)
#   and kept in CONFIG_WINE_PREFIX_CACHE (~/.cache/config-wine-prefixes; "off": made each run);
#   each run of the tests copies it.
#   --i386-root: the 32-bit program in the 32-bit Wine of an i386 root (scripts/i386-root.sh),
#   entered with chroot, in a WINEARCH=win32 prefix. The case "prefix" then builds the two
#   libraries for that Wine into WORK_DIR/lib32, where the others take them from.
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
work_dir=$3
case_name=$4
faultlib=${5:-}
padslib=${6:-}
preload_var=LD_PRELOAD  # what carries the libraries preloaded into Wine (i386: below)

if [ -n "$i386_root" ]; then
    preload_var=WINE32_PRELOAD
    # The libraries for this Wine, which the case "prefix" builds with the root's compiler.
    faultlib=$work_dir/lib32/faultlib.so
    padslib=$work_dir/lib32/winepads.so
fi

require_tools "bash scripts/install-deps.sh wine" \
    wine wineboot wineserver Xvfb xdotool xwininfo xdpyinfo import openbox wmctrl
require_windows_programs Config.exe dx7-devices.exe read-line-cases.exe hold-file.exe

export WINEPREFIX="$work_dir/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer prompts

# shellcheck source=session.sh
. "$(dirname "$0")/session.sh"
mounted=""    # a file system mounted for the case
immutable=""  # a folder made immutable for the case
own_prefix="" # a prefix of the case's own
# What the case set up beyond the window session: its Wine processes, then its own prefix and
# the folders it changed, while the X server still stands.
stop_case() {
    stop_wine
    [ -n "$own_prefix" ] && rm -rf "$own_prefix"
    [ -n "$immutable" ] && chattr -i "$immutable"
    [ -n "$mounted" ] && umount "$mounted"
    [ -n "$session_pid" ] && kill "$session_pid" 2>/dev/null
}
start_window_case stop_case

# The texts of the message boxes Config.exe showed, one a line, as Wine noted them on its
# standard error (start_config has it note them).
shown_boxes() {
    sed -n 's/.*:trace:msgbox:MSGBOX_OnInit L"\(.*\)"\r*$/\1/p' "$work/stderr" 2>/dev/null
}

fail() {
    echo "FAIL $case_name: $*" >&2
    local boxes
    boxes=$(shown_boxes)
    [ -n "$boxes" ] && echo "  message boxes shown: ${boxes//$'\n'/, }" >&2
    exit 1
}

# ---- The X server, the window manager and the programs ---------------------------------------

# shellcheck source=../x-session.sh
. "$(dirname "$0")/../x-session.sh"
shots="$work_dir/screenshots"
program=Config.exe
patience=60   # Wine's start-up of Direct3D takes seconds on a software renderer
key_hold=0.15
settle=0.5    # the dialog's first-show work (the device lists) before keys come
[ -n "$i386_root" ] && i386_slow_pace

# Runs Config.exe in the work folder, which holds the .lan files the case put there, with the
# environment given as VAR=VALUE arguments. Wine notes the text of each message box it shows
# on standard error (trace+msgbox), where expect_boxes reads it.
start_config() {
    mkdir -p "$work/run"
    (cd "$work/run" && exec env WINEDEBUG=-all,trace+msgbox "$@" wine "$build/Config.exe") \
        >"$work/stdout" 2>"$work/stderr" &
    config_pid=$!
}

# Checks the texts of the message boxes shown, in order (none without arguments).
expect_boxes() {
    local shown expected
    shown=$(shown_boxes)
    expected=$(printf '%s\n' "$@")
    [ "$shown" = "$expected" ] || fail "message boxes shown: [${shown//$'\n'/, }], expected [${expected//$'\n'/, }]"
}

# Presses OK in the main dialog, then Enter on each message box as it shows, $1 of them: the
# box of input.cfg comes as the dialog closes, the one of device.cfg after it.
ok_and_boxes() {
    wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
    xdotool key Return
    local i box
    for ((i = 0; i < $1; i++)); do
        box=$(wait_window '^Config$') || exit 1
        xdotool key Return
        # The next box has the same caption: wait for this very window to go.
        for _ in $(seq $((patience * 20))); do
            xwininfo -id "$box" >/dev/null 2>&1 || break
            sleep 0.05
        done
    done
}

# A GUID as text ({6F1D2B61-D5A0-11CF-BFC7-444553540000}) in its in-memory bytes, as hex text.
guid_bytes() {
    local g=${1//[\{\}-]/}
    g=${g,,}
    local d1=${g:0:8} d2=${g:8:4} d3=${g:12:4} rest=${g:16:16}
    printf '%s %s %s %s %s %s %s %s' "${d1:6:2}" "${d1:4:2}" "${d1:2:2}" "${d1:0:2}" \
        "${d2:2:2}" "${d2:0:2}" "${d3:2:2}" "${d3:0:2}"
    local i
    for i in 0 2 4 6 8 10 12 14; do
        printf ' %s' "${rest:$i:2}"
    done
}

readonly kZeroGuid="00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"

# device.cfg for the offered device on line $1, without antialiasing.
expected_device_cfg() {
    local driver device
    read -r driver device < <(sed -n "${1}p" "$work/offered.txt")
    if [ "$driver" = none ]; then
        printf '%s %s 00' "$kZeroGuid" "$(guid_bytes "$device")"
    else
        printf '%s %s 00' "$(guid_bytes "$driver")" "$(guid_bytes "$device")"
    fi
}

keyboard_record() {
    local guid
    guid=$(sed -n 's/^input type=keyboard guid=\([^ ]*\).*/\1/p' "$work/dx7.txt" | head -n 1)
    [ -n "$guid" ] || fail "DirectInput reports no keyboard"
    printf '%s %s' "$(guid_bytes "$guid")" "$1"
}

# ---- The files a save leaves ------------------------------------------------------------------

readonly kOldDevice="the old device.cfg"
readonly kOldInput="the old input.cfg"
readonly kBoxInput="Error writing [input.cfg] file!"
readonly kBoxDevice="Error writing device file!"
readonly kDefaultKeys="c8 d0 cb cd 01 58 9d 1c 36"

# Puts the old device.cfg and input.cfg into a folder ($1).
put_old_files() {
    printf '%s' "$kOldDevice" >"$1/device.cfg"
    printf '%s' "$kOldInput" >"$1/input.cfg"
}

expect_old() {
    [ "$(cat "$work/run/$1")" = "$([ "$1" = device.cfg ] && echo "$kOldDevice" || echo "$kOldInput")" ] ||
        fail "$1 holds [$(hex_of "$work/run/$1")], not the old file"
}

# What Config writes for the first offered device and the keyboard's default keys.
expect_new() {
    case $1 in
        device.cfg) expect_file device.cfg "$(expected_device_cfg 1)" ;;
        input.cfg) expect_file input.cfg "$(keyboard_record "$kDefaultKeys")" ;;
    esac
}

# Checks that a folder ($1) holds only the names given after it.
expect_only() {
    local folder=$1 left
    shift
    left=$(find "$folder" -mindepth 1 -maxdepth 1 -printf '%f\n' | grep -vxF "$(printf '%s\n' "$@")")
    [ -z "$left" ] || fail "left in $folder: ${left//$'\n'/ }"
}

expect_nothing_beside() {
    expect_only "$work/run" Config.lan keyboard.lan joystick.lan device.cfg input.cfg "$@"
}

# Starts hold-file.exe in the run folder with the given arguments, and waits until it holds.
holders=0
hold() {
    holders=$((holders + 1))
    local out="$work/hold-$holders.txt"
    (cd "$work/run" && exec wine "$build/hold-file.exe" "$@") >"$out" 2>&1 &
    for _ in $(seq $((patience * 20))); do
        grep -q '^holding' "$out" && return
        grep -q '^cannot' "$out" && fail "hold-file.exe: $(cat "$out")"
        sleep 0.05
    done
    fail "hold-file.exe $* holds nothing after $patience s: $(cat "$out")"
}

# ---- Joysticks -------------------------------------------------------------------------------

readonly kJoystickDefaults="00 00 00 00 00 04 02 03 01"

# input.cfg for the devices DirectInput lists, in its order: the keyboard with the bindings $1,
# the joysticks with $2, $3, ... Config lists the keyboard before every joystick.
expected_input_cfg() {
    local keyboard_bindings=$1 type guid records=()
    shift
    while read -r type guid; do
        if [ "$type" = keyboard ]; then
            records+=("$(guid_bytes "$guid") $keyboard_bindings")
        else
            [ ${#records[@]} -gt 0 ] || fail "DirectInput lists a joystick before the keyboard"
            records+=("$(guid_bytes "$guid") $1")
            shift
        fi
    done < <(sed -n 's/^input type=\(keyboard\|joystick\) guid=\([^ ]*\).*/\1 \2/p' "$work/dx7.txt")
    echo "${records[*]}"
}

# Selects entry $1 of the input list (the keyboard is 0) and presses Configure....
configure_input() {
    wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
    # OK has the focus; the tab stops are OK, Cancel, Configure..., the two lists.
    xdotool key Tab Tab Tab Tab
    local i
    for ((i = 0; i < $1; i++)); do
        xdotool key Down
    done
    xdotool key shift+Tab shift+Tab Return
}

# Back in the main dialog after the editor, with the focus on Configure...: OK.
ok_after_configure() {
    wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
    xdotool key shift+Tab shift+Tab Return
    expect_exit "Enter on OK" 0
}

# Checks that a capture box ($1) is still open.
expect_box_open() {
    sleep 0.5  # more than the box's ticks and the pad's way through Wine take
    xdotool search --name "^$1\$" >/dev/null 2>&1 || fail "the box \"$1\" ended: $2"
}

# ---- Cases -----------------------------------------------------------------------------------

# A fresh Wine prefix for this run of the tests.
case_prefix() {
    rm -rf "$WINEPREFIX"
    mkdir -p "$work_dir"
    local version cached=""
    version=$(wine --version 2>/dev/null | tr -d '\r')
    if [ "${CONFIG_WINE_PREFIX_CACHE:-}" != off ] && [ -n "$version" ]; then
        cached=${CONFIG_WINE_PREFIX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/config-wine-prefixes}
        cached+=/$([ -n "$i386_root" ] && echo win32 || echo win64)-$version
    fi
    if [ -n "$cached" ] && [ -f "$cached/system.reg" ]; then
        cp -a "$cached" "$WINEPREFIX" || fail "cannot copy the prefix kept in $cached"
        echo "the prefix of $version, copied from $cached"
    else
        start_xvfb
        wineboot -i >"$work/wineboot.log" 2>&1 || {
            echo "SKIP: Wine cannot make a prefix here: $(tail -n 5 "$work/wineboot.log")"
            exit 77
        }
        wineserver -w
        [ -f "$WINEPREFIX/system.reg" ] || fail "no prefix made: $(tail -n 5 "$work/wineboot.log")"
        # Kept as made, before any case changes it; put in place whole or not at all, so that
        # runs side by side never copy half of one.
        if [ -n "$cached" ]; then
            mkdir -p "$(dirname "$cached")" && cp -a "$WINEPREFIX" "$cached.$$" &&
                mv -T "$cached.$$" "$cached" 2>/dev/null &&
                echo "the prefix of $version kept in $cached"
            rm -rf "$cached.$$"
        fi
    fi
    if [ -n "$i386_root" ]; then
        mkdir -p "$work_dir/lib32"
        if ! { gcc -O2 -shared -fPIC -o "$faultlib" "$root/tests/faults/faultlib.c" -ldl &&
            gcc -O2 -shared -fPIC -o "$padslib" "$root/tests/wine/winepads.c" -ldl -lpthread; }; then
            fail "the i386 root's gcc cannot build the test libraries"
        fi
    fi
}

# dx7-devices.exe sees Wine's DirectX 7: a display driver, Direct3D devices, the keyboard.
case_enumeration() {
    start_xvfb
    enumerate
    grep -q '^driver 0 guid=none ' "$work/dx7.txt" || fail "no primary display driver"
    grep -q '^input type=keyboard guid={6F1D2B61-D5A0-11CF-BFC7-444553540000}' "$work/dx7.txt" ||
        fail "no system keyboard: $(cat "$work/dx7.txt")"
    # Config's antialiasing probe, made without a window, opens every hardware device.
    local probes
    probes=$(grep -c '^probe [0-9]* guid=[^ ]* result=created ' "$work/dx7.txt")
    [ "$probes" = "$(grep -c '^device [0-9]* guid=[^ ]* hwraster=1 ' "$work/dx7.txt")" ] ||
        fail "the probe does not open every hardware device: $(grep '^probe' "$work/dx7.txt")"
    cat "$work/dx7.txt"
}

# The caption comes from Config.lan; Esc cancels and nothing is written.
case_caption_and_escape() {
    use_demo_files
    sed -i '1s/.*/Quillmoor setup under Wine/' "$work/run/Config.lan"
    start_xvfb
    start_config
    local window
    window=$(wait_window '^Quillmoor setup under Wine$') || exit 1
    screenshot main-dialog "$window"
    # The controls are drawn: the client area is not one plain colour (as it was when the
    # antialiasing probe tied the dialog's window to Direct3D, which Wine then painted over).
    local colours
    colours=$(convert "$work_dir/screenshots/$case_name-main-dialog.png" -crop 400x200+10+40 \
        -format %k info:)
    [ "$colours" -gt 8 ] || fail "the main dialog's controls are not drawn ($colours colours)"
    xdotool key Escape
    expect_exit "Esc" 0
    expect_no_files
}

# Enter presses OK: device.cfg names the first device Config offers, input.cfg the system
# keyboard with its default keys.
case_enter_writes_first_device() {
    use_demo_files
    start_xvfb
    enumerate
    start_config
    wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
    xdotool key Return
    expect_exit "Enter" 0
    expect_file device.cfg "$(expected_device_cfg 1)"
    expect_file input.cfg "$(keyboard_record "c8 d0 cb cd 01 58 9d 1c 36")"
}

# The device list is the offered devices in enumeration order: Down in the list chooses the
# second, and as many Downs as there are devices the last.
case_device_list() {
    use_demo_files
    start_xvfb
    enumerate
    local count
    count=$(wc -l <"$work/offered.txt")
    [ "$count" -ge 2 ] || fail "the test needs two offered devices: $(cat "$work/dx7.txt")"
    local downs line
    for downs in 1 "$count"; do
        rm -f "$work/run"/*.cfg
        start_config
        wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
        # OK has the focus; the tab stops are OK, Cancel, Configure..., the device list.
        xdotool key Tab Tab Tab
        local i
        for ((i = 0; i < downs; i++)); do
            xdotool key Down
            sleep 0.3  # each choice probes the device
        done
        xdotool key Return
        expect_exit "Enter" 0
        line=$((downs + 1 > count ? count : downs + 1))
        expect_file device.cfg "$(expected_device_cfg "$line")"
    done
}

# Configure... on the keyboard: one capture box per action, each answered with a real key.
case_configure_keyboard() {
    use_demo_files
    start_xvfb
    enumerate
    start_config
    wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
    # OK has the focus: two Tabs to Configure..., which Enter presses.
    xdotool key Tab Tab Return
    capture_boxes w s a d Escape Return space F1
    wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
    # The focus is back on Configure...: back to OK, which Enter presses.
    xdotool key shift+Tab shift+Tab Return
    expect_exit "Enter on OK" 0
    expect_file input.cfg "$(keyboard_record "11 1f 1e 20 01 3b 39 01 1c")"
    expect_file device.cfg "$(expected_device_cfg 1)"
}

# Starts Config and presses OK where neither file can be saved: an error box for each, the old
# files kept byte for byte and nothing left beside them (but the names given).
ok_refused() {
    start_config
    ok_and_boxes 2
    expect_exit "the error boxes" 0
    expect_boxes "$kBoxInput" "$kBoxDevice"
    expect_old device.cfg
    expect_old input.cfg
    expect_nothing_beside "$@"
}

# Read-only files are not replaced: an error box for each, and the old files stay byte for byte.
case_read_only_files() {
    use_demo_files
    put_old_files "$work/run"
    chmod a-w "$work/run/device.cfg" "$work/run/input.cfg"
    start_xvfb
    ok_refused
}

# Files that are links (Wine shows a Unix link as an ordinary file): the files they name are
# replaced, new files made beside those, and the links stay as they were.
case_links() {
    use_demo_files
    mkdir "$work/elsewhere"
    put_old_files "$work/elsewhere"
    ln -s ../elsewhere/device.cfg "$work/run/device.cfg"
    ln -s "$work/elsewhere/input.cfg" "$work/run/input.cfg"
    start_xvfb
    enumerate
    start_config
    ok_and_boxes 0
    expect_exit "Enter" 0
    expect_boxes
    [ "$(readlink "$work/run/device.cfg")" = ../elsewhere/device.cfg ] ||
        fail "device.cfg is no longer the link: $(ls -l "$work/run/device.cfg")"
    [ "$(readlink "$work/run/input.cfg")" = "$work/elsewhere/input.cfg" ] ||
        fail "input.cfg is no longer the link: $(ls -l "$work/run/input.cfg")"
    expect_new device.cfg
    expect_new input.cfg
    expect_nothing_beside
    expect_only "$work/elsewhere" device.cfg input.cfg
}

# Another program holds each file open for a moment without letting it be deleted (input.cfg
# shared for reading and writing, as a virus scanner does; device.cfg not shared at all), and
# lets go of it once Config has tried to replace it (Wine notes each try, trace+file): the
# replacement is tried again and goes through, with no box.
case_held_briefly() {
    use_demo_files
    put_old_files "$work/run"
    start_xvfb
    enumerate
    hold input.cfg rw 0 '..\released-input.cfg'
    hold device.cfg - 0 '..\released-device.cfg'
    start_config WINEDEBUG=-all,trace+msgbox,trace+file
    ok_and_boxes 0
    local file
    for file in input.cfg device.cfg; do
        for _ in $(seq $((patience * 20))); do
            [ "$(replacements_of "$file")" -gt 0 ] && break
            if ! kill -0 "$config_pid" 2>/dev/null || [ -n "$(shown_boxes)" ]; then break; fi
            sleep 0.05
        done
        touch "$work/released-$file"
    done
    expect_exit "Enter" 0
    expect_boxes
    expect_new device.cfg
    expect_new input.cfg
    expect_nothing_beside
    for file in input.cfg device.cfg; do
        [ "$(replacements_of "$file")" -ge 2 ] || fail "$file was replaced at the first try"
    done
}

# How often Config tried to move a new file over the file $1, as Wine noted it.
replacements_of() {
    grep -c "trace:file:MoveFileWithProgressW (L\"[^\"]*$1\.[0-9]*-[0-9]*\.new\"" "$work/stderr"
}

# Held open for longer than Config tries: an error box for each, the old files kept and the
# new ones removed.
case_held_too_long() {
    use_demo_files
    put_old_files "$work/run"
    start_xvfb
    hold input.cfg rw 600000
    hold device.cfg - 600000
    ok_refused
}

# The game's folder on a small file system filled to its last block: a new file can be made
# but not written. An error box for each, the old files kept, nothing left beside them.
case_disk_full() {
    mkdir -p "$work/run"
    if ! mount -t tmpfs -o size=256k,mode=755 tmpfs "$work/run" 2>"$work/mount.log"; then
        echo "SKIP: no small file system can be mounted here (as root): $(cat "$work/mount.log")"
        exit 77
    fi
    mounted=$work/run
    use_demo_files
    put_old_files "$work/run"
    dd if=/dev/zero of="$work/run/filler" bs=4k 2>/dev/null
    [ "$(df --output=avail "$work/run" | tail -n 1 | tr -d ' ')" = 0 ] || fail "the disk is not full"
    start_xvfb
    ok_refused filler
}

# A folder that takes no new file holding files that may be written, as Program Files is for a
# player without administrator rights: the files are written in place. As root the folder is
# made so by the immutable attribute (creating in it fails, writing its files does not).
case_folder_closed() {
    use_demo_files
    put_old_files "$work/run"
    start_xvfb
    enumerate
    if ! chattr +i "$work/run" 2>"$work/chattr.log"; then
        echo "SKIP: no folder can be made immutable here (as root): $(cat "$work/chattr.log")"
        exit 77
    fi
    immutable=$work/run
    touch "$work/run/probe" 2>/dev/null && fail "a file can still be made in the folder"
    start_config
    ok_and_boxes 0
    expect_exit "Enter" 0
    expect_boxes
    expect_new device.cfg
    expect_new input.cfg
    expect_nothing_beside
}

# Killed as it writes the new file of one file (through the fault library preloaded into
# Wine): each file is the old one or the complete new one. The killed program cannot remove
# its new file; that one is all that is left beside.
case_killed_while_writing() {
    if [ -z "$faultlib" ] || [ ! -f "$faultlib" ]; then
        echo "SKIP: no fault library given"
        exit 77
    fi
    start_xvfb
    enumerate
    local file
    for file in input.cfg device.cfg; do
        rm -rf "$work/run"
        use_demo_files
        put_old_files "$work/run"
        start_config "$preload_var=$faultlib" FAULT="write:KILL:$file"
        wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
        xdotool key Return
        expect_exit "Enter, killed writing $file" 137
        grep -q "^fault: write .*/$file\.[0-9]*-[0-9]*\.new KILL" "$work/stderr" ||
            fail "not killed writing $file: $(grep '^fault' "$work/stderr")"
        expect_old "$file"
        if [ "$file" = device.cfg ]; then
            expect_new input.cfg
        else
            expect_old device.cfg
        fi
        expect_nothing_beside "$(find "$work/run" -mindepth 1 -maxdepth 1 -printf '%f\n' |
            grep -x "$file\.[0-9]*-[0-9]*\.new")"
    done
}

# The line reader's table of cases (tests/common/ReadLineCases.h, which the Linux build's unit
# tests run through the platform's text mode) through the Windows C runtime's text mode.
case_read_line() {
    local status=0
    (cd "$work" && wine "$build/read-line-cases.exe") >"$work/read-line.txt" 2>"$work/stderr" ||
        status=$?
    cat "$work/read-line.txt"
    [ "$status" = 0 ] || fail "$status case(s) read differently: $(grep FAIL "$work/read-line.txt")"
}

# Goes on in a prefix of the case's own, made from the shared one, whose display has $1 DPI
# (LogPixels), so that the other cases keep 96. The shared prefix's libraries (most of its size)
# are linked, not copied: nothing writes them after the prefix is made.
use_prefix_at_dpi() {
    own_prefix="$work_dir/prefix-$case_name"
    rm -rf "$own_prefix"
    mkdir -p "$own_prefix"
    wineserver -w # the shared prefix's registry written out
    if ! { tar -C "$WINEPREFIX" --exclude=./drive_c/windows/system32 -cf - . | tar -C "$own_prefix" -xf - &&
        cp -al "$WINEPREFIX/drive_c/windows/system32" "$own_prefix/drive_c/windows/"; }; then
        fail "cannot copy the prefix"
    fi
    export WINEPREFIX="$own_prefix"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
        >"$work/reg.log" 2>&1 || fail "cannot set LogPixels: $(cat "$work/reg.log")"
}

# The device label's text (at 13, 24, 96 x 10 of the 243 x 154 dialog units of the main dialog)
# in a picture of the dialog's client area ($1): "WIDTH HEIGHT SHADES", the size of the text's
# box and the number of shades in the label's rectangle.
label_text() {
    local width height
    read -r width height < <(identify -format '%w %h' "$1")
    local crop="$((width * 96 / 243))x$((height * 10 / 154))+$((width * 13 / 243))+$((height * 24 / 154))"
    local box shades
    box=$(convert "$1" -crop "$crop" +repage -colorspace gray -negate -threshold 50% -format %@ info:)
    shades=$(convert "$1" -crop "$crop" +repage -format %k info:)
    local box_height=${box#*x}
    echo "${box%%x*} ${box_height%%+*} $shades"
}

# Fails unless $2 / $1 is within 1.5 (144 / 96) by 0.2, for what $3 names.
expect_scaled() {
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > 0 && b / a >= 1.3 && b / a <= 1.7) }' ||
        fail "$3: $1 at 96 DPI and $2 at 144 DPI, not about 1.5 times as large"
}

# At 144 DPI (150 %, as many screens have today) the dialog, laid out in dialog units of the
# system font, comes out about 1.5 times as large as at 96 DPI, and its text is drawn at that
# size: as much larger, and in no more shades than at 96 DPI, where a picture stretched from the
# 96 DPI one would have more. Both pictures are kept. Config.exe's manifest declares it DPI
# aware, which is what keeps Windows from stretching it; Wine lays out a program that does not
# declare it at the system's DPI all the same, so here Wine's reading of the manifest
# (trace+actctx) shows that it took the declaration.
case_high_dpi() {
    use_demo_files
    start_xvfb
    local dpi window
    for dpi in 96 144; do
        [ "$dpi" = 144 ] && use_prefix_at_dpi 144
        start_config WINEDEBUG=-all,trace+msgbox,trace+actctx
        window=$(wait_window '^Quillmoor configuration utility$') || exit 1
        screenshot "main-dialog-${dpi}dpi" "$window"
        import -window "$window" "$work/client-$dpi.png" || fail "no picture of the dialog"
        xdotool key Escape
        expect_exit "Esc at $dpi DPI" 0
        # The thread that looked for Config.exe's manifest found dpiAware true in it.
        local thread
        thread=$(sed -n 's/^\([0-9a-f]*\):trace:actctx:get_manifest_in_module .* in module .*Config\.exe"\r*$/\1/p' \
            "$work/stderr" | head -n 1)
        [ -n "$thread" ] || fail "Wine found no manifest in Config.exe"
        grep -q "^$thread:trace:actctx:parse_settings_elem got L\"dpiAware\" L\"true\"" "$work/stderr" ||
            fail "Config.exe's manifest does not declare it DPI aware to Wine"
    done
    local w96 h96 w144 h144
    read -r w96 h96 < <(identify -format '%w %h' "$work/client-96.png")
    read -r w144 h144 < <(identify -format '%w %h' "$work/client-144.png")
    expect_scaled "$w96" "$w144" "the dialog's width"
    expect_scaled "$h96" "$h144" "the dialog's height"
    local text96 text144
    read -r -a text96 < <(label_text "$work/client-96.png")
    read -r -a text144 < <(label_text "$work/client-144.png")
    expect_scaled "${text96[0]}" "${text144[0]}" "the label's text width"
    expect_scaled "${text96[1]}" "${text144[1]}" "the label's text height"
    [ "${text144[2]}" -le "${text96[2]}" ] ||
        fail "the label's text has ${text144[2]} shades at 144 DPI, ${text96[2]} at 96: stretched?"
    echo "dialog ${w96}x$h96 -> ${w144}x$h144, label text ${text96[0]}x${text96[1]} -> ${text144[0]}x${text144[1]}"
}

# Without Config.lan: the fatal box, and after it the program ends having written nothing.
case_missing_config_lan() {
    use_demo_files
    rm "$work/run/Config.lan"
    start_xvfb
    start_config
    local box
    box=$(wait_window '^Fatal Error!$') || exit 1
    screenshot fatal-box "$box"
    xdotool key Return
    expect_exit "the fatal box" 0
    expect_no_files
}

# One joystick, then two: each listed after the keyboard, in DirectInput's order, with the
# joystick defaults; input.cfg records each one's instance GUID as DirectInput gives it.
# (The Linux build: tests/scenarios/host-input/joysticks-listed.)
case_joysticks_listed() {
    use_demo_files
    start_xvfb
    local count i
    for count in 1 2; do
        plug_pads 1
        rm -f "$work/run"/*.cfg
        start_config
        wait_window '^Quillmoor configuration utility$' >/dev/null || exit 1
        if [ "$count" = 2 ]; then
            # The input list dropped down, for the picture; Enter then presses OK all the same.
            xdotool key Tab Tab Tab Tab alt+Down
            screenshot input-list
            xdotool key alt+Up
        fi
        xdotool key Return
        expect_exit "Enter with $count joystick(s)" 0
        local defaults=()
        for ((i = 0; i < count; i++)); do
            defaults+=("$kJoystickDefaults")
        done
        expect_file input.cfg "$(expected_input_cfg "$kDefaultKeys" "${defaults[@]}")"
    done
    grep '^input' "$work/dx7.txt"
}

# The joystick capture box on the second of two joysticks, tick by tick: the other pad's
# buttons are not seen; of two buttons the lowest is taken, of two keys the lowest, and a box
# ends only once what was pressed is released; a key answers a line as a key (the keyboard's
# slot too), a button held while a key comes and goes answers it as the button.
# (The Linux build: tests/scenarios/host-input/joystick-capture.)
case_joystick_capture() {
    use_demo_files
    start_xvfb
    plug_pads 2
    start_config
    configure_input 2
    # Use: button 3 of the first pad does nothing; buttons 5 and 2 of the second, held, keep the
    # box open; released, they give 2.
    wait_window '^Use$' >/dev/null || exit 1
    pad_button 0 3 1
    sleep "$key_hold"
    pad_button 0 3 0
    expect_box_open Use "by a button of the pad not selected"
    pad_button 1 5 1
    pad_button 1 2 1
    expect_box_open Use "with two buttons held"
    pad_button 1 5 0
    pad_button 1 2 0
    wait_window_gone '^Use$'
    # Run: the key F (0x21), alone.
    wait_window '^Run$' >/dev/null || exit 1
    hold_key f
    wait_window_gone '^Run$'
    # Attack: D (0x20) and A (0x1E) held together give A, the lower, when D goes up first.
    wait_window '^Attack$' >/dev/null || exit 1
    xdotool keydown d keydown a
    expect_box_open Attack "with two keys held"
    xdotool keyup d keyup a
    wait_window_gone '^Attack$'
    # Cast spell: button 7 held while Q comes and goes, released last: button 7.
    wait_window '^Cast spell$' >/dev/null || exit 1
    pad_button 1 7 1
    sleep "$key_hold"
    hold_key q
    expect_box_open "Cast spell" "with button 7 held"
    pad_button 1 7 0
    wait_window_gone '^Cast spell$'
    ok_after_configure
    expect_file input.cfg "$(expected_input_cfg "c8 d0 cb cd 01 58 1e 1c 21" "$kJoystickDefaults" \
        "00 00 00 00 00 07 1e 02 21")"
}

# The joystick unplugged while its capture box is open, a button held: its state can no longer
# be read, and Acquire, tried once a tick, fails, so no tick sees its buttons (tests/scenarios/
# host-input/joystick-unplugged goes through the same steps on the Linux build): the held
# button does not end the box, but the keyboard still answers it, E giving its key. Plugged in
# again, the pad is a new device to Wine's enumeration, with an instance GUID of its own, but
# the device Config opened is acquired again (the boxes try at every tick once a read says it
# is not acquired) and its buttons answer the next boxes, as on Windows and the Linux build.
# input.cfg records the pad Config opened, under its first GUID.
case_joystick_unplugged() {
    use_demo_files
    start_xvfb
    plug_pads 1
    local first
    first=$(joysticks)
    start_config
    configure_input 1
    wait_window '^Use$' >/dev/null || exit 1
    pad_button 0 2 1
    sleep "$key_hold"
    unplug_pad 0
    expect_box_open Use "when the joystick went with button 2 held"
    # Use: E (0x12).
    hold_key e
    wait_window_gone '^Use$'
    wait_window '^Run$' >/dev/null || exit 1
    plug_pads 1
    [ "$(joysticks)" != "$first" ] || fail "the pad plugged in again has the GUID it had: $first"
    # Run: button 6; Attack: button 1; Cast spell: button 3, of the pad plugged in again.
    local run
    for run in "Run 6" "Attack 1" "Cast spell 3"; do
        wait_window "^${run% *}\$" >/dev/null || exit 1
        pad_button 1 "${run##* }" 1
        sleep "$key_hold"
        pad_button 1 "${run##* }" 0
        wait_window_gone "^${run% *}\$"
    done
    ok_after_configure
    local bindings="c8 d0 cb cd 01 58 9d 12 36" pad="00 00 00 00 00 03 01 12 06"
    expect_file input.cfg "$(keyboard_record "$bindings") $(guid_bytes "$first") $pad"
}

# shellcheck source=tables.sh
. "$(dirname "$0")/tables.sh"
# shellcheck source=save-cases.sh
. "$(dirname "$0")/save-cases.sh"

"case_${case_name//-/_}"
echo "PASS $case_name"
