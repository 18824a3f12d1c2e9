#pragma once
// What a number cell of a workbook means by its number format: a plain
// number, a date, a date with a time, or a time. Both spreadsheet readers
// judge formats and turn serial day numbers into dates the same way.

#include <QHash>
#include <QString>
#include <QVariant>

enum class NumberKind { Number, Date, DateTime, Time };

// The number formats of a workbook: the built-in ones by their index, and
// the custom ones it declares. The kind of a custom format is read from its
// code once, where the workbook declares it, however many styles name it: a
// date when it holds y, d or m (outside quoted text, escapes and
// [colour]/[condition] blocks), a time when it holds h or s; an m beside h
// or s counts as minutes. The first section decides.
class NumberFormats
{
public:
    void declare(int index, const QString &code);
    // A declared format's kind, else the built-in one's of that index.
    NumberKind kindOf(int index) const;
    // How often a format code was parsed so far: once for each declared
    // format, however often styles and cells ask for its kind.
    int codesParsed() const { return m_codesParsed; }
    void clear();

private:
    NumberKind parse(const QString &code) const;

    QHash<int, NumberKind> m_custom;
    mutable int m_codesParsed = 0;
};

// A serial day number of the workbook's date system as a value of its kind:
// QDate for a date without a time of day, QDateTime (local) for a date with
// one, QTime for a time; an invalid QVariant for a serial outside the
// calendar the formats can show. The 1900 system counts the non-existent
// 29 February 1900, so days before it start a day later.
QVariant serialToDateTime(double serial, NumberKind kind, bool date1904);

// A number with its format's kind: the date or time it shows, or the number
// itself where it is no day the calendar can show.
QVariant numberOfKind(double number, NumberKind kind, bool date1904);
