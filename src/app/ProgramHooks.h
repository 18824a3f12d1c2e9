#pragma once
// Fills, in one place, every hook that the lower layers declare for the
// windows built above them: the editors' printer choice and preview, the
// record editor openers, the product window's commands and the record
// editors of the registration import. The program calls it once at start;
// tests that walk the program's roads set the program up the same way.

#include <QStringList>

void installProgramHooks();

// The hooks of those objects that are still empty, by name.
QStringList missingProgramHooks();
