/*
 * Puts every modal box and dialog through the same gates in the same order: an ending program or a
 * cancelled work answers as if closed, an installed handler answers in place of a window, a
 * platform without a screen logs the text and falls back, and only then does a real window run.
 * The request is kept beside a copy that may carry an added Abort button; comparing the two tells
 * later steps whether Abort is the work's way out or the caller's own button. The handler and the
 * screen switch are state shared by all calls, without a lock.
 */
#include "files/Dialogs.h"

#include "files/CancellableWork.h"
#include "files/ProgramEnd.h"

#include <QCheckBox>
#include <QPushButton>
#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QGuiApplication>
#include <QTextDocument>

namespace {

// Not owned: the pointer is only swapped and called, so a handler must live for as long as it is
// installed.
DialogHandler *installedHandler = nullptr;
bool shownWithoutScreen = false;

// Without a GUI application, or on a platform with no screen to answer on,
// a modal box would wait forever: the text goes to the log instead.
bool canShowWindows()
{
    // The cast also fails while no application object exists, so the platform name is asked for
    // only under a QApplication.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    return shownWithoutScreen
        || (QGuiApplication::platformName() != QLatin1String("offscreen")
            && QGuiApplication::platformName() != QLatin1String("minimal"));
}

// The program is ending: nobody is there to answer, and an answer given
// for the user would be acted on. The box is not shown; it is answered as
// a box the user closed, and the work that asked stops at its next step.
bool endingUnasked(const DialogRequest &request)
{
    if (CancellableWork::answersUnasked()) {
        qDebug().noquote() << "not asked, the work was cancelled:" << request.title;
        return true;
    }
    if (!ProgramEnd::requested())
        return false;
    qDebug().noquote() << "not asked, the program ends:" << request.title << request.text;
    return true;
}

// What closing the box gives: the button Escape presses.
QMessageBox::StandardButton closedAnswer(QMessageBox::StandardButtons buttons)
{
    // The first button found wins, so the order matters: Yes, No and Cancel together give Cancel,
    // Yes and No give No. Ok counts only when none of these is there, and a box with Yes alone
    // gives NoButton.
    for (QMessageBox::StandardButton button : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort,
                                               QMessageBox::Close, QMessageBox::NoToAll, QMessageBox::Ignore}) {
        if (buttons.testFlag(button))
            return button;
    }
    return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::NoButton;
}

// While a work runs that can be cancelled, its box offers the way out: the
// request with the button added, as the box is built and the handler sees it.
DialogRequest withWayOut(const DialogRequest &request)
{
    DialogRequest asked = request;
    // A box that has an Abort of its own stays as it is, so that its Abort keeps the caller's
    // meaning. Otherwise Yes and No become Yes, No and Abort.
    if (!request.buttons.testFlag(QMessageBox::Abort) && !CancellableWork::cancelWords().isEmpty())
        asked.buttons |= QMessageBox::Abort;
    return asked;
}

bool offersWayOut(const DialogRequest &request, const DialogRequest &asked)
{
    return asked.buttons != request.buttons;
}

// Escape keeps giving the box's own answer: the work is left only on purpose.
void labelWayOut(QMessageBox &box, const DialogRequest &request, const DialogRequest &asked)
{
    if (!offersWayOut(request, asked))
        return;
    box.button(QMessageBox::Abort)->setText(CancellableWork::cancelWords());
    // The caller's buttons are looked at, not the extended ones: for a box with Ok alone this
    // gives Ok, while the extended set would give Abort, and Escape would cancel the work.
    if (QAbstractButton *escape = box.button(closedAnswer(request.buttons)))
        box.setEscapeButton(escape);
}

// The way out cancels the work; the caller is answered as by a closed box
// and stops at its next step.
QMessageBox::StandardButton answerOf(QMessageBox::StandardButton answer, const DialogRequest &request,
                                     const DialogRequest &asked)
{
    // The caller never gets back an Abort it did not offer: for a Yes and No box the way out
    // returns No.
    if (!offersWayOut(request, asked) || answer != QMessageBox::Abort)
        return answer;
    qDebug().noquote() << "the work was cancelled at:" << request.title;
    CancellableWork::cancel();
    return closedAnswer(request.buttons);
}

} // namespace

namespace Dialogs {

QString boxTitle(const DialogRequest &request)
{
    // A title of blanks alone counts as none; any other is returned untrimmed.
    return request.title.trimmed().isEmpty() ? QGuiApplication::applicationDisplayName() : request.title;
}

Qt::TextFormat formatOf(const DialogRequest &request)
{
    return request.textFormat == Qt::AutoText ? Qt::RichText : request.textFormat;
}

QString shownText(const DialogRequest &request)
{
    if (formatOf(request) == Qt::PlainText)
        return request.text;
    // Parsing the markup also turns escapes into the characters they stand for, so "A &amp; B"
    // reads "A & B".
    QTextDocument document;
    document.setHtml(request.text);
    return document.toPlainText();
}

QMessageBox::StandardButton show(const DialogRequest &request, QWidget *parent)
{
    if (endingUnasked(request))
        return closedAnswer(request.buttons);
    const DialogRequest asked = withWayOut(request);
    if (installedHandler)
        return answerOf(installedHandler->answer(asked), request, asked);
    // This answers as Enter would, not as closing would: a Yes and No box with Yes as default
    // gives Yes here, but No when the program is ending.
    const QMessageBox::StandardButton fallback =
        request.defaultButton != QMessageBox::NoButton ? request.defaultButton : QMessageBox::Ok;
    if (!canShowWindows()) {
        qDebug() << request.title << request.text;
        return fallback;
    }
    QMessageBox box(request.icon, boxTitle(request), request.text, asked.buttons, parent);
    box.setTextFormat(formatOf(request));
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    labelWayOut(box, request, asked);
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    // A box open when the program was asked to end was closed unanswered.
    return ProgramEnd::requested() ? closedAnswer(request.buttons) : answerOf(answer, request, asked);
}

int choose(const DialogRequest &request, const QStringList &actions, QWidget *parent,
           const QList<QIcon> &icons)
{
    if (endingUnasked(request))
        return -1;
    const DialogRequest asked = withWayOut(request);
    if (installedHandler)
        return installedHandler->choose(asked, actions);
    if (!canShowWindows()) {
        qDebug() << request.title << request.text << actions;
        return -1;
    }
    QMessageBox box(request.icon, boxTitle(request), request.text, asked.buttons, parent);
    box.setTextFormat(formatOf(request));
    labelWayOut(box, request, asked);
    QList<QAbstractButton *> own;
    for (const QString &action : actions) {
        QPushButton *button = box.addButton(action, QMessageBox::ActionRole);
        // Before the append, the size of the list is the index of the current action; a shorter
        // icon list leaves the later buttons without a picture.
        if (own.size() < icons.size()) {
            button->setIcon(icons.at(own.size()));
            button->setIconSize(QSize(64, 64));
        }
        own.append(button);
        if (own.size() - 1 == request.defaultAction)
            box.setDefaultButton(button);
    }
    // Set last, so a standard default button takes precedence over defaultAction.
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    box.exec();
    if (ProgramEnd::requested())
        return -1;
    // Called only to cancel the work; its answer is not needed, since Abort is not among the
    // action buttons and the search below gives -1.
    if (offersWayOut(request, asked) && box.clickedButton() == box.button(QMessageBox::Abort))
        answerOf(QMessageBox::Abort, request, asked);
    // The buttons were appended in the order of the actions, so the position found is the action's
    // index.
    return own.indexOf(box.clickedButton());
}

QMessageBox::StandardButton showWithCheckBox(const DialogRequest &request, const QString &checkBoxText,
                                             bool *checked, QWidget *parent)
{
    if (endingUnasked(request))
        return closedAnswer(request.buttons);
    const DialogRequest asked = withWayOut(request);
    if (installedHandler)
        return answerOf(installedHandler->answerWithCheckBox(asked, checkBoxText, checked), request, asked);
    if (!canShowWindows()) {
        qDebug() << request.title << request.text << checkBoxText;
        return request.defaultButton != QMessageBox::NoButton ? request.defaultButton : QMessageBox::Ok;
    }
    QMessageBox box(request.icon, boxTitle(request), request.text, asked.buttons, parent);
    box.setTextFormat(formatOf(request));
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    labelWayOut(box, request, asked);
    auto *checkBox = new QCheckBox(checkBoxText, &box);
    // The pointer is read here without a test, so it must not be null once a real box is shown.
    checkBox->setChecked(*checked);
    box.setCheckBox(checkBox);
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    // Leaves before the check box is read: *checked keeps the value it came with when the
    // program's end closed the box.
    if (ProgramEnd::requested())
        return closedAnswer(request.buttons);
    *checked = checkBox->isChecked();
    return answerOf(answer, request, asked);
}

QMessageBox::StandardButton question(const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton, QWidget *parent)
{
    // The braces fill the fields in their declared order and textFormat keeps its default, rich
    // text, so names within the text must arrive escaped.
    return show({title, text, QMessageBox::Question, buttons, defaultButton}, parent);
}

void information(const QString &title, const QString &text, QWidget *parent)
{
    show({title, text, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok}, parent);
}

void about(const QString &title, const QString &text, QWidget *parent)
{
    // The request made here serves only the log line; an about box has no answer to return and
    // gets no way-out button.
    if (endingUnasked({title, text}))
        return;
    if (installedHandler) {
        installedHandler->about({title, text, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok},
                                parent ? parent->windowIcon() : QApplication::windowIcon());
        return;
    }
    if (!canShowWindows()) {
        qDebug() << title << text;
        return;
    }
    QMessageBox::about(parent, title, text);
}

void critical(const QString &title, const QString &text, QWidget *parent)
{
    show({title, text, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok}, parent);
}

int run(QDialog *dialog)
{
    // The dialog must not be null: its title is read before any of the gates is tried.
    if (endingUnasked({dialog->windowTitle(), QString()}))
        return QDialog::Rejected;
    if (installedHandler)
        return installedHandler->run(dialog);
    if (!canShowWindows()) {
        qDebug() << "dialog not shown:" << dialog->windowTitle();
        return QDialog::Rejected;
    }
    const int result = dialog->exec();
    // Even an accepted dialog counts as rejected once the end was requested, so the caller does
    // not act on it.
    return ProgramEnd::requested() ? int(QDialog::Rejected) : result;
}

bool canAnswer()
{
    return !ProgramEnd::requested() && (installedHandler || canShowWindows());
}

void showWithoutScreen(bool on)
{
    // Lifts only the platform test in canShowWindows: without a QApplication the boxes still go to
    // the log.
    shownWithoutScreen = on;
}

DialogHandler *setHandler(DialogHandler *handler)
{
    // A caller that installs a handler for a while hands this pointer back afterwards, so nested
    // installations unwind in reverse order.
    DialogHandler *previous = installedHandler;
    installedHandler = handler;
    return previous;
}

DialogHandler *handler()
{
    return installedHandler;
}

} // namespace Dialogs
