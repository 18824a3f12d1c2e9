#!/usr/bin/env python3
"""Every program the program starts is started through ChildProgram, which
sets the child's environment: a tool runs under a fixed locale, a program of
the user's without the variables the program set for itself. This finds,
in src/, every other way to start a program or to change the environment a
child would inherit: QProcess's starts, the system's URL handler, the C
library's system(), popen(), fork() and exec*(), and setting a variable."""
import os
import re
import sys

HELPER = os.path.join("platform", "ChildProgram.cpp")

DIRECT = re.compile(
    r"\bQProcess::(startDetached|execute)\s*\("
    r"|\bQDesktopServices::openUrl\s*\("
    r"|(?<![\w.>:])(?:::)?(system|popen|fork|vfork|execl|execlp|execle|execv|execvp|execvpe|posix_spawnp?)\s*\("
    r"|\b(qputenv|qunsetenv|setenv|putenv|unsetenv|clearenv)\s*\(")
# A QProcess of the file's own: an object, a reference or a pointer.
PROCESS = re.compile(r"\bQProcess\s*[&*]?\s*(\w+)\s*[;({=,)]")
STARTS = r"\b{}\s*(?:\.|->)\s*(start|startDetached|open|setProcessEnvironment|setEnvironment)\s*\("
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def code(text):
    """The text with its comments blanked, lines kept."""
    return COMMENT.sub(lambda match: re.sub(r"[^\n]", " ", match.group(0)), text)


def faults(source_root):
    for base, _, files in os.walk(source_root):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(base, name)
            relative = os.path.relpath(path, source_root)
            if relative == HELPER:
                continue
            with open(path, errors="replace") as source:
                text = code(source.read())
            where = lambda offset: f"src/{relative}:{text.count(chr(10), 0, offset) + 1}"
            for match in DIRECT.finditer(text):
                yield f"{where(match.start())}: {match.group(0).strip()}...) starts a program or sets the environment past ChildProgram"
            for process in set(PROCESS.findall(text)):
                for match in re.finditer(STARTS.format(re.escape(process)), text):
                    yield f"{where(match.start())}: {match.group(0)}...) starts a program past ChildProgram"


def main():
    found = list(faults(sys.argv[1] if len(sys.argv) > 1 else "src"))
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
