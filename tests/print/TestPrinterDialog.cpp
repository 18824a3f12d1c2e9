// The printer dialog with its dialogs scripted: the "no printer" warning for
// a dialog that closes at once, output to a file as a PDF export, and the
// printer's standard state around every run.

#include "print/PrinterDialog.h"
#include "files/Clock.h"
#include "TestSupport.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QtTest>

namespace {

// Answers the print dialog after a given time, optionally as if the user
// had chosen output to a file, and answers the file dialog with a name.
class ScriptedRunner : public PrinterDialog::Runner
{
public:
    // Installs itself on construction and keeps the runner that was set before, which the
    // destructor puts back. It therefore has to exist before exec() is called and live until
    // exec() has returned.
    ScriptedRunner() { previous = PrinterDialog::setRunner(this); }
    ~ScriptedRunner() override { PrinterDialog::setRunner(previous); }

    // The copy count and first page are recorded before the script changes them, so copiesSeen and
    // fromSeen show the state in which the dialog was handed over.
    int runPrintDialog(QPrintDialog *dialog) override
    {
        dialogs << dialog;
        copiesSeen << dialog->printer()->copyCount();
        fromSeen << dialog->printer()->fromPage();
        // These settings play the user's choices and at the same time dirty the printer: a second
        // run that saw 3 copies or a first page of 2 would prove that nothing was reset in
        // between.
        dialog->printer()->setCopyCount(3);
        dialog->printer()->setFromTo(2, 4);
        dialog->printer()->setFullPage(true);
        if (!toFile.isEmpty())
            dialog->printer()->setOutputFileName(toFile);
        // Time passes by moving the clock, not by waiting, so a row can sit exactly on the limit,
        // such as 199 against 200 ms.
        Clock::advanceMs(elapsedMs);
        return result;
    }
    QString saveFileName(QWidget *, const QString &caption, const QString &start, const QString &filter) override
    {
        // One string per question, as caption|start|filter, lets a test compare all three at once
        // and count the questions.
        asked << caption + QLatin1Char('|') + start + QLatin1Char('|') + filter;
        return chosen;
    }

    int result = 0;
    int elapsedMs = 0;
    QString toFile;
    QString chosen;
    QList<QPrintDialog *> dialogs;
    QList<int> copiesSeen;
    QList<int> fromSeen;
    QStringList asked;
    PrinterDialog::Runner *previous = nullptr;
};

} // namespace

class TestPrinterDialog : public QObject
{
    Q_OBJECT

private slots:
    void exec_data();
    void exec();
    void secondRunReusesDialogAndResets();
};

void TestPrinterDialog::exec_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<QString>("toFile");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<QString>("outputFile");

    // This row and the next enclose the limit: the same rejected result warns after 199 ms and
    // stays quiet after 200 ms.
    QTest::newRow("closed within 199 ms warns") << 0 << 199 << "" << "" << 0 << true << "";
    QTest::newRow("cancelled after 200 ms is quiet") << 0 << 200 << "" << "" << 0 << false << "";
    QTest::newRow("accepted at once is no warning") << 1 << 10 << "" << "" << 1 << false << "";
    QTest::newRow("to file without suffix gets .pdf") << 1 << 900 << "/tmp/a.pdf" << "/tmp/out/sheet" << 1 << false
                                                      << "/tmp/out/sheet.pdf";
    QTest::newRow("to file with another suffix keeps it")
        << 1 << 900 << "/tmp/a.pdf" << "/tmp/out/sheet.PS" << 1 << false << "/tmp/out/sheet.PS";
    // An empty answer cancels the export: exec() gives 0 although the print dialog was accepted,
    // and the printer keeps the name set there.
    QTest::newRow("file dialog cancelled prints nothing") << 1 << 900 << "/tmp/a.pdf" << "" << 0 << false
                                                          << "/tmp/a.pdf";
}

void TestPrinterDialog::exec()
{
    QFETCH(int, result);
    QFETCH(int, elapsedMs);
    QFETCH(QString, toFile);
    QFETCH(QString, chosen);
    QFETCH(int, expected);
    QFETCH(bool, warned);
    QFETCH(QString, outputFile);

    TestSupport::FixedClock clock(QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
    TestSupport::ScriptedDialogs boxes;
    ScriptedRunner runner;
    runner.result = result;
    runner.elapsedMs = elapsedMs;
    runner.toFile = toFile;
    runner.chosen = chosen;
    QPrinter printer(QPrinter::HighResolution);
    // Letter and full page differ from the A4 and non-full-page state checked at the end, so an
    // untouched printer fails. The runner sets full page once more, so the state must also be
    // restored after the dialog.
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setFullPage(true);
    PrinterDialog dialog(&printer, nullptr);

    QCOMPARE(dialog.exec(), expected);
    QCOMPARE(boxes.count(), warned ? 1 : 0);
    if (warned) {
        QVERIFY(boxes.lastText().contains(QStringLiteral("kein oder kein Standarddrucker")));
        QCOMPARE(boxes.lastTitle(), dialog.printDialog()->windowTitle());
        QCOMPARE(boxes.requests.last().icon, QMessageBox::Warning);
    }
    QCOMPARE(runner.asked.size(), toFile.isEmpty() ? 0 : 1);
    if (!toFile.isEmpty()) {
        // The file dialog has to start from the name that the print dialog left in the printer.
        QCOMPARE(runner.asked.first(), QStringLiteral("Export to PDF|%1|*.pdf").arg(toFile));
        QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
    }
    QCOMPARE(printer.outputFileName(), outputFile);
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
    QVERIFY(!printer.fullPage());
    QCOMPARE(printer.creator(), QStringLiteral("Tessro"));
}

void TestPrinterDialog::secondRunReusesDialogAndResets()
{
    TestSupport::FixedClock clock(QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
    TestSupport::ScriptedDialogs boxes;
    ScriptedRunner runner;
    runner.result = 1;
    runner.elapsedMs = 500;
    QPrinter printer(QPrinter::HighResolution);
    // Leftovers from before the first run: 5 copies and page 3 must not reach the dialog, just as
    // the runner's 3 copies and pages 2 to 4 must not reach the second one. Both runs are to see 1
    // copy and first page 0.
    printer.setCopyCount(5);
    printer.setFromTo(3, 3);
    PrinterDialog dialog(&printer, nullptr);

    QCOMPARE(dialog.exec(), 1);
    QCOMPARE(dialog.exec(), 1);
    QCOMPARE(runner.dialogs.size(), 2);
    // Equal pointers show that the second exec() used the same dialog object.
    QCOMPARE(runner.dialogs.at(0), runner.dialogs.at(1));
    QCOMPARE(runner.copiesSeen, (QList<int>{1, 1}));
    QCOMPARE(runner.fromSeen, (QList<int>{0, 0}));
}

QTEST_MAIN(TestPrinterDialog)
#include "TestPrinterDialog.moc"
