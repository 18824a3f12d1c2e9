/*
 * Checks the text rules for a single figure number, the program that holds figures by position,
 * and the comparison of catalogue figures. A program takes its discipline from its figures and
 * gives it up with the last one, so the setFigure tests depend on the order of their calls. The
 * checksum tests pin exact values and show which parts of a program enter them.
 */
#include "rulebook/ACFigure.h"
#include "registration/FigureProgram.h"
#include "TestSupport.h"

#include <QtTest>

class TestFigureValues : public QObject
{
    Q_OBJECT

private slots:
    void validity_data();
    void validity();
    void disciplineAndNumber_data();
    void disciplineAndNumber();
    void checksumWorkedExample();
    void checksumIgnoresGapsAndDisciplineDigit();
    void checksumOfLongCodeUsesLow16Bits();
    void atOutsideLogsNullFigure_data();
    void atOutsideLogsNullFigure();
    void setFigureForeignDiscipline();
    void setFigureReleasesDisciplineWithLastFigure();
    void setEmptyOrInvalidText_data();
    void setEmptyOrInvalidText();
    void setFigureOutsideChangesNothing();
    void catalogueFiguresCompareByNumber();
};

// A valid text has a discipline digit, three more digits, one lower-case letter and optionally a
// second letter that must be a. The whole text has to match, so a leading zero or trailing blank
// already spoils it.
void TestFigureValues::validity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("1001a") << "1001a" << true;
    QTest::newRow("1001aa") << "1001aa" << true;
    QTest::newRow("1001ba") << "1001ba" << true;
    QTest::newRow("4123b") << "4123b" << true;
    QTest::newRow("7999z") << "7999z" << true;
    QTest::newRow("second letter not a") << "1001ab" << false;
    QTest::newRow("discipline digit 3") << "3001a" << false;
    QTest::newRow("discipline digit 8") << "8001a" << false;
    QTest::newRow("upper case") << "1001A" << false;
    QTest::newRow("no letter") << "1001" << false;
    QTest::newRow("leading zero") << "01001a" << false;
    QTest::newRow("trailing blank") << "1001a " << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("third letter") << "1001aaa" << false;
}

void TestFigureValues::validity()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isValidFigureNumber(text), valid);
    const FigureNumber figure(text);
    QCOMPARE(figure.isSet(), valid);
    // Rejected text is not kept: the figure stays unset and returns an empty string.
    QCOMPARE(figure.text(), valid ? text : QString());
}

void TestFigureValues::disciplineAndNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("discipline");
    QTest::addColumn<int>("number");
    // The number includes the discipline digit, while the letters are dropped: 5123c gives 5 and
    // 5123. An unset figure gives 0 for both.
    QTest::newRow("5123c") << "5123c" << 5 << 5123;
    QTest::newRow("2001a") << "2001a" << 2 << 2001;
    QTest::newRow("1145ba") << "1145ba" << 1 << 1145;
    QTest::newRow("empty") << "" << 0 << 0;
}

void TestFigureValues::disciplineAndNumber()
{
    QFETCH(QString, text);
    const FigureNumber figure(text);
    QTEST(figure.discipline(), "discipline");
    QTEST(figure.number(), "number");
}

// The checksum is printed on every sheet and exchanged in files, so each
// register value of the documented example is checked on the way.
void TestFigureValues::checksumWorkedExample()
{
    FigureProgram program;
    QVERIFY(program.setFigure(0, QStringLiteral("1001a")));
    // The checksum of a shorter program is the register value on the way to the longer one, so
    // reading it after each figure shows at which figure a deviation begins.
    QCOMPARE(program.checksum(), 0x9B00A918u);
    QVERIFY(program.setFigure(1, QStringLiteral("1012c")));
    QCOMPARE(program.checksum(), 0x511121AFu);
    // Position 2 stays empty on purpose; the gap must not feed anything into the register.
    QVERIFY(program.setFigure(3, QStringLiteral("1145ba")));
    QCOMPARE(program.checksum(), 0x76671BC6u);
    // The printed form always has eight digits, which matters for small values: 0 becomes
    // 00000000.
    QCOMPARE(QString::asprintf("%08X", program.checksum()), QStringLiteral("76671BC6"));

    program.clear();
    QCOMPARE(program.checksum(), 0u);
    QCOMPARE(QString::asprintf("%08X", program.checksum()), QStringLiteral("00000000"));
}

void TestFigureValues::checksumIgnoresGapsAndDisciplineDigit()
{
    FigureProgram atStart;
    atStart.setFigure(0, QStringLiteral("1001a"));
    FigureProgram inMiddle;
    // Only the order of the set figures counts, so 1001a gives the same value at position 16 as at
    // 0.
    inMiddle.setFigure(16, QStringLiteral("1001a"));
    QCOMPARE(inMiddle.checksum(), 0x9B00A918u);
    QCOMPARE(inMiddle.checksum(), atStart.checksum());

    // 2001a and 1001a share a checksum, so it cannot tell apart programs that differ only in the
    // discipline digit.
    FigureProgram pair;
    pair.setFigure(0, QStringLiteral("2001a"));
    QCOMPARE(pair.checksum(), atStart.checksum());
}

// 1999za: (999 * 25 + 25) * 25 = 625000, of which 35176 is fed in.
void TestFigureValues::checksumOfLongCodeUsesLow16Bits()
{
    FigureProgram longCode;
    longCode.setFigure(0, QStringLiteral("1999za"));
    // Recomputes the value bit by bit, independent of the class. 625000 exceeds 16 bits, and
    // taking off 9 * 65536 leaves 35176.
    quint32 reg = 0;
    quint32 code = 35176;
    for (int step = 0; step < 16; ++step) {
        // The bit must be taken before either value is shifted. 35176 is divisible by 8 but not by
        // 16, so three steps leave the register at 0 and the fourth sets it to the constant.
        const quint32 bit = (reg ^ code) & 1u;
        reg >>= 1;
        if (bit)
            reg ^= 0xEDB88320u;
        code >>= 1;
    }
    QCOMPARE(longCode.checksum(), reg);
}

void TestFigureValues::atOutsideLogsNullFigure_data()
{
    QTest::addColumn<int>("index");
    // One index on each side of the valid range.
    QTest::newRow("30") << 30;
    QTest::newRow("-1") << -1;
}

void TestFigureValues::atOutsideLogsNullFigure()
{
    QFETCH(int, index);
    FigureProgram program;
    program.setFigure(0, QStringLiteral("1001a"));
    // Reading outside must not fail hard: the caller gets an unset figure and the log a message,
    // so the capture is set up before the access.
    TestSupport::LogCapture log;
    QVERIFY(!program.at(index).isSet());
    QVERIFY(log.contains(QStringLiteral("return Null figure")));
}

void TestFigureValues::setFigureForeignDiscipline()
{
    FigureProgram program;
    program.setFigure(0, QStringLiteral("1001a"));
    program.setFigure(1, QStringLiteral("1002a"));
    QVERIFY(!program.fitsDiscipline(FigureNumber(QStringLiteral("4001a"))));
    // A refused figure still empties its position: 1002a is gone afterwards. The discipline
    // remains 1 because 1001a is still at position 0.
    QVERIFY(!program.setFigure(1, QStringLiteral("4001a")));
    QVERIFY(!program.at(1).isSet());
    QCOMPARE(program.discipline, 1);
    QVERIFY(program.at(0) == QStringLiteral("1001a"));
}

void TestFigureValues::setFigureReleasesDisciplineWithLastFigure()
{
    FigureProgram program;
    program.setFigure(0, QStringLiteral("1001a"));
    // The refused call removes the only figure, which frees the discipline. That is why the
    // identical call succeeds the second time, now setting discipline 4.
    QVERIFY(!program.setFigure(0, QStringLiteral("4001a")));
    QVERIFY(program.isEmpty());
    QCOMPARE(program.discipline, 0);
    QVERIFY(program.setFigure(0, QStringLiteral("4001a")));
    QCOMPARE(program.discipline, 4);
}

void TestFigureValues::setEmptyOrInvalidText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("invalid") << QStringLiteral("xyz");
}

void TestFigureValues::setEmptyOrInvalidText()
{
    QFETCH(QString, text);
    FigureProgram program;
    // On a new program, text without a valid figure is accepted and leaves the position empty.
    QVERIFY(program.setFigure(5, text));

    program.setFigure(0, QStringLiteral("1001a"));
    program.setFigure(5, QStringLiteral("1005a"));
    // With figures of discipline 1 in place the same text returns false, yet position 5 is
    // cleared. A false result therefore does not mean that the program is unchanged.
    QVERIFY(!program.setFigure(5, text));
    QVERIFY(!program.at(5).isSet());
    QCOMPARE(program.discipline, 1);
}

void TestFigureValues::setFigureOutsideChangesNothing()
{
    FigureProgram program;
    program.setFigure(0, QStringLiteral("1001a"));
    const FigureProgram before = program;
    // An index outside the range is the case where a refusal leaves everything as it was, and the
    // list must not grow to fit it.
    QVERIFY(!program.setFigure(30, QStringLiteral("1002a")));
    QVERIFY(!program.setFigure(-1, QStringLiteral("1002a")));
    QVERIFY(program == before);
    QCOMPARE(program.figures.size(), FigureProgram::Size);
}

void TestFigureValues::catalogueFiguresCompareByNumber()
{
    ACFigure a;
    a.number.set(QStringLiteral("1001a"));
    a.text = QStringLiteral("Reitsitz");
    a.points = 1.5;
    ACFigure b = a;
    b.text = QStringLiteral("anders");
    b.points = 2.0;
    // Equality looks at the number alone, so different text and points do not matter.
    QVERIFY(a == b);
    // The empty figure in front must not match, which makes 1 the expected index. A lookup thus
    // needs only the number filled in.
    ACFigureList list{ACFigure(), b};
    QCOMPARE(list.indexOf(a), 1);
    QVERIFY(a.isValid());
    a.clear();
    QVERIFY(!a.isValid());
}

QTEST_MAIN(TestFigureValues)
#include "TestFigureValues.moc"
