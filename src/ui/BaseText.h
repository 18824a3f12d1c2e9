#pragma once
// Standard words by number. Words that Qt carries are translated in Qt's own
// context, so the loaded Qt translation supplies them; the program's own
// words use the context "DalvoBaseText".

#include <QString>

QString baseText(int number);
