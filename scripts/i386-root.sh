#!/usr/bin/env bash
# Makes the i386 Debian 12 root that runs the players' 32-bit Config.exe in a 32-bit Wine
# (Debian's wine32), outside every clone, and leaves it as it is when it is complete. The main
# system's Wine stays 64-bit: wine32 installed there would make its `wine` prefer the 32-bit
# loader. Where the kernel runs no i386 program ("Exec format error"), QEMU's user-mode
# emulation of bookworm-backports is installed and registered for i386 programs (binfmt_misc);
# where it runs them natively nothing of QEMU is installed or registered.
#
# usage: i386-root.sh             (as root; scripts/install-deps.sh wine32 runs it)
#        i386-root.sh --emulate   also where the kernel runs i386 itself: QEMU runs the root's
#                                 programs as on a kernel without i386, to try that path here
#        i386-root.sh --native    takes that registration away again
# CONFIG_I386_ROOT: where the root goes (/var/cache/config-i386-wine unless given).
set -euo pipefail

root=${CONFIG_I386_ROOT:-/var/cache/config-i386-wine}
mirror=http://deb.debian.org/debian
# Wine, its 32-bit loader, OpenGL (without it every DirectDraw device probe fails), SDL 2
# (which Wine's device service loads to read joysticks) and the C compiler of the 32-bit test
# libraries that are preloaded into this Wine (tests/wine).
wine_packages=(wine wine32 libgl1 libglx-mesa0 libgl1-mesa-dri libsdl2-2.0-0 gcc libc6-dev)
apt_options=(-o DPkg::Lock::Timeout=900 -qq -y --no-install-recommends)

mode=${1:-}
case "$mode" in
    "" | --emulate | --native) ;;
    *)
        echo "usage: i386-root.sh [--emulate | --native]" >&2
        exit 2
        ;;
esac

if [ "$(id -u)" -ne 0 ]; then
    echo "i386-root.sh: needs root (chroot, mounts)" >&2
    exit 1
fi
binfmt=/proc/sys/fs/binfmt_misc
entry=$binfmt/config-qemu-i386

# Whether this kernel starts the root's i386 programs, natively or through a binfmt entry.
runs_i386() { chroot "$1" /bin/true 2>/dev/null; }

# QEMU 10 of bookworm-backports: Debian 12's own 7.2 takes about 50 s of processor time to start
# each Wine process and one of Wine's helpers dies in it with signal 11. The binfmt entry is
# checked before the kernel's own loader and applies to the whole machine, so it is made only
# here, where the kernel cannot run i386 programs at all. F: the interpreter is opened now, so
# it also serves programs inside the chroot, where its path does not exist.
register_qemu() {
    local list=/etc/apt/sources.list.d/config-bookworm-backports.list
    [ -f "$list" ] || echo "deb $mirror bookworm-backports main" >"$list"
    apt-get -o DPkg::Lock::Timeout=900 update -qq
    DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" -t bookworm-backports \
        install qemu-user-static >/dev/null
    [ -f "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
    # The package may have registered QEMU itself (with binfmt-support or systemd's binfmt).
    if ! grep -qs 'qemu-i386' "$binfmt"/*; then
        # Static, as the F flag needs: nothing of it is looked up inside the root.
        local qemu
        for qemu in /usr/bin/qemu-i386-static /usr/bin/qemu-i386 ""; do
            [ -x "$qemu" ] && break
        done
        [ -n "$qemu" ] || {
            echo "i386-root.sh: qemu-user-static brought no qemu-i386" >&2
            exit 1
        }
        local magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
        local mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
        printf ':config-qemu-i386:M::%s:%s:%s:F\n' "$magic" "$mask" "$qemu" >"$binfmt/register"
    fi
    if [ "$mode" = --emulate ]; then
        echo "i386-root.sh: QEMU runs every i386 program of this machine until" \
            "i386-root.sh --native ($entry)"
    else
        echo "i386-root.sh: this kernel runs no i386 program; QEMU runs them ($binfmt)"
    fi
}

# Only our own entry goes: one that the system registered itself is the system's.
if [ "$mode" = --native ]; then
    if [ -f "$entry" ]; then
        echo -1 >"$entry"
        echo "i386-root.sh: i386 programs run natively again"
    fi
    [ -f "$root/.complete" ] || exit 0
    chroot "$root" /bin/true 2>/dev/null || {
        echo "i386-root.sh: this kernel runs no i386 program without QEMU" >&2
        exit 1
    }
    exit 0
fi

# Runs a command in the root with /proc, /sys and /dev in a mount namespace of its own, which
# takes the mounts with it when the command ends.
in_root() {
    # shellcheck disable=SC2016 # the inner shell expands them, from its own arguments
    unshare --mount --propagation private -- bash -c '
        root=$1; shift
        mount -t proc proc "$root/proc"
        mount --bind /sys "$root/sys"
        mount --bind /dev "$root/dev"
        mount --bind /dev/pts "$root/dev/pts"
        exec chroot "$root" "$@"' bash "$root" "$@"
}

mkdir -p "$(dirname "$root")"
# One maker at a time; a second one waits and then finds the root complete.
exec 9>"$root.lock"
flock 9

install_packages() {
    in_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -qq
    in_root env DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" install \
        "${wine_packages[@]}" >/dev/null
    in_root apt-get clean
    # The marker names what the root holds: a root made for another list is brought up to this.
    echo "${wine_packages[*]}" >"$root/.complete"
}

if [ -f "$root/.complete" ]; then
    if [ "$mode" = --emulate ] || ! runs_i386 "$root"; then
        register_qemu
    fi
    if [ "$(cat "$root/.complete")" != "${wine_packages[*]}" ]; then
        install_packages
    fi
    exit 0
fi

echo "i386-root.sh: making the i386 root with 32-bit Wine in $root"
partial="$root.partial"
rm -rf "$partial"
debootstrap --arch=i386 --variant=minbase --foreign bookworm "$partial" "$mirror" >/dev/null
if [ "$mode" = --emulate ] || ! runs_i386 "$partial"; then
    register_qemu
fi
runs_i386 "$partial" || {
    echo "i386-root.sh: the root's i386 programs cannot run here, not even through QEMU" >&2
    exit 1
}
chroot "$partial" /debootstrap/debootstrap --second-stage >/dev/null
rm -rf "$root"
mv "$partial" "$root"
install_packages
echo "i386-root.sh: done: $root"
