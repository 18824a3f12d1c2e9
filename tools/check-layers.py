#!/usr/bin/env python3
"""Every src/ folder includes only from itself and the folders before it in
link order, and every include is rooted at src/."""
import os
import re
import sys

ORDER = ["files", "db", "platform", "rulebook", "registration", "ui", "print", "sheet",
         "widgets", "net", "editors", "exchange", "app"]
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def faults(src):
    for layer in sorted(os.listdir(src)):
        path = os.path.join(src, layer)
        if not os.path.isdir(path):
            continue
        if layer not in ORDER:
            yield f"src/{layer}: folder outside the link order"
            continue
        for root, _, files in os.walk(path):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                file = os.path.join(root, name)
                with open(file, errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = match.group(1)
                        top = target.split("/")[0]
                        if "/" not in target:
                            if not target.startswith(("ui_", "moc_")) and not target.endswith(".moc"):
                                yield f"{file}:{number}: include not rooted at src/: {target}"
                        elif top in ORDER and ORDER.index(top) > ORDER.index(layer):
                            yield f"{file}:{number}: {layer} includes the later layer {target}"


if __name__ == "__main__":
    found = list(faults(sys.argv[1] if len(sys.argv) > 1 else "src"))
    for line in found:
        print(line)
    sys.exit(1 if found else 0)
