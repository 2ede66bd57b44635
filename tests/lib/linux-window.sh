# Sourced by the runners of the Linux build's real window (tests/e2e/e2e.sh,
# tests/e2e/wayland/wayland.sh, tests/e2e/accessibility/accessibility.sh), after
# tests/window-case.sh and start_window_case: how Config is started there, how a case fails,
# the pace of the cases and what the demo machine makes Config write.
# The sourcing script provides $binary (the built Config), $root (the repository), $work and
# $case_name, and may set config_env: words put before the case's own in Config's environment
# (`-u NAME` to take a variable away, NAME=value), as its display needs them.
# shellcheck disable=SC2154 # the variables that the sourcing script provides (above)
# shellcheck disable=SC2034 # what it sets is read by tests/window-case.sh and the runner

# Leaks are errors here too, the program's and its Qt driver's: Config ends with the leak check
# as in the headless scenarios. The suppressions name only leaks of the libraries behind a real
# window, each with the reason (tests/lsan.supp).
export LSAN_OPTIONS="${LSAN_OPTIONS:-}${LSAN_OPTIONS:+:}suppressions=$root/tests/lsan.supp"

# The pace of tests/window-case.sh. PATIENCE raises the seconds to wait for a window, for one to
# go and for the program's end, on a machine too loaded for the usual 10.
program=Config
patience=${PATIENCE:-10}
key_hold=0.1
settle=0
config_env=()

# Ends the case (status 1) with a message, and what Config wrote to standard error.
fail() {
    echo "FAIL $case_name: $*" >&2
    if [ -s "$work/stderr" ]; then
        echo "--- Config's standard error:" >&2
        cat "$work/stderr" >&2
    fi
    exit 1
}

# Runs Config in the work folder ($work/run) with its Qt display: the demo machine's graphics,
# the keyboard the display feeds, a runtime folder of its own, the code page Windows-1252 (a
# locale without one), then config_env and the arguments (NAME=value) in its environment.
start_config() {
    mkdir -p "$work/run" "$work/xdg"
    chmod 700 "$work/xdg"
    (cd "$work/run" && exec env -u LC_ALL -u LC_CTYPE LANG=C.UTF-8 CONFIG_DISPLAY=qt \
        XDG_RUNTIME_DIR="$work/xdg" CONFIG_MACHINE="$root/demo/machines/typical.json" \
        env "${config_env[@]}" "$@" "$binary") >"$work/stdout" 2>"$work/stderr" &
    config_pid=$!
}

# The main dialog's caption with the demo's Config.lan (its first line), and as wait_window
# takes it.
kMainCaption=$(head -n 1 "$root/demo/Config.lan")
kMainWindow="^$kMainCaption\$"
readonly kMainCaption kMainWindow

# What OK writes on the demo machine (demo/machines/typical.json): device.cfg of its first
# device, the primary display driver's "Direct3D HAL" (the primary driver's GUID is zeros), no
# antialiasing; input.cfg's record of the system keyboard with the default bindings.
readonly kDeviceCfg="00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 e0 3d e6 84 aa 46 cf 11 81 6f 00 00 c0 20 15 6e 00"
readonly kSysKeyboard="61 2b 1d 6f a0 d5 cf 11 bf c7 44 45 53 54 00 00"
readonly kDefaultKeys="c8 d0 cb cd 01 58 9d 1c 36"
