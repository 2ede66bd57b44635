#!/usr/bin/env bash
# scripts/i386-root.sh on a scratch machine: the root, the binfmt_misc folder and apt's sources
# folder are scratch folders (CONFIG_I386_ROOT, CONFIG_I386_BINFMT, CONFIG_I386_APT_SOURCES),
# the i386 probe answers as the case wants (CONFIG_I386_PROBE), and apt-get, dpkg-query,
# debootstrap and qemu-i386-static are stand-ins that note their calls. Nothing of the machine's
# own root, binfmt entry or apt sources is touched.
#
# usage: i386-root.sh REPO_ROOT
set -u
repo=$1
# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"
[ "$(id -u)" = 0 ] || { echo "skipped: i386-root.sh runs as root only"; exit 77; }

script=$repo/scripts/i386-root.sh
root=$work/cache/config-i386-wine
binfmt=$work/binfmt
sources=$work/sources.list.d
bin=$work/bin
mkdir -p "$bin"
# Each stand-in appends its call to the run's output (which the run also appends to), so that
# what is said before it shows, even where the script hides the tool's own output.
for tool in apt-get debootstrap; do
    printf '#!/bin/sh\necho "ran: %s $*" >>"%s/out"\n[ "%s" = apt-get ]\n' \
        "$tool" "$work" "$tool" >"$bin/$tool"
done
# qemu-user-static as installed: FAKE_QEMU_VERSION, or none.
cat >"$bin/dpkg-query" <<'SHIM'
#!/bin/sh
[ -n "${FAKE_QEMU_VERSION:-}" ] || exit 1
case "$*" in
    *'${Version}'*) printf 'install ok installed %s' "$FAKE_QEMU_VERSION" ;;
    *) printf 'install ok installed' ;;
esac
SHIM
printf '#!/bin/sh\nexit 0\n' >"$bin/qemu-i386-static"
printf '#!/bin/sh\nexit 0\n' >"$bin/runs-i386"
printf '#!/bin/sh\nexit 1\n' >"$bin/runs-no-i386"
chmod +x "$bin"/*

# A machine as the case needs it: "complete" (a complete root), "entry" (our binfmt entry,
# enabled), "source" (our backports source), "noted" (the note of what was added).
machine() {
    rm -rf "$work/cache" "$binfmt" "$sources"
    mkdir -p "$work/cache" "$binfmt" "$sources"
    : >"$binfmt/register"
    local part
    for part in "$@"; do
        case "$part" in
            complete) mkdir -p "$root/bin" && echo "the root's files" >"$root/bin/sh" &&
                bash -c ". <(sed -n '/^\(wine_packages\|root_locale\|root_marker\)=/p' '$script'); echo \"\$root_marker\"" \
                    >"$root/.complete" ;;
            entry) echo enabled >"$binfmt/config-qemu-i386" ;;
            source) echo "deb http://deb.debian.org/debian bookworm-backports main" \
                >"$sources/config-bookworm-backports.list" ;;
            noted) printf 'source %s\npackage qemu-user-static\nbinfmt %s\n' \
                "$sources/config-bookworm-backports.list" "$binfmt/config-qemu-i386" \
                >"$root.added" ;;
        esac
    done
}

# Runs the script with argument $1 on a kernel that runs i386 programs ($2: yes or no), with the
# environment "${@:3}"; its output (standard output and error, in order) in $work/out.
run() {
    local mode=$1 kernel=$2
    shift 2
    local probe=$bin/runs-i386
    [ "$kernel" = no ] && probe=$bin/runs-no-i386
    : >"$work/out"
    (env "$@" PATH="$bin:$PATH" CONFIG_I386_ROOT="$root" CONFIG_I386_BINFMT="$binfmt" \
        CONFIG_I386_APT_SOURCES="$sources" CONFIG_I386_PROBE="$probe" \
        bash "$script" ${mode:+"$mode"} >>"$work/out" 2>&1)
    status=$?
}
said() { grep -q -- "$2" "$work/out" || fail "$1: did not say '$2': $(cat "$work/out")"; }
# The line number of the first line of the output that holds $1 (0: none).
line_of() {
    local line
    line=$(grep -n -m 1 -- "$1" "$work/out" | cut -d: -f1)
    echo "${line:-0}"
}

# ---- A complete root on a kernel that runs it: as fast and quiet as ever.
name="complete root, native kernel"
machine complete
run "" yes
check "$name: status" 0 "$status"
check "$name: output" "" "$(cat "$work/out")"
check "$name: binfmt" "" "$(cat "$binfmt/register")"

# ---- The same root on a kernel without i386: QEMU is announced with how to undo it, then
# installed and registered, and what was added is noted.
name="complete root, kernel without i386"
machine complete
run "" no
check "$name: status" 0 "$status"
said "$name" "adding the apt source $sources/config-bookworm-backports.list"
said "$name" "registering it in $binfmt/config-qemu-i386"
said "$name" "--remove"
[ "$(line_of "--remove")" -lt "$(line_of "ran: apt-get")" ] ||
    fail "$name: apt-get ran before it was announced: $(cat "$work/out")"
[ -f "$sources/config-bookworm-backports.list" ] || fail "$name: no backports source"
grep -q "^:config-qemu-i386:M::.*:$bin/qemu-i386-static:F$" "$binfmt/register" ||
    fail "$name: registered '$(cat "$binfmt/register")'"
check "$name: noted" "source $sources/config-bookworm-backports.list
package qemu-user-static
binfmt $binfmt/config-qemu-i386" "$(cat "$root.added")"

# ---- Making a root on a native kernel: said first, nothing of QEMU. (debootstrap's stand-in
# fails, which ends the run there.)
name="new root, native kernel"
machine
run "" yes
[ "$status" != 0 ] || fail "$name: went on after debootstrap failed"
[ "$(line_of "making the i386 root")" -lt "$(line_of "ran: debootstrap")" ] ||
    fail "$name: debootstrap ran before the root was announced: $(cat "$work/out")"
grep -q "ran: apt-get" "$work/out" && fail "$name: installed QEMU on a native kernel"
[ -e "$sources/config-bookworm-backports.list" ] && fail "$name: added the backports source"

# ---- --native: checks the kernel first, and only then takes our entry away.
name="--native, kernel without i386"
machine complete entry
run --native no
check "$name: status" 1 "$status"
said "$name" "runs no i386 program itself; QEMU's entry stays"
check "$name: the entry" 1 "$(cat "$binfmt/config-qemu-i386")"
name="--native, native kernel"
machine complete entry
run --native yes
check "$name: status" 0 "$status"
check "$name: the entry" -1 "$(cat "$binfmt/config-qemu-i386")"

# ---- --remove: all that was added, and only that.
name="--remove"
machine complete entry source noted
run --remove yes FAKE_QEMU_VERSION=1:10.0.2+ds-2+deb13u1~bpo12+1
check "$name: status" 0 "$status"
check "$name: the entry" -1 "$(cat "$binfmt/config-qemu-i386")"
said "$name" "ran: apt-get .*remove qemu-user-static"
[ -e "$sources/config-bookworm-backports.list" ] && fail "$name: the backports source is left"
leftover=$(find "$work/cache" -mindepth 1 -printf "%P ")
check "$name: left in the root's folder" "" "$leftover"

name="--remove on a root made before the note was kept"
machine complete entry source
run --remove yes FAKE_QEMU_VERSION=1:10.0.2+ds-2+deb13u1~bpo12+1
said "$name" "ran: apt-get .*remove qemu-user-static"

name="--remove with nothing of ours, the system's own QEMU"
machine
run --remove yes FAKE_QEMU_VERSION=1:7.2+dfsg-7+deb12u7
check "$name: status" 0 "$status"
said "$name" "nothing to remove"
grep -q "ran: apt-get" "$work/out" && fail "$name: removed the system's qemu-user-static"

[ "$failed" = 0 ] && echo "passed"
exit "$failed"
