#pragma once

#include <QStringList>

class Nations
{
public:
    // The 36 built-in three-letter nation codes.
    static void defaultCodeList(QStringList &codes);
};
