#!/usr/bin/env python3
"""Checks that the documentation names only files, folders and presets that exist.

In every Markdown file of the repository (README.md, docs/, tests/README.md, ...):
  - a path of the repository (a word in `code` or in a code block that starts with one of the
    top folders, such as `tests/e2e/e2e.sh`, or with a folder beside the Markdown file, or a
    link's target) must exist, from the top or from the Markdown file's folder;
  - a preset (`cmake --preset NAME`, `ctest --preset NAME`) must be one of CMakePresets.json;
  - a build folder (build/NAME/...) must be a preset's or one that a script of scripts/ makes.
A file that a script of scripts/ writes (demo/screenshot.png) may be named without existing.
A placeholder ends what is checked: `demo/machines/...`, `build/<preset>/tests/`,
`build/*/tools/` check the part before it.

usage: doc-paths.py REPO_ROOT
"""
import json
import os
import re
import sys

PLACEHOLDER = re.compile(r"<|\*|\.\.\.|\[|\$|\{")
CODE_SPAN = re.compile(r"`([^`\n]+)`")
LINK = re.compile(r"\]\(([^)\s]+)\)")
FENCE = re.compile(r"^```.*?^```", re.MULTILINE | re.DOTALL)
PRESET = re.compile(r"--preset[= ]([A-Za-z0-9_-]+)")
BUILD_FOLDER = re.compile(r"(?<![\w/.-])(?:\./)?build/([A-Za-z0-9_<>*.-]+)")


def markdown_files(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders
                               if not d.startswith(".") and d not in ("build", "dist", "out"))
        for name in sorted(files):
            if name.endswith(".md"):
                yield os.path.join(folder, name)


def presets(root):
    with open(os.path.join(root, "CMakePresets.json"), encoding="utf-8") as text:
        data = json.load(text)
    names = set()
    for kind in ("configurePresets", "buildPresets", "testPresets"):
        names |= {p["name"] for p in data.get(kind, []) if not p.get("hidden")}
    return names


def scripts_text(root):
    """The scripts of scripts/, which make build folders and write files the docs name."""
    texts = []
    scripts = os.path.join(root, "scripts")
    for name in sorted(os.listdir(scripts)):
        if name.endswith(".sh"):
            with open(os.path.join(scripts, name), encoding="utf-8") as text:
                texts.append(text.read())
    return "\n".join(texts)


def checked_part(path):
    """The part of a path before its first placeholder, without a trailing separator."""
    match = PLACEHOLDER.search(path)
    if match:
        path = path[:match.start()]
        path = path[:path.rfind("/") + 1] if "/" in path else ""
    return path.rstrip("/")


def main():
    root = os.path.realpath(sys.argv[1])
    top_folders = {name for name in os.listdir(root)
                   if os.path.isdir(os.path.join(root, name)) and not name.startswith(".")
                   and name not in ("build", "dist", "out")}
    known_presets = presets(root)
    scripts = scripts_text(root)
    build_folders = known_presets | set(re.findall(r"build/([a-z0-9_-]+)", scripts))
    problems = []
    checked = 0
    for doc in markdown_files(root):
        with open(doc, encoding="utf-8") as text:
            content = text.read()
        where = os.path.relpath(doc, root)
        here = os.path.dirname(doc)
        # Beside the file, only words that read as files or folders (`unit/ReadTest.cpp`,
        # `e2e/`): `lint/shellcheck` there is a test's name.
        beside = {name for name in os.listdir(here) if os.path.isdir(os.path.join(here, name))
                  and not name.startswith(".") and name not in ("build", "dist", "out")}

        def line_of(position):
            return content.count("\n", 0, position) + 1

        for match in PRESET.finditer(content):
            if match.group(1) not in known_presets:
                problems.append(f"{where}:{line_of(match.start())}: no preset "
                                f"\"{match.group(1)}\" in CMakePresets.json "
                                f"({', '.join(sorted(known_presets))})")
        for match in BUILD_FOLDER.finditer(content):
            name = checked_part(match.group(1) + "/")
            if name and name not in build_folders:
                problems.append(f"{where}:{line_of(match.start())}: build/{name} is no preset's "
                                f"build folder and no script makes it")

        # Words in code, and link targets, that name a path of the repository.
        candidates = []
        for match in CODE_SPAN.finditer(content):
            candidates += [(match.start(), word) for word in match.group(1).split()]
        for match in FENCE.finditer(content):
            candidates += [(match.start(), word) for word in match.group(0).split()]
        for match in LINK.finditer(content):
            target = match.group(1).split("#")[0]
            if target and not re.match(r"^[a-z]+:", target):
                relative = os.path.relpath(os.path.join(os.path.dirname(doc), target), root)
                if not relative.startswith(".."):
                    candidates.append((match.start(), relative))
        for position, word in candidates:
            word = word.strip("\"'(),;:.`") if not word.endswith("/") else word.strip("\"'(),;:`")
            if word.startswith("./"):
                word = word[2:]
            first = word.split("/", 1)[0]
            looks_like_file = word.endswith("/") or "." in word.rsplit("/", 1)[-1]
            if "/" not in word or not (first in top_folders or
                                       (first in beside and looks_like_file)):
                continue
            path = checked_part(word)
            checked += 1
            if path and not os.path.exists(os.path.join(root, path)) \
                    and not os.path.exists(os.path.join(here, path)) and path not in scripts:
                problems.append(f"{where}:{line_of(position)}: {path} does not exist")

    for problem in sorted(set(problems)):
        print(f"FAIL: {problem}", file=sys.stderr)
    if checked == 0:
        print("FAIL: no path found in the documentation: the checker reads it wrong",
              file=sys.stderr)
        return 1
    if problems:
        return 1
    print(f"PASS: the {checked} paths and every preset the documentation names exist")
    return 0


if __name__ == "__main__":
    sys.exit(main())
