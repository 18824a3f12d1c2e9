#pragma once
// What a number cell of a workbook means by its number format: a plain
// number, a date, a date with a time, or a time. Both spreadsheet readers
// judge formats and turn serial day numbers into dates the same way.

#include <QString>
#include <QVariant>

enum class NumberKind { Number, Date, DateTime, Time };

// The kind of a built-in number format (by its index).
NumberKind builtinNumberKind(int formatIndex);
// The kind of a custom format: a date when it holds y, d or m (outside quoted
// text, escapes and [colour]/[condition] blocks), a time when it holds h or
// s; an m beside h or s counts as minutes. The first section decides.
NumberKind customNumberKind(const QString &code);

// A serial day number of the workbook's date system as a value of its kind:
// QDate for a date without a time of day, QDateTime (local) for a date with
// one, QTime for a time; an invalid QVariant for a serial outside the
// calendar the formats can show. The 1900 system counts the non-existent
// 29 February 1900, so days before it start a day later.
QVariant serialToDateTime(double serial, NumberKind kind, bool date1904);

// A number with its format's kind: the date or time it shows, or the number
// itself where it is no day the calendar can show.
QVariant numberOfKind(double number, NumberKind kind, bool date1904);
