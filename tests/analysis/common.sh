# shellcheck shell=bash
# Sourced by the analysis tests (clang-tidy.sh, cppcheck.sh, clazy.sh), which are called with the
# source folder ($1) and a build folder whose compile_commands.json they read ($2).
set -euo pipefail
root=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
database=$build/compile_commands.json

if [ ! -f "$database" ]; then
    echo "no $database: configure with CMAKE_EXPORT_COMPILE_COMMANDS=ON (the presets do)" >&2
    exit 1
fi

# Fails with the package to install when a tool is missing (scripts/install-deps.sh installs it).
need() {
    if ! command -v "$1" >/dev/null; then
        echo "$1 is missing: bash scripts/install-deps.sh installs it (package $2)" >&2
        exit 1
    fi
}

# The sources of what ships in the compilation database, one per line: the program, the platform
# layer and the tools, without the sources that the build generates. The tests and benchmarks
# are left out: they run under AddressSanitizer and UndefinedBehaviorSanitizer, and analysing
# them (GoogleTest's and Google Benchmark's headers in every file) would more than double the
# analysers' time on a machine that runs the rest of the suite beside them.
project_sources() {
    python3 - "$database" "$root" "$build" "$@" <<'PY'
import json, os, sys
database, root, build = sys.argv[1:4]
shipped = {"app", "graphics", "input", "localization", "platform", "tools"}
entries, seen = [], set()
for entry in json.load(open(database)):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    folder = os.path.relpath(path, root).split(os.sep)[0]
    if folder in shipped and not path.startswith(build + os.sep) and path not in seen:
        seen.add(path)
        entries.append(dict(entry, file=path))
if len(sys.argv) > 4:
    json.dump(entries, open(sys.argv[4], "w"), indent=1)
else:
    print("\n".join(entry["file"] for entry in entries))
PY
}

# Writes the entries of those sources into a compilation database of their own ($1).
project_database() {
    project_sources "$1"
}

# A regular expression that matches exactly the given text.
regex_quote() {
    printf '%s' "$1" | sed 's/[][\.*^$+?(){}|/]/\\&/g'
}
