// When a PDF file counts as whole: Qt's PDF engine leaves a cut or empty
// file on a full disk and says nothing, so the file itself is judged before
// it replaces the user's file.

#include "print/WholePdf.h"
#include "TestSupport.h"

#include <QtTest>

#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>

namespace {

// A printer whose job goes to an engine of the test's own (a real printer's
// job in a test without printers): it records what is done to the job.
class RecordingPrinter : public QPrinter
{
    class Engine : public QPaintEngine, public QPrintEngine
    {
    public:
        QStringList calls;
        bool begin(QPaintDevice *) override { calls << QStringLiteral("begin"); return true; }
        bool end() override { calls << QStringLiteral("end"); return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        Type type() const override { return QPaintEngine::User; }
        void setProperty(PrintEnginePropertyKey, const QVariant &) override {}
        QVariant property(PrintEnginePropertyKey) const override { return QVariant(); }
        bool newPage() override { return true; }
        bool abort() override { calls << QStringLiteral("abort"); return true; }
        int metric(QPaintDevice::PaintDeviceMetric metric) const override
        {
            return metric == QPaintDevice::PdmDepth ? 32 : 100;
        }
        QPrinter::PrinterState printerState() const override { return QPrinter::Idle; }
    };

public:
    RecordingPrinter() { setEngines(&m_engine, &m_engine); }
    QStringList calls() const { return m_engine.calls; }

private:
    Engine m_engine;
};

} // namespace

class TestWholePdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void isWhole_data();
    void isWhole();
    void printerNotPaintedOnIsTold_data();
    void printerNotPaintedOnIsTold();
    void failedPaintAbortsPrinterJob_data();
    void failedPaintAbortsPrinterJob();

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

void TestWholePdf::failedPaintAbortsPrinterJob_data()
{
    QTest::addColumn<bool>("paintSucceeds");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("painted") << true << QStringList{"begin", "end"};
    QTest::newRow("a read failed while painting") << false << QStringList{"begin", "abort", "end"};
}

// Nothing of a failed paint comes out of a printer: its job is aborted
// before the painter ends it.
void TestWholePdf::failedPaintAbortsPrinterJob()
{
    QFETCH(bool, paintSucceeds);
    QFETCH(QStringList, calls);
    RecordingPrinter printer;
    QString reason;
    const bool printed = WholePdf::paintPages(
        &printer,
        [paintSucceeds](QPainter *, QString *why) {
            if (!paintSucceeds)
                *why = QStringLiteral("nicht gelesen");
            return paintSucceeds;
        },
        &reason);
    QCOMPARE(printed, paintSucceeds);
    QCOMPARE(printer.calls(), calls);
    if (!paintSucceeds)
        QCOMPARE(reason, QStringLiteral("nicht gelesen"));
}

QTEST_MAIN(TestWholePdf)
#include "TestWholePdf.moc"
