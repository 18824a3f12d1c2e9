#pragma once
// Messages and labels are rich text; what they show of a record, a file or
// another program (a name, a file name, an error text) is shown as written.
// A name like "<b>Team</b>" or "<img src=...>" must neither turn bold nor
// load a picture, so every such value goes through this one function.

#include <QString>

// The value as rich text that shows it literally, its line breaks too.
QString richTextValue(const QString &value);

// Rich text as the user reads it, as plain text: markup taken out, line
// breaks kept. A reason the program made as rich text becomes a plain one
// (a database's last error) this way, once, where it is made.
QString plainText(const QString &richText);

// One line of a report of two differing values: start (the program's own
// rich text, such as "<b>Name:</b>  "), then both values as written.
QString richChangeLine(const QString &start, const QString &mine, const QString &theirs);
