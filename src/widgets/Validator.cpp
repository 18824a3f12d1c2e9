/*
 * Checks a nation code and shows the result on the parent.
 */
#include "widgets/Validator.h"
#include "widgets/InputColour.h"

Validator::Validator(QObject *parent)
    : QRegExpValidator(QRegExp(QStringLiteral("[A-Z]{3}"), Qt::CaseSensitive), parent)
{
}

QValidator::State Validator::validate(QString &input, int &pos) const
{
    // Must precede the check: the pattern knows capitals only.
    input = input.toUpper();
    const State state = QRegExpValidator::validate(input, pos);
    showInputState(parent(), state);
    return state;
}
