#!/usr/bin/env python3
"""Values reach SQL bound to placeholders, never pasted into its text: a
name or a club with a quote in it would otherwise change the statement. This
finds SQL text in src/ that puts an .arg()/asprintf() placeholder, or a
concatenated value, where a value belongs: after a comparison, after LIKE,
or inside VALUES (...) and IN (...). Table and column names chosen in code
(FROM %1, SET s%1 = ?) stay allowed; so do a text assigned to `logged`
that only shows a bound statement in the log, and an IN list of '?' marks joined
in code (marks.join)."""
import os
import re
import sys

LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')
PLACEHOLDER = r"%(?:\d+|l{0,2}[dsui])"
# A placeholder where a value belongs, quoted or not.
PASTED = re.compile(r"(?:[=<>]|\bLIKE|\bVALUES\s*\(|\bIN\s*\()\s*['\"\\]*%%?%s" % PLACEHOLDER
                    + r"|(?:\bVALUES\s*\(|\bIN\s*\()[^)]*,\s*['\"\\]*" + PLACEHOLDER, re.IGNORECASE)
# A literal that ends on an operator and is continued by a value: "ID = " + ...
CONCATENATED = re.compile(r"(?:[=<>]|\bLIKE)\s*'?\"\s*\+", re.IGNORECASE)
SQL_WORDS = re.compile(r"\b(SELECT|UPDATE|DELETE|INSERT|WHERE|SET|AND|OR|VALUES|LIKE|IN|FROM)\b")
# Literals handed to a log or a message are not SQL.
NOT_SQL = re.compile(r"\b(qDebug|qInfo|qWarning|qCritical|qFatal|tr|QT_TR_NOOP|printf|fprintf)\s*\(\s*$")


def statement_around(text, start, end):
    left = text.rfind(";", 0, start)
    right = text.find(";\n", end)
    return text[left + 1:right if right >= 0 else len(text)]


def check_file(path):
    with open(path, encoding="utf-8", errors="replace") as handle:
        text = handle.read()
    found = []
    for match in LITERAL.finditer(text):
        literal = match.group(0)
        if not SQL_WORDS.search(literal) and not re.search(r"[=<>]", literal):
            continue
        before = text[max(0, match.start() - 40):match.start()]
        if NOT_SQL.search(before):
            continue
        tail = text[match.end():match.end() + 3]
        pasted = PASTED.search(literal) or CONCATENATED.search(literal[-12:] + tail)
        if not pasted:
            continue
        # Only SQL counts: the literal or its statement names a SQL word.
        statement = statement_around(text, match.start(), match.end())
        if not re.search(r"\b(WHERE|SET|VALUES|SELECT|UPDATE|DELETE|INSERT)\b|LIKE|addCondition|conditions|\.add\(", statement):
            continue
        # A text only written to the log, beside the bound statement it shows.
        if re.search(r"\blogged\s*=[^=]", statement):
            continue
        if "marks.join" in statement and re.search(r"IN\s*\(\s*(\?\s*,\s*)?%\d", literal):
            continue
        line = text.count("\n", 0, match.start()) + 1
        found.append((line, literal))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "src"
    failures = 0
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            for line, literal in check_file(path):
                print("%s:%d: value pasted into SQL, bind it: %s" % (path, line, literal))
                failures += 1
    if failures:
        print("%d place(s) paste values into SQL" % failures)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
