#!/usr/bin/env bash
# Measures Config against bare baselines, side by side in one run, each pair's runs
# interleaved (Config, baseline, Config, baseline, ...), and says of each figure whether it
# meets its target. What is measured and why: docs/benchmarks.md.
#
# usage: bench.sh [--windows] [N]
#   N          runs of each timing (15 unless given; at most 3 of the 20 s waits)
#   --windows  only the Windows section: Config.exe's start under Wine against its floors (the
#              64-bit twin in the main system's Wine, the players' 32-bit program in the 32-bit
#              Wine of the i386 root that scripts/i386-root.sh makes)
# BENCH_BUILD_DIR: the release build to make and measure (build/bench unless given).
# CONFIG_I386_ROOT: the i386 root (/var/cache/config-i386-wine unless given).
# BENCH_IDLE_SECONDS: how long the processor time of a waiting program is measured (20).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
arguments=("$@")
windows_only=0
if [ "${1:-}" = --windows ]; then
    windows_only=1
    shift
fi
runs=${1:-15}
idle_runs=$((runs < 3 ? runs : 3))
idle_seconds=${BENCH_IDLE_SECONDS:-20}
build=${BENCH_BUILD_DIR:-build/bench}
[[ "$build" = /* ]] || build="$root/$build"
readonly caption='Quillmoor configuration utility'

# ---- Build -----------------------------------------------------------------------------------

# The 32-bit Wine runs in an i386 root, entered from a mount namespace of this run's own: the
# whole run goes into one now, when that Wine can run here.
i386_root=${CONFIG_I386_ROOT:-/var/cache/config-i386-wine}
if [ -z "${CONFIG_I386_NAMESPACE:-}" ]; then
    bash "$root/scripts/install-deps.sh" wine32
fi
# shellcheck source=../tests/wine/i386-wine.sh
. "$root/tests/wine/i386-wine.sh"
if ! i386_reason=$(i386_unusable "$i386_root"); then
    i386_enter_namespace bash "$0" "${arguments[@]}"
fi

# Quiet unless it fails.
quietly() {
    local output
    if ! output=$("$@" 2>&1); then
        echo "$output" >&2
        echo "bench.sh: failed: $*" >&2
        exit 1
    fi
}

if ((windows_only == 0)); then
    bash "$root/scripts/install-deps.sh"
    quietly cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
    quietly cmake --build "$build" -j2 --target Config run_measured parse_only grow_machine \
        bare_dialog empty_timer capture_box_benchmark
fi
config="$build/app/Config"
tools="$build/bench"

# ---- Scratch folder, X session, clean-up -----------------------------------------------------

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
program_pid=""
cleanup() {
    if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
    # The Wine prefix's server, and with it every Wine process of the run.
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; fi
    if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "bench.sh: $*" >&2
    [ -s "$work/stderr" ] && sed 's/^/  /' "$work/stderr" >&2
    exit 1
}

# shellcheck source=../tests/x-session.sh
. "$root/tests/x-session.sh"

mkdir -p "$work/run" "$work/xdg"
chmod 700 "$work/xdg"
cp "$root"/demo/*.lan "$work/run/"
export XDG_RUNTIME_DIR="$work/xdg"

# ---- Figures ---------------------------------------------------------------------------------

# The minimum and the median of the numbers in a file, one a line.
min_median() {
    sort -n "$1" | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%g %g\n", v[1], m }'
}

median() { min_median "$1" | cut -d' ' -f2; }

heading() { printf '\n%s\n' "$1"; }

# One line: a measure ($1) in a unit ($2) of Config ($3) and the baseline ($4), one figure a line
# in each file; the ratio of the medians against the target ($5) of that ratio ("-": none).
# With a sixth argument "ratio", the ratio alone (figures that mean nothing by themselves).
compare() {
    local config_figures base_figures
    config_figures=$(min_median "$3")
    base_figures=$(min_median "$4")
    awk -v name="$1" -v unit="$2" -v target="$5" -v c="$config_figures" -v b="$base_figures" \
        -v only="${6:-}" '
        BEGIN {
            split(c, cs, " "); split(b, bs, " ")
            ratio = bs[2] > 0 ? cs[2] / bs[2] : (cs[2] > 0 ? 1e9 : 1)
            verdict = target == "-" ? "no target" : \
                sprintf("target <= %s  %s", target, ratio <= target + 0 ? "met" : "NOT met")
            if (only == "ratio")
                printf "  %-22s ratio of the medians %5.2f  %s\n", name, ratio, verdict
            else
                printf "  %-22s Config min %8.1f  med %8.1f %-3s | baseline min %8.1f  med %8.1f %-3s | ratio %5.2f  %s\n",
                    name, cs[1], cs[2], unit, bs[1], bs[2], unit, ratio, verdict
        }'
}

# ---- Running programs ------------------------------------------------------------------------

# Runs a command in the run folder under run_measured, which writes its wall time, processor time,
# peak resident set and status into the file $1. Leading NAME=VALUE arguments are set in its
# environment and "-u NAME" removes one, without a program such as env in between, which would
# count in its figures.
start_measured() {
    local result=$1
    shift
    (
        cd "$work/run"
        while [ $# -gt 0 ]; do
            case "$1" in
                -u) unset "$2"; shift 2 ;;
                *=*) export "${1?}"; shift ;;
                *) break ;;
            esac
        done
        exec "$tools/run_measured" "$result" "$@"
    ) >"$work/stdout" 2>"$work/stderr" &
    program_pid=$!
}

# Waits for the visible window of the caption ($1) with the keyboard focus, for at most $2
# seconds (10 unless given); prints its id.
wait_shown() {
    local found="" patience=${2:-10}
    for _ in $(seq $((patience * 100))); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        if [ -n "$found" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$found" ]; then
            echo "$found"
            return
        fi
        kill -0 "$program_pid" 2>/dev/null || fail "the program ended before \"$1\" showed"
        sleep 0.01
    done
    fail "no focused window \"$1\" within $patience s"
}

wait_program() {
    local status=0
    wait "$program_pid" || status=$?
    program_pid=""
    [ "$status" = 0 ] || fail "exit status $status"
}

# Start to a shown window to Esc to exit of a program showing the main dialog; appends its wall
# time in ms to $1.time and its peak resident set in MiB to $1.rss.
window_run() {
    local name=$1
    shift
    start_measured "$work/result" "$@"
    wait_shown "^$caption\$" >/dev/null
    xdotool key Escape
    wait_program
    read -r wall _ rss _ <"$work/result"
    echo "$((wall / 1000))" >>"$work/$name.time"
    awk -v kib="$rss" 'BEGIN { printf "%.1f\n", kib / 1024 }' >>"$work/$name.rss"
}

# Processor time (user and system, every thread) of a running process so far, in clock ticks.
cpu_ticks() {
    sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

# The processor time a running program uses over idle_seconds, in ms, appended to $1; then it
# is ended.
measure_idle() {
    local before after
    sleep 1  # what starting the wait costs is not waiting
    before=$(cpu_ticks "$program_pid")
    sleep "$idle_seconds"
    after=$(cpu_ticks "$program_pid")
    echo "$(((after - before) * 1000 / $(getconf CLK_TCK)))" >>"$1"
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
}

# A program in the run folder, not measured by run_measured: $! is the program itself.
start_plain() {
    (cd "$work/run" && exec "$@") >"$work/stdout" 2>"$work/stderr" &
    program_pid=$!
}

# Config with its first capture box open, waiting.
idle_config() {
    start_plain env CONFIG_DISPLAY=qt CONFIG_MACHINE="$root/demo/machines/typical.json" "$config"
    local main
    main=$(wait_shown "^$caption\$")
    click_at "$main" 193 98 1 243 154  # Configure... (tests/x-session.sh)
    wait_shown '^Move up$' >/dev/null
    measure_idle "$work/idle.config"
}

idle_timer() {
    start_plain "$tools/empty_timer"
    measure_idle "$work/idle.base"
}

# A headless run of Config that waits for the main dialog and presses OK, on a machine file ($1);
# appends its processor time and wall time in ms to $2.cpu and $2.wall.
headless_ok() {
    rm -f "$work/run/device.cfg" "$work/run/input.cfg"
    start_measured "$work/result" -u DISPLAY -u WAYLAND_DISPLAY CONFIG_DISPLAY=headless \
        CONFIG_SCRIPT="$work/ok.script" CONFIG_MACHINE="$1" "$config"
    wait_program
    if [ ! -s "$work/run/device.cfg" ] || [ ! -s "$work/run/input.cfg" ]; then
        fail "the headless OK path did not write device.cfg and input.cfg"
    fi
    record_cpu_wall "$2"
}

parse_only() {
    start_measured "$work/result" "$tools/parse_only" "$1"
    wait_program
    record_cpu_wall "$2"
}

record_cpu_wall() {
    local wall cpu
    read -r wall cpu _ <"$work/result"
    awk -v us="$cpu" 'BEGIN { printf "%.2f\n", us / 1000 }' >>"$1.cpu"
    awk -v us="$wall" 'BEGIN { printf "%.2f\n", us / 1000 }' >>"$1.wall"
}

# ---- Windows: start to the main dialog under Wine --------------------------------------------

# Starts a Windows program ($2) under Wine in the run folder and appends to $1.time the wall
# time in ms from its start to its main dialog shown with the keyboard focus; then Esc ends it.
windows_run() {
    local start end
    start=$(date +%s%N)
    (cd "$work/run" && exec wine "$2") >"$work/stdout" 2>"$work/stderr" &
    program_pid=$!
    wait_shown "^$caption\$" 60 >/dev/null
    end=$(date +%s%N)
    echo "$(((end - start) / 1000000))" >>"$work/$1.time"
    xdotool key Escape
    wait_program
}

# A Wine session in a prefix made for the run ($1), as on a desktop where Wine runs already: a
# command prompt waiting for input that never comes keeps the server and Wine's own services up,
# so that every program measured finds them started and none pays for starting them.
start_wine_session() {
    export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    quietly wineboot -i
    wineserver -w
    rm -f "$work/idle-input"
    mkfifo "$work/idle-input"
    wine cmd.exe <"$work/idle-input" >/dev/null 2>&1 &
    exec 3>"$work/idle-input"
}

end_wine_session() {
    exec 3>&-
    wineserver -k 2>/dev/null || true
    wineserver -w
}

# Config.exe ($1/Config.exe) against startup-floor.exe (the same DirectX 7 calls and dialog,
# nothing else) and bare-dialog.exe (the dialog alone), each $runs times, interleaved, into
# $2-config.time, $2-floor.time and $2-bare.time.
windows_rounds() {
    local program
    for program in Config.exe startup-floor.exe bare-dialog.exe; do
        windows_run warmup "$1/$program"
    done
    for _ in $(seq "$runs"); do
        windows_run "$2-config" "$1/Config.exe"
        windows_run "$2-floor" "$1/startup-floor.exe"
        windows_run "$2-bare" "$1/bare-dialog.exe"
    done
}

# The 64-bit builds, which run under the main system's 64-bit Wine, then the players' 32-bit
# builds in the 32-bit Wine of the i386 root, each in a Wine prefix made for the run.
windows_measures() {
    bash "$root/scripts/install-deps.sh" windows wine
    quietly bash "$root/scripts/build-windows.sh"
    [ -n "$xvfb_pid" ] || start_xvfb
    start_wine_session "$work/wineprefix"
    echo "Windows: $root/build/windows64; $runs runs of each"
    windows_rounds "$root/build/windows64" win
    end_wine_session
    heading "Windows under Wine (Xvfb + openbox): start to the main dialog shown"
    echo "  Config.exe against startup-floor.exe (the same DirectX 7 calls and dialog):"
    compare "start to shown" ms "$work/win-config.time" "$work/win-floor.time" 1.10
    echo "  startup-floor.exe against bare-dialog.exe (what the DirectX 7 calls cost):"
    compare "start to shown" ms "$work/win-floor.time" "$work/win-bare.time" -

    heading "The 32-bit Config.exe in the 32-bit Wine of $i386_root: start to the main dialog shown"
    if [ -n "$i386_reason" ]; then
        echo "  not measured: $i386_reason"
        return
    fi
    # Where the kernel runs no i386 program, QEMU emulates the whole 32-bit Wine: its absolute
    # times say nothing about a player's machine, only the ratios do.
    i386_bind "$i386_root" "$root" "$work" || fail "cannot mount the work folders into $i386_root"
    i386_commands "$i386_root" "$work/bin32"
    start_wine_session "$work/wineprefix32"
    windows_rounds "$root/build/windows" win32
    end_wine_session
    echo "  Config.exe against startup-floor.exe, both 32-bit:"
    compare "start to shown" ms "$work/win32-config.time" "$work/win32-floor.time" 1.10 ratio
    echo "  startup-floor.exe against bare-dialog.exe, both 32-bit:"
    compare "start to shown" ms "$work/win32-floor.time" "$work/win32-bare.time" - ratio
}

# ---- The measures ----------------------------------------------------------------------------

if ((windows_only)); then
    windows_measures
    exit 0
fi

start_xvfb
echo "Config: $config; $runs runs of each timing, $idle_runs of each ${idle_seconds} s wait"

# (a), (b): one run of each first, not counted, so that every counted run finds the files cached.
# Config runs twice a round: on typical.json, with the machine's own keyboard and joysticks
# (SDL and the libraries it needs), and on typical-desk.json, where the machine file describes
# the input too and no hardware plugin is opened.
desk="$root/bench/machines/typical-desk.json"
window_run warmup CONFIG_DISPLAY=qt CONFIG_MACHINE="$root/demo/machines/typical.json" "$config"
window_run warmup CONFIG_DISPLAY=qt CONFIG_MACHINE="$desk" "$config"
window_run warmup "$tools/bare_dialog"
for _ in $(seq "$runs"); do
    window_run config CONFIG_DISPLAY=qt CONFIG_MACHINE="$root/demo/machines/typical.json" "$config"
    window_run base "$tools/bare_dialog"
    window_run desk CONFIG_DISPLAY=qt CONFIG_MACHINE="$desk" "$config"
done
heading "Real window (Xvfb + openbox): Config against bare_dialog"
echo "  on demo/machines/typical.json (the machine's own joysticks through SDL):"
compare "(a) start to Esc exit" ms "$work/config.time" "$work/base.time" 1.05
compare "(b) peak resident set" MiB "$work/config.rss" "$work/base.rss" 1.05
echo "  on bench/machines/typical-desk.json (simulated input, no SDL):"
compare "(a) start to Esc exit" ms "$work/desk.time" "$work/base.time" 1.05
compare "(b) peak resident set" MiB "$work/desk.rss" "$work/base.rss" 1.05

# (c)
for _ in $(seq "$idle_runs"); do
    idle_config
    idle_timer
done
heading "Processor time over ${idle_seconds} s: Config's capture box waiting against empty_timer"
compare "(c) CPU while waiting" ms "$work/idle.config" "$work/idle.base" 1.05

# (d)
printf 'wait window 102\nclick 1\n' >"$work/ok.script"
headless_ok "$desk" "$work/warmup"
for _ in $(seq "$runs"); do
    headless_ok "$desk" "$work/ok"
    parse_only "$desk" "$work/parse"
done
heading "Headless OK path on bench/machines/typical-desk.json against parse_only"
compare "(d) CPU (user + sys)" ms "$work/ok.cpu" "$work/parse.cpu" 2
compare "(d) wall" ms "$work/ok.wall" "$work/parse.wall" 2

# (e)
machines="$build/bench-machines"
mkdir -p "$machines"
sizes=(1 10 100)
for size in "${sizes[@]}"; do
    "$tools/grow_machine" "$desk" "$size" "$machines/desk-${size}x.json"
done
for _ in $(seq "$runs"); do
    for size in "${sizes[@]}"; do
        headless_ok "$machines/desk-${size}x.json" "$work/size$size"
    done
done
heading "Headless OK path on machine files 1x, 10x, 100x the size (generated in $machines)"
for size in "${sizes[@]}"; do
    bytes=$(stat -c %s "$machines/desk-${size}x.json")
    echo "$bytes $(median "$work/size$size.cpu") $(median "$work/size$size.wall")" >"$work/size$size"
    awk -v size="$size" '{
        printf "  %4sx %9d bytes   CPU med %8.2f ms   wall med %8.2f ms   CPU %7.3f ms/KB\n",
            size, $1, $2, $3, $2 / ($1 / 1024) }' "$work/size$size"
done
read -r bytes1 cpu1 _ <"$work/size1"
read -r bytes10 cpu10 _ <"$work/size10"
read -r bytes100 cpu100 _ <"$work/size100"
awk -v b1="$bytes1" -v c1="$cpu1" -v b10="$bytes10" -v c10="$cpu10" -v b100="$bytes100" \
    -v c100="$cpu100" 'BEGIN {
    printf "  (e) marginal CPU: 1x->10x %.3f ms/KB, 10x->100x %.3f ms/KB\n",
        (c10 - c1) / ((b10 - b1) / 1024), (c100 - c10) / ((b100 - b10) / 1024)
    whole = c100 <= 100 * c1
    printf "  (e) 100x CPU %.2f ms <= 100 x 1x CPU (%.2f ms): %s\n", c100, 100 * c1,
        whole ? "met" : "NOT met"
    per10 = c10 / b10; per100 = c100 / b100
    printf "  (e) 100x CPU per KB <= 1.1 x 10x CPU per KB (ratio %.2f): %s\n", per100 / per10,
        per100 <= 1.1 * per10 ? "met" : "NOT met"
}'

# ---- The capture box's tick ------------------------------------------------------------------

heading "Capture box tick (build/bench/bench/capture_box_benchmark)"
"$tools/capture_box_benchmark" 2>&1 | sed 's/^/  /'

# ---- Windows ---------------------------------------------------------------------------------

windows_measures
