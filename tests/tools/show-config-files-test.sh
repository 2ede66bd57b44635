#!/usr/bin/env bash
# show-config-files on files of the right shape, of the wrong size, and on a folder without them.
#
# usage: show-config-files-test.sh SHOW_CONFIG_FILES_BINARY REPO_ROOT
set -u
tool=$1
root=$2
# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"
cp "$root"/demo/*.lan "$work"/
# The system keyboard with its defaults, and a secondary driver's device with antialiasing.
printf '\x61\x2b\x1d\x6f\xa0\xd5\xcf\x11\xbf\xc7\x44\x45\x53\x54\x00\x00\xc8\xd0\xcb\xcd\x01\x58\x9d\x1c\x36' > "$work/input.cfg"
printf '\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10' > "$work/device.cfg"
printf '\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f\x20\x01' >> "$work/device.cfg"
out=$("$tool" "$work"); code=$?
check "exit status" 0 "$code"
check "driver GUID" "  driver  {04030201-0605-0807-090A-0B0C0D0E0F10}" "$(grep '  driver' <<<"$out")"
check "flag" "  antialiasing on" "$(grep antialiasing <<<"$out")"
check "keyboard record" "  device 0  {6F1D2B61-D5A0-11CF-BFC7-444553540000} (system keyboard)" "$(grep 'device 0' <<<"$out")"
check "slot 7" "    slot 7  0x1C  DIK_RETURN          Use" "$(grep 'slot 7' <<<"$out")"

head -c 24 "$work/input.cfg" > "$work/short" && mv "$work/short" "$work/input.cfg"
out=$("$tool" "$work"); code=$?
check "wrong size status" 1 "$code"
check "wrong size message" "input.cfg: 24 bytes; expected 25 bytes for each device" "$(grep 'input.cfg' <<<"$out")"

rm "$work/input.cfg" "$work/device.cfg"
"$tool" "$work" >/dev/null 2>&1; code=$?
check "no files" 2 "$code"
exit "$failed"
