#pragma once
// The one seam for modal questions and message boxes. The program shows real
// QMessageBox windows; tests install a handler that scripts the answers and
// records what was asked. Once the program is asked to end (ProgramEnd), no
// box is shown or handed to the handler: each is answered as if closed.
//
// While a work that can be cancelled runs (CancellableWork), each box
// offers its way out as one more button (QMessageBox::Abort, in the work's
// words; a handler answers Abort to press it): the box is then answered
// as if closed, and so is every box after it until the work ends.

#include <QIcon>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

struct DialogRequest
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // In a box with buttons of its own words (Dialogs::choose): the index of
    // the one that Enter presses, -1 for none.
    int defaultAction = -1;
    // The program's messages are rich text, every name in them escaped
    // (richTextValue) where the message is made. A message without markup
    // of its own that holds names as typed says Qt::PlainText. The box
    // never guesses from the text: a name that looks like markup or an
    // escape ("A &amp; B", "<b>X</b>") would else change how it reads.
    Qt::TextFormat textFormat = Qt::RichText;
};

class DialogHandler
{
public:
    virtual ~DialogHandler() = default;
    virtual QMessageBox::StandardButton answer(const DialogRequest &request) = 0;
    // A box with buttons of its own words: the index of the chosen one, or -1
    // for a standard button or a closed box.
    virtual int choose(const DialogRequest &request, const QStringList &actions)
    {
        Q_UNUSED(actions)
        answer(request);
        return -1;
    }
    // A modal dialog of the program's own (language choice, file choice):
    // its result code. Handlers never show it, so nothing blocks.
    virtual int run(QDialog *dialog)
    {
        Q_UNUSED(dialog)
        return 0;
    }
    // The about box, whose icon is a picture (the application's icon).
    virtual void about(const DialogRequest &request, const QIcon &picture)
    {
        Q_UNUSED(picture)
        answer(request);
    }
    // A box with a check box below its text (as "do not tell me again"); the
    // handler may set *checked, which holds the box's state when it closes.
    virtual QMessageBox::StandardButton answerWithCheckBox(const DialogRequest &request, const QString &checkBoxText,
                                                           bool *checked)
    {
        Q_UNUSED(checkBoxText)
        Q_UNUSED(checked)
        return answer(request);
    }
};

namespace Dialogs {

// The title a box shows: its own, or the program's name for a box that has
// none, so that no box stands on the screen without a title.
QString boxTitle(const DialogRequest &request);

// How the box shows the request's text: as the request says, never guessed
// from the text (AutoText is read as rich text).
Qt::TextFormat formatOf(const DialogRequest &request);
// The text as the box shows it to the user, markup taken out.
QString shownText(const DialogRequest &request);

// Shows the box (or hands it to the installed handler) and returns the
// button chosen.
QMessageBox::StandardButton show(const DialogRequest &request, QWidget *parent = nullptr);

// Shows a box with buttons of the program's own words (`actions`, in that
// order, besides the request's standard buttons) and returns the index of the
// one chosen, or -1 for a standard button or a closed box. Buttons may carry
// pictures (`icons`, one per action, shown at 64 x 64).
int choose(const DialogRequest &request, const QStringList &actions, QWidget *parent = nullptr,
           const QList<QIcon> &icons = {});

// Shows a box with a check box of that text below the message; *checked
// gives its first state and receives its last.
QMessageBox::StandardButton showWithCheckBox(const DialogRequest &request, const QString &checkBoxText,
                                             bool *checked, QWidget *parent = nullptr);

QMessageBox::StandardButton question(const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton,
                                     QWidget *parent = nullptr);
void information(const QString &title, const QString &text, QWidget *parent = nullptr);
// The about box (QMessageBox::about): the text beside the window's icon,
// which is the application's icon unless the window has one of its own.
void about(const QString &title, const QString &text, QWidget *parent = nullptr);
void critical(const QString &title, const QString &text, QWidget *parent = nullptr);

// Runs a modal dialog (or hands it to the installed handler) and returns its
// result code; where no window can be shown it is rejected at once.
int run(QDialog *dialog);

// Whether a box reaches anyone: a handler is installed or the boxes can be
// shown, and the program is not ending. Otherwise every box answers at once.
bool canAnswer();

// Shows the real boxes also where no screen can be looked at (the offscreen
// platform), for a caller that answers them itself while they run.
void showWithoutScreen(bool on);

// Installs a handler (nullptr restores the real boxes); returns the previous one.
DialogHandler *setHandler(DialogHandler *handler);
DialogHandler *handler();

} // namespace Dialogs
