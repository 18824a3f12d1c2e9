#!/usr/bin/env python3
"""A database's last error (DalvoDB::lastError(), userError()) is plain text:
SQLite's words, the program's own, a file name as typed. A message in rich
text takes it through richTextValue(), once, where the message is made; a
plain text takes it as it is. This finds every place in src/ that reads it
and refuses one that pastes it into a text unescaped: each read is logged,
compared, escaped on its line, kept by a database class of its own, or goes
to one of the plain texts listed below. The settings' reason
(DalvoProps::lastError()) is rich text already: it is never escaped again,
and a rich reason becomes plain through plainText(), never by replacing
its tags by hand."""
import os
import re
import sys

READ = re.compile(r'\b(?:lastError|userError)\(\)')
# The settings' own reason, which is rich text.
SETTINGS = re.compile(r'(?:DalvoProps::instance\(\)|\bprops|\binstance\(\))\s*->\s*lastError\(\)')
LOG = re.compile(r'\bq(?:Debug|Warning|Info|Critical)\b')
COMPARED = re.compile(r'(?:==|!=)|(?:lastError|userError)\(\)\s*\.\s*(?:isEmpty|startsWith|contains)\(')
ESCAPED = re.compile(r'richTextValue\((?:[^;]*?)\b(?:lastError|userError)\(\)')
# A database class that keeps its own reason across a step (read, then set
# again): no receiver before the call.
OWN = re.compile(r'(?<![\w>.])(?:lastError|userError)\(\)')
HAND_MADE = re.compile(r'\.replace\(\s*QStringLiteral\("<br>"\)|\.replace\([^;]*QStringLiteral\("<br>"\)\)')
DOUBLE = re.compile(r'richTextValue\([^;]*' + SETTINGS.pattern)
DATABASE_CLASSES = ("src/db/", "src/registration/", "src/rulebook/")

# The plain texts a database's reason goes to as it is, each shown as plain
# text or escaped where it is shown.
PLAIN_SINKS = {
    # A list's removal refusal: shown as plain text (showRemoveRefusal).
    ("src/widgets/DalvoDBListing.cpp", "*reason"),
    ("src/widgets/ACSheetListing.cpp", "*reason"),
    ("src/widgets/TeamListing.cpp", "*reason"),
    ("src/widgets/SportlerListing.cpp", "*reason"),
    ("src/widgets/VereinListing.cpp", "*reason"),
    # The start-up check's failure: escaped where it is shown.
    ("src/app/StartupChecks.cpp", "counts.storeFailure"),
    # SQLite's report on a damaged file: each line escaped (reportStart).
    ("src/app/ApplicationWindowDatabase.cpp", "damage"),
}
SINK = re.compile(r'([\w.*]+)\s*=\s*[^=;]*\b(?:lastError|userError)\(\)')


def sources(src):
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if name.endswith(".cpp"):
                yield os.path.join(root, name)


def statements(text):
    """The code of the file, a statement (up to its ';') per entry, with the
    line it begins on; comments taken out."""
    code = re.sub(r'//[^\n]*', '', text)
    start, line = 0, 1
    for number, char in enumerate(code):
        if char == ';' or char == '{' or char == '}':
            yield line, code[start:number + 1]
            line += code.count('\n', start, number + 1)
            start = number + 1
    yield line, code[start:]


def faults(root):
    src = os.path.join(root, "src")
    for file in sources(src):
        relative = os.path.relpath(file, root).replace(os.sep, "/")
        # The database itself, and the two helpers that convert.
        if relative.startswith("src/db/DalvoDB.") or relative == "src/files/RichText.cpp":
            continue
        with open(file, errors="replace") as handle:
            text = handle.read()
        for line, statement in statements(text):
            where = f"{relative}:{line + statement[:len(statement) - len(statement.lstrip())].count(chr(10))}"
            if HAND_MADE.search(statement):
                yield f"{where}: a reason's markup is replaced by hand; plainText() makes it plain"
            if DOUBLE.search(statement):
                yield f"{where}: the settings' reason is rich text already and is escaped again"
            if not READ.search(statement) or LOG.search(statement):
                continue
            reads = READ.findall(statement)
            settings = len(SETTINGS.findall(statement))
            if settings == len(reads) or COMPARED.search(statement) or ESCAPED.search(statement):
                continue
            if relative.startswith(DATABASE_CLASSES) and OWN.search(statement):
                continue
            sink = SINK.search(statement)
            if sink and (relative, sink.group(1)) in PLAIN_SINKS:
                continue
            yield (f"{where}: a database's reason is plain text and goes into a message unescaped; "
                   "pass it through richTextValue() or into a plain text")


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = list(faults(root))
    for fault in found:
        print(fault)
    sys.exit(1 if found else 0)
