#pragma once
// The per-user folders of the program window's tests, inside the test's
// temporary folder.

#include "platform/PlatformPaths.h"

#include <QString>

class TestPaths : public PlatformPaths
{
public:
    QString home;
    QString homePath() const override { return home; }
    QString dataFolder() const override { return home + QStringLiteral("/data/"); }
};
