#pragma once
// The language dialog's button for one language folder.

#include <QDialog>
#include <QPushButton>

inline QPushButton *flagButton(QDialog *dialog, const QString &code)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->property("LANG").toString() == code)
            return button;
    }
    return nullptr;
}
