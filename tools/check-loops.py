#!/usr/bin/env python3
"""Every loop over records runs under the one runner, or is bounded. This
finds the loops in src/ that walk records (rows of a query, a list of records
or ids, the rows of a list's tree, the steps of a statement) and the function
each stands in. A function that takes or makes a runner (LongWork), or steps
the one running, does its records in the runner's steps. Every other such
function is named in tools/loops-bounded.txt with what bounds its loop (a
page, a group of ids, a turn of a work, the rulebook's fixed tables): a new
loop over records is found here and must be put under the runner or named
there with its bound. A name there that no longer has such a loop is stale
and reported too, so that the list stays the program's own.

With --list, prints every loop over records with its runner or its bound."""
import os
import re
import sys

LOOP = re.compile(r'^\s*(?:\}\s*)?(?:for|while)\s*\((.*)')
# What a loop over records walks: rows and records read, ids, a tree's rows,
# a statement's steps.
RECORDS = re.compile(
    r'\b(?:rows|ids|IDs|records|entries|athletes|persons|clubs|sheets|teams|members|selected|page|'
    r'result|all|QTreeWidgetItemIterator|topLevelItemCount|childCount|stepCounted|sqlite3_step|'
    r'DalvoDBList|RecordIds)\b')
# A function whose records are steps of the runner.
UNDER_RUNNER = re.compile(r'\bLongWork\s*&|\bLongWork\s+\w+\s*[({]|\bwork\w*\s*(?:\.|->)\s*(?:step|stepTo|turn|phase)\b|'
                          r'\bLongWork::(?:readOn|letGo|deleteEach|stepOfWhole)\b|\bletGo\s*\(|\breadOn\s*\(')
FUNCTION = re.compile(r'^(?:[\w:<>,*&\s]+?\s+)?[*&]?((?:\w+::)+~?\w+|\w+)\s*\([^;]*$')
LISTED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "loops-bounded.txt")
LISTED_NAME = "tools/loops-bounded.txt"


def functions(lines):
    """(name, first line, last line) of each function defined at the top
    level of a file, found by its braces."""
    depth = 0
    start = None
    name = None
    pending = None
    for number, line in enumerate(lines):
        stripped = line.split("//")[0]
        if depth == 0:
            match = FUNCTION.match(line)
            if match and not line.startswith((" ", "\t", "#", "}")) and not line.rstrip().endswith(";"):
                pending = (match.group(1), number)
        for char in stripped:
            if char == "{":
                if depth == 0 and pending:
                    name, start = pending
                depth += 1
            elif char == "}":
                depth -= 1
                if depth == 0 and name:
                    yield name, start, number
                    name = None
                    pending = None
        if depth == 0 and stripped.strip().endswith(";"):
            pending = None


def loops(src):
    for root, _, files in os.walk(src):
        for file_name in sorted(files):
            if not file_name.endswith(".cpp"):
                continue
            path = os.path.join(root, file_name)
            with open(path, encoding="utf-8", errors="replace") as handle:
                lines = handle.read().split("\n")
            relative = os.path.relpath(path, os.path.dirname(src))
            for name, first, last in functions(lines):
                body = "\n".join(lines[first:last + 1])
                found = [n for n in range(first, last + 1)
                         if (m := LOOP.match(lines[n])) and RECORDS.search(m.group(1))]
                if found:
                    yield relative, name, [n + 1 for n in found], bool(UNDER_RUNNER.search(body))


def listed():
    entries = {}
    with open(LISTED, encoding="utf-8") as handle:
        for line in handle:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            place, _, reason = line.partition(" ")
            entries[place] = reason.strip()
    return entries


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    src = args[0] if args else "src"
    show = "--list" in sys.argv
    bounded = listed()
    faults = 0
    seen = set()
    for path, name, lines, runner in loops(src):
        place = "%s:%s" % (path, name)
        seen.add(place)
        where = ",".join(map(str, lines))
        if place in bounded:
            if runner:
                print("%s (line %s): under the runner, yet named as bounded in %s" % (place, where, LISTED_NAME))
                faults += 1
            elif show:
                print("%s (line %s): bounded: %s" % (place, where, bounded[place]))
        elif runner:
            if show:
                print("%s (line %s): under the runner" % (place, where))
        else:
            print("%s (line %s): a loop over records without the runner; put it under the runner or name its "
                  "bound in %s" % (place, where, LISTED_NAME))
            faults += 1
    for place in sorted(set(bounded) - seen):
        print("%s: named in %s, but has no loop over records any more" % (place, LISTED_NAME))
        faults += 1
    if faults:
        print("%d place(s) to look at" % faults)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
