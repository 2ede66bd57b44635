# Sourced by the runners of the dialog keys table (tests/common/DialogKeyCases.txt): reading a
# row, the run folder a row starts in, and the files a row expects written. The sourcing script
# provides $root (the repository) and fail.
# shellcheck disable=SC2154 # the variables that the sourcing script provides (above)

table="$root/tests/common/DialogKeyCases.txt"
readonly kMain="Quillmoor configuration utility"
readonly kOldDevice="the old device.cfg"
readonly kOldInput="the old input.cfg"

# Reads the row named $1 into row_start, row_setup, row_keys and row_outcome (words separated
# by single spaces; "-" for no keys), and into row_unchanged why the row expects its keys to
# change nothing that it checks (its word unchanged=WHY), or nothing. A row whose outcome is
# plainly its start, without that word, is refused: it would pass with the keys doing nothing.
# Wine's runner sets row_runner=wine first (below: a row's words for Wine).
read_row() {
    local line
    line=$(grep -E "^$1 +\|" "$table") || fail "no row $1 in $table"
    IFS='|' read -r _ row_start row_setup row_keys row_outcome <<<"$line"
    # Word splitting trims each field and leaves single spaces between its words.
    # shellcheck disable=SC2086,SC2116
    {
        row_start=$(echo $row_start)
        row_setup=$(echo $row_setup)
        row_keys=$(echo $row_keys)
        row_outcome=$(echo $row_outcome)
    }
    # Where Wine is known to differ from Windows, the row's words wine:WORD are Wine's outcome:
    # the Wine runner (row_runner=wine) checks those in place of the row's outcome, which stays
    # what Windows does; the other runners leave them out.
    local word windows="" wine=""
    for word in $row_outcome; do
        if [[ $word == wine:* ]]; then wine+="${word#wine:} "; else windows+="$word "; fi
    done
    row_outcome=${windows% }
    [ "${row_runner:-}" = wine ] && [ -n "$wine" ] && row_outcome=${wine% }
    row_unchanged=$(spaced "$(word_value "$row_outcome" unchanged)")
    if has_word "$row_outcome" unchanged || has_word "$row_outcome" unchanged=; then
        fail "the row's word unchanged says no why (unchanged=WHY)"
    fi
    if [ -z "$row_unchanged" ] && outcome_is_start; then
        fail "the outcome ($(checks_of "$row_outcome")) is the start; a row that expects no" \
            "change says so and why (unchanged=WHY)"
    fi
}

# Whether every check of the row's outcome is a word of its start (the main dialog's start is
# also front=main): the keys would change nothing that the row checks.
outcome_is_start() {
    local word start=" $row_start "
    has_word "$row_start" main && ! has_word "$row_start" about && [[ $start != *" front="* ]] &&
        start+="front=main "
    [ -n "$(checks_of "$row_outcome")" ] || return 1
    for word in $(checks_of "$row_outcome"); do
        [[ $start == *" $word "* ]] || return 1
    done
}

# The names of the table's rows, one a line.
row_names() {
    sed -n 's/^\([a-z0-9-]*\) *|.*/\1/p' "$table"
}

# Whether the word list $1 holds the word $2.
has_word() {
    [[ " $1 " == *" $2 "* ]]
}

# The value of the word KEY=VALUE of the word list $1 for KEY $2, or nothing.
word_value() {
    local word
    for word in $1; do
        [[ $word == "$2="* ]] && { echo "${word#*=}"; return; }
    done
}

# A text of the table with its "_" as spaces.
spaced() {
    echo "${1//_/ }"
}

# The simulated machine of a start ($1) for the Linux runners, by its path from the repository.
row_machine() {
    if has_word "$1" aa-off; then
        echo tests/dialogkeys/no-antialias.json
    elif has_word "$1" no-device; then
        echo tests/dialogkeys/no-device.json
    else
        echo tests/dialogkeys/machine.json
    fi
}

# The player's keyboard layout of a start ($1): us, fr, de or ru (layout-fr ...).
row_layout() {
    local word
    for word in $1; do
        [[ $word == layout-* ]] && { echo "${word#layout-}"; return; }
    done
    echo us
}

# The ANSI code page a start ($1) runs in, when it is not the default 1252.
row_code_page() {
    has_word "$1" mnemonics-ru && echo 1251
    return 0
}

# The caption of the first window of a start ($1) that keys go to.
first_window() {
    if has_word "$1" no-config-lan; then
        echo "Fatal Error!"
    elif has_word "$1" no-device; then
        echo "No graphics device"
    else
        echo "$kMain"
    fi
}

# The checks of a start (its words with "="), or of an outcome (unchanged=WHY is none).
checks_of() {
    local word out=""
    for word in $1; do
        [[ $word == unchanged=* ]] && continue
        [[ $word == *=* || $word == ended ]] && out+="$word "
    done
    echo "${out% }"
}

# Fills the run folder $1 for the start words $2: the .lan files, and the old files.
prepare_run_folder() {
    mkdir -p "$1"
    cp "$root"/demo/*.lan "$1"/
    has_word "$2" mnemonics && cp "$root/tests/dialogkeys/mnemonics.lan" "$1/Config.lan"
    has_word "$2" mnemonics-twice && cp "$root/tests/dialogkeys/mnemonics-twice.lan" "$1/Config.lan"
    has_word "$2" mnemonics-de && cp "$root/tests/dialogkeys/mnemonics-de.lan" "$1/Config.lan"
    has_word "$2" mnemonics-ru && cp "$root/tests/dialogkeys/mnemonics-ru.lan" "$1/Config.lan"
    has_word "$2" no-config-lan && rm "$1/Config.lan"
    if has_word "$2" device-cfg-read-only; then
        printf '%s' "$kOldDevice" >"$1/device.cfg"
        chmod a-w "$1/device.cfg"
    fi
    if has_word "$2" input-cfg-read-only; then
        printf '%s' "$kOldInput" >"$1/input.cfg"
        chmod a-w "$1/input.cfg"
    fi
    return 0
}

# Checks the files in the run folder $1 against written=WHAT of the outcome $2: those named are
# new, the others absent or the old ones unchanged.
check_written() {
    local what name
    what=$(word_value "$2" written)
    [ -n "$what" ] || return 0
    for name in device.cfg input.cfg; do
        local old
        old=$([ "$name" = device.cfg ] && echo "$kOldDevice" || echo "$kOldInput")
        if [ "$what" = both ] || [ "$what" = "$name" ]; then
            [ -f "$1/$name" ] || fail "$name was not written"
            [ "$(cat "$1/$name")" != "$old" ] || fail "$name is still the old one"
        elif [ -e "$1/$name" ] && [ "$(cat "$1/$name")" != "$old" ]; then
            fail "$name was written"
        fi
    done
}
