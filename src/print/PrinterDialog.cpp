/*
 * Lets the user choose the output for a borrowed printer and leaves that printer ready for the
 * caller's job. exec clears the settings of the last run, shows the dialog through the installed
 * runner, restores the standard page setup and, for output to a file, asks for the PDF name. The
 * runner is shared by all instances.
 */
#include "print/PrinterDialog.h"

#include "files/Clock.h"
#include "files/Dialogs.h"

#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

namespace {

class ModalRunner : public PrinterDialog::Runner
{
public:
    int runPrintDialog(QPrintDialog *dialog) override { return dialog->exec(); }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &start,
                         const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, start, filter);
    }
};

ModalRunner modalRunner;
PrinterDialog::Runner *installedRunner = &modalRunner;

} // namespace

PrinterDialog::PrinterDialog(QPrinter *printer, QWidget *parent)
    : QObject(nullptr), m_printer(printer), m_parent(parent)
{
}

PrinterDialog::~PrinterDialog()
{
    delete m_dialog;
}

PrinterDialog::Runner *PrinterDialog::setRunner(Runner *runner)
{
    // The built-in runner is reported as nullptr, so handing the result back to setRunner restores
    // what was there. The runner is not owned and must live as long as it is installed.
    Runner *previous = installedRunner == &modalRunner ? nullptr : installedRunner;
    installedRunner = runner ? runner : &modalRunner;
    return previous;
}

int PrinterDialog::exec()
{
    resetPrinter();
    if (!m_dialog)
        m_dialog = new QPrintDialog(m_printer, m_parent);
    const QDateTime started = Clock::now();
    int result = installedRunner->runPrintDialog(m_dialog);
    if (result != QDialog::Accepted && started.msecsTo(Clock::now()) < noPrinterMs) {
        DialogRequest request;
        request.title = m_dialog->windowTitle();
        request.text = tr("Der Druckerdialog konnte nicht geöffnet werden.<br><br>"
                          "Wahrscheinlich ist auf dem Computer <b>kein oder kein Standarddrucker</b> eingerichtet.");
        request.icon = QMessageBox::Warning;
        request.buttons = QMessageBox::Ok;
        request.defaultButton = QMessageBox::Ok;
        Dialogs::show(request);
    }
    standardState();
    // resetPrinter emptied the name, so one found here was set during the dialog. Cancelling the
    // file choice turns an accepted dialog into 0.
    if (!m_printer->outputFileName().isEmpty() && !choosePdfFile())
        result = 0;
    return result == QDialog::Accepted ? 1 : 0;
}

void PrinterDialog::resetPrinter()
{
    m_printer->setOutputFormat(QPrinter::NativeFormat);
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setCopyCount(1);
    // From 0 to 0 means no page range: the whole document.
    m_printer->setFromTo(0, 0);
    m_printer->setOutputFileName(QString());
}

// Runs after the dialog, in which the user may have picked another paper size.
void PrinterDialog::standardState()
{
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setFullPage(false);
    m_printer->setCreator(QStringLiteral("Tessro"));
}

bool PrinterDialog::choosePdfFile()
{
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    qDebug("PrintDialog: setting outputformat to PDF");
    QString name = installedRunner->saveFileName(m_parent, QStringLiteral("Export to PDF"),
                                                 m_printer->outputFileName(), QStringLiteral("*.pdf"));
    if (name.isEmpty())
        return false;
    // "list" becomes "list.pdf", while "list.txt" keeps its suffix and is still written as PDF.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".pdf");
    m_printer->setOutputFileName(name);
    return true;
}
