#!/usr/bin/env python3
"""Checks that each folder includes only the folders its targets link.

usage: check_includes.py LAYERING_FILE SOURCE_DIR

LAYERING_FILE, written by CMake, holds lines "folder: allowed allowed ...":
the folders whose libraries the folder's targets link. An include of
"other/Header.h" from a file of a folder is allowed when "other" is the
folder itself or one it links. Tests and benchmarks name the shared test
helpers "support/...", which live in tests/support. Exit status 1 lists every include
that crosses to a folder the build does not declare.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_layering(path):
    allowed = {}
    with open(path) as lines:
        for line in lines:
            folder, _, links = line.partition(":")
            allowed.setdefault(folder.strip(), set()).update(links.split())
    return allowed


def included_folder(include, folder):
    first, slash, _ = include.partition("/")
    if not slash:
        return folder  # beside the including file
    if first == "support":
        return "tests/support"
    return first


def crossings(source_dir, folder, links):
    path = os.path.join(source_dir, folder)
    for name in sorted(os.listdir(path)):
        if not name.endswith((".cpp", ".h")):
            continue
        with open(os.path.join(path, name), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = included_folder(match.group(1), folder)
                if target != folder and target not in links:
                    yield "%s/%s:%d: includes %s, but %s links no library of %s" % (
                        folder, name, number, match.group(1), folder, target)


def main():
    layering, source_dir = sys.argv[1], sys.argv[2]
    allowed = read_layering(layering)
    problems = []
    for folder in sorted(allowed):
        problems.extend(crossings(source_dir, folder, allowed[folder]))
    for problem in problems:
        print(problem)
    print("%d folders checked, %d undeclared includes" % (len(allowed), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
