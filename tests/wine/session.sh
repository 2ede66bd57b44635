# shellcheck shell=bash
# Sourced by the tests of the Windows build under Wine (tests/wine/wine.sh, the dialog keys'
# tests/dialogkeys/wine.sh): what DirectX 7 enumerates in the case's Wine session, and SDL
# virtual joysticks plugged into that session. The sourcing script provides $build (with
# dx7-devices.exe), $work, $patience, fail, $padslib (tests/wine/winepads.c built for this Wine)
# and $preload_var (what carries a library preloaded into this Wine), and ends the session's
# processes ($session_pid among them) when the case ends.
# shellcheck disable=SC2154 # the variables that the sourcing script provides (above)

session_pid="" # a Wine program that keeps the session up, with the pads in it

# What DirectX 7 enumerates under this Wine, and the devices Config offers from it: those
# that rasterize in hardware and render to a depth of one of their driver's modes, as
# "DRIVER_GUID_OR_none DEVICE_GUID" lines, in enumeration order.
enumerate() {
    (cd "$work" && wine "$build/dx7-devices.exe") >"$work/dx7.txt" 2>"$work/dx7.err" ||
        fail "dx7-devices.exe failed: $(cat "$work/dx7.err")"
    awk '
        $1 == "driver" { sub(/^guid=/, "", $3); driver[$2] = $3 }
        $1 == "modes" { sub(/^bits=/, "", $3); modes[$2] = "," $3 "," }
        $1 == "device" {
            hw = $4; sub(/^hwraster=/, "", hw)
            depths = $5; sub(/^depths=/, "", depths)
            n = split(depths, d, ",")
            ok = 0
            for (i = 1; i <= n; i++) if (index(modes[$2], "," d[i] ",")) ok = 1
            guid = $3; sub(/^guid=/, "", guid)
            if (hw == 1 && ok) print driver[$2], guid
        }' "$work/dx7.txt" >"$work/offered.txt"
    [ -s "$work/offered.txt" ] || fail "Wine offers no Direct3D device: $(cat "$work/dx7.txt")"
}

# Plugs $1 SDL virtual joysticks of 12 buttons into the case's Wine session and waits until
# DirectInput lists that many. The pads library is preloaded into the session's first Wine
# process, which every later one (Wine's device service among them) inherits its environment
# from, and takes its commands from a pipe ($work/pads, on descriptor 5); a command prompt
# waiting for input that never comes keeps the session, and the pads with it, up for the case.
plug_pads() {
    if [ -z "$padslib" ] || [ ! -f "$padslib" ]; then
        echo "SKIP: no pads library given"
        exit 77
    fi
    if [ -z "$session_pid" ]; then
        mkfifo "$work/pads" "$work/session"
        exec 5<>"$work/pads" 6<>"$work/session"
        wineserver -w
        (cd "$work" && exec env CONFIG_WINE_PADS="$work/pads" "$preload_var=$padslib" \
            wine cmd.exe <"$work/session") >"$work/session.log" 2>"$work/pads.log" &
        session_pid=$!
        # No other Wine process before the device service has the library running: one that
        # came first would start the services without it.
        for _ in $(seq $((patience * 20))); do
            grep -q "^winepads: SDL's joysticks are up" "$work/pads.log" && break
            kill -0 "$session_pid" 2>/dev/null || fail "the session ended: $(cat "$work/pads.log")"
            sleep 0.05
        done
        grep -q "^winepads: SDL's joysticks are up" "$work/pads.log" ||
            fail "Wine's device service started no SDL joysticks within $patience s"
    fi
    local i
    for ((i = 0; i < $1; i++)); do
        echo "attach 12" >&5
        pads_plugged=$((pads_plugged + 1))
    done
    for _ in $(seq "$patience"); do
        enumerate
        [ "$(joysticks | wc -l)" = "$pads_plugged" ] && return
        sleep 0.5
    done
    fail "DirectInput lists $(joysticks | wc -l) joystick(s), not $pads_plugged: $(cat "$work/pads.log")"
}
pads_plugged=0


unplug_pad() {
    echo "detach $1" >&5
    pads_plugged=$((pads_plugged - 1))
}

# The instance GUIDs of the joysticks DirectInput lists, in its order.
joysticks() {
    sed -n 's/^input type=joystick guid=\([^ ]*\).*/\1/p' "$work/dx7.txt" 2>/dev/null
}

# Presses (1) or releases (0) button $2 of pad $1.
pad_button() {
    echo "button $1 $2 $3" >&5
}
