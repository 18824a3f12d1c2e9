#!/usr/bin/env python3
"""Every wait of a test or benchmark for what it expects to see ends on what
it sees, with the one long bound (TestSupport::LongWaitMs) or a longer one:
a shorter bound, or Qt's own default of a few seconds, turns a slow pass on
a busy machine into a failure. Short polls inside a loop that the long
bound ends (waitForReadyRead(100) and the like) stay allowed."""
import os
import re
import sys

LONG_WAIT_MS = 120000
# Waits whose bound is Qt's default when it is left out.
DEFAULT_BOUND = re.compile(r"\bQTRY_(VERIFY|VERIFY2|COMPARE)\s*\(")
ONE_ARGUMENT = re.compile(r"\b(qWaitForWindowExposed|qWaitForWindowActive|qWaitFor)\s*\(")
EMPTY = re.compile(r"\b(waitForStarted|waitForFinished|waitForConnected|waitForNewConnection|"
                   r"waitForDisconnected|waitForBytesWritten|waitForReadyRead|wait)\s*\(\s*\)")
# A literal bound of a second or more, but short of the long one.
LITERAL = re.compile(r"\b(waitFor\w*|qWaitFor\w*|wait|QTRY_\w+_WITH_TIMEOUT)\s*\(")


def arguments(text, start):
    """The top-level arguments of the call whose '(' is at start."""
    depth, current, found = 0, "", []
    for char in text[start:]:
        if char == "(":
            depth += 1
            if depth == 1:
                continue
        elif char == ")":
            depth -= 1
            if depth == 0:
                found.append(current.strip())
                return found
        if char == "," and depth == 1:
            found.append(current.strip())
            current = ""
        else:
            current += char
    return found


def faults(root):
    for folder in ("tests", "bench"):
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(base, name)
                with open(path, errors="replace") as source:
                    text = source.read()
                where = lambda offset: f"{os.path.relpath(path, root)}:{text.count(chr(10), 0, offset) + 1}"
                for match in DEFAULT_BOUND.finditer(text):
                    yield f"{where(match.start())}: {match.group(0)}...) waits Qt's default bound; use QTRY_*_WITH_TIMEOUT with TestSupport::LongWaitMs"
                for match in ONE_ARGUMENT.finditer(text):
                    if len(arguments(text, match.end() - 1)) < 2:
                        yield f"{where(match.start())}: {match.group(1)} without a bound; give it TestSupport::LongWaitMs"
                for match in EMPTY.finditer(text):
                    yield f"{where(match.start())}: {match.group(0)} waits Qt's default bound; give it TestSupport::LongWaitMs"
                for match in LITERAL.finditer(text):
                    bound = arguments(text, match.end() - 1)[-1:]
                    if bound and bound[0].isdigit() and 1000 <= int(bound[0]) < LONG_WAIT_MS:
                        yield f"{where(match.start())}: {match.group(1)} bounded by {bound[0]} ms; use TestSupport::LongWaitMs"


def main():
    found = list(faults(sys.argv[1] if len(sys.argv) > 1 else "."))
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
