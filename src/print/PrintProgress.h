#pragma once
// The progress of a long print or preview (sheet n of N) in a modal dialog
// with a cancel, shown once the work looks like taking more than half a
// second. While it is shown, a step now and then turns the event loop, so
// that the windows are redrawn and the cancel is heard; the work asks at
// each step whether to go on. A step after the user's cancel, or after the
// program has been asked to end, says to stop.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

class PrintProgress
{
    Q_DECLARE_TR_FUNCTIONS(PrintProgress)

public:
    // label holds %1 for the step and %2 for the number of steps.
    PrintProgress(const QString &label, int total, QWidget *parent = nullptr);
    ~PrintProgress();
    PrintProgress(const PrintProgress &) = delete;
    PrintProgress &operator=(const PrintProgress &) = delete;

    // Step number (counted from 1) is about to be done; false when the work
    // is to stop there.
    [[nodiscard]] bool step(int number);
    // Whether the work was stopped by the user or by the program's end.
    bool stopped() const { return m_stopped; }

    // Printing the chosen score sheets; previewing them.
    static QString printingLabel();
    static QString previewLabel();

private:
    const QString m_label;
    const int m_total;
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceStep;
    bool m_stopped = false;
};
