#pragma once
// What the entry writers put into an XML file: every character of a value
// reaches the file only when XML 1.0 can carry it, so that a written file
// is always one its reader can parse again.

#include <QString>

// Whether XML 1.0 can carry the character: not the control characters other
// than tab, line feed and carriage return, not a surrogate, not U+FFFE or
// U+FFFF. The readers drop the others as the writers do.
bool xmlCanCarry(uint codePoint);

// The serialised document with the characters XML 1.0 cannot carry removed:
// control characters other than tab, line feed and carriage return, lone
// surrogates, U+FFFE and U+FFFF. Such characters only ever come from
// values, never from the markup around them. A carriage return is written
// as a character reference, since a reader turns a raw one into a line feed.
QString xmlCarriedText(const QString &serialised);

// A value read from a file with the characters XML 1.0 cannot carry removed,
// the same set: what every entry reader keeps of a text.
QString xmlCarriedValue(const QString &value);
