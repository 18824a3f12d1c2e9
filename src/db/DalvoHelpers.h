#pragma once
// Codes, encodings and small helpers shared by every table and exchange format.

#include <QByteArray>
#include <QDate>
#include <QMessageBox>
#include <QString>


// A display text with the record id (or key) it stands for.
struct DalvoDBString
{
    DalvoDBString() = default;
    DalvoDBString(const QString &text, int id) : text(text), ID(id) {}
    QString text;
    int ID = 0;
};

// Broken-down time: seconds, minutes, hours, day of month (1-31), month
// (0-11), years since 1900, day of week, day of year, daylight flag.
struct DalvoTm
{
    int tm_sec = 0;
    int tm_min = 0;
    int tm_hour = 0;
    int tm_mday = 0;
    int tm_mon = 0;
    int tm_year = 0;
    int tm_wday = 0;
    int tm_yday = 0;
    int tm_isdst = 0;
};

// The discipline code 1 to 7 and the age-class code 1 to 7 (0 = none).
using DISZIPLINART = int;
using AK = int;

// One-character codes of discipline, age class and gender.
char disziToChar(int diszi);
int disziFromChar(char c);
int disziFromString(const QString &text);
char akToChar(int ak);
int akFromString(const QString &text);
char genderToChar(int gender);
int genderFromChar(char c);
int genderFromText(const QString &text);
int categoryKey(int diszi, int gender, int ak);

// Points in hundredths and times in seconds as text. The results live in
// static buffers that the next call overwrites. Points texts use the
// separator set last (',' until the settings push theirs).
void setPointsSeparator(char separator);
char pointsSeparator();
const char *pointsText(int hundredths);
const char *pointsTextFromDouble(double points);
int pointsFromText(const char *text);
int pointsFromString(const QString &text);
// Points as entry files carry them, read whole: blanks around the number, a
// sign, digits and ',' or '.' with one or two decimals. Anything else (a
// thousands mark, an exponent, a third decimal, letters, nothing at all)
// gives false, never the number that part of the text would make. A whole
// part beyond an int gives +/-INT_MAX hundredths for the caller's range
// check to refuse.
bool readPoints(const QString &text, int *hundredths);
const char *timeText(int seconds);

// Stored form of texts in SQL: " -> ', \ -> /, & -> +, ; -> ,
QString sqlSafe(const QString &text);
// QString::simplified() that hands a text back unchanged, without copying
// it, when it is simple already (as almost every stored name is).
QString simplifiedText(const QString &text);
void sqlSafeInPlace(char *buffer);
QString sqlSafeFromCString(const char *text);

// Byte arrays stored as text: qCompress, then Base64.
QString encodeBlob(const QByteArray &data);
QByteArray decodeBlob(const QString &text);

// Conversions between QString and character buffers.
char *toCString(char *buffer, const QString &text, int size);
QString &fromCString(QString &out, const char *text, int length = -1);
QString fromCString(const char *text, int length = -1);
int stringToInt(const QString &text);
// Cuts UTF-8 text to at most maxBytes without splitting a character.
QByteArray cutUtf8(const QByteArray &utf8, int maxBytes);

// Dates as seconds since 1970-01-01 at 12:00 (0 = no date).
QDate referenceDate();
QDate parseDate(const char *text);
QDate parseDate(const QString &text);
int dateToSeconds(const QDate &date);
QDate secondsToDate(int seconds);
int tmToSeconds(DalvoTm *tm);
DalvoTm *secondsToTm(int seconds);
int dateTextToSeconds(const char *text);

// n-gram similarity of two texts in percent, true above the threshold.
bool fuzzyMatch(const QString &a, const QString &b, double threshold, int n,
                Qt::CaseSensitivity cs);

void ensureSuffix(QString &fileName, const QString &suffix);

// The application's modal message box (through the dialog seam).
void messageBox(const QString &text, QMessageBox::Icon icon, Qt::TextFormat format = Qt::RichText);

// What the program writes stands under the name itself, never in a file a
// link under the name points to: in a shared folder another user may have
// planted the link to have a file of this user's overwritten. True, with
// the reason, when the name is a link and must not be written.
bool refusedLink(const QString &fileName, QString *reason);
// Replaces the file with the bytes whole through a draft (DraftFile), or
// leaves the old one (or none). The file takes the rights of any new file
// of the user's, an existing one of the user's keeping its own. False with
// the reason in reason (when given).
bool writeWholeFile(const QByteArray &bytes, const QString &fileName, QString *reason = nullptr);
