# Sourced by the tests that read what a screen reader is told of Config's windows: through
# AT-SPI from the real window (tests/e2e/accessibility/accessibility.sh) and through Wine's MSAA
# from Config.exe (tests/wine/accessibility.sh), both against one table,
# tests/common/AccessibleWindows.txt. The sourcing script provides $root, $patience,
# $config_pid, fail, and:
#   reader       the reader's name in messages
#   seen_as      turns the table's lines (standard input) into what the reader is to print
#   read_window  prints what the reader tells of the window with the caption $1; $2 is what
#                is expected of it

# The table's block $1, as the table has it.
table_block() {
    awk -v block="== $1" '$0 == block { on = 1; next } /^== / { on = 0 } on && NF' \
        "$root/tests/common/AccessibleWindows.txt"
}

# Checks what the reader tells of the window of the table's block $1; asks again while the
# window is still coming or being filled.
expect_window() {
    local block expected caption actual="" deadline=$((SECONDS + patience))
    block=$(table_block "$1")
    [ -n "$block" ] || fail "no block \"$1\" in tests/common/AccessibleWindows.txt"
    expected=$(seen_as <<<"$block")
    caption=$(head -n 1 <<<"$block" | sed -E 's/^[a-z ]+ "(.*)"$/\1/')
    while [ "$SECONDS" -le "$deadline" ]; do
        if actual=$(read_window "$caption" "$expected") && [ "$actual" = "$expected" ]; then
            printf '%s\n' "$actual"
            return
        fi
        kill -0 "$config_pid" 2>/dev/null || fail "$program ended before its window \"$caption\" was read"
        sleep 0.25
    done
    fail "$(printf '%s reads the window "%s" as:\n%s\nexpected:\n%s' "$reader" "$caption" \
        "$actual" "$expected")"
}
