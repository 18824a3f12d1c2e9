#pragma once
// The small window that shows the progress of an update download.

#include <QWidget>

class QProgressBar;

class ProgressWindow : public QWidget
{
    Q_OBJECT

public:
    ProgressWindow();

    // A busy indicator instead of a filled bar.
    void setBusy(int value);
    void setMaximum(int maximum);

    QProgressBar *bar = nullptr;
};
