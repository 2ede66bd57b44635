# Sourced by the runners that click in Config's dialogs (tests/e2e/e2e.sh,
# tests/e2e/accessibility/accessibility.sh, after tests/x-session.sh, and
# tests/e2e/wayland/wayland.sh, after tests/wayland-session.sh), whose click_at they use:
# where a dialog's push buttons are, read from its template in the resource script
# (res/Config.rc), the one place that says it, rather than copied into each case.
# The sourcing script provides $root and fail.
# shellcheck disable=SC2154 # the variables that the sourcing script provides (above)

# Prints the template's size in dialog units, "WIDTH HEIGHT", of the dialog $1
# (IDD_CONFIG_DIALOG), then, when a push button is named ($2: IDOK, IDC_CONFIGURE_BUTTON),
# the button's "X Y WIDTH HEIGHT".
dialog_template() {
    awk -v dialog="$1" -v id="${2:-}" '
        $1 == dialog && $2 ~ /^DIALOG/ {
            sub(/^[^,]*DIALOG(EX)? */, "")
            split($0, head, / *, */)
            on = 1
            size = head[3] " " head[4]
            if (id == "") { print size; exit }
            next
        }
        on && $1 == "END" { exit }
        on && $1 ~ /PUSHBUTTON$/ {
            split($0, field, / *, */)
            if (field[2] == id) { print size, field[3], field[4], field[5], field[6]; exit }
        }' "$root/res/Config.rc"
}

# Clicks mouse button $4 (1 unless given) at the middle of push button $3 of dialog $2 in the
# window $1.
click_button() {
    local fields
    read -r -a fields <<<"$(dialog_template "$2" "$3")"
    [ ${#fields[@]} = 6 ] || fail "no push button $3 in the dialog $2 of res/Config.rc"
    click_at "$1" $((fields[2] + fields[4] / 2)) $((fields[3] + fields[5] / 2)) "${4:-1}" \
        "${fields[0]}" "${fields[1]}"
}

# Clicks mouse button $5 at the point ($3, $4) of dialog $2, in its dialog units, in the
# window $1.
click_in_dialog() {
    local fields
    read -r -a fields <<<"$(dialog_template "$2")"
    [ ${#fields[@]} = 2 ] || fail "no dialog $2 in res/Config.rc"
    click_at "$1" "$3" "$4" "$5" "${fields[0]}" "${fields[1]}"
}
