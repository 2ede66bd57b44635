#!/usr/bin/env bash
# The run command: installs what is missing, builds Config and runs it in demo/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

cd demo
echo "Running Config headless in demo/ under demo.script; the trace shows what the player would see."
CONFIG_DISPLAY=headless CONFIG_SCRIPT=demo.script ../build/release/app/Config
