#!/usr/bin/env bash
# Makes the i386 Debian 12 root that runs the players' 32-bit Config.exe in a 32-bit Wine
# (Debian's wine32), outside every clone, and leaves it as it is when it is complete. The main
# system's Wine stays 64-bit: wine32 installed there would make its `wine` prefer the 32-bit
# loader. Where the kernel runs no i386 program ("Exec format error"), QEMU's user-mode
# emulation of bookworm-backports is installed and registered for i386 programs (binfmt_misc);
# where it runs them natively nothing of QEMU is installed or registered.
#
# What it changes on the machine, each said before it is done, and noted in <root>.added so that
# --remove undoes exactly that:
#   - the root itself (about 1.3 GB),
#   - only where QEMU is needed: the apt source of bookworm-backports
#     (/etc/apt/sources.list.d/config-bookworm-backports.list), the package qemu-user-static from
#     it, and the binfmt entry config-qemu-i386, which hands every i386 program of the machine to
#     QEMU.
#
# usage: i386-root.sh             (as root; scripts/install-deps.sh wine32 runs it)
#        i386-root.sh --emulate   also where the kernel runs i386 itself: QEMU runs the root's
#                                 programs as on a kernel without i386, to try that path here
#        i386-root.sh --native    takes that registration away again (where the kernel runs
#                                 i386 programs itself; it checks first)
#        i386-root.sh --remove    takes away all it added: the root, the binfmt entry, the apt
#                                 source and the qemu-user-static it installed
# CONFIG_I386_ROOT: where the root goes (/var/cache/config-i386-wine unless given).
# For the script's own tests: CONFIG_I386_BINFMT (the binfmt_misc folder), CONFIG_I386_APT_SOURCES
# (apt's sources.list.d) and CONFIG_I386_PROBE (a program run in place of the i386 probe).
set -euo pipefail

root=${CONFIG_I386_ROOT:-/var/cache/config-i386-wine}
binfmt=${CONFIG_I386_BINFMT:-/proc/sys/fs/binfmt_misc}
sources=${CONFIG_I386_APT_SOURCES:-/etc/apt/sources.list.d}
entry=$binfmt/config-qemu-i386
backports_list=$sources/config-bookworm-backports.list
# What this script added to the machine, one "<kind> <what>" a line, beside the root.
added=$root.added
mirror=http://deb.debian.org/debian
# Wine, its 32-bit loader, OpenGL (without it every DirectDraw device probe fails), SDL 2
# (which Wine's device service loads to read joysticks) and the C compiler of the 32-bit test
# libraries that are preloaded into this Wine (tests/wine).
wine_packages=(wine wine32 libgl1 libglx-mesa0 libgl1-mesa-dri libsdl2-2.0-0 gcc libc6-dev locales)
# The locale the dialog keys rows in code page 1251 run in (scripts/install-deps.sh).
root_locale=ru_RU.UTF-8
root_marker="${wine_packages[*]} locale:$root_locale"
apt_options=(-o DPkg::Lock::Timeout=900 -qq -y --no-install-recommends)

say() { echo "i386-root.sh: $*"; }
die() {
    echo "i386-root.sh: $*" >&2
    exit 1
}

mode=${1:-}
case "$mode" in
    "" | --emulate | --native | --remove) ;;
    *)
        echo "usage: i386-root.sh [--emulate | --native | --remove]" >&2
        exit 2
        ;;
esac

[ "$(id -u)" -eq 0 ] || die "needs root (chroot, mounts)"

note_added() { grep -qsxF "$1" "$added" || echo "$1" >>"$added"; }

# Whether this kernel starts an i386 program now, natively or through a binfmt entry: a program
# of 93 bytes that only exits, written here (an ELF header, one loadable segment, and
# `mov eax, 1; xor ebx, ebx; int 0x80`), so that no root is needed to ask.
runs_i386() {
    if [ -n "${CONFIG_I386_PROBE:-}" ]; then
        "$CONFIG_I386_PROBE"
        return
    fi
    # Written beside the root, where programs must be able to run anyway (/tmp may forbid it).
    local probe status=0
    mkdir -p "$(dirname "$root")"
    probe=$(mktemp "$root.probe.XXXXXX")
    printf '\177ELF\1\1\1\0\0\0\0\0\0\0\0\0\2\0\3\0\1\0\0\0\124\200\4\010\64\0\0\0\0\0\0\0\0\0\0\0\64\0\40\0\1\0\0\0\0\0\0\0' >"$probe"
    printf '\1\0\0\0\0\0\0\0\0\200\4\010\0\200\4\010\135\0\0\0\135\0\0\0\5\0\0\0\0\020\0\0' >>"$probe"
    printf '\270\1\0\0\0\61\333\315\200' >>"$probe"
    chmod 700 "$probe"
    "$probe" 2>/dev/null || status=$?
    rm -f "$probe"
    return "$status"
}

# Whether the kernel runs i386 programs itself, asked with our entry switched off for the
# moment of the probe (binfmt_misc: 0 disables an entry, 1 enables it again).
runs_i386_natively() {
    [ -f "$entry" ] || {
        runs_i386
        return
    }
    local status=0
    echo 0 >"$entry"
    runs_i386 || status=$?
    echo 1 >"$entry"
    return "$status"
}

if [ "$mode" = --native ]; then
    # Only our own entry goes: one that the system registered itself is the system's.
    if [ ! -f "$entry" ]; then
        [ ! -f "$root/.complete" ] || runs_i386 || die "this kernel runs no i386 program without QEMU"
        exit 0
    fi
    runs_i386_natively ||
        die "this kernel runs no i386 program itself; QEMU's entry stays ($entry)"
    echo -1 >"$entry"
    sed -i '/^binfmt /d' "$added" 2>/dev/null || true
    say "i386 programs run natively again"
    exit 0
fi

if [ "$mode" = --remove ]; then
    exec 9>"$root.lock"
    flock -n 9 || die "$root is in use (being made); try again when that is done"
    # The root's mounts live in mount namespaces of their own; one seen here would be a
    # machine's folder (/dev, /sys) that removing the root must not go into.
    if findmnt -rn -o TARGET | grep -q "^$root/"; then
        die "something is mounted inside $root; unmount it first"
    fi
    removed=0
    if [ -f "$entry" ]; then
        echo -1 >"$entry"
        say "removed the binfmt entry $entry: QEMU no longer runs i386 programs"
        removed=1
    fi
    # qemu-user-static only where this script installed it: noted so, or from our backports
    # source (a root made before the note was kept).
    qemu_version=$(dpkg-query -W -f='${Status} ${Version}' qemu-user-static 2>/dev/null |
        sed -n 's/^install ok installed //p')
    if [ -n "$qemu_version" ] && { grep -qsx "package qemu-user-static" "$added" ||
        { [ -f "$backports_list" ] && [[ $qemu_version == *bpo* ]]; }; }; then
        say "removing qemu-user-static $qemu_version"
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 -qq -y \
            remove qemu-user-static >/dev/null
        removed=1
    fi
    if [ -f "$backports_list" ]; then
        rm -f "$backports_list"
        say "removed the apt source $backports_list"
        apt-get -o DPkg::Lock::Timeout=900 update -qq || true
        removed=1
    fi
    if [ -e "$root" ] || [ -e "$root.partial" ]; then
        rm -rf --one-file-system "$root" "$root.partial"
        say "removed the i386 root $root"
        removed=1
    fi
    rm -f "$added" "$root.lock"
    [ "$removed" = 1 ] || say "nothing to remove"
    exit 0
fi

# QEMU 10 of bookworm-backports: Debian 12's own 7.2 takes about 50 s of processor time to start
# each Wine process and one of Wine's helpers dies in it with signal 11. The binfmt entry is
# checked before the kernel's own loader and applies to the whole machine, so it is made only
# here, where the kernel cannot run i386 programs at all. F: the interpreter is opened now, so
# it also serves programs inside the chroot, where its path does not exist.
register_qemu() {
    local why="this kernel runs no i386 program"
    [ "$mode" = --emulate ] && why="--emulate"
    if [ -f "$entry" ]; then
        return 0
    fi
    say "$why: QEMU will run every i386 program of this machine:"
    [ -f "$backports_list" ] || say "  adding the apt source $backports_list"
    say "  installing qemu-user-static from bookworm-backports"
    say "  registering it in $entry"
    say "  (bash scripts/i386-root.sh --native takes the entry away, --remove all of it)"
    if [ ! -f "$backports_list" ]; then
        echo "deb $mirror bookworm-backports main" >"$backports_list"
        note_added "source $backports_list"
    fi
    if ! dpkg-query -W -f='${Status}' qemu-user-static 2>/dev/null |
        grep -q "install ok installed"; then
        note_added "package qemu-user-static"
    fi
    apt-get -o DPkg::Lock::Timeout=900 update -qq
    DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" -t bookworm-backports \
        install qemu-user-static >/dev/null
    [ -f "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
    # The package may have registered QEMU itself (with binfmt-support or systemd's binfmt).
    if ! grep -qs 'qemu-i386' "$binfmt"/*; then
        # Static, as the F flag needs: nothing of it is looked up inside the root.
        local qemu
        qemu=$(command -v qemu-i386-static || command -v qemu-i386) ||
            die "qemu-user-static brought no qemu-i386"
        local magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
        local mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
        printf ':config-qemu-i386:M::%s:%s:%s:F\n' "$magic" "$mask" "$qemu" >"$binfmt/register"
        note_added "binfmt $entry"
    fi
}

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

install_packages() {
    in_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -qq
    in_root env DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" install \
        "${wine_packages[@]}" >/dev/null
    in_root apt-get clean
    in_root sed -i "s/^# *\($root_locale UTF-8\)/\1/" /etc/locale.gen
    in_root locale-gen >/dev/null
    # The marker names what the root holds: a root made for another list is brought up to this.
    echo "$root_marker" >"$root/.complete"
}

# The usual case, a complete root on a machine that runs it: nothing to say, nothing to do.
if [ -f "$root/.complete" ]; then
    if [ "$mode" = --emulate ] || ! runs_i386; then
        register_qemu
    fi
    if [ "$(cat "$root/.complete")" != "$root_marker" ]; then
        exec 9>"$root.lock"
        flock 9
        install_packages
    fi
    exit 0
fi

# ---- Making the root: everything is checked before anything changes.
for tool in debootstrap unshare chroot flock; do
    command -v "$tool" >/dev/null || die "needs $tool (bash scripts/install-deps.sh wine32)"
done
mkdir -p "$(dirname "$root")"
free_kb=$(df --output=avail -k "$(dirname "$root")" | tail -n 1)
[ "$free_kb" -ge $((1600 * 1024)) ] ||
    die "the root needs about 1.3 GB; $(dirname "$root") has $((free_kb / 1024)) MB free"
need_qemu=0
if [ "$mode" = --emulate ] || ! runs_i386; then
    need_qemu=1
fi

# One maker at a time; a second one waits and then finds the root complete.
exec 9>"$root.lock"
flock 9
if [ -f "$root/.complete" ]; then
    exit 0
fi

say "making the i386 root with 32-bit Wine in $root (about 1.3 GB, 6 minutes);" \
    "bash scripts/i386-root.sh --remove takes it away"
note_added "root $root"
[ "$need_qemu" = 1 ] && register_qemu
partial="$root.partial"
rm -rf --one-file-system "$partial"
debootstrap --arch=i386 --variant=minbase --foreign bookworm "$partial" "$mirror" >/dev/null
chroot "$partial" /bin/true 2>/dev/null ||
    die "the root's i386 programs cannot run here, not even through QEMU"
chroot "$partial" /debootstrap/debootstrap --second-stage >/dev/null
rm -rf --one-file-system "$root"
mv "$partial" "$root"
install_packages
say "done: $root"
