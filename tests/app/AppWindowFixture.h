#pragma once
// What the tests of the product window share: a run as the program starts
// it (the program's folder with its language folders as working directory,
// per-user folders inside a temporary folder of each test), and a menu entry
// found by its menu id.

#include "app/ProductHooks.h"
#include "platform/PlatformPaths.h"
#include "TestSupport.h"
#include "db/DalvoProps.h"
#include "ui/HelpViewer.h"
#include "../editors/EditorFixture.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include <memory>

namespace AppWindowFixture {

class TestPaths : public PlatformPaths
{
public:
    QString home;
    QString homePath() const override { return home; }
    QString dataFolder() const override { return home + QStringLiteral("/data/"); }
};

class ProgramRun
{
public:
    // Once per test program.
    bool enter()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Tessro_Morvik"));
        QCoreApplication::setApplicationName(QStringLiteral("Tessro2008"));
        PlatformPaths::setInstance(&paths);
        m_oldCurrent = QDir::currentPath();
        return QDir::setCurrent(TestSupport::binaryPath(QStringLiteral("src/app")));
    }
    void leave()
    {
        PlatformPaths::setInstance(nullptr);
        QDir::setCurrent(m_oldCurrent);
    }

    // Around each test: a new user whose settings name the language.
    void beginTest(const QString &language)
    {
        dir = std::make_unique<TestSupport::TempDir>();
        paths.home = dir->path();
        QSettings().clear();
        QSettings().setValue(QStringLiteral("LANGUAGE"), language);
    }
    void endTest()
    {
        if (HelpViewer::instance())
            HelpViewer::instance()->close();
        EditorFixture::closeAllEditors();
        ProductHooks::instance() = ProductHooks();
        DalvoProps::instance()->setDB(nullptr);
        dir.reset();
        QSettings().clear();
    }

    TestPaths paths;
    std::unique_ptr<TestSupport::TempDir> dir;

private:
    QString m_oldCurrent;
};

inline QAction *entry(QMenu *menu, int id)
{
    for (QAction *action : menu->actions()) {
        if (action->data().isValid() && action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

} // namespace AppWindowFixture
