#!/usr/bin/env bash
# The run command: installs what is missing, builds Config and runs it in demo/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

# A copy of demo/, so that the files Config writes do not land in the source tree.
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
cp demo/*.lan demo/demo.script "$run"/
cd "$run"
echo "Running Config headless on the demo machine ($PWD), under demo.script;"
echo "the trace shows what the player would see."
CONFIG_DISPLAY=headless CONFIG_SCRIPT=demo.script \
    CONFIG_MACHINE="$OLDPWD/demo/machines/typical.json" "$OLDPWD/build/release/app/Config"
echo
"$OLDPWD/build/release/tools/show-config-files"
