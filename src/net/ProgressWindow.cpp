/*
 * Lays out a text above a progress bar, which callers reach directly through the public pointer.
 */
#include "net/ProgressWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

ProgressWindow::ProgressWindow()
{
    setWindowTitle(tr("Aktualisierung herunterladen"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Die benötigte Datei wird heruntergeladen.<br>Dies kann etwas dauern..."),
                                 this));
    layout->addSpacing(10);
    bar = new QProgressBar(this);
    layout->addWidget(bar);
}

void ProgressWindow::setBusy(int value)
{
    bar->setValue(value);
    bar->reset();
    bar->setRange(0, 0);
}

void ProgressWindow::setMaximum(int maximum)
{
    // A total of 0 or less gives nothing to fill; a later positive maximum ends the busy display
    // again.
    if (maximum <= 0) {
        setBusy(maximum);
        return;
    }
    bar->setMaximum(maximum);
}
