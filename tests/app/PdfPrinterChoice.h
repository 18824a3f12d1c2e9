#pragma once
// Answers the printer dialog as a user who prints into a PDF file, and notes
// what is wrong with each printer dialog as a window. With a clock of its
// own, every dialog is answered a second after the one before, as a person
// would; without, the test's own clock stays as it is.

#include "TestSupport.h"
#include "WindowCheck.h"
#include "print/PrinterDialog.h"

#include <QDateTime>
#include <QPrintDialog>
#include <QPrinter>
#include <QString>
#include <QStringList>

#include <memory>

class PdfPrinterChoice : public PrinterDialog::Runner
{
public:
    enum Clock { OwnClock, TestsClock };

    explicit PdfPrinterChoice(const QString &file, Clock clock = OwnClock) : m_file(file)
    {
        if (clock == OwnClock)
            m_clock.reset(new TestSupport::FixedClock(QDateTime::currentDateTime()));
        m_previous = PrinterDialog::setRunner(this);
    }
    ~PdfPrinterChoice() override { PrinterDialog::setRunner(m_previous); }
    PdfPrinterChoice(const PdfPrinterChoice &) = delete;
    PdfPrinterChoice &operator=(const PdfPrinterChoice &) = delete;

    int runPrintDialog(QPrintDialog *dialog) override
    {
        const QString wrong = TestSupport::windowFaults(dialog);
        if (!wrong.isEmpty())
            faults << wrong;
        if (m_clock)
            m_clock->advanceMs(1000);
        dialog->printer()->setOutputFileName(m_file);
        return QDialog::Accepted;
    }
    QString saveFileName(QWidget *, const QString &, const QString &start, const QString &) override { return start; }

    QStringList faults;

private:
    QString m_file;
    std::unique_ptr<TestSupport::FixedClock> m_clock;
    PrinterDialog::Runner *m_previous = nullptr;
};
