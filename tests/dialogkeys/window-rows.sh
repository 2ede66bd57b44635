# Sourced by the runners of the dialog keys table that drive a real window (tests/dialogkeys/wine.sh,
# x11.sh, wayland.sh): a row's keys as xdotool presses them (wayland.sh replaces tap_keys), and the checks of a row against the state of
# the program's windows. Needs hold_key (tests/window-case.sh), $root, $work, fail, and a function
# state that writes the state into $work/state, one fact a line as dialog-state.exe prints it
# (front "CAPTION" ..., focus ID, checked ID 0|1, sel ID N, count ID N, edit ID "TEXT").
# shellcheck disable=SC2154 # the variables that the sourcing script provides (above)

# Presses the keys of a row's field ($1): xdotool's key names, "+" for modifiers, "hold:KEY"
# for a key held for the capture boxes' polling, "-" for none. A runner with other key names
# sets key_name to a function that translates one.
key_name='echo'
press_keys() {
    local key part chord
    for key in $1; do
        case $key in
            -) ;;
            hold:*) hold_key "$($key_name "${key#hold:}")" ;;
            *)
                chord=()
                for part in ${key//+/ }; do
                    chord+=("$($key_name "$part")")
                done
                tap_keys "${chord[@]}"
                sleep 0.2
                ;;
        esac
    done
}

# A chord, pressed and let go, by the runner's key names: xdotool's.
tap_keys() {
    local IFS=+
    xdotool key "$*"
}

# The kind of the window in front, by its caption: main, about, capture or box.
front_kind() {
    local caption
    caption=$(sed -n 's/^front "\(.*\)" .*/\1/p' "$work/state" | tr -d '\r')
    case $caption in
        "$kMain") echo main ;;
        "About Config") echo about ;;
        "") echo none ;;
        *) if grep -qxF "$caption" "$root/demo/keyboard.lan"; then echo capture; else echo box; fi ;;
    esac
}

# Why the check word $1 does not hold in the state read last, or nothing when it holds.
mismatch() {
    local key=${1%%=*} value=${1#*=}
    local id actual
    case $key in
        front) actual=$(front_kind) ;;
        focus) actual=$(sed -n 's/^focus //p' "$work/state" | tr -d '\r') ;;
        checked | unchecked)
            actual=$(sed -n "s/^checked $value //p" "$work/state" | tr -d '\r')
            [ "$actual" = "$([ "$key" = checked ] && echo 1 || echo 0)" ] && return
            echo "$1: control $value has check state $actual"
            return
            ;;
        sel)
            id=${value%%:*}
            value=${value#*:}
            actual=$(sed -n "s/^sel $id //p" "$work/state" | tr -d '\r')
            local count last
            count=$(sed -n "s/^count $id //p" "$work/state" | tr -d '\r')
            last=$((count - 1))
            [ "$value" = last ] && value=$last
            [ "$value" -gt "$last" ] && value=$last
            ;;
        edit)
            id=${value%%:*}
            value=${value#*:}
            value=$(spaced "$value")
            actual=$(sed -n "s/^edit $id \"\(.*\)\"/\1/p" "$work/state" | tr -d '\r')
            ;;
        caption)
            actual=$(sed -n 's/^front "\(.*\)" .*/\1/p' "$work/state" | tr -d '\r')
            # One of the captions given.
            [[ ",$(spaced "$value")," == *",$actual,"* ]] && return
            ;;
        *) fail "the check $1 is not one this runner knows" ;;
    esac
    [ "$actual" = "$value" ] || echo "$1: it is $actual"
}

# Waits until every check of the word list $1 holds (keys take their time through Wine).
expect_state() {
    local checks word why
    checks=$(checks_of "$1")
    checks=${checks//ended/}
    [ -n "${checks// /}" ] || return 0
    for _ in $(seq 20); do
        state
        why=""
        for word in $checks; do
            why+=$(mismatch "$word")
        done
        [ -z "$why" ] && return
        sleep 0.25
    done
    fail "$2: $why"
}

# Why the outcome's checks ($1) do not all hold in the state read last, or nothing when they do.
outcome_mismatch() {
    local word why=""
    for word in $(checks_of "$1"); do
        case $word in
            ended | written=*) why+="$word " ;; # the program still runs; it writes only as it ends
            *) why+=$(mismatch "$word") ;;
        esac
    done
    echo "$why"
}

# The row from its start on, once the runner has brought it about: checks the start, presses
# the keys, checks the outcome and the files written. The outcome must not hold before the keys
# (the row would pass with them doing nothing: on a list with fewer entries than the row
# reckons with, say), unless the row expects no change, and then it must.
play_row() {
    expect_state "$row_start" "start"
    local before
    before=$(outcome_mismatch "$row_outcome")
    if [ -z "$row_unchanged" ] && [ -z "$before" ]; then
        fail "the outcome ($(checks_of "$row_outcome")) holds before the keys: the row would" \
            "check nothing here"
    fi
    if [ -n "$row_unchanged" ] && [ -n "$before" ]; then
        fail "the row expects no change ($row_unchanged), but before the keys $before"
    fi
    press_keys "$row_keys"
    if has_word "$row_outcome" ended; then
        expect_exit "$row_keys" 0
    else
        expect_state "$row_outcome" "after $row_keys"
    fi
    check_written "$work/run" "$row_outcome"
}
