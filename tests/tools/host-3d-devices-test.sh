#!/usr/bin/env bash
# host-3d-devices, whose exit status the run command follows: on llvmpipe alone (a processor
# device, so its driver has the RGB device only and nothing is offered) and without any driver.
#
# usage: host-3d-devices-test.sh HOST_3D_DEVICES_BINARY
# Exit status: 0 passed, 1 failed, 77 skipped (no llvmpipe Vulkan driver).
set -u
tool=$1
icd=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json
if [ ! -e "$icd" ]; then
    echo "Mesa's llvmpipe Vulkan driver is not installed"
    exit 77
fi
status=0
check() {  # what, expected, actual
    if [ "$2" != "$3" ]; then
        echo "FAIL $1: expected [$2], got [$3]"
        status=1
    fi
}
out=$(VK_ICD_FILENAMES=$icd VK_DRIVER_FILES=$icd "$tool"); code=$?
check "llvmpipe status" 1 "$code"
check "llvmpipe driver" "1" "$(grep -c '^llvmpipe.* (primary display driver):$' <<<"$out")"
check "llvmpipe devices" "  RGB Emulation: not offered: it renders in software" \
    "$(grep '^  ' <<<"$out")"

out=$(VK_ICD_FILENAMES=/nonexistent/icd.json VK_DRIVER_FILES=/nonexistent/icd.json "$tool")
code=$?
check "no driver status" 1 "$code"
check "no driver" "no Vulkan device (no Vulkan loader or driver)" "$out"
exit $status
