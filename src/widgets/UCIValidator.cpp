/*
 * Matches typed text against the UCI ID pattern and hands each verdict to showInputState.
 */
#include "widgets/UCIValidator.h"
#include "db/UCIId.h"
#include "widgets/InputColour.h"

UCIValidator::UCIValidator(QObject *parent) : QRegExpValidator(uciIdPattern(), parent)
{
}

QValidator::State UCIValidator::validate(QString &input, int &) const
{
    QRegExp pattern = uciIdPattern();
    State state = Acceptable;
    // After a failed exactMatch, matchedLength is the length of the partial match, so 0 means not
    // even the first character fits.
    if (!input.isEmpty() && !pattern.exactMatch(input))
        state = pattern.matchedLength() > 0 ? Intermediate : Invalid;
    showInputState(parent(), state);
    return state;
}
