/*
 * Turns a validator's verdict into its parent's text colour: Intermediate is red like Invalid, and
 * a parent that is no widget is left alone.
 */
#include "widgets/InputColour.h"

#include <QWidget>

void showInputState(QObject *validatorParent, QValidator::State state)
{
    auto *widget = qobject_cast<QWidget *>(validatorParent);
    if (!widget)
        return;
    QPalette palette;
    if (state != QValidator::Acceptable)
        palette.setBrush(QPalette::All, widget->foregroundRole(), QBrush(QColor(QStringLiteral("red"))));
    widget->setPalette(palette);
}
