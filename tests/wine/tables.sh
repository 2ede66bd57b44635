# shellcheck shell=bash
# Cases of tests/wine/wine.sh that check one of the platform's tables against Windows' own
# answer, as the Windows build gets it under Wine. Sourced by wine.sh, which provides $build,
# $work, fail and the Wine prefix.
# shellcheck disable=SC2154 # the variables that the sourcing script provides (above)

# The locale table (tests/common/LocaleCodePageCases.h, which the Linux build's unit tests
# check AnsiCodePageOf against): GetACP() of a program that Wine runs in each locale, Wine
# taking its system locale from LC_ALL. The locales need not be installed: Wine goes by the
# name. Rows where Wine is known to differ from Windows say what Wine answers, and why. Each
# program takes its locale from its own environment, so the rows run side by side, a few at a
# time, in one Wine session kept up for them (wineserver -p).
case_locale_code_pages() {
    local exe="$build/locale-code-page.exe"
    [ -f "$exe" ] || fail "$exe is missing; build it with bash scripts/build-windows.sh"
    wineserver -p
    (cd "$work" && wine "$exe" table) >"$work/table.txt" 2>"$work/stderr" </dev/null ||
        fail "locale-code-page.exe table: $(cat "$work/stderr")"
    tr -d '\r' <"$work/table.txt" >"$work/rows.txt"
    [ -s "$work/rows.txt" ] || fail "locale-code-page.exe printed no table"
    local ask expected locale why answer row=0 failed=""
    while IFS=$'\t' read -r ask _; do
        row=$((row + 1))
        # Never more than a few at a time: under QEMU each one is all work.
        while [ "$(jobs -rp | wc -l)" -ge "$kLocaleRowsAtOnce" ]; do
            wait -n
        done
        acp_in_locale "$exe" "$ask" "$work/acp-$row.txt" &
    done <"$work/rows.txt"
    wait
    row=0
    while IFS=$'\t' read -r ask expected locale why; do
        row=$((row + 1))
        answer=$(cat "$work/acp-$row.txt")
        printf '%-22s %-18s %5s%s\n' "$locale" "$([ "$ask" = "$locale" ] || echo "as $ask")" \
            "$answer" "${why:+  (Wine: $why)}"
        [ "$answer" = "$expected" ] || failed+=$'\n'"  $locale (asked as $ask): $answer, expected $expected"
    done <"$work/rows.txt"
    [ -z "$failed" ] || fail "GetACP() differs from the table:$failed
  (Wine's standard error ends: $(tail -n 5 "$work/stderr"))"
}
readonly kLocaleRowsAtOnce=4

# Writes GetACP() of the program $1 run in the locale $2 ("(none)": none at all) into the file
# $3. A start of Wine that failed (no number printed) is tried once more: the table is about the
# number, not about Wine's start.
acp_in_locale() {
    local locale_env=(env -u LC_ALL -u LC_CTYPE -u LANG) answer=""
    [ "$2" = "(none)" ] || locale_env+=("LC_ALL=$2")
    for _ in 1 2; do
        answer=$(cd "$work" && "${locale_env[@]}" wine "$1" 2>>"$3.err" </dev/null | tr -d '\r\n')
        [[ "$answer" =~ ^[0-9]+$ ]] && break
    done
    echo "$answer" >"$3"
    cat "$3.err" >>"$work/stderr"
}

# The key table (tests/common/KeyCases.h, which the Linux build's unit tests check the script's
# key names and the Qt driver's key positions against): every key is pressed in a virtual X
# server by its position, the X key code (the Linux input code + 8, the Qt driver's input), and
# DirectInput's keyboard state under Wine, read as Config reads it, must report the table's
# code for it.
case_key_codes() {
    local exe="$build/key-codes.exe"
    [ -f "$exe" ] || fail "$exe is missing; build it with bash scripts/build-windows.sh"
    # The X server first: Wine's first program of the case decides which display it uses.
    start_xvfb
    (cd "$work" && wine "$exe" table) >"$work/keys.txt" 2>"$work/stderr" </dev/null ||
        fail "key-codes.exe table: $(cat "$work/stderr")"
    (cd "$work" && exec wine "$exe") >"$work/reports.txt" 2>>"$work/stderr" </dev/null &
    config_pid=$!
    wait_window '^key codes$' >/dev/null || exit 1
    grep -q '^watching' "$work/reports.txt" || fail "key-codes.exe: $(cat "$work/reports.txt")"
    local name linux code key seen lines failed="" rows=0
    while read -r name linux code; do
        rows=$((rows + 1))
        # A key code of one digit would be taken for the key of that digit.
        key=$((linux + 8))
        [ "$key" -lt 10 ] && key=Escape
        lines=$(wc -l <"$work/reports.txt")
        xdotool keydown "$key"
        seen=$(wait_reports "$lines" down "$code")
        xdotool keyup "$key"
        wait_reports "$lines" up "$code" >/dev/null
        kill -0 "$config_pid" 2>/dev/null ||
            fail "key-codes.exe ended at $name: $(tail -n 3 "$work/reports.txt")"
        printf '%-12s key code %3s: %s\n' "$name" "$((linux + 8))" "${seen:-nothing}"
        [ "$seen" = "$code" ] ||
            failed+=$'\n'"  $name (key code $((linux + 8))): ${seen:-nothing}, expected $code"
    done < <(tr -d '\r' <"$work/keys.txt")
    [ "$rows" -gt 0 ] || fail "key-codes.exe printed no table"
    if [ -n "$failed" ]; then
        screenshot end
        fail "DirectInput reports other codes than the table:$failed
  (the window with the focus at the end: $(xdotool getwindowfocus getwindowname 2>&1); windows:
$(wmctrl -l 2>&1))"
    fi
}

# Waits until key-codes.exe has reported, after its first $1 lines, a change $2 ("down" or
# "up") of code $3, for up to 2 s, and prints the codes that went $2 meanwhile, space-separated.
wait_reports() {
    for _ in $(seq 100); do
        tail -n +"$(($1 + 1))" "$work/reports.txt" | tr -d '\r' | grep -q "^$2 $3\$" && break
        sleep 0.02
    done
    tail -n +"$(($1 + 1))" "$work/reports.txt" | tr -d '\r' | sed -n "s/^$2 //p" | tr '\n' ' ' |
        sed 's/ $//'
}

# The device-state table (tests/common/DeviceStateCases.h, which the Linux build's unit tests
# check its DirectInput against): device-states.exe walks the keyboard and an SDL virtual pad
# through the table's states under Wine and checks each row; it asks for the pad to be
# unplugged and plugged in again ("pads: COMMAND"), which is done here, and is told when.
case_device_states() {
    local exe="$build/device-states.exe"
    [ -f "$exe" ] || fail "$exe is missing; build it with bash scripts/build-windows.sh"
    start_xvfb
    plug_pads 1
    # The program's answers go to a file, which is watched for its requests; it is told on a
    # pipe when each was done.
    mkfifo "$work/given"
    exec 7<>"$work/given"
    (cd "$work" && exec wine "$exe") <"$work/given" >"$work/states.txt" 2>"$work/stderr" &
    config_pid=$!
    local given=0 command done_before
    while kill -0 "$config_pid" 2>/dev/null; do
        command=$(tr -d '\r' <"$work/states.txt" | sed -n 's/^pads: //p' | sed -n "$((given + 1))p")
        if [ -n "$command" ]; then
            done_before=$(grep -c "^winepads: $command\$" "$work/pads.log")
            echo "$command" >&5
            for _ in $(seq $((patience * 20))); do
                [ "$(grep -c "^winepads: $command\$" "$work/pads.log")" -gt "$done_before" ] && break
                sleep 0.05
            done
            echo "given" >&7
            given=$((given + 1))
        fi
        sleep 0.05
    done
    local status=0
    wait "$config_pid" || status=$?
    config_pid=""
    tr -d '\r' <"$work/states.txt" | grep -v '^pads: '
    [ "$status" = 0 ] || fail "DirectInput's answers differ from the table:
$(tr -d '\r' <"$work/states.txt" | grep -v ' ok$' | grep -v '^pads: ')
  (Wine's standard error ends: $(tail -n 5 "$work/stderr"))"
    tr -d '\r' <"$work/states.txt" | grep -q ' ok$' || fail "device-states.exe checked no row"
}

# The probe's table (tests/common/DrawProbeCases.h, which the Linux build's unit tests check its
# DirectDraw against): draw-probe.exe asks Wine's DirectDraw and Direct3D each row's requests in
# a virtual X server and checks the answers.
case_draw_probe() {
    local exe="$build/draw-probe.exe"
    [ -f "$exe" ] || fail "$exe is missing; build it with bash scripts/build-windows.sh"
    start_xvfb
    (cd "$work" && wine "$exe") >"$work/answers.txt" 2>"$work/stderr" </dev/null
    local status=$?
    tr -d '\r' <"$work/answers.txt"
    [ "$status" = 0 ] || fail "DirectDraw's answers differ from the table:
$(tr -d '\r' <"$work/answers.txt" | grep -v ' ok$')
  (Wine's standard error ends: $(tail -n 5 "$work/stderr"))"
    grep -q ' ok' "$work/answers.txt" || fail "draw-probe.exe checked no row"
}
