#!/usr/bin/env bash
# One row of the dialog keys table (tests/common/DialogKeyCases.txt) on the headless display:
# the row becomes a scenario (a script of key steps and expectations, docs/script.md), which
# tests/scenarios/run-scenario.sh runs in a fresh process and folder.
#
# usage: headless.sh CONFIG_BINARY REPO_ROOT ROW
#        SHOW_SCRIPT=1 headless.sh ... prints the script made for the row.
set -u
binary=$1
root=$(cd "$2" && pwd)
case_name=$3

fail() {
    echo "FAIL $case_name: $*" >&2
    exit 1
}

# shellcheck source=rows.sh
. "$root/tests/dialogkeys/rows.sh"

scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
scenario=$scratch/$case_name
mkdir "$scenario"

# A key of the table (xdotool's name) as the script names it (DirectInput's name).
dik_name() {
    case $1 in
        Tab) echo TAB ;;
        Return) echo RETURN ;;
        KP_Enter) echo NUMPADENTER ;;
        space) echo SPACE ;;
        Escape) echo ESCAPE ;;
        Up | Down | Left | Right | Home | End | Prior | Next) echo "${1^^}" ;;
        shift) echo LSHIFT ;;
        alt) echo LMENU ;;
        ctrl) echo LCONTROL ;;
        bracketleft) echo LBRACKET ;;
        apostrophe) echo APOSTROPHE ;;
        semicolon) echo SEMICOLON ;;
        *) echo "${1^^}" ;;
    esac
}

# The script steps of a row's keys ($1).
key_steps() {
    local key part chord
    for key in $1; do
        case $key in
            -) ;;
            # Held for several of a capture box's 10 ms ticks.
            hold:*) printf "press %s 50\nwait 50\n" "$(dik_name "${key#hold:}")" ;;
            down:*) echo "key down $(dik_name "${key#down:}")" ;;
            up:*) echo "key up $(dik_name "${key#up:}")" ;;
            *)
                chord=""
                for part in ${key//+/ }; do
                    chord+="${chord:++}$(dik_name "$part")"
                done
                echo "press $chord"
                ;;
        esac
    done
}

# The script steps that check a row's words ($1).
check_steps() {
    local word key value
    for word in $(checks_of "$1"); do
        key=${word%%=*}
        value=${word#*=}
        case $key in
            front)
                case $value in
                    main) echo "wait window 102" ;;
                    about) echo "wait window 100" ;;
                    capture) echo "wait window 136" ;;
                    box) echo "wait messagebox" ;;
                esac
                ;;
            focus) echo "expect focus $value" ;;
            checked | unchecked) echo "expect $key $value" ;;
            sel) echo "expect selection ${value%%:*} ${value#*:}" ;;
            edit) echo "expect edit ${value%%:*} \"$(spaced "${value#*:}")\"" ;;
            # Virtual time is exact: the first of the captions given.
            caption) echo "expect caption \"$(spaced "${value%%,*}")\"" ;;
            ended | written) ;;
            *) fail "the check $word is not one this runner knows" ;;
        esac
    done
}

read_row "$case_name"
row_machine "$row_start" >"$scenario/machine.ref"
# The run folder gets the demo's .lan files and then the scenario's files (cp -a keeps the old
# files read-only).
prepare_run_folder "$scenario/files" "$row_start"
rm -f "$scenario"/files/*.lan
has_word "$row_start" mnemonics && cp "$root/tests/dialogkeys/mnemonics.lan" "$scenario/files/Config.lan"
has_word "$row_start" mnemonics-twice &&
    cp "$root/tests/dialogkeys/mnemonics-twice.lan" "$scenario/files/Config.lan"
has_word "$row_start" no-config-lan && echo "rm Config.lan" >"$scenario/setup.sh"
for name in mnemonics-de mnemonics-ru; do
    has_word "$row_start" $name && cp "$root/tests/dialogkeys/$name.lan" "$scenario/files/Config.lan"
done
code_page=$(row_code_page "$row_start")
[ -n "$code_page" ] && echo "CONFIG_CODEPAGE=$code_page" >"$scenario/env"
{
    echo "# $case_name"
    echo "layout $(row_layout "$row_start")"
    if [ "$(first_window "$row_start")" != "$kMain" ]; then
        echo "wait messagebox"
    else
        echo "wait window 102"
    fi
    key_steps "$row_setup"
    if has_word "$row_start" about; then
        echo "syscommand 16"
        echo "wait window 100"
    fi
    check_steps "$row_start"
    key_steps "$row_keys"
    check_steps "$row_outcome"
    # A row that leaves the program waiting ends the run once its outcome is checked.
    has_word "$row_outcome" ended || echo "stop"
} >"$scenario/script"
[ "${SHOW_SCRIPT:-0}" = 1 ] && cat "$scenario/script"

# The files the row expects: those written are checked after the run, by check.sh.
mkdir -p "$scenario/expect"
cat >"$scenario/check.sh" <<EOF
root=$root
fail() { echo "\$*" >&2; exit 1; }
. "$root/tests/dialogkeys/rows.sh"
check_written . "$row_outcome"
EOF
bash "$root/tests/scenarios/run-scenario.sh" "$binary" "$scenario" "$root"
