/*
 * Converts values between the forms in which they are stored, typed and shown: one-character
 * codes, points in hundredths, times, dates in seconds, packed byte arrays and C buffers.
 * pointsFromText, stringToInt and dates without separators share one saturating number reader, so
 * an overlong number cannot wrap around. Points are written with one separator shared by the whole
 * process, while reading takes comma and dot alike. pointsText, timeText and secondsToTm return
 * static storage, so two threads must not call the same one at once. The last functions pass
 * messages and file writes on to the dialog and draft classes.
 */
#include "db/DalvoHelpers.h"

#include "files/Dialogs.h"
#include "files/DraftFile.h"
#include "files/FileRefusal.h"
#include "files/Standing.h"
#include "files/OutsideFile.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const QDate epoch(1970, 1, 1);

// Reads "[blanks][sign]digits" like atoi, without overflow; *negative tells
// whether a minus sign was read (so that "-0,50" keeps its sign).
int leadingNumber(const char *text, int maxBytes, bool *negative = nullptr)
{
    // Every read is checked against maxBytes first, so the text needs no NUL when the caller
    // passes its size. INT_MAX as the limit means the text ends at its NUL.
    int i = 0;
    while (i < maxBytes && text[i] && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool minus = false;
    if (i < maxBytes && (text[i] == '-' || text[i] == '+')) {
        minus = text[i] == '-';
        ++i;
    }
    qint64 value = 0;
    while (i < maxBytes && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        // Clamping after each digit keeps the next multiplication within qint64 however many
        // digits follow: "99999999999" gives 2147483647, and with a minus sign -2147483647.
        if (value > INT_MAX)
            value = INT_MAX;
        ++i;
    }
    if (negative)
        *negative = minus;
    return int(minus ? -value : value);
}

int floorDiv(qint64 a, qint64 b)
{
    // C++ division rounds toward zero, so a remainder with unlike signs needs one step down: -1 /
    // 86400 is 0 there but must be -1, the day before the epoch.
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return int(q);
}

// The static result buffers hold ten bytes: longer texts are cut to nine.
template<size_t N>
const char *keepInBuffer(char (&buffer)[N], const char *text)
{
    // strncpy writes no NUL when the text fills the space, so the last byte is set by hand.
    std::strncpy(buffer, text, N - 1);
    buffer[N - 1] = '\0';
    return buffer;
}

// February has its 28 days here; tmToSeconds adds the leap day itself.
const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

} // namespace

char disziToChar(int diszi)
{
    // A code outside 1 to 7 becomes '0', which disziFromChar reads back as 0, so an invalid code
    // ends up as "none" after a round trip.
    return diszi >= 1 && diszi <= 7 ? char('0' + diszi) : '0';
}

int disziFromChar(char c)
{
    return c >= '1' && c <= '7' ? c - '0' : 0;
}

int disziFromString(const QString &text)
{
    // toInt gives 0 for text that is no whole number, so letters, an empty text and "8" alike end
    // as 0.
    const int value = text.toInt();
    return value >= 1 && value <= 7 ? value : 0;
}

char akToChar(int ak)
{
    return ak >= 1 && ak <= 7 ? char('0' + ak) : '0';
}

int akFromString(const QString &text)
{
    const int value = text.toInt();
    return value >= 1 && value <= 7 ? value : 0;
}

char genderToChar(int gender)
{
    // An unknown gender is written as '?', which genderFromChar reads back as 0.
    return gender == 1 ? 'm' : gender == 2 ? 'w' : '?';
}

int genderFromChar(char c)
{
    if (c == 'm' || c == 'M')
        return 1;
    if (c == 'w' || c == 'W')
        return 2;
    return 0;
}

int genderFromText(const QString &text)
{
    // Simplifying first makes sure that the first character is no blank. Only that character
    // decides, and 'f' counts as 2 here although genderFromChar does not know it.
    const QString simple = simplifiedText(text);
    if (simple.isEmpty())
        return 0;
    const QChar first = simple.at(0).toLower();
    if (first == QLatin1Char('m'))
        return 1;
    if (first == QLatin1Char('w') || first == QLatin1Char('f'))
        return 2;
    return 0;
}

int categoryKey(int diszi, int gender, int ak)
{
    // The key is unique as long as ak stays within 0 to 7 and gender within 0 to 2: 3, 2, 5 gives
    // 72 + 16 + 5 = 93. An ak of 8 would fall on the next gender's key.
    return 24 * diszi + 8 * gender + ak;
}

namespace {

char separatorOfPoints = ',';

} // namespace

void setPointsSeparator(char separator)
{
    // A NUL would end every points text after its whole part.
    separatorOfPoints = separator != 0 ? separator : ',';
}

char pointsSeparator()
{
    return separatorOfPoints;
}

const char *pointsText(int hundredths)
{
    static char buffer[10];
    const char separator = separatorOfPoints;
    // The remainder takes the sign of the value, so -150 % 100 is -50; abs keeps a second minus
    // sign out of the decimals.
    const int remainder = std::abs(hundredths % 100);
    char text[32];
    if (hundredths < 0 && hundredths > -100)
        std::snprintf(text, sizeof text, "-%d%c%02d", 0, separator, remainder);
    else
        std::snprintf(text, sizeof text, "%d%c%02d", hundredths / 100, separator, remainder);
    // The cut shows from one million points on: 100000000 hundredths make "1000000,00", of which
    // "1000000,0" is kept.
    return keepInBuffer(buffer, text);
}

const char *pointsTextFromDouble(double points)
{
    // Rounding is needed because a cast would cut: 0.29 * 100.0 lies just below 29 and would
    // become 28.
    return pointsText(int(std::nearbyint(points * 100.0)));
}

int pointsFromText(const char *text)
{
    if (!text)
        return 0;
    bool negative = false;
    // The sign is fetched separately because "-0,50" gives n = 0, which cannot carry it.
    const int n = leadingNumber(text, INT_MAX, &negative);
    if (n >= 1000) {
        qDebug("invalid Punkte: %s -> %d", text, n);
        return 0;
    }
    int fraction = 0;
    // A comma is looked for first, so it marks the decimals even when a dot stands before it.
    const char *mark = std::strchr(text, ',');
    if (!mark)
        mark = std::strchr(text, '.');
    if (mark) {
        // A missing decimal counts as zero and a third one is ignored: "12,5" gives 1250 and
        // "12,345" gives 1234.
        if (mark[1] >= '0' && mark[1] <= '9')
            fraction += 10 * (mark[1] - '0');
        // mark[1] is tested first so that mark[2] is not read beyond the end of a text that stops
        // at the separator.
        if (mark[1] && mark[2] >= '0' && mark[2] <= '9')
            fraction += mark[2] - '0';
    }
    // The fraction belongs to the sign of the number: -1,50 is -150.
    return n * 100 + (negative ? -fraction : fraction);
}

int pointsFromString(const QString &text)
{
    // At most 15 bytes of the text reach pointsFromText; toCString drops the rest.
    char buffer[16];
    return pointsFromText(toCString(buffer, text, sizeof buffer));
}

bool readPoints(const QString &text, int *hundredths)
{
    // The pattern is anchored at both ends, so the whole text must fit it. On a mismatch
    // *hundredths is left untouched.
    static const QRegularExpression form(QStringLiteral("^\\s*([+-]?)(\\d+)(?:[.,](\\d{1,2}))?\\s*$"));
    const QRegularExpressionMatch number = form.match(text);
    if (!number.hasMatch())
        return false;
    const bool negative = number.capturedRef(1) == QLatin1String("-");
    qint64 value = 0;
    for (const QChar digit : number.capturedRef(2)) {
        value = value * 10 + digit.digitValue();
        // Stopping at the first value above INT_MAX leaves room in qint64 for the factor 100
        // below.
        if (value > INT_MAX)
            break;
    }
    // Padding on the right gives a single decimal its weight: "12,5" becomes "50" and 1250, and
    // without decimals "00" is added.
    const QString fraction = number.captured(3).leftJustified(2, QLatin1Char('0'));
    value = value * 100 + fraction.toInt();
    // This also catches a whole part that fits an int while its hundredths do not: "30000000"
    // would be 3000000000.
    value = std::min<qint64>(value, INT_MAX);
    *hundredths = int(negative ? -value : value);
    return true;
}

const char *timeText(int seconds)
{
    static char buffer[10];
    char text[32] = "";
    // Zero and negative times give an empty text. Minutes are not split into hours: 3725 gives
    // "62:05".
    if (seconds > 0)
        std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return keepInBuffer(buffer, text);
}

QString simplifiedText(const QString &text)
{
    const int size = text.size();
    if (size == 0)
        return text;
    if (text.at(0).isSpace() || text.at(size - 1).isSpace())
        return text.simplified();
    // The last character is no space, so a space always has a successor.
    for (int i = 1; i < size - 1; ++i) {
        // A tab or another space character must become a plain blank even when it stands alone, so
        // it too sends the text through simplified().
        const QChar c = text.at(i);
        if (c.isSpace() && (c != QLatin1Char(' ') || text.at(i + 1).isSpace()))
            return text.simplified();
    }
    return text;
}

QString sqlSafe(const QString &text)
{
    // Most texts hold none of the characters: they are shared, not copied.
    const auto unsafe = [](QChar c) {
        return c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('&') || c == QLatin1Char(';');
    };
    if (std::none_of(text.cbegin(), text.cend(), unsafe))
        return text;
    QString out = text;
    for (QChar &c : out) {
        switch (c.unicode()) {
        case '"': c = QLatin1Char('\''); break;
        case '\\': c = QLatin1Char('/'); break;
        case '&': c = QLatin1Char('+'); break;
        case ';': c = QLatin1Char(','); break;
        default: break;
        }
    }
    return out;
}

void sqlSafeInPlace(char *buffer)
{
    if (!buffer)
        return;
    // Each replacement is one byte for one byte, so the length stays. The bytes of longer UTF-8
    // characters are all 0x80 or above and never match.
    for (char *p = buffer; *p; ++p) {
        switch (*p) {
        case '"': *p = '\''; break;
        case '\\': *p = '/'; break;
        case '&': *p = '+'; break;
        case ';': *p = ','; break;
        default: break;
        }
    }
}

QString sqlSafeFromCString(const char *text)
{
    return sqlSafe(fromCString(text));
}

QString encodeBlob(const QByteArray &data)
{
    return QString::fromLatin1(qCompress(data).toBase64());
}

QByteArray decodeBlob(const QString &text)
{
    if (text.isEmpty())
        return QByteArray();
    // Text that does not unpack also yields an empty array, so the result alone does not tell
    // damaged data from none.
    const QByteArray packed = QByteArray::fromBase64(text.toLatin1());
    // qUncompress complains loudly about the empty form; it stands for no data.
    if (packed.size() == 4 && packed == QByteArray(4, '\0'))
        return QByteArray();
    return qUncompress(packed);
}

char *toCString(char *buffer, const QString &text, int size)
{
    if (!buffer || size <= 0)
        return buffer;
    const QByteArray utf8 = text.toUtf8();
    // The limit counts bytes and includes the NUL, so a character of several bytes can be split
    // here; cutUtf8 is the function that keeps characters whole.
    const int n = qMin(utf8.size(), size - 1);
    std::memcpy(buffer, utf8.constData(), size_t(n));
    buffer[n] = '\0';
    return buffer;
}

QString &fromCString(QString &out, const char *text, int length)
{
    if (!text) {
        out = QString();
        return out;
    }
    // With a length given, the text ends at the first NUL or at that length, so a fixed field
    // filled to its last byte can be read.
    const int limit = length < 0 ? int(std::strlen(text)) : int(strnlen(text, size_t(length)));
    bool ascii = true;
    // Pure ASCII reads the same in UTF-8 and Latin-1, so such text skips the codecs.
    for (int i = 0; i < limit && ascii; ++i)
        ascii = static_cast<unsigned char>(text[i]) < 0x80;
    if (ascii) {
        out = QString::fromLatin1(text, limit);
        return out;
    }
    static QTextCodec *const utf8 = QTextCodec::codecForName("UTF-8");
    static QTextCodec *const latin1 = QTextCodec::codecForName("ISO-8859-1");
    QTextCodec::ConverterState state;
    const QString decoded = utf8->toUnicode(text, limit, &state);
    // One invalid or unfinished sequence makes the whole text Latin-1, never a mix of both. A
    // Latin-1 "Müller" holds the byte FC, which is not valid UTF-8, and so takes this way.
    if (state.invalidChars > 0 || state.remainingChars > 0)
        out = latin1->toUnicode(text, limit);
    else
        out = decoded;
    return out;
}

QString fromCString(const char *text, int length)
{
    QString out;
    return fromCString(out, text, length);
}

QByteArray cutUtf8(const QByteArray &utf8, int maxBytes)
{
    if (utf8.size() <= maxBytes)
        return utf8;
    int end = maxBytes;
    // at(end) is the first byte to be dropped. While it is a continuation byte the cut lies inside
    // a character and moves back: "aä" is 61 C3 A4, and a limit of 2 gives "a".
    while (end > 0 && (static_cast<unsigned char>(utf8.at(end)) & 0xC0) == 0x80)
        --end;
    return utf8.left(end);
}

// Reading every column of many rows calls this a lot, so it makes no UTF-8
// copy: every character a number is read from is ASCII, and the first other
// character ends the number just as its UTF-8 bytes would.
int stringToInt(const QString &text)
{
    char ascii[255];
    const int size = qMin(text.size(), 255);
    for (int i = 0; i < size; ++i) {
        const ushort c = text.at(i).unicode();
        // 0x7f is no blank, sign or digit, so it ends the number. The array has no NUL, which is
        // why its size is passed on.
        ascii[i] = c < 0x80 ? char(c) : '\x7f';
    }
    return leadingNumber(ascii, size);
}

QDate referenceDate()
{
    return epoch;
}

QDate parseDate(const char *text)
{
    if (!text)
        return QDate();
    int first = 0, second = 0, third = 0;
    // -1 marks a year that was not read, so "15.3." is refused below.
    int year = -1;
    const char *format = nullptr;
    if (std::strchr(text, '.'))
        format = "%d.%d.%d";
    else if (std::strchr(text, '/'))
        format = "%d/%d/%d";
    else if (std::strchr(text, '-'))
        format = "%d-%d-%d";
    if (format) {
        const int read = std::sscanf(text, format, &first, &second, &third);
        if (read < 1)
            first = 0;
        if (read < 2)
            second = 0;
        if (read >= 3)
            year = third;
        else
            third = 0;
    } else {
        // Without separators the digits are read as year, month, day: 20240315 gives first = 15,
        // second = 3 and year = 2024.
        const int n = leadingNumber(text, INT_MAX);
        first = n % 100;
        second = (n % 10000) / 100;
        year = n / 10000;
        third = year;
    }
    int day = first;
    const int month = second;
    // A first part above 31 cannot be a day, so the order is year, month, day: "2024-03-15" swaps
    // first and third. A two-digit year gets no century, and impossible dates come back as an
    // invalid QDate.
    if (first > 31) {
        year = first;
        day = third;
    } else if (year == -1) {
        return QDate();
    }
    return QDate(year, month, day);
}

QDate parseDate(const QString &text)
{
    if (text.isNull())
        return QDate();
    const QByteArray utf8 = text.toUtf8();
    return parseDate(utf8.constData());
}

int dateToSeconds(const QDate &date)
{
    if (!date.isValid())
        return 0;
    // The epoch day itself gives 0 and so counts as no date.
    const qint64 days = epoch.daysTo(date);
    if (days == 0)
        return 0;
    // Noon of a day is an odd multiple of 43200 and thus never 0. 1970-01-02 gives 129600; an int
    // holds the days from 1901-12-14 to 2038-01-18, and others give 0.
    const qint64 seconds = days * 86400 + 43200;
    return seconds >= INT_MIN && seconds <= INT_MAX ? int(seconds) : 0;
}

QDate secondsToDate(int seconds)
{
    if (seconds == 0)
        return QDate();
    // Taking the noon offset off first makes the division exact for values from dateToSeconds:
    // 129600 gives day 1. In int the subtraction could overflow near INT_MIN.
    return epoch.addDays((qint64(seconds) - 43200) / 86400);
}

int tmToSeconds(DalvoTm *tm)
{
    if (!tm)
        return 0;
    const int year = tm->tm_year + 1900;
    const int month = qBound(0, tm->tm_mon, 11);
    // Every fourth year is a leap year on this calendar.
    const auto leapsBefore = [](qint64 y) { return floorDiv(y + 3, 4); };
    // The difference counts the leap days of the years in between: for 1973 it is 494 - 493 = 1,
    // the one of 1972.
    qint64 days = 365 * qint64(year - 1970) + leapsBefore(year) - leapsBefore(1970);
    int dayOfYear = tm->tm_mday;
    for (int m = 0; m < month; ++m)
        dayOfYear += monthDays[m];
    // Months count from 0, so the leap day is added from March on. 1 March 1972 gets 1 + 31 + 28 +
    // 1 = 61.
    if (month > 1 && floorDiv(year, 4) * 4 == year)
        dayOfYear += 1;
    // The caller's record is changed here: its day of the year counts from 1 for 1 January, hence
    // the - 1 in the next step.
    tm->tm_yday = dayOfYear;
    days += dayOfYear - 1;
    const qint64 seconds = days * 86400 + tm->tm_hour * 3600 + tm->tm_min * 60 + tm->tm_sec;
    return int(seconds);
}

DalvoTm *secondsToTm(int seconds)
{
    static DalvoTm record;
    // Rounding down keeps the rest within 0 to 86399 before 1970 too: -1 gives day -1 and
    // 23:59:59. Week day, day of the year and daylight flag stay 0 in the record.
    const int days = floorDiv(seconds, 86400);
    const int rest = int(qint64(seconds) - qint64(days) * 86400);
    const QDate date = epoch.addDays(days);
    record = DalvoTm();
    record.tm_sec = rest % 60;
    record.tm_min = (rest / 60) % 60;
    record.tm_hour = rest / 3600;
    record.tm_mday = date.day();
    record.tm_mon = date.month() - 1;
    record.tm_year = date.year() - 1900;
    return &record;
}

int dateTextToSeconds(const char *text)
{
    const QDate date = parseDate(text);
    if (!date.isValid())
        return 0;
    DalvoTm tm;
    // Noon matches dateToSeconds, except that 1970-01-01 gives 43200 here and 0 there.
    tm.tm_hour = 12;
    tm.tm_year = date.year() - 1900;
    tm.tm_mon = date.month() - 1;
    tm.tm_mday = date.day();
    return tmToSeconds(&tm);
}

bool fuzzyMatch(const QString &a, const QString &b, double threshold, int n,
                Qt::CaseSensitivity cs)
{
    if (a.isEmpty() || b.isEmpty() || n < 1)
        return false;
    // The padding lets the first and last letters appear in as many n-grams as the inner ones.
    // With n = 3, "abc" against "abd" shares 2 of 5, a score of 40.
    const QString pad(n - 1, QLatin1Char(' '));
    const QString left = pad + a.simplified() + pad;
    const QString right = pad + b.simplified() + pad;
    int hits = 0;
    for (int i = 0; i <= left.length() - n; ++i) {
        if (right.contains(left.midRef(i, n), cs))
            ++hits;
    }
    // Hits are counted over a but measured against the shorter text, so swapping a and b can
    // change the score. The count is 0 for n = 1 with a text of blanks, hence the test before
    // dividing.
    const int grams = qMin(left.length(), right.length()) - n + 1;
    const double score = grams > 0 ? hits * 100.0 / grams : 0.0;
    // Only a match is worth a line: an import compares every new club with
    // every stored one, and a line for each would fill the log.
    if (score <= threshold)
        return false;
    qDebug() << "MATCH=" << score << a << b;
    return true;
}

void ensureSuffix(QString &fileName, const QString &suffix)
{
    // The suffix comes without its dot. A name that is nothing but the suffix stays as it is,
    // while "liste.txt" with "pdf" becomes "liste.txt.pdf".
    if (fileName.compare(suffix, Qt::CaseInsensitive) == 0)
        return;
    if (fileName.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        return;
    fileName += QLatin1Char('.') + suffix;
}

void messageBox(const QString &text, QMessageBox::Icon icon, Qt::TextFormat format)
{
    DialogRequest request{QStringLiteral("Tessro - Qt"), text, icon, QMessageBox::Ok, QMessageBox::Ok};
    request.textFormat = format;
    Dialogs::show(request, QApplication::activeWindow());
}

// True means refused, the reverse of writeWholeFile. The reason is set in that case alone, and its
// pointer must not be null.
bool refusedLink(const QString &fileName, QString *reason)
{
    if (!Standing::at(fileName).isLink())
        return false;
    *reason = FileRefusal::text(FileRefusal::Link, fileName);
    return true;
}

bool writeWholeFile(const QByteArray &bytes, const QString &fileName, QString *reason)
{
    QString why;
    // Opening, writing and committing must follow in this order, and the first failure returns
    // before the commit. The reason goes through a local text because the caller may pass none.
    DraftFile output(fileName);
    if (!output.open(&why)) {
        if (reason)
            *reason = why;
        return false;
    }
    if (!output.write(bytes, &why)) {
        if (reason)
            *reason = why;
        return false;
    }
    if (!output.commit(DraftFile::AsUsual, &why)) {
        if (reason)
            *reason = why;
        return false;
    }
    return true;
}
