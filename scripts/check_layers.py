#!/usr/bin/env python3
"""Fails where a file includes a header of a target that its own target
does not link, or branches on the system (_WIN32, _WIN64) outside the
platform.

Every source of a build tree is given to its target by the tree's compile
database (the object's folder, CMakeFiles/<target>.dir, names it), every
header of the source tree to the target of the source of its own name, or
to the targets that compile the sources of its folder, or to the target that
the table below names for a folder of headers alone. The links are the ones
that CMake wrote into layer_links.txt (cmake/layer_table.cmake), followed to
the end. A file may include a header of its own target or of a target that
its target links; any other include is named, with the file and its line,
and the check fails.

    check_layers.py BUILD_TREE [BUILD_TREE ...]
"""

import json
import os
import re
import shlex
import sys

SOURCE_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Folders whose headers no compiled source of their own name explains: the
# header-only target that holds them. A header of platform/ that has a source
# of its name belongs to that source's target instead.
HEADER_TARGETS = {
    "contract": "kelvaron_contract",
    "platform": "kelvaron_platform_interfaces",
    "platform/automation": "kelvaron_platform_interfaces",
    "platform/posix/runtime/common": "kelvaron_runtime_common",
    "tests/cases": "kelvaron_test_cases",
    "tests/cases/command": "kelvaron_command_cases",
}
# Headers of such a folder that belong to another target: the handles that
# close through the services in force are the platform's own.
HEADER_EXCEPTIONS = {
    "platform/scoped_handles.h": "kelvaron_platform",
}

# Where a branch on the target's system may stand: the platform, each
# backend's own entry of the module, and the tests and benchmarks, which
# check each system's own behaviour. Product code elsewhere reaches the
# system through the platform's interfaces.
SYSTEM_BRANCH_FOLDERS = ("platform/", "module/win32/", "module/posix/", "tests/", "bench/")
SYSTEM_BRANCH = re.compile(r"^\s*#\s*(if|ifdef|ifndef|elif)\b.*\b_WIN(32|64)\b")

SOURCE_SUFFIXES = (".c", ".cc")
HEADER_SUFFIXES = (".h",)
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
CONDITION_LINE = re.compile(r"^\s*#\s*(if|ifdef|ifndef|elif|else|endif)\b\s*(.*?)\s*(//.*)?$")
# The conditions on the target's system that the sources branch on; any other
# condition is taken as true, so that both its branches are read.
WINDOWS_CONDITIONS = {
    ("if", "defined(_WIN32)"): True,
    ("if", "!defined(_WIN32)"): False,
    ("ifdef", "_WIN32"): True,
    ("ifndef", "_WIN32"): False,
}
TARGET_FOLDER = re.compile(r"CMakeFiles/([^/]+)\.dir/")


def read_links(tree):
    """The targets of the tree and, for each, the targets it links."""
    rows = {}
    with open(os.path.join(tree, "layer_links.txt"), encoding="utf-8") as table:
        for line in table:
            name, kind, named, loaded = line.rstrip("\n").split("\t")
            rows[name] = (kind, named, loaded)
    words = re.compile(r"[A-Za-z0-9_:.+-]+")
    links = {}
    for name, (_, named, loaded) in rows.items():
        linked = {word for word in words.findall(named) if word in rows and word != name}
        # A program may include the header of a module that it loads.
        linked |= {word for word in words.findall(loaded)
                   if word in rows and rows[word][0] == "MODULE_LIBRARY"}
        links[name] = linked
    return links


def closure(links):
    """For each target, itself and every target it links, directly or not."""
    reached = {}
    for start in links:
        seen, todo = {start}, [start]
        while todo:
            for linked in links[todo.pop()]:
                if linked not in seen:
                    seen.add(linked)
                    todo.append(linked)
        reached[start] = seen
    return reached


def compiled_sources(tree):
    """Each source of the tree (relative to the source root) and its targets."""
    with open(os.path.join(tree, "compile_commands.json"), encoding="utf-8") as database:
        entries = json.load(database)
    sources = {}
    windows = False
    for entry in entries:
        path = os.path.relpath(os.path.realpath(entry["file"]), SOURCE_ROOT)
        if path.startswith(".."):
            continue
        words = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
        windows = windows or "mingw" in os.path.basename(words[0])
        found = TARGET_FOLDER.search(words[words.index("-o") + 1])
        if found:
            sources.setdefault(path, set()).add(found.group(1))
    return sources, windows


def tree_headers():
    headers = []
    for folder, subfolders, files in os.walk(SOURCE_ROOT):
        subfolders[:] = [name for name in subfolders if name not in (".git", "build")]
        for name in files:
            if name.endswith(HEADER_SUFFIXES):
                headers.append(os.path.relpath(os.path.join(folder, name), SOURCE_ROOT))
    return headers


def header_owners(headers, sources, reached):
    """Each header and the targets that hold it; no entry for one that no
    target of this tree holds."""
    by_stem, by_folder = {}, {}
    for path, targets in sources.items():
        by_stem.setdefault(os.path.splitext(path)[0], set()).update(targets)
        by_folder.setdefault(os.path.dirname(path), set()).update(targets)
    owners = {}
    for header in headers:
        folder = os.path.dirname(header)
        named = HEADER_EXCEPTIONS.get(header, HEADER_TARGETS.get(folder))
        stem = by_stem.get(os.path.splitext(header)[0])
        if stem:
            owners[header] = stem
        elif named:
            if named in reached:
                owners[header] = {named}
        elif folder in by_folder:
            targets = by_folder[folder]
            # Where one of the folder's targets lies below all the others,
            # the folder's shared headers are its own.
            lowest = [t for t in targets if all(t in reached[other] for other in targets)]
            owners[header] = set(lowest) if lowest else targets
    return owners


def includes(path, windows):
    """The tree's headers that path includes, with their lines, but for those
    in a branch on _WIN32 that the tree's system does not take."""
    # One entry for each open #if: True or False where it tests _WIN32 (whether
    # the branch is taken), None for any other condition.
    branches = []
    with open(os.path.join(SOURCE_ROOT, path), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            condition = CONDITION_LINE.match(line)
            if condition:
                kind, test = condition.group(1), condition.group(2)
                if kind in ("if", "ifdef", "ifndef"):
                    taken = WINDOWS_CONDITIONS.get((kind, test))
                    branches.append(None if taken is None else taken == windows)
                elif kind == "elif" and branches:
                    branches[-1] = None
                elif kind == "else" and branches and branches[-1] is not None:
                    branches[-1] = not branches[-1]
                elif kind == "endif" and branches:
                    branches.pop()
                continue
            if False in branches:
                continue
            found = INCLUDE_LINE.match(line)
            if found and os.path.isfile(os.path.join(SOURCE_ROOT, found.group(1))):
                yield number, found.group(1)


def system_branches(path):
    if path.startswith(SYSTEM_BRANCH_FOLDERS):
        return
    with open(os.path.join(SOURCE_ROOT, path), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            if SYSTEM_BRANCH.match(line):
                yield number


def check_tree(tree):
    reached = closure(read_links(tree))
    sources, windows = compiled_sources(tree)
    owners = header_owners(tree_headers(), sources, reached)
    files = dict(owners)
    files.update(sources)
    faults = []
    for path in sorted(files):
        for number in system_branches(path):
            faults.append(f"{path}:{number}: a branch on the system outside platform/")
        for number, header in includes(path, windows):
            held = owners.get(header)
            for target in sorted(files[path]):
                if held is None:
                    faults.append(f"{path}:{number}: {header} belongs to no target of this build")
                elif not held & reached.get(target, {target}):
                    faults.append(f"{path}:{number}: {header} is of {', '.join(sorted(held))}, "
                                  f"which {target} does not link")
    return faults


def main(trees):
    if not trees:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    failed = False
    for tree in trees:
        try:
            faults = check_tree(tree)
        except (OSError, ValueError, KeyError) as error:
            print(f"{tree}: cannot read the build's tables: {error}", file=sys.stderr)
            return 2
        for fault in faults:
            print(fault)
        failed = failed or bool(faults)
        print(f"{tree}: {len(faults)} fault(s) across the layers")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
