# Sourced by the runners of the dialog keys table that drive an X window (tests/dialogkeys/wine.sh,
# x11.sh): a row's keys as xdotool presses them. Needs hold_key (tests/window-case.sh).

# Presses the keys of a row's field ($1): xdotool's key names, "+" for modifiers, "hold:KEY"
# for a key held for the capture boxes' polling, "-" for none.
press_keys() {
    local key
    for key in $1; do
        case $key in
            -) ;;
            hold:*) hold_key "${key#hold:}" ;;
            *)
                xdotool key "$key"
                sleep 0.2
                ;;
        esac
    done
}
