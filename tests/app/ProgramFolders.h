#pragma once
// Where a test's program window lives: the per-user folders in a temporary
// home made anew for every test function, the settings of a German user
// kept apart from the user's own, and the program's folder (with its
// language folders) as the working directory.

#include "SettingsFolder.h"
#include "TestPaths.h"
#include "TestSupport.h"
#include "platform/PlatformPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

// Settings in the test folder, the program's names, and these folders as the
// per-user ones.
inline void startAsProgram(TestPaths *paths)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Tessro_Morvik"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessro2008"));
    PlatformPaths::setInstance(paths);
}

class ProgramFolders
{
public:
    // From initTestCase.
    void enter()
    {
        startAsProgram(&paths);
        m_oldCurrent = QDir::currentPath();
        QVERIFY(QDir::setCurrent(TestSupport::binaryPath(QStringLiteral("src/app"))));
    }
    // From init: a new home and a German user's settings.
    void newHome()
    {
        m_dir = new TestSupport::TempDir;
        paths.home = m_dir->path();
        QSettings().clear();
        QSettings().setValue(QStringLiteral("LANGUAGE"), QStringLiteral("DE"));
    }
    // From cleanup.
    void dropHome()
    {
        delete m_dir;
        m_dir = nullptr;
        QSettings().clear();
    }
    // From cleanupTestCase.
    void leave()
    {
        PlatformPaths::setInstance(nullptr);
        QDir::setCurrent(m_oldCurrent);
    }

    const TestSupport::TempDir &home() const { return *m_dir; }

    TestPaths paths;

private:
    TestSupport::SettingsFolder m_settings;
    TestSupport::TempDir *m_dir = nullptr;
    QString m_oldCurrent;
};
