#!/usr/bin/env python3
"""Checks the tests that CMake registers against the cases their runners define.

A runner script (tests/e2e/e2e.sh, tests/wine/wine.sh, ...) runs one case a call, the function
case_NAME that it or a file it sources defines; CMake registers one test a case, named
.../NAME. Each registered test must name a function of its runner, and each function must be
run by a test: a case left out of a list would otherwise never run, and nobody would notice.

The registered tests come from ctest itself (--show-only=json-v1), so that every list is
checked however CMake builds it. The files a runner sources are those its
`# shellcheck source=PATH` directives name (PATH relative to the runner's folder), which
tests/lint/shellcheck.sh keeps right.

usage: case-lists.py CTEST BUILD_DIR
"""
import json
import os
import re
import subprocess
import sys

CASE_FUNCTION = re.compile(r"^\s*case_([a-z0-9_]+)\s*\(\)", re.MULTILINE)
SOURCE_DIRECTIVE = re.compile(r"^\s*# shellcheck source=(\S+)", re.MULTILINE)


def case_functions(script, seen=None):
    """The case names ("held-briefly") that a script and the files it sources define."""
    seen = set() if seen is None else seen
    script = os.path.realpath(script)
    if script in seen or not os.path.isfile(script):
        return set()
    seen.add(script)
    with open(script, encoding="utf-8") as text:
        source = text.read()
    names = {name.replace("_", "-") for name in CASE_FUNCTION.findall(source)}
    for sourced in SOURCE_DIRECTIVE.findall(source):
        names |= case_functions(os.path.join(os.path.dirname(script), sourced), seen)
    return names


def registered_tests(ctest, build_dir):
    listing = subprocess.run([ctest, "--show-only=json-v1"], cwd=build_dir, check=True,
                             capture_output=True, text=True).stdout
    return json.loads(listing)["tests"]


def main():
    ctest, build_dir = sys.argv[1:3]
    # The tests of each runner: its script, and the test names that run it.
    runs = {}
    for test in registered_tests(ctest, build_dir):
        command = test.get("command") or []
        if len(command) < 2 or os.path.basename(command[0]) != "bash":
            continue
        runs.setdefault(os.path.realpath(command[1]), []).append(test["name"])

    problems = []
    checked = 0
    for script, tests in sorted(runs.items()):
        cases = case_functions(script)
        if not cases:
            continue  # a runner of another kind (a table's rows, one check)
        checked += 1
        reached = set()
        for name in sorted(tests):
            case = name.rsplit("/", 1)[-1]
            if case in cases:
                reached.add(case)
            else:
                problems.append(f"test {name} runs {script}, which defines no function "
                                f"case_{case.replace('-', '_')} (a misspelt or removed case?)")
        for case in sorted(cases - reached):
            problems.append(f"{script} defines case_{case.replace('-', '_')}, which no test "
                            f"runs: add \"{case}\" to the list of cases in the CMakeLists.txt "
                            f"that registers the tests of {os.path.basename(script)}")

    for problem in problems:
        print(f"FAIL: {problem}", file=sys.stderr)
    if checked == 0:
        print("FAIL: no registered test runs a script with case_ functions", file=sys.stderr)
        return 1
    if problems:
        return 1
    print(f"PASS: the tests of {checked} runners match their case_ functions")
    return 0


if __name__ == "__main__":
    sys.exit(main())
