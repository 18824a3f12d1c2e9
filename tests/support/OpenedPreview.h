#pragma once
// The print preview as a user meets it: a command of the panel opens it as
// a modal window, the user looks at it and closes it.

#include "files/LongWork.h"
#include "print/PrintPreview.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <functional>

namespace OpenedPreview {

// Runs `command`, which opens the preview; `look` runs on the preview once
// it is open and no work runs (as the user, who can reach it only then),
// and the preview is closed after it.
inline void lookAt(const std::function<void()> &command, const std::function<void(PrintPreview *)> &look)
{
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *preview = qobject_cast<PrintPreview *>(QApplication::activeModalWidget());
        if (!preview || LongWork::current())
            return;
        timer.stop();
        look(preview);
        preview->reject();
    });
    timer.start(10);
    command();
}

// Goes to a page as a user does: its number typed into the tool bar.
inline void goToPage(PrintPreview *preview, int page)
{
    auto *number = preview->findChild<QLineEdit *>(QStringLiteral("pageNumber"));
    number->setText(QString::number(page));
    emit number->editingFinished();
}

} // namespace OpenedPreview
