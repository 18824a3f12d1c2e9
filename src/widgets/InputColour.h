#pragma once
// Validators with a widget parent show incomplete input in red: the parent
// gets a fresh palette, with a red text colour while the input is not
// acceptable, so it returns to its normal colours once it is.

#include <QValidator>

void showInputState(QObject *validatorParent, QValidator::State state);
