#!/usr/bin/env bash
# Saving device.cfg and input.cfg under faults: each system call of the saving path fails (or
# the process is killed as it makes it), for each file, and afterwards each file is either the
# old one, byte for byte and with its permissions, or the complete new one; the error box shows
# exactly when the old one was kept, and nothing is left beside the files while the program
# lives.
#
# usage: save-faults.sh CONFIG_BINARY FAULT_LIBRARY REPO_ROOT FILE
#   FILE: device.cfg or input.cfg, the file whose saving is faulted.
set -u
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
faultlib=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
root=$(cd "$3" && pwd)
file=$4
machine=$root/demo/machines/input-keyboard-gamepad.json
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'old device.cfg: 33 bytes, written before' > "$work/old-device.cfg"
printf 'old input.cfg, as the game last read it' > "$work/old-input.cfg"
failures=0

# The box each file's failed save shows.
box_for() {
    case $1 in
        device.cfg) echo 'expect messagebox "Config" "Error writing device file!" icon error' ;;
        input.cfg) echo 'expect messagebox "Config" "Error writing [input.cfg] file!" icon error' ;;
    esac
}

# A fresh folder with the .lan files and the old files, mode 640.
prepare() {
    rm -rf "$work/run"
    mkdir "$work/run"
    cp "$root"/demo/*.lan "$work/run/"
    cp "$work/old-device.cfg" "$work/run/device.cfg"
    cp "$work/old-input.cfg" "$work/run/input.cfg"
    chmod 640 "$work/run/device.cfg" "$work/run/input.cfg"
}

# Runs Config in the prepared folder: OK, then the given box steps. Sets $status.
run_config() {
    local boxes=$1
    {
        echo 'wait window 102'
        echo 'click 1'
        printf '%s' "$boxes"
    } > "$work/script"
    # The inner shell is the one that would report a killed program: it is kept quiet.
    { (
        cd "$work/run" || exit 99
        CONFIG_DISPLAY=headless CONFIG_SCRIPT="$work/script" CONFIG_MACHINE="$machine" \
            LD_PRELOAD="$faultlib" \
            ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}verify_asan_link_order=0" \
            exec "$binary" > "$work/trace" 2> "$work/stderr"
    ); } 2> /dev/null
    status=$?
}

fail() {
    echo "FAIL $case: $*" >&2
    sed 's/^/  stderr: /' "$work/stderr" >&2
    failures=$((failures + 1))
}

# The new files, from a run without faults.
prepare
FAULT='' run_config ""
[ "$status" = 0 ] || { cat "$work/stderr" >&2; echo "a save without faults failed" >&2; exit 1; }
cp "$work/run/device.cfg" "$work/new-device.cfg"
cp "$work/run/input.cfg" "$work/new-input.cfg"
[ "$(stat -c %s "$work/new-device.cfg")" = 33 ] || { echo "device.cfg is not 33 bytes" >&2; exit 1; }

# Is the file the old one (with its mode), the new one, or something else?
state_of() {
    local name=$1 old new
    old=$work/old-${name%.cfg}.cfg
    new=$work/new-${name%.cfg}.cfg
    if [ ! -f "$work/run/$name" ]; then
        echo missing
    elif cmp -s "$old" "$work/run/$name"; then
        [ "$(stat -c %a "$work/run/$name")" = 640 ] && echo old || echo "old with mode $(stat -c %a "$work/run/$name")"
    elif cmp -s "$new" "$work/run/$name"; then
        [ "$(stat -c %a "$work/run/$name")" = 640 ] && echo new || echo "new with mode $(stat -c %a "$work/run/$name")"
    else
        echo "partial ($(stat -c %s "$work/run/$name") bytes)"
    fi
}

other=input.cfg
[ "$file" = input.cfg ] && other=device.cfg

# call[@N]   the N-th such call only (the first open is of the old file, to see whether it may be
#            written; the second creates the new file beside it)
# action     an errno, KILL, or EXIST / LINK: a file, or a link to the file "victim", is put at
#            the new file's name just before it is created (another program that took the name
#            after the program chose it): the new file is created exclusively, so the planted one
#            stays as it was and the save goes on under another name
# expected   kept: the save fails and the old file stays; saved: the save still succeeds
#            (a folder that refuses new files: the file is written in place)
table="
open@1 ENOSPC kept
open@1 EIO kept
open@1 EDQUOT kept
open@1 EACCES kept
open@2 ENOSPC kept
open@2 EIO kept
open@2 EDQUOT kept
open@2 EACCES saved
write ENOSPC kept
write EIO kept
write EDQUOT kept
write EACCES kept
fsync ENOSPC kept
fsync EIO kept
fsync EDQUOT kept
fsync EACCES kept
close ENOSPC kept
close EIO kept
close EDQUOT kept
close EACCES kept
fchmod ENOSPC kept
fchmod EIO kept
fchmod EDQUOT kept
fchmod EACCES kept
fchown ENOSPC kept
fchown EIO kept
fchown EDQUOT kept
fchown EACCES kept
rename ENOSPC kept
rename EIO kept
rename EDQUOT kept
rename EACCES kept
open@1 KILL kept
open@2 KILL kept
write KILL kept
fchown KILL kept
fchmod KILL kept
fsync KILL kept
close KILL kept
rename KILL kept
open@2 EXIST saved
open@2 LINK saved
"

while read -r call action expected; do
    [ -n "$call" ] || continue
    case="$file $call $action"
    name=${call%@*}
    nth=""
    [ "$call" != "$name" ] && nth=":${call#*@}"
    prepare
    victim_text="the file a planted link points at"
    printf '%s' "$victim_text" >"$work/run/victim"
    boxes=""
    if [ "$action" != KILL ] && [ "$expected" = kept ]; then
        boxes="$(box_for "$file")"$'\n''answer OK'$'\n'
    fi
    FAULT="$name:$action:$file$nth" run_config "$boxes"

    grep -q "^fault: $name " "$work/stderr" || fail "the fault was never met"
    if [ "$action" = KILL ]; then
        [ "$status" = 137 ] || fail "exit status $status, expected the process killed (137)"
        [ "$(state_of "$file")" = old ] || fail "$file is $(state_of "$file"), expected old"
        # Killed before anything was renamed: the other file is as it was, or already saved.
        case "$(state_of "$other")" in old | new) ;; *) fail "$other is $(state_of "$other")" ;; esac
        continue
    fi
    [ "$status" = 0 ] || { fail "exit status $status"; continue; }
    [ "$(state_of "$file")" = "$([ "$expected" = kept ] && echo old || echo new)" ] ||
        fail "$file is $(state_of "$file"), expected it $expected"
    [ "$(state_of "$other")" = new ] || fail "$other is $(state_of "$other"), expected new"
    [ "$(cat "$work/run/victim")" = "$victim_text" ] || fail "the file \"victim\" was written"
    planted=""
    if [ "$action" = EXIST ] || [ "$action" = LINK ]; then
        planted=$(sed -n "s|^fault: open \(.*\) $action\$|\1|p" "$work/stderr")
        planted=$(basename "$planted")
        if [ "$action" = EXIST ]; then
            if [ ! -f "$work/run/$planted" ] || [ -L "$work/run/$planted" ] ||
                [ "$(cat "$work/run/$planted")" != planted ]; then
                fail "the planted file $planted did not stay as it was"
            fi
        else
            [ "$(readlink "$work/run/$planted")" = victim ] ||
                fail "the planted link $planted did not stay as it was"
        fi
    fi
    leftover=$(find "$work/run" -mindepth 1 -maxdepth 1 -printf '%f\n' | grep -v -e '\.lan$' -e '^device\.cfg$' -e '^input\.cfg$' \
        -e '^victim$' | grep -vxF "${planted:-/}")
    [ -z "$leftover" ] || fail "left in the folder: $leftover"
done <<< "$table"

# The folder is synced after each rename, so that the rename itself is on the disk: killed at
# the first folder sync, the program has put one file in place already (the other is still the
# old one); a folder that cannot be synced does not fail the save. The folder is ".", the run
# folder as the program names it. Once, in the run for device.cfg.
if [ "$file" = device.cfg ]; then
    case="folder fsync KILL"
    prepare
    FAULT="fsync:KILL:.:1" run_config ""
    grep -q '^fault: fsync \. KILL' "$work/stderr" || fail "the folder was never synced"
    [ "$status" = 137 ] || fail "exit status $status, expected the process killed (137)"
    states="$(state_of device.cfg) $(state_of input.cfg)"
    case "$states" in "new old" | "old new") ;; *) fail "the files are: $states" ;; esac

    case="folder fsync EIO"
    prepare
    FAULT="fsync:EIO:." run_config ""
    [ "$(grep -c '^fault: fsync \. ' "$work/stderr")" = 2 ] || fail "expected two folder syncs"
    [ "$status" = 0 ] || fail "exit status $status"
    states="$(state_of device.cfg) $(state_of input.cfg)"
    [ "$states" = "new new" ] || fail "the files are: $states, expected both new"
fi

if [ "$failures" != 0 ]; then
    echo "$failures case(s) failed" >&2
    exit 1
fi
echo "ok: every fault of saving $file leaves the old file or the complete new one"
