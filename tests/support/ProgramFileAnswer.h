#pragma once
// Answers the program's own file dialog (DateiDialog), run through the
// dialog seam, with the given file; any other dialog as closed.

#include "exchange/DateiDialog.h"

#include <QDialog>
#include <QString>

#include <functional>

namespace ProgramFileAnswer {

inline std::function<int(QDialog *)> choose(const QString &target)
{
    return [target](QDialog *dialog) {
        auto *files = qobject_cast<DateiDialog *>(dialog);
        if (!files)
            return int(QDialog::Rejected);
        files->setFilename(target);
        files->accept();
        return files->result();
    };
}

} // namespace ProgramFileAnswer
