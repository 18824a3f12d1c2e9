#pragma once
// The per-user folders of a main-window test inside its temporary folder,
// and the identity the program gives itself at start.

#include "platform/PlatformPaths.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QString>

class TestPaths : public PlatformPaths
{
public:
    QString home;
    QString homePath() const override { return home; }
    QString dataFolder() const override { return home + QStringLiteral("/data/"); }
};

// Settings in the test folder, the program's names, and these folders as the
// per-user ones.
inline void startAsProgram(TestPaths *paths)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Tessro_Morvik"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessro2008"));
    PlatformPaths::setInstance(paths);
}
