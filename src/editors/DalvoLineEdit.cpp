/*
 * Extends the line edit so that the text colour follows the validator and, while read-only, a
 * click is turned into focused() and passed to the parent widget.
 */
#include "editors/DalvoLineEdit.h"

#include <QMetaObject>

DalvoLineEdit::DalvoLineEdit(QWidget *parent) : QLineEdit(parent)
{
    setInputMethodHints(Qt::ImhNoPredictiveText);
    connect(this, &QLineEdit::textChanged, this, &DalvoLineEdit::adjustTextColor);
}

void DalvoLineEdit::setReadOnly(bool readOnly)
{
    if (readOnly) {
        setBackgroundRole(QPalette::Base);
        setFrame(false);
        QWidget *box = parentWidget();
        // Finds the slot by name, so any parent class that has it will do; the unique connection
        // keeps repeated calls from reporting a click twice.
        if (box && box->metaObject()->indexOfSlot("emitFocused()") >= 0)
            connect(this, SIGNAL(focused()), box, SLOT(emitFocused()), Qt::UniqueConnection);
    } else {
        setBackgroundRole(QPalette::Text);
        setFrame(true);
    }
    QLineEdit::setReadOnly(readOnly);
}

void DalvoLineEdit::setText(const QString &text)
{
    QLineEdit::setText(text);
    setCursorPosition(0);
}

void DalvoLineEdit::adjustTextColor()
{
    const bool fine = !validator() || hasAcceptableInput();
    setStyleSheet(fine ? QStringLiteral("QLineEdit { color: black;}") : QStringLiteral("QLineEdit { color: red;}"));
}

void DalvoLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (isReadOnly()) {
        // Returning here leaves the event accepted, so the box does not see the same click again.
        emit focused();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}
