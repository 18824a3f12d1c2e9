#pragma once
// Accepts every import file dialog the program shows, with that file chosen
// and the interactive switch as given.

#include "exchange/DateiDialog.h"

#include <QApplication>
#include <QObject>
#include <QString>
#include <QTimer>

class FileDialogAnswer
{
public:
    explicit FileDialogAnswer(const QString &file, bool interactive = false)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, file, interactive] {
            auto *dialog = qobject_cast<DateiDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->setFilename(file);
            if (interactive)
                dialog->setInteractive(true);
            ++accepted;
            dialog->accept();
        });
        m_timer.start(20);
    }

    int accepted = 0;

private:
    QTimer m_timer;
};
