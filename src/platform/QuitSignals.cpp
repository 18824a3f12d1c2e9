#include "platform/QuitSignals.h"

#include "files/ProgramEnd.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QMenu>
#include <QProgressDialog>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int QuitSignalNumbers[] = {SIGTERM, SIGINT, SIGHUP};

// A handler may do next to nothing: it raises the end request, which long
// work reads at its next step, and leaves a byte in this pipe, and the event
// loop, woken by it, quits.
int pipeEnds[2] = {-1, -1};

void onQuitSignal(int)
{
    const int saved = errno;
    ProgramEnd::request();
    const char byte = 1;
    // A full pipe already holds a byte that wakes the loop.
    if (::write(pipeEnds[1], &byte, 1) < 0) {
    }
    errno = saved;
}

void takeSignals()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : QuitSignalNumbers) {
        if (sigaction(signal, &action, nullptr) != 0)
            qWarning("QuitSignals: signal %d keeps its handler: %s", signal, std::strerror(errno));
    }
}

// Once the program is to end, every modal dialog answers "cancel": one open
// now is closed at once, whichever code runs it and however (the dialog
// seam, its own exec(), a progress dialog polled by its work, a menu), and
// one shown later is closed as soon as its own loop runs, before anybody
// could answer it. Dialogs shown through the seam are not even shown.
void closeModal(QWidget *widget)
{
    if (auto *progress = qobject_cast<QProgressDialog *>(widget))
        progress->cancel();
    else if (auto *dialog = qobject_cast<QDialog *>(widget))
        dialog->reject();
    else if (auto *menu = qobject_cast<QMenu *>(widget))
        menu->close();
}

bool isModal(const QWidget *widget)
{
    return widget->isWindow() && (widget->isModal() || qobject_cast<const QMenu *>(widget));
}

class ModalCloser : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A test program goes on after it has played a logout.
        if (event->type() != QEvent::Show || !watched->isWidgetType() || !ProgramEnd::requested())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (isModal(widget)) {
            qDebug().noquote() << "closed, the program ends:" << widget->windowTitle();
            // A dialog run with exec() is shown before its loop runs, which
            // closing it now would leave running.
            QTimer::singleShot(0, widget, [widget] { closeModal(widget); });
        }
        return false;
    }
};

void closeEveryModal()
{
    static ModalCloser *closer = nullptr;
    if (!closer) {
        closer = new ModalCloser(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(closer);
    }
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && isModal(widget))
            closeModal(widget);
    }
}

} // namespace

bool QuitSignals::install()
{
    if (pipeEnds[0] >= 0)
        return true;
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("QuitSignals: no pipe: %s", std::strerror(errno));
        return false;
    }
    auto *notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
        }
        qDebug("quitting on a signal");
        // Work that polls its progress dialog stops at its next step: it
        // takes back what it began, as on the user's cancel. A question
        // open or still to come is answered as closed.
        closeEveryModal();
        QCoreApplication::quit();
    });
    takeSignals();
    return true;
}

bool QuitSignals::received()
{
    return ProgramEnd::requested();
}

void QuitSignals::reclaim()
{
    if (pipeEnds[0] >= 0)
        takeSignals();
}
