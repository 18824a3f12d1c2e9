#pragma once
// Accepts every import file dialog the program shows, with that file chosen,
// the interactive switch as given and, unless 0, the format.

#include "exchange/DateiDialog.h"
#include "widgets/DalvoDBSelector.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Answers the file dialog of "Datei > Öffnen", run through the dialog seam,
// with the file; any other dialog is rejected.
inline std::function<int(QDialog *)> chooseFile(const QString &path)
{
    return [path](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        if (!files)
            return int(QDialog::Rejected);
        files->selectFile(path);
        return int(QDialog::Accepted);
    };
}

class FileDialogAnswer
{
public:
    explicit FileDialogAnswer(const QString &file, bool interactive = false, int format = 0)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, file, interactive, format] {
            auto *dialog = qobject_cast<DateiDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->setFilename(file);
            if (interactive)
                dialog->setInteractive(true);
            if (format)
                dialog->findChild<DalvoDBSelector *>()->setCurrentId(format);
            ++accepted;
            dialog->accept();
        });
        m_timer.start(20);
    }

    int accepted = 0;

private:
    QTimer m_timer;
};
