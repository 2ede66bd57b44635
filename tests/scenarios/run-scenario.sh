#!/usr/bin/env bash
# Runs one scenario: the Config program headless, in a fresh folder, under the scenario's
# script, then compares the trace and the files it wrote with what the scenario expects.
#
# usage: run-scenario.sh CONFIG_BINARY SCENARIO_DIR REPO_ROOT [OPENLOG_LIBRARY]
#        RECORD_TRACE=1 run-scenario.sh ... records the trace as the expected one.
# See docs/scenarios.md for what a scenario folder holds.
set -u
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
scenario=$(cd "$2" && pwd)
root=$(cd "$3" && pwd)
openlog=${4:-}
[ -n "$openlog" ] && openlog=$(cd "$(dirname "$openlog")" && pwd)/$(basename "$openlog")
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
    echo "FAIL $(basename "$scenario"): $*" >&2
    exit 1
}

# The demo's localization files, then the scenario's own files on top.
cp "$root"/demo/*.lan "$work"/
if [ -d "$scenario/files" ]; then
    cp -a "$scenario/files/." "$work"/
fi

machine=""
if [ -f "$scenario/machine.json" ]; then
    machine="$scenario/machine.json"
elif [ -f "$scenario/machine.ref" ]; then
    machine="$root/$(tr -d '\n' < "$scenario/machine.ref")"
fi


expected_status=0
[ -f "$scenario/status" ] && expected_status=$(tr -d ' \n' < "$scenario/status")

(
    cd "$work" || exit 99
    export CONFIG_DISPLAY=headless
    export CONFIG_SCRIPT="$scenario/script"
    if [ -n "$machine" ]; then export CONFIG_MACHINE="$machine"; else unset CONFIG_MACHINE; fi
    # The locale chooses the code page of the .lan files: a scenario names its own in env.
    unset CONFIG_CODEPAGE LC_ALL LC_CTYPE LANG
    if [ -f "$scenario/env" ]; then
        while IFS= read -r line; do
            [ -n "$line" ] && export "${line?}"
        done < "$scenario/env"
    fi
    # A setup script prepares the folder (and may limit the process, e.g. ulimit -f).
    if [ -f "$scenario/setup.sh" ]; then
        # shellcheck disable=SC1091 # each scenario's own, checked on its own
        . "$scenario/setup.sh"
    fi
    # Files the scenario expects unchanged are remembered as the program finds them.
    for name in device.cfg input.cfg; do
        if [ -f "$scenario/expect/$name.same" ]; then
            [ -e "$name" ] || { echo "expect/$name.same but there is no $name" >&2; exit 98; }
            cp -a "$name" ".before-$name"
        fi
    done
    # With expect/opened, record which files the program opens.
    if [ -f "$scenario/expect/opened" ] && [ -n "$openlog" ]; then
        export OPENLOG="$work/.opened"
        export LD_PRELOAD="$openlog${LD_PRELOAD:+:$LD_PRELOAD}"
        export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}verify_asan_link_order=0"
    fi
    # With program-name, the program runs under another file name.
    program=$binary
    if [ -f "$scenario/program-name" ]; then
        mkdir -p "$work/.bin"
        program="$work/.bin/$(tr -d '\n' < "$scenario/program-name")"
        ln -s "$binary" "$program"
    fi
    exec "$program" > "$work/.trace" 2> "$work/.stderr"
)
status=$?

if [ "$status" != "$expected_status" ]; then
    cat "$work/.stderr" >&2
    echo "--- trace so far:" >&2
    cat "$work/.trace" >&2
    fail "exit status $status, expected $expected_status"
fi

if [ -f "$scenario/stderr" ]; then
    if ! diff -u "$scenario/stderr" "$work/.stderr" >&2; then
        fail "standard error differs (- expected, + actual)"
    fi
elif [ -s "$work/.stderr" ] && [ "$expected_status" = 0 ]; then
    cat "$work/.stderr" >&2
    fail "the run wrote to standard error"
fi

# Authoring aid: RECORD_TRACE=1 stores the actual trace as the expected one (read it before
# committing it).
if [ "${RECORD_TRACE:-0}" = 1 ]; then
    cp "$work/.trace" "$scenario/trace"
fi
if [ -f "$scenario/trace" ]; then
    if ! diff -u "$scenario/trace" "$work/.trace" >&2; then
        fail "trace differs (- expected, + actual)"
    fi
fi

hex() { od -An -v -tx1 "$1" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }
for name in device.cfg input.cfg; do
    if [ -f "$scenario/expect/$name.hex" ]; then
        [ -f "$work/$name" ] || fail "$name was not written"
        expected=$(tr -s ' \n\t' '   ' < "$scenario/expect/$name.hex" | sed 's/^ //; s/ $//' | tr 'A-F' 'a-f')
        actual=$(hex "$work/$name")
        [ "$expected" = "$actual" ] || fail "$name holds [$actual], expected [$expected]"
    elif [ -f "$scenario/expect/$name.absent" ]; then
        [ ! -e "$work/$name" ] || fail "$name was written ($(hex "$work/$name"))"
    elif [ -f "$scenario/expect/$name.same" ]; then
        cmp -s "$work/.before-$name" "$work/$name" || fail "$name changed"
        [ "$(stat -c %a "$work/.before-$name")" = "$(stat -c %a "$work/$name")" ] || fail "$name changed its permissions"
    fi
done
if [ -f "$scenario/expect/opened" ]; then
    [ -n "$openlog" ] || fail "expect/opened needs the openlog library"
    touch "$work/.opened"
    # Only the files of the run folder: the platform reads its script and machine by full path.
    grep -v "^/" "$work/.opened" > "$work/.opened-here" || true
    mv "$work/.opened-here" "$work/.opened"
    if ! diff -u "$scenario/expect/opened" "$work/.opened" >&2; then
        fail "the program opened other files (- expected, + actual)"
    fi
fi
if [ -f "$scenario/check.sh" ]; then
    # shellcheck disable=SC1091 # each scenario's own, checked on its own
    (cd "$work" && . "$scenario/check.sh") || fail "check.sh failed"
fi
echo "ok $(basename "$scenario")"
