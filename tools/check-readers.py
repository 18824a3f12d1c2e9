#!/usr/bin/env python3
"""Every reader of the databases that fills a list of records (a member
get...(list&, ...) declared in src/db or src/registration) has a caller in
the program itself: a reader only tests call is one nobody keeps bounded, and
a reader of a whole table that the program no longer needs invites a new
caller to read a table at once."""
import os
import re
import sys

LAYERS = ("db", "registration")
# A member that fills a list of records it is handed.
READER = re.compile(r'^\s*(?:\[\[nodiscard\]\]\s*)?(?:static\s+|virtual\s+)*bool\s+(get\w+)\s*\(([^)]*)')
LIST = re.compile(r'\b(?:DalvoDBList|QList|OwningPtrList)\s*<[^>]*>\s*&')


def sources(src):
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(root, name)


def readers(src):
    for layer in LAYERS:
        for file in sources(os.path.join(src, layer)):
            if not file.endswith(".h"):
                continue
            with open(file, errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = READER.match(line)
                    if match and LIST.search(match.group(2)):
                        yield match.group(1), f"{file}:{number}"


def faults(src):
    texts = {}
    for file in sources(src):
        with open(file, errors="replace") as text:
            texts[file] = text.read()
    for name, where in sorted(set(readers(src))):
        call = re.compile(r'(?<![\w:])(?:[\w\]\)]+\s*(?:\.|->)\s*)?' + name + r'\s*\(')
        definition = re.compile(r'(?:\bbool\s+(?:\w+::)?|::)' + name + r'\s*\(')
        called = False
        for file, text in texts.items():
            for line in text.splitlines():
                if call.search(line) and not definition.search(line):
                    called = True
                    break
            if called:
                break
        if not called:
            yield f"{where}: {name} fills a list of records, and nothing in the program calls it"


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = list(faults(os.path.join(root, "src")))
    for fault in found:
        print(fault)
    sys.exit(1 if found else 0)
