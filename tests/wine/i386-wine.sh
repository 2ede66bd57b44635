# Sourced by wine.sh for --i386-root: the 32-bit Wine of an i386 root (scripts/i386-root.sh)
# in place of the main system's Wine. The case runs in a mount namespace of its own, where the
# root gets what Wine needs (/proc, /sys, /dev, the X server's socket, the work folders) at the
# paths it has outside; the mounts go with the namespace when the case ends, however it ends,
# and no other case or test run sees them. `wine`, `wineboot`, `wineserver` and `gcc` are then
# the root's, entered with chroot in the current folder; a library to preload into that Wine is
# given as WINE32_PRELOAD (in LD_PRELOAD, the programs outside the root would try to load it).

if [ ! -f "$i386_root/.complete" ]; then
    echo "SKIP: no i386 root with 32-bit Wine in $i386_root (bash scripts/install-deps.sh wine32)"
    exit 77
fi
if ! chroot "$i386_root" /bin/true 2>/dev/null; then
    echo "SKIP: the i386 root's programs cannot run here (as root, with i386 programs natively" \
        "or through QEMU: bash scripts/install-deps.sh wine32)"
    exit 77
fi

if [ -z "${CONFIG_I386_NAMESPACE:-}" ]; then
    # unshare execs the script again (no fork): a kill of the test reaches it as before.
    exec env CONFIG_I386_NAMESPACE=1 unshare --mount --propagation private -- \
        bash "$0" --i386-root "$i386_root" "$build" "$root" "$work_dir" "$case_name" \
        "$faultlib" "$padslib"
fi

# A folder is mounted at its own path in the root; mounts made under it later (the small file
# system of the case disk-full) reach the root as well.
bind_into_root() {
    mkdir -p "$i386_root$1"
    if [ "${2:-}" = shared ]; then
        mount --bind "$1" "$1" && mount --make-shared "$1" || exit 1
    fi
    mount --bind "$1" "$i386_root$1" || exit 1
}
for dir in /proc /sys /dev /dev/pts /dev/shm; do
    bind_into_root "$dir"
done
bound=()
for dir in "${TMPDIR:-/tmp}" /tmp "$root" "$build" "$work_dir"; do
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd -P)
    inside=""
    for outer in "${bound[@]}"; do
        [[ "$dir/" = "$outer/"* ]] && inside=yes
    done
    [ -n "$inside" ] && continue
    bind_into_root "$dir" shared
    bound+=("$dir")
done

export WINEARCH=win32
preload_var=WINE32_PRELOAD
# The libraries for this Wine, which the case "prefix" builds with the root's compiler.
faultlib=$work_dir/lib32/faultlib.so
padslib=$work_dir/lib32/winepads.so

wrappers=$work_dir/bin32
mkdir -p "$wrappers"
for tool in wine wineboot wineserver gcc; do
    cat >"$wrappers/$tool.new" <<EOF
#!/bin/sh
# $tool of the i386 root $i386_root, in the current folder (made by tests/wine/i386-wine.sh).
exec chroot '$i386_root' /bin/sh -c '
    cd "\$1" || exit 127
    shift
    [ -n "\${WINE32_PRELOAD:-}" ] && LD_PRELOAD=\$WINE32_PRELOAD && export LD_PRELOAD
    PATH=/usr/local/bin:/usr/bin:/bin exec "\$@"' sh "\$PWD" $tool "\$@"
EOF
    chmod +x "$wrappers/$tool.new"
    mv "$wrappers/$tool.new" "$wrappers/$tool"
done
export PATH="$wrappers:$PATH"

# Builds the preloaded libraries for this Wine (case "prefix").
build_i386_libraries() {
    mkdir -p "$work_dir/lib32"
    gcc -O2 -shared -fPIC -o "$faultlib" "$root/tests/faults/faultlib.c" -ldl &&
        gcc -O2 -shared -fPIC -o "$padslib" "$root/tests/wine/winepads.c" -ldl -lpthread ||
        fail "the i386 root's gcc cannot build the test libraries"
}
