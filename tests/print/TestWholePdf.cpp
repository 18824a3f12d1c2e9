// When a PDF file counts as whole: Qt's PDF engine leaves a cut or empty
// file on a full disk and says nothing, so the file itself is judged before
// it replaces the user's file.

#include "print/WholePdf.h"
#include "TestSupport.h"

#include <QtTest>

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

class TestWholePdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void isWhole_data();
    void isWhole();
    void printerNotPaintedOnIsTold_data();
    void printerNotPaintedOnIsTold();

private:
    TestSupport::TempDir m_dir;
    QByteArray m_pdf;
};

void TestWholePdf::initTestCase()
{
    const QString file = m_dir.path(QStringLiteral("whole.pdf"));
    {
        QPdfWriter writer(file);
        QPainter painter(&writer);
        for (int page = 1; page <= 3; ++page) {
            if (page > 1)
                writer.newPage();
            painter.drawText(QRect(0, 0, 4000, 4000), Qt::AlignCenter, QStringLiteral("Seite %1").arg(page));
        }
    }
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    m_pdf = pdf.readAll();
    QVERIFY(m_pdf.size() > 8192);
}

void TestWholePdf::isWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("whole");
    QByteArray gap = m_pdf;
    gap.remove(m_pdf.size() / 3, 4096);
    QTest::newRow("whole") << m_pdf << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("cut after 4096 bytes") << m_pdf.left(4096) << false;
    QTest::newRow("cut in the trailer") << m_pdf.left(m_pdf.size() - 3) << false;
    QTest::newRow("a block lost before the trailer") << gap << false;
}

void TestWholePdf::isWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);
    const QString file = m_dir.path(QStringLiteral("judged.pdf"));
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    QCOMPARE(pdf.write(bytes), qint64(bytes.size()));
    pdf.close();
    QCOMPARE(WholePdf::isWhole(file), whole);
}

// A printer that cannot be painted on is no print: the paint that begins
// on it fails with a reason the user can act on, and nothing is written.
void TestWholePdf::printerNotPaintedOnIsTold_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("told");
    QTest::newRow("no printer and no file") << int(QPrinter::NativeFormat) << QString() << "Der Drucker";
    QTest::newRow("PDF without a file") << int(QPrinter::PdfFormat) << QString() << "Der Drucker";
}

void TestWholePdf::printerNotPaintedOnIsTold()
{
    QFETCH(int, format);
    QFETCH(QString, file);
    QFETCH(QString, told);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::OutputFormat(format));
    printer.setOutputFileName(file);
    bool begun = true;
    const auto paint = [&printer, &begun](QString *reason) {
        QPainter painter;
        begun = WholePdf::begin(&painter, &printer, reason);
        return begun;
    };
    QString reason;
    bool painted = true;
    QVERIFY(!WholePdf::printChecked(&printer, paint, &reason, &painted));
    QVERIFY(!begun);
    QVERIFY(!painted);
    QVERIFY2(reason.startsWith(told), qPrintable(reason));
}

QTEST_MAIN(TestWholePdf)
#include "TestWholePdf.moc"
