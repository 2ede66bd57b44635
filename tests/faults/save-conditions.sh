#!/usr/bin/env bash
# Saving device.cfg and input.cfg where the machine stands in the way: a file size limit, a
# folder the player may not write, files that belong to another user. Cases that need root or an
# unprivileged user say so and are skipped where the machine refuses them.
#
# usage: save-conditions.sh CONFIG_BINARY REPO_ROOT
set -u
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$2" && pwd)
machine=$root/demo/machines/input-keyboard-gamepad.json
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
failures=0

fail() {
    echo "FAIL $case: $*" >&2
    [ -f "$work/stderr" ] && sed 's/^/  stderr: /' "$work/stderr" >&2
    failures=$((failures + 1))
}

prepare() {
    rm -rf "$work/run"
    mkdir "$work/run"
    cp "$root"/demo/*.lan "$work/run/"
    printf 'old device.cfg' > "$work/run/device.cfg"
    printf 'old input.cfg' > "$work/run/input.cfg"
    chmod 644 "$work/run"/*
    chmod 755 "$work/run"
}

# Runs Config in the folder with the script given on standard input, as the user given by
# "$@" (a command prefix such as setpriv ...). Output goes through pipes, which no file size
# limit applies to. Sets $status.
run_config() {
    cat > "$work/script"
    chmod 644 "$work/script"
    (
        cd "$work/run" || exit 99
        CONFIG_DISPLAY=headless CONFIG_SCRIPT="$work/script" CONFIG_MACHINE="$machine" \
            "$@" "$binary" 2>&1 > >(cat > "$work/trace") | cat > "$work/stderr"
        exit "${PIPESTATUS[0]}"
    )
    status=$?
}

ok_then_boxes='wait window 102
click 1
expect messagebox "Config" "Error writing [input.cfg] file!" icon error
answer OK
expect messagebox "Config" "Error writing device file!" icon error
answer OK'

# An unprivileged user to become, where we are root.
as_player=()
if [ "$(id -u)" = 0 ]; then
    # The program, the machine file and the folders leading to them must be open to that user.
    if setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$binary" -a -r "$machine" \
        2> /dev/null; then
        as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    else
        as_player=(skip)
    fi
fi

case="file size limit"
prepare
run_config bash -c 'ulimit -f 0 && exec "$@"' limit <<< "$ok_then_boxes"
[ "$status" = 0 ] || fail "exit status $status, expected 0 (the limit is an error the program reports)"
[ "$(cat "$work/run/device.cfg")" = "old device.cfg" ] || fail "device.cfg changed"
[ "$(cat "$work/run/input.cfg")" = "old input.cfg" ] || fail "input.cfg changed"
[ "$(find "$work/run" -mindepth 1 -maxdepth 1 | wc -l)" = 5 ] ||
    fail "left in the folder: $(ls -A "$work/run")"

case="folder the player may not write"
if [ "${as_player[0]:-}" = skip ]; then
    echo "skipped: $case (no unprivileged user here that may run $binary)"
else
    prepare
    chmod 666 "$work/run/device.cfg" "$work/run/input.cfg"
    chmod 555 "$work/run"
    run_config "${as_player[@]}" <<< $'wait window 102\nclick 1'
    chmod 755 "$work/run"
    [ "$status" = 0 ] || fail "exit status $status, expected 0 (saved in place, no box)"
    [ "$(stat -c %s "$work/run/device.cfg")" = 33 ] || fail "device.cfg was not saved"
    [ "$(stat -c %s "$work/run/input.cfg")" = 50 ] || fail "input.cfg is $(stat -c %s "$work/run/input.cfg") bytes, expected 50"
    [ "$(stat -c %a "$work/run/device.cfg")" = 666 ] || fail "device.cfg changed its permissions"
fi

case="files of another user, saved by an administrator"
if [ "$(id -u)" != 0 ]; then
    echo "skipped: $case (needs root)"
else
    prepare
    chown 65534:65534 "$work/run/device.cfg" "$work/run/input.cfg"
    chmod 640 "$work/run/device.cfg" "$work/run/input.cfg"
    run_config <<< $'wait window 102\nclick 1'
    [ "$status" = 0 ] || fail "exit status $status"
    for name in device.cfg input.cfg; do
        [ "$(stat -c '%u:%g %a' "$work/run/$name")" = "65534:65534 640" ] ||
            fail "$name is now $(stat -c '%u:%g %a' "$work/run/$name"), expected 65534:65534 640"
    done
    [ "$(stat -c %s "$work/run/device.cfg")" = 33 ] || fail "device.cfg was not saved"
fi

if [ "$failures" != 0 ]; then
    echo "$failures case(s) failed" >&2
    exit 1
fi
echo "ok: saving under a size limit, in a closed folder, over another user's files"
