# shellcheck shell=bash
# Cases of tests/wine/wine.sh about saving under Windows' rules (docs/saving.md). Sourced by
# wine.sh, which provides $build, $work, $faultlib, fail and the helpers of its file cases.
# shellcheck disable=SC2154 # the variables that the sourcing script provides (above)

# The new file beside each file is created exclusively (CREATE_NEW): another program that put
# a file, or a link to another file, at its name first keeps it as it was, and the save goes
# on under another name. Wine's server creates the files, so the fault library is preloaded
# into a server of the case's own, which puts the file or the link there just before it
# creates the first new file of each name.
case_planted_new_name() {
    if [ -z "$faultlib" ] || [ ! -f "$faultlib" ]; then
        echo "SKIP: no fault library given"
        exit 77
    fi
    start_xvfb
    enumerate
    local action file planted
    for action in EXIST LINK; do
        rm -rf "$work/run"
        use_demo_files
        put_old_files "$work/run"
        printf 'the file a planted link points at' >"$work/run/victim"
        for file in device.cfg input.cfg; do
            # No server runs now: the program's first start makes one with the library in it.
            wineserver -k 2>/dev/null
            wineserver -w
            start_config "$preload_var=$faultlib" FAULT="open:$action:$file.:1"
            ok_and_boxes 0
            expect_exit "Enter, a name planted beside $file" 0
            expect_boxes
            planted=$(sed -n "s|^fault: open .*/\\($file\\.[0-9]*-[0-9]*\\.new\\) $action\$|\\1|p" \
                "$work/stderr" | head -n 1)
            [ -n "$planted" ] || fail "nothing was planted beside $file: $(grep '^fault' "$work/stderr")"
            if [ "$action" = EXIST ]; then
                if [ -L "$work/run/$planted" ] || [ "$(cat "$work/run/$planted")" != planted ]; then
                    fail "the planted file $planted did not stay as it was"
                fi
            else
                [ "$(readlink "$work/run/$planted")" = victim ] ||
                    fail "the planted link $planted did not stay as it was"
            fi
            [ "$(cat "$work/run/victim")" = "the file a planted link points at" ] ||
                fail "the file the planted link points at was written"
            expect_new device.cfg
            expect_new input.cfg
            expect_nothing_beside victim "$planted"
            rm "$work/run/$planted"
        done
    done
}

# The new file is flushed to the disk before it replaces the old one: a flush that fails
# (FlushFileBuffers, which Wine makes with fsync, failed by the fault library preloaded into
# Wine) fails the save of that file: its box, the old file kept, nothing beside.
case_flush_fails() {
    if [ -z "$faultlib" ] || [ ! -f "$faultlib" ]; then
        echo "SKIP: no fault library given"
        exit 77
    fi
    start_xvfb
    enumerate
    use_demo_files
    put_old_files "$work/run"
    wineserver -k 2>/dev/null
    wineserver -w
    start_config "$preload_var=$faultlib" FAULT="fsync:EIO:device.cfg."
    ok_and_boxes 1
    expect_exit "Enter and the box" 0
    grep -q "^fault: fsync .*/device\.cfg\.[0-9]*-[0-9]*\.new " "$work/stderr" ||
        fail "the new device.cfg was not flushed: $(grep '^fault' "$work/stderr")"
    expect_boxes "$kBoxDevice"
    expect_old device.cfg
    expect_new input.cfg
    expect_nothing_beside
}
