#!/usr/bin/env python3
"""Checks that a shared object exports exactly the names of its version script.

    exported_names.py VERSION_SCRIPT SHARED_OBJECT

The script's global names are read as written: the quoted C++ names of its
extern "C++" block and its plain C names (no wildcards). The object's are
what `nm -D --defined-only` lists, demangled. Each name on one side only is
printed; the status is 1 then, 2 when either cannot be read.
"""
import re
import subprocess
import sys


def script_names(path):
    with open(path, encoding="utf-8") as source:
        text = re.sub(r"/\*.*?\*/", "", source.read(), flags=re.S)
    found = re.search(r"global:(.*?)local:", text, flags=re.S)
    if found is None:
        raise ValueError(f"{path}: no global: and local: sections")
    block = found.group(1)
    names = set()
    for cpp in re.findall(r'extern\s+"C\+\+"\s*\{(.*?)\};', block, flags=re.S):
        names.update(re.findall(r'"([^"]+)"', cpp))
    plain = re.sub(r'extern\s+"C\+\+"\s*\{.*?\};', "", block, flags=re.S)
    for entry in plain.split(";"):
        entry = entry.strip()
        if not entry:
            continue
        if any(c in entry for c in "*?["):
            raise ValueError(f"{path}: {entry}: a pattern, where a name is expected")
        names.add(entry)
    return names


def exported_names(path):
    listing = subprocess.run(["nm", "-D", "--defined-only", "-C", path], check=True,
                             capture_output=True, text=True).stdout
    names = set()
    for line in listing.splitlines():
        fields = line.split(maxsplit=2)
        if len(fields) == 3:
            names.add(fields[2])
    return names


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        wanted = script_names(argv[1])
        present = exported_names(argv[2])
    except (OSError, ValueError, subprocess.CalledProcessError) as error:
        print(f"exported_names: {error}", file=sys.stderr)
        return 2
    for name in sorted(present - wanted):
        print(f"exported, but not in the script: {name}")
    for name in sorted(wanted - present):
        print(f"in the script, but not exported: {name}")
    if present != wanted:
        return 1
    print(f"{len(present)} names, as the script says")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
