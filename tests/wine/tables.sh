# shellcheck shell=bash
# Cases of tests/wine/wine.sh that check one of the platform's tables against Windows' own
# answer, as the Windows build gets it under Wine. Sourced by wine.sh, which provides $build,
# $work, fail and the Wine prefix.
# shellcheck disable=SC2154 # the variables that the sourcing script provides (above)

# The locale table (tests/common/LocaleCodePageCases.h, which the Linux build's unit tests
# check AnsiCodePageOf against): GetACP() of a program that Wine runs in each locale, Wine
# taking its system locale from LC_ALL. The locales need not be installed: Wine goes by the
# name. Rows where Wine is known to differ from Windows say what Wine answers, and why.
case_locale_code_pages() {
    local exe="$build/locale-code-page.exe"
    [ -f "$exe" ] || fail "$exe is missing; build it with bash scripts/build-windows.sh"
    (cd "$work" && wine "$exe" table) >"$work/table.txt" 2>"$work/stderr" </dev/null ||
        fail "locale-code-page.exe table: $(cat "$work/stderr")"
    local ask expected locale why answer rows=0 failed=""
    while IFS=$'\t' read -r ask expected locale why; do
        rows=$((rows + 1))
        local locale_env=(env -u LC_ALL -u LC_CTYPE -u LANG)
        [ "$ask" = "(none)" ] || locale_env+=("LC_ALL=$ask")
        # A start of Wine that failed (no number printed) is tried once more: the table is about
        # the number, not about Wine's start.
        for _ in 1 2; do
            (cd "$work" && "${locale_env[@]}" wine "$exe") >"$work/acp.txt" 2>>"$work/stderr" </dev/null
            answer=$(tr -d '\r\n' <"$work/acp.txt")
            [[ "$answer" =~ ^[0-9]+$ ]] && break
        done
        printf '%-22s %-18s %5s%s\n' "$locale" "$([ "$ask" = "$locale" ] || echo "as $ask")" \
            "$answer" "${why:+  (Wine: $why)}"
        [ "$answer" = "$expected" ] || failed+=$'\n'"  $locale (asked as $ask): $answer, expected $expected"
    done < <(tr -d '\r' <"$work/table.txt")
    [ "$rows" -gt 0 ] || fail "locale-code-page.exe printed no table"
    [ -z "$failed" ] || fail "GetACP() differs from the table:$failed
  (Wine's standard error ends: $(tail -n 5 "$work/stderr"))"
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
