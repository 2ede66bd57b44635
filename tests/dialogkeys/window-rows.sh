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
            down:*) key_down "$($key_name "${key#down:}")" && sleep 0.2 ;;
            up:*) key_up "$($key_name "${key#up:}")" && sleep 0.2 ;;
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

# The X key code of a row's key ($1, xdotool's name of the key on a US keyboard), for a row on
# another layout: the key's position from the one key table (tests/common/KeyCases.h, the Linux
# input code, + 8 on X), so that the same key is pressed as on the player's keyboard and the
# layout decides what it types; xdotool would look a name up in the layout and press whichever
# key types it there. A key that types no character (Alt, Tab, Return ...) keeps its name.
x11_key() {
    local name code
    case $1 in
        [a-z0-9]) name=${1^^} ;;
        bracketleft) name=LBRACKET ;;
        bracketright) name=RBRACKET ;;
        equal) name=EQUALS ;;
        apostrophe | semicolon | grave | backslash | comma | period | slash | minus) name=${1^^} ;;
        *)
            echo "$1"
            return
            ;;
    esac
    code=$(sed -n "s/^ *KEY($name, \([0-9]*\),.*/\1/p" "$root/tests/common/KeyCases.h")
    [ -n "$code" ] || { echo "no key $name in tests/common/KeyCases.h" >&2; return 1; }
    echo $((code + 8))
}

# Puts the X server's keymap on a row's layout ($1: us, fr, de, ru), and the row's keys on their
# positions (x11_key) where the layout is not US. The server keeps a keymap until it is set
# again, so each row sets its own: a row on a kept server never inherits the one before.
use_x11_layout() {
    if ! setxkbmap -query | grep -qx "layout: *$1"; then
        setxkbmap -layout "$1" || fail "setxkbmap -layout $1 failed"
        setxkbmap -query | grep -qx "layout: *$1" ||
            fail "the X server kept its keymap: $(setxkbmap -query | tr '\n' ' ')"
    fi
    if [ "$1" = us ]; then key_name='echo'; else key_name=x11_key; fi
}

# A chord, pressed and let go, by the runner's key names: xdotool's.
tap_keys() {
    local IFS=+
    xdotool key "$*"
}

# A key going down and staying down, and a key coming up.
key_down() {
    xdotool keydown "$1"
}
key_up() {
    xdotool keyup "$1"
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
            actual=$(LC_ALL=C sed -n "s/^edit $id \"\(.*\)\"/\1/p" "$work/state" | tr -d '\r')
            # The state is in the run's code page; the table in UTF-8.
            [ -n "${state_code_page:-}" ] && actual=$(printf %s "$actual" | iconv -f "CP$state_code_page" -t UTF-8)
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
