# Sourced by tests/wine/wine.sh, tests/wine/accessibility.sh, tests/dialogkeys/wine.sh and
# scripts/bench.sh: the 32-bit Wine of an i386 root
# (scripts/i386-root.sh) in place of the main system's Wine. The caller runs in a mount
# namespace of its own, where the root gets what Wine needs (/proc, /sys, /dev, the X server's
# socket, the work folders) at the paths they have outside; the mounts go with the namespace
# when the caller ends, however it ends, and no other test or test run sees them. `wine`,
# `wineboot`, `wineserver` and `gcc` are then the root's, entered with chroot in the current
# folder; a library to preload into that Wine is given as WINE32_PRELOAD (in LD_PRELOAD, the
# programs outside the root would try to load it).

# Why the root ($1) cannot run here, or nothing (status 0) when it can.
i386_unusable() {
    if [ ! -f "$1/.complete" ]; then
        echo "no i386 root with 32-bit Wine in $1 (bash scripts/install-deps.sh wine32)"
    elif [ "$(id -u)" -ne 0 ]; then
        echo "entering the i386 root needs root (chroot, mounts)"
    elif ! unshare --mount --propagation private true 2>/dev/null; then
        echo "no mount namespace can be made here (unshare --mount)"
    elif ! chroot "$1" /bin/true 2>/dev/null; then
        echo "the i386 root's programs cannot run here (natively or through QEMU: bash" \
            "scripts/install-deps.sh wine32)"
    else
        return 1
    fi
}

# For a test script run with --i386-root: skips the test (status 77) where the root ($1) cannot
# run, runs the script again as i386_rerun (an array: the script's own command line) in a mount
# namespace of its own, mounts into the root the work folder ($2) and the folders after it, and
# makes the root's commands the ones the script runs (in $2/bin32).
i386_prepare_test() {
    local reason
    if reason=$(i386_unusable "$1"); then
        echo "SKIP: $reason"
        exit 77
    fi
    if [ -n "${i386_skip_emulated:-}" ] && i386_emulated; then
        echo "SKIP: QEMU runs the i386 programs here, some six times slower than natively;" \
            "this case runs only where the kernel runs them itself (docs/windows.md)"
        exit 77
    fi
    i386_enter_namespace "${i386_rerun[@]}"
    i386_bind "$1" "${@:2}" || exit 1
    i386_commands "$1" "$2/bin32"
}

# Runs the command given (normally the calling script again, with its arguments) in a mount
# namespace of its own, unless the caller is in one already. unshare execs it (no fork): a
# kill of the caller reaches it as before.
i386_enter_namespace() {
    [ -n "${CONFIG_I386_NAMESPACE:-}" ] && return
    exec env CONFIG_I386_NAMESPACE=1 unshare --mount --propagation private -- "$@"
}

# Mounts into the root ($1) /proc, /sys and /dev, /tmp, and the folders given after it, each at
# its own path; mounts made under those folders later (a small file system for a test) reach
# the root as well.
i386_bind() {
    local i386=$1 dir outer inside bound=()
    shift
    for dir in /proc /sys /dev /dev/pts /dev/shm; do
        mount --bind "$dir" "$i386$dir" || return 1
    done
    for dir in "${TMPDIR:-/tmp}" /tmp "$@"; do
        mkdir -p "$dir"
        dir=$(cd "$dir" && pwd -P)
        inside=""
        for outer in "${bound[@]}"; do
            [[ "$dir/" = "$outer/"* ]] && inside=yes
        done
        [ -n "$inside" ] && continue
        mkdir -p "$i386$dir"
        mount --bind "$dir" "$dir" && mount --make-shared "$dir" &&
            mount --bind "$dir" "$i386$dir" || return 1
        bound+=("$dir")
    done
}

# Writes the root's ($1) wine, wineboot, wineserver and gcc into a folder ($2) and puts it first
# in PATH. The programs run in a WINEARCH=win32 prefix.
i386_commands() {
    local i386=$1 bin=$2 tool
    mkdir -p "$bin"
    for tool in wine wineboot wineserver gcc; do
        cat >"$bin/$tool.new" <<EOF
#!/bin/sh
# $tool of the i386 root $i386, in the current folder (tests/wine/i386-wine.sh).
exec chroot '$i386' /bin/sh -c '
    cd "\$1" || exit 127
    shift
    [ -n "\${WINE32_PRELOAD:-}" ] && LD_PRELOAD=\$WINE32_PRELOAD && export LD_PRELOAD
    PATH=/usr/local/bin:/usr/bin:/bin exec "\$@"' sh "\$PWD" $tool "\$@"
EOF
        chmod +x "$bin/$tool.new"
        mv "$bin/$tool.new" "$bin/$tool"
    done
    export PATH="$bin:$PATH" WINEARCH=win32
}

# Whether i386 programs run here through QEMU (scripts/i386-root.sh registers it only where the
# kernel cannot run them itself).
i386_emulated() {
    local entry
    [ "$(cat /proc/sys/fs/binfmt_misc/status 2>/dev/null)" = enabled ] || return 1
    for entry in /proc/sys/fs/binfmt_misc/*; do
        [ "$(head -n 1 "$entry" 2>/dev/null)" = enabled ] &&
            grep -qs '^interpreter .*qemu-i386' "$entry" && return 0
    done
    return 1
}

# Where QEMU runs the whole 32-bit Wine (some five times slower), the window cases' patience,
# key_hold and settle (tests/window-case.sh) are raised to match; natively they stay.
# shellcheck disable=SC2034 # read by tests/window-case.sh
i386_slow_pace() {
    if i386_emulated; then
        patience=240
        key_hold=0.5
        settle=2
    fi
}

# The start of a Wine test script called with its arguments ($@) as `[--i386-root ROOT
# [--skip-emulated]] WINDOWS_BUILD_DIR REPO_ROOT WORK_DIR ...`: sets i386_root to ROOT (nothing
# without the option) and i386_args to the arguments after it. With the option, prepares the
# test in that root as i386_prepare_test does, the script run again with the same arguments, the
# work folder, the repository and the build folder mounted. --skip-emulated: the case is skipped
# where QEMU runs the root's programs, where the whole set would take too long.
# shellcheck disable=SC2034 # i386_args is read by the calling script
i386_test_arguments() {
    i386_root=""
    i386_skip_emulated=""
    if [ "${1:-}" = --i386-root ]; then
        i386_root=$2
        shift 2
        if [ "${1:-}" = --skip-emulated ]; then
            i386_skip_emulated=yes
            shift
        fi
    fi
    i386_args=("$@")
    if [ -n "$i386_root" ]; then
        i386_rerun=(bash "$0" --i386-root "$i386_root" ${i386_skip_emulated:+--skip-emulated} "$@")
        # The root's commands go into the work folder, first in PATH: by its full path.
        i386_prepare_test "$i386_root" "$(cd "$3" 2>/dev/null && pwd || echo "$3")" "$2" "$1"
    fi
}
