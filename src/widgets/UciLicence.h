#pragma once
// Licence checks of the exchange: the UCI ID an athlete must carry, and the
// nation hidden in an old-style UCI code.

#include <QString>
#include <QStringList>

class Athlete;

// True when the athlete carries a valid 11-digit UCI ID; otherwise, unless
// silent, the user is warned first.
bool checkUciLicence(const Athlete &athlete, bool silent);

// One warning for all athletes of one file without a valid UCI ID, named by
// their display names: the first few, then how many more. Nothing for none.
void warnUciLicences(const QStringList &names);

// The nation of an old-style UCI code (three capitals and eight digits, such
// as GER19990101); a null text for anything else.
QString nationFromUciCode(const QString &code);
