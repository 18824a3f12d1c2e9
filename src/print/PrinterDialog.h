#pragma once
// The one place where the user chooses a printer. It puts the caller's
// printer into the program's standard state around the toolkit's print
// dialog, turns output to a file into a PDF export, and takes a dialog that
// closes almost at once as the sign that no printer is set up.

#include <QObject>
#include <QString>

class QPrintDialog;
class QPrinter;
class QWidget;

class PrinterDialog : public QObject
{
    Q_OBJECT

public:
    // The modal runs of the print dialog and of the file dialog. The program
    // shows the real dialogs; tests install a runner that answers them.
    class Runner
    {
    public:
        virtual ~Runner() = default;
        virtual int runPrintDialog(QPrintDialog *dialog) = 0;
        virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &start,
                                     const QString &filter) = 0;
    };

    // A rejection faster than this means the dialog could not open.
    static constexpr int noPrinterMs = 200;

    PrinterDialog(QPrinter *printer, QWidget *parent);
    ~PrinterDialog() override;

    // 1 when the user chose to print, else 0.
    int exec();
    QPrintDialog *printDialog() const { return m_dialog; }

    // Installs a runner (nullptr restores the real dialogs); returns the previous one.
    static Runner *setRunner(Runner *runner);

private:
    void resetPrinter();
    void standardState();
    bool choosePdfFile();

    QPrinter *m_printer;
    QWidget *m_parent;
    QPrintDialog *m_dialog = nullptr;
};
