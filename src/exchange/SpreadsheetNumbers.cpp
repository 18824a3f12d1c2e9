/*
 * Sorts number formats into plain number, date, time or both, and turns a cell's stored number
 * into the matching Qt value. Declared codes are parsed once into a table that kindOf asks before
 * the built-in ranges. numberOfKind takes such a kind, leaves plain numbers alone and sends the
 * rest through serialToDateTime.
 */
#include "exchange/SpreadsheetNumbers.h"

#include <QDateTime>

#include <cmath>

namespace {

NumberKind builtinNumberKind(int formatIndex)
{
    // Index 22 lies in both tests and so comes out as DateTime; an index in neither, such as 0, is
    // a Number.
    const bool hasDate = (formatIndex >= 14 && formatIndex <= 17) || formatIndex == 22;
    const bool hasTime = (formatIndex >= 18 && formatIndex <= 22) || (formatIndex >= 45 && formatIndex <= 47);
    return hasDate ? (hasTime ? NumberKind::DateTime : NumberKind::Date) : (hasTime ? NumberKind::Time : NumberKind::Number);
}

} // namespace

NumberKind NumberFormats::parse(const QString &code) const
{
    ++m_codesParsed;
    QString letters;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('"')) {
            i = code.indexOf(QLatin1Char('"'), i + 1);
            if (i < 0)
                break;
        } else if (c == QLatin1Char('[')) {
            i = code.indexOf(QLatin1Char(']'), i + 1);
            if (i < 0)
                break;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // The character after these signs is literal, width or fill, so the d in 0\d must not
            // make a date.
            ++i;
        } else if (c == QLatin1Char(';')) {
            break;
        } else {
            letters += c.toLower();
        }
    }
    // Decided only after the whole section is read: mm:ss holds an s and is a Time, mm.yy holds
    // none and is a Date.
    const bool hasTime = letters.contains(QLatin1Char('h')) || letters.contains(QLatin1Char('s'));
    const bool hasDate = letters.contains(QLatin1Char('y')) || letters.contains(QLatin1Char('d'))
                         || (letters.contains(QLatin1Char('m')) && !hasTime);
    return hasDate ? (hasTime ? NumberKind::DateTime : NumberKind::Date) : (hasTime ? NumberKind::Time : NumberKind::Number);
}

void NumberFormats::declare(int index, const QString &code)
{
    m_custom.insert(index, parse(code));
}

NumberKind NumberFormats::kindOf(int index) const
{
    const auto custom = m_custom.constFind(index);
    return custom != m_custom.constEnd() ? *custom : builtinNumberKind(index);
}

void NumberFormats::clear()
{
    m_custom.clear();
    m_codesParsed = 0;
}

QVariant serialToDateTime(double serial, NumberKind kind, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return QVariant();
    const qint64 days = qint64(std::floor(serial));
    const int msecs = int(std::llround((serial - double(days)) * 86400000.0)) % 86400000;
    const QTime time = QTime(0, 0).addMSecs(msecs);
    if (kind == NumberKind::Time)
        return time;
    QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // From this base serial 59 is 28 February 1900 and 60 is 1 March, the same day the ordinary
    // base gives for 61.
    if (!date1904 && days < 61)
        base = QDate(1899, 12, 31);
    const QDate date = base.addDays(days);
    // A Date format whose serial carries a time of day keeps it: 45000.5 becomes a QDateTime at
    // noon.
    if (kind == NumberKind::Date && msecs == 0)
        return date;
    return QDateTime(date, time);
}

QVariant numberOfKind(double number, NumberKind kind, bool date1904)
{
    if (kind == NumberKind::Number)
        return number;
    const QVariant date = serialToDateTime(number, kind, date1904);
    return date.isValid() ? date : QVariant(number);
}
