#pragma once
// The words printed on score sheets and shown around them (titles, header
// labels, column heads, judges' roles, summary lines), asked for by number
// so that one translation serves the sheet, the entry form and the lists.

#include <QString>

class Skarol
{
public:
    static constexpr int LabelCount = 46;

    // The translated text of the label, "MSG_SK_????" for an unknown id.
    static QString labelText(int id);
};
