/*
 * Checks the conversions between stored or typed forms and the values the program computes with:
 * category codes, points in hundredths, times, dates, blobs, C strings and file names. A slot
 * ending in _data fills a table, and Qt Test runs the slot with the matching base name once per
 * row, where QFETCH picks up the columns by name. Many cases pin lenient readers that answer bad
 * input with 0 or an empty result; readPoints is the strict counterpart. Dates and blobs are also
 * sent through both directions. The class has no fields, so no test hands data to the next.
 */
#include "db/DalvoHelpers.h"
#include "TestSupport.h"

#include <QFile>
#include <QtTest>

#include <climits>

// Many slots carry the name of the free function they test. Inside the class the plain name finds
// the member, so those calls need the leading ::, as in ::categoryKey, while disziToChar and
// others without a namesake slot do not.
class TestDalvoHelpers : public QObject
{
    Q_OBJECT

private slots:
    void codes();
    void categoryKey_data();
    void categoryKey();
    void pointsText_data();
    void pointsText();
    void pointsFromText_data();
    void pointsFromText();
    void pointsFromTextLogsTooLarge();
    void readPoints_data();
    void readPoints();
    void timeText_data();
    void timeText();
    void dateSeconds();
    void parseDate_data();
    void parseDate();
    void brokenDownTime_data();
    void brokenDownTime();
    void sqlSafe();
    void simplifiedText_data();
    void simplifiedText();
    void blobs();
    void fromCString_data();
    void fromCString();
    void toCStringCuts();
    void stringToInt_data();
    void stringToInt();
    void fuzzyMatch_data();
    void fuzzyMatch();
    void ensureSuffix_data();
    void ensureSuffix();
};

// Codes outside the known range become a neutral value instead of an error: disziToChar(8) gives
// '0', genderToChar(3) gives '?' and genderFromChar('x') gives 0. The gender texts show that
// leading blanks are skipped and that German and English words are both taken.
void TestDalvoHelpers::codes()
{
    QCOMPARE(disziToChar(7), '7');
    QCOMPARE(disziToChar(8), '0');
    QCOMPARE(disziFromChar('3'), 3);
    QCOMPARE(disziFromChar('8'), 0);
    QCOMPARE(disziFromString(QStringLiteral("x")), 0);
    QCOMPARE(akToChar(0), '0');
    QCOMPARE(akFromString(QStringLiteral("4")), 4);
    QCOMPARE(genderToChar(2), 'w');
    QCOMPARE(genderToChar(3), '?');
    QCOMPARE(genderFromChar('M'), 1);
    QCOMPARE(genderFromChar('x'), 0);
    QCOMPARE(genderFromText(QStringLiteral("  weiblich")), 2);
    QCOMPARE(genderFromText(QStringLiteral("Female")), 2);
    QCOMPARE(genderFromText(QStringLiteral("Mann")), 1);
    QCOMPARE(genderFromText(QStringLiteral("")), 0);
}

// The expected keys all fit (diszi * 3 + gender) * 8 + ak: (7 * 3 + 2) * 8 + 7 = 191 and (1 * 3 +
// 1) * 8 + 1 = 33. With ak raised from 1 to 3 the key rises by the same 2, to 35.
void TestDalvoHelpers::categoryKey_data()
{
    QTest::addColumn<int>("diszi");
    QTest::addColumn<int>("gender");
    QTest::addColumn<int>("ak");
    QTest::addColumn<int>("key");
    QTest::newRow("7 w 7") << 7 << 2 << 7 << 191;
    QTest::newRow("1 m 1") << 1 << 1 << 1 << 33;
    QTest::newRow("1 m 3") << 1 << 1 << 3 << 35;
}

void TestDalvoHelpers::categoryKey()
{
    QFETCH(int, diszi);
    QFETCH(int, gender);
    QFETCH(int, ak);
    QFETCH(int, key);
    QCOMPARE(::categoryKey(diszi, gender, ak), key);
}

void TestDalvoHelpers::pointsText_data()
{
    QTest::addColumn<int>("hundredths");
    QTest::addColumn<QString>("text");
    QTest::newRow("positive") << 1234 << "12,34";
    QTest::newRow("small") << 5 << "0,05";
    // In integer arithmetic -50 / 100 is 0 and has no sign, so the minus must be written
    // separately or the text would read 0,50.
    QTest::newRow("small negative keeps sign") << -50 << "-0,50";
    QTest::newRow("negative") << -150 << "-1,50";
    QTest::newRow("zero") << 0 << "0,00";
    // The whole text would be -1234567,89 with eleven characters. Nine of them hold the sign,
    // seven digits and the comma, so both decimals are lost.
    QTest::newRow("cut to nine characters") << -123456789 << "-1234567,";
}

void TestDalvoHelpers::pointsText()
{
    QFETCH(int, hundredths);
    QFETCH(QString, text);
    QCOMPARE(QString::fromLatin1(::pointsText(hundredths)), text);
}

void TestDalvoHelpers::pointsFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hundredths");
    QTest::newRow("comma") << "12,34" << 1234;
    QTest::newRow("point") << "12.34" << 1234;
    QTest::newRow("one digit") << "12,3" << 1230;
    // Further digits are cut, not rounded: 12,345 stays at 1234 and does not become 1235.
    QTest::newRow("third digit ignored") << "12,345" << 1234;
    QTest::newRow("integer") << "7" << 700;
    QTest::newRow("largest") << "999,99" << 99999;
    // Grouped thousands are not understood here: the result is 1 * 100 + 50 = 150, from the digits
    // before the point and those after the comma. readPoints refuses the same kind of text.
    QTest::newRow("thousands point") << "1.000,50" << 150;
    QTest::newRow("blank after comma") << "5, 7" << 507;
    QTest::newRow("negative reads back") << "-1,50" << -150;
    // The whole part -0 is plain 0 as an integer, so the sign must come from the text itself;
    // otherwise this would read back as 50.
    QTest::newRow("negative below one") << "-0,50" << -50;
    QTest::newRow("nothing") << "" << 0;
}

void TestDalvoHelpers::pointsFromText()
{
    QFETCH(QString, text);
    QFETCH(int, hundredths);
    QCOMPARE(::pointsFromText(text.toUtf8().constData()), hundredths);
    QCOMPARE(pointsFromString(text), hundredths);
}

void TestDalvoHelpers::pointsFromTextLogsTooLarge()
{
    // The capture must exist before the call to receive its message. The returned 0 is the same as
    // for a real zero or a null pointer, so only the log shows that a number was turned down.
    TestSupport::LogCapture log;
    QCOMPARE(::pointsFromText("1000"), 0);
    QVERIFY(log.contains(QStringLiteral("invalid Punkte: 1000 -> 1000")));
    QCOMPARE(::pointsFromText(nullptr), 0);
}

// Points of an entry file are read whole: a text that is not one number in
// the files' form is refused, never read as the number at its start.
void TestDalvoHelpers::readPoints_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("hundredths");
    QTest::newRow("comma") << "655,35" << true << 65535;
    QTest::newRow("point") << "655.36" << true << 65536;
    QTest::newRow("one decimal") << "12,5" << true << 1250;
    QTest::newRow("whole") << "7" << true << 700;
    QTest::newRow("four whole digits") << "1000,00" << true << 100000;
    QTest::newRow("blanks around") << " 12,50 " << true << 1250;
    QTest::newRow("signs") << "-1" << true << -100;
    QTest::newRow("negative below one") << "-0,50" << true << -50;
    QTest::newRow("plus") << "+3,10" << true << 310;
    // A number too large for an int still counts as read and is held at the limit. The negative
    // limit is -INT_MAX rather than INT_MIN, so both ends have the same size and the result can be
    // negated without overflow.
    QTest::newRow("beyond an int") << "99999999999999,99" << true << INT_MAX;
    QTest::newRow("beyond an int, negative") << "-99999999999999" << true << -INT_MAX;
    QTest::newRow("thousands point") << "1.000,00" << false << 0;
    QTest::newRow("thousands comma") << "1,000.00" << false << 0;
    QTest::newRow("exponent") << "1e3" << false << 0;
    QTest::newRow("short exponent of a number cell") << "1e+21" << false << 0;
    QTest::newRow("letters after") << "12,5abc" << false << 0;
    QTest::newRow("third decimal") << "12,345" << false << 0;
    QTest::newRow("blank after comma") << "5, 7" << false << 0;
    QTest::newRow("mark without decimals") << "12," << false << 0;
    QTest::newRow("no whole part") << ",50" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blanks only") << "  " << false << 0;
    // These are Arabic-Indic digits, which Qt's own digit test accepts. The row makes sure that
    // only ASCII digits pass.
    QTest::newRow("other digits") << QString::fromUtf8("\u0661\u0662") << false << 0;
}

void TestDalvoHelpers::readPoints()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(int, hundredths);
    // No row expects -7, so the last comparison also proves that a refused text leaves the
    // caller's variable untouched.
    int points = -7;
    QCOMPARE(::readPoints(text, &points), read);
    QCOMPARE(points, read ? hundredths : -7);
}

void TestDalvoHelpers::timeText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "";
    QTest::newRow("negative") << -5 << "";
    QTest::newRow("seconds") << 59 << "0:59";
    // Minutes are not carried into hours, so 3600 seconds read 60:00. In the next row 754 = 12 *
    // 60 + 34 gives 12:34.
    QTest::newRow("hour") << 3600 << "60:00";
    QTest::newRow("minutes") << 754 << "12:34";
}

void TestDalvoHelpers::timeText()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(QString::fromLatin1(::timeText(seconds)), text);
}

void TestDalvoHelpers::dateSeconds()
{
    // A date stands for noon of its day: 2 January 1970 is 86400 + 43200 = 129600. The first day
    // of 1970 is the exception, because it gives 0, which also means no date and therefore does
    // not turn back into one. Earlier days are negative, so a test for a missing date must compare
    // with 0 and not with "less than 0".
    QCOMPARE(dateToSeconds(QDate(1970, 1, 1)), 0);
    QVERIFY(!secondsToDate(0).isValid());
    QCOMPARE(dateToSeconds(QDate(1970, 1, 2)), 129600);
    QCOMPARE(secondsToDate(129600), QDate(1970, 1, 2));
    QCOMPARE(dateToSeconds(QDate()), 0);
    const QDate before(1965, 3, 4);
    QVERIFY(dateToSeconds(before) < 0);
    QCOMPARE(secondsToDate(dateToSeconds(before)), before);
    QCOMPARE(secondsToDate(dateToSeconds(QDate(2026, 12, 12))), QDate(2026, 12, 12));
}

void TestDalvoHelpers::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    const QDate eve(2004, 12, 31);
    QTest::newRow("points") << "31.12.2004" << eve;
    QTest::newRow("slashes") << "31/12/2004" << eve;
    QTest::newRow("dashes") << "31-12-2004" << eve;
    QTest::newRow("year first") << "2004-12-31" << eve;
    QTest::newRow("one number") << "20041231" << eve;
    QTest::newRow("year first with points") << "2003.02.01" << QDate(2003, 2, 1);
    QTest::newRow("no year") << "31.12" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("final point after slashes") << "1/2/2003." << QDate();
    QTest::newRow("impossible") << "31.02.2004" << QDate();
    // No century is added: 99 is the year 99, not 1999.
    QTest::newRow("two-digit year taken as written") << "1.2.99" << QDate(99, 2, 1);
}

void TestDalvoHelpers::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(::parseDate(text.toUtf8().constData()), date);
    QVERIFY(!::parseDate(static_cast<const char *>(nullptr)).isValid());
}

void TestDalvoHelpers::brokenDownTime_data()
{
    QTest::addColumn<QDate>("date");
    QTest::newRow("1970-01-02") << QDate(1970, 1, 2);
    QTest::newRow("leap day") << QDate(2000, 2, 29);
    QTest::newRow("after leap day") << QDate(2024, 3, 1);
    QTest::newRow("before 1970") << QDate(1955, 7, 14);
    // Assuming a 32-bit int, these are the outermost days whose noon fits. The range runs from the
    // evening of 1901-12-13 to the early morning of 2038-01-19 in UTC, so noon on either of those
    // days is already outside it.
    QTest::newRow("earliest") << QDate(1901, 12, 14);
    QTest::newRow("latest") << QDate(2038, 1, 18);
}

void TestDalvoHelpers::brokenDownTime()
{
    QFETCH(QDate, date);
    // The bytes are kept in a variable because constData() points into them and must stay valid
    // for the call below.
    const QByteArray text = date.toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
    const int seconds = dateTextToSeconds(text.constData());
    QCOMPARE(seconds, dateToSeconds(date));
    const DalvoTm *tm = secondsToTm(seconds);
    // As in the C library's tm, years count from 1900 and months from 0: 2000-02-29 is held as
    // 100, 1 and 29.
    QCOMPARE(tm->tm_year + 1900, date.year());
    QCOMPARE(tm->tm_mon + 1, date.month());
    QCOMPARE(tm->tm_mday, date.day());
    QCOMPARE(tm->tm_hour, 12);
    // The text reader gives noon for this day too, whereas dateToSeconds gives 0 for it. That is
    // why the table, which demands equal results, starts at 1970-01-02.
    QCOMPARE(dateTextToSeconds("01.01.1970"), 43200);
    QCOMPARE(dateTextToSeconds("nonsense"), 0);
}

void TestDalvoHelpers::sqlSafe()
{
    QCOMPARE(::sqlSafe(QStringLiteral("a\"b\"c\\d&e;f")), QStringLiteral("a'b'c/d+e,f"));
    // The function writes into its argument, so this must be an array and not a pointer to a
    // literal. Each replaced mark becomes exactly one other character, so the text keeps its
    // length and needs no extra room.
    char buffer[] = "x\"\\&;";
    sqlSafeInPlace(buffer);
    QCOMPARE(QByteArray(buffer), QByteArray("x'/+,"));
    QCOMPARE(sqlSafeFromCString("M\xfcller;"), QStringLiteral("Müller,"));
    // The original text stays as it was.
    const QString original = QStringLiteral("a;b");
    QCOMPARE(::sqlSafe(original), QStringLiteral("a,b"));
    QCOMPARE(original, QStringLiteral("a;b"));
}

// The shortcut for simple texts must give exactly what simplified() gives.
void TestDalvoHelpers::simplifiedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("simple") << QStringLiteral("Anna Maria Schulz");
    QTest::newRow("one letter") << QStringLiteral("A");
    QTest::newRow("leading blank") << QStringLiteral(" Anna");
    QTest::newRow("trailing blank") << QStringLiteral("Anna ");
    QTest::newRow("only blanks") << QStringLiteral("   ");
    QTest::newRow("two blanks inside") << QStringLiteral("Anna  Maria");
    QTest::newRow("tab inside") << QStringLiteral("Anna\tMaria");
    QTest::newRow("newline at end") << QStringLiteral("Anna\n");
    // simplified() treats the no-break space as white space and turns it into a blank. A shortcut
    // that looked only for ASCII white space would wrongly pass this text through unchanged.
    QTest::newRow("no-break space") << QStringLiteral("Anna\u00a0Maria");
    QTest::newRow("blank before tab") << QStringLiteral("a \tb");
}

void TestDalvoHelpers::simplifiedText()
{
    QFETCH(QString, text);
    QCOMPARE(::simplifiedText(text), text.simplified());
}

// An empty array has a text form of its own, and both that text and a null string decode to an
// empty array. Text that holds no usable blob does the same, so callers cannot tell damaged data
// from empty data by the result.
void TestDalvoHelpers::blobs()
{
    QCOMPARE(encodeBlob(QByteArray()), QStringLiteral("AAAAAA=="));
    QVERIFY(decodeBlob(QStringLiteral("AAAAAA==")).isEmpty());
    QVERIFY(decodeBlob(QString()).isEmpty());
    const QByteArray data(5000, 'x');
    QCOMPARE(decodeBlob(encodeBlob(data)), data);
    QVERIFY(decodeBlob(QStringLiteral("bm90IHppcA==")).isEmpty());
}

void TestDalvoHelpers::fromCString_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("text");
    QTest::newRow("latin-1 umlaut") << QByteArray("M\xfcller") << -1 << "Müller";
    QTest::newRow("utf-8 umlaut") << QByteArray("M\xc3\xbcller") << -1 << "Müller";
    // A lone lead byte is not valid UTF-8, so the whole text is read as Latin-1, where 0xC3 is one
    // character. A length of -1 means up to the terminating zero; a given length is an upper
    // bound, and a zero byte inside it still ends the text.
    QTest::newRow("cut utf-8 falls back") << QByteArray("M\xc3") << -1 << "M\u00c3";
    QTest::newRow("length") << QByteArray("abcdef") << 3 << "abc";
    QTest::newRow("nul inside length") << QByteArray("ab\0cd", 5) << 5 << "ab";
}

void TestDalvoHelpers::fromCString()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, length);
    QFETCH(QString, text);
    QCOMPARE(::fromCString(bytes.constData(), length), text);
    QVERIFY(::fromCString(nullptr).isEmpty());
}

void TestDalvoHelpers::toCStringCuts()
{
    char buffer[4];
    // Four bytes hold three characters and the terminating zero, so abcdef is cut to abc.
    QCOMPARE(QByteArray(toCString(buffer, QStringLiteral("abcdef"), sizeof buffer)),
             QByteArray("abc"));
    QCOMPARE(toCString(nullptr, QStringLiteral("x"), 4), static_cast<char *>(nullptr));
}

void TestDalvoHelpers::stringToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "42" << 42;
    QTest::newRow("blanks and sign") << "  -17x" << -17;
    QTest::newRow("no digit") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("ends at a non-ASCII letter") << QStringLiteral("12\u00e43") << 12;
    QTest::newRow("full-width digits") << QStringLiteral("\uff11\uff12") << 0;
}

void TestDalvoHelpers::stringToInt()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(::stringToInt(text), value);
}

void TestDalvoHelpers::fuzzyMatch_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<double>("threshold");
    QTest::addColumn<bool>("match");
    QTest::newRow("case only, 80") << "RSV Musterstadt" << "rsv musterstadt" << 80.0 << true;
    // Differences in case still lower the score although the comparison is called with
    // Qt::CaseInsensitive: the same pair passes at 80 and fails at 100.
    QTest::newRow("case only, 100") << "RSV Musterstadt" << "rsv musterstadt" << 100.0 << false;
    QTest::newRow("different") << "RSV Musterstadt" << "TSV Beispielheim" << 80.0 << false;
    QTest::newRow("empty") << "" << "x" << 0.0 << false;
}

void TestDalvoHelpers::fuzzyMatch()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(double, threshold);
    QFETCH(bool, match);
    TestSupport::LogCapture log;
    QCOMPARE(::fuzzyMatch(a, b, threshold, 3, Qt::CaseInsensitive), match);
    // A comparison that finds nothing is no line of the log.
    QCOMPARE(log.contains(QStringLiteral("MATCH=")), match);
}

void TestDalvoHelpers::ensureSuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("result");
    QTest::newRow("added") << "daten" << "daten.ldb";
    QTest::newRow("upper case kept") << "daten.LDB" << "daten.LDB";
    QTest::newRow("other suffix") << "daten.ldb.bak" << "daten.ldb.bak.ldb";
    QTest::newRow("suffix alone") << "ldb" << "ldb";
}

void TestDalvoHelpers::ensureSuffix()
{
    // QFETCH makes a local copy, which ensureSuffix changes in place. Only the end of the name
    // counts, without regard to case, so daten.ldb.bak gets a second .ldb.
    QFETCH(QString, name);
    QFETCH(QString, result);
    ::ensureSuffix(name, QStringLiteral("ldb"));
    QCOMPARE(name, result);
}

// Supplies main(). The moc output has to be included after it because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(TestDalvoHelpers)
#include "TestDalvoHelpers.moc"
