/*
 * Gives each test function a fresh home and afterwards takes down its windows, hooks, database
 * link and home, in that order; the start chosen in the constructor decides whether the program's
 * hooks or none are in force.
 */
#include "ProgramWindowTest.h"

#include "app/ProductHooks.h"
#include "app/ProgramHooks.h"
#include "db/DalvoProps.h"
#include "ui/HelpViewer.h"
#include "widgets/DalvoDialog.h"

#include <QApplication>
#include <QPointer>

void ProgramWindowTest::closeWindows()
{
    if (HelpViewer::instance())
        HelpViewer::instance()->close();
    // An editor a failed test function left open would count in the next.
    QList<QPointer<DalvoDialog>> editors;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *editor = qobject_cast<DalvoDialog *>(window))
            editors << editor;
    }
    // Deleting one editor may take another with it; its QPointer is then null, and deleting null
    // does nothing.
    for (const QPointer<DalvoDialog> &editor : qAsConst(editors))
        delete editor.data();
}

void ProgramWindowTest::initTestCase()
{
    m_folders.enter();
    if (m_start == AsProgram)
        installProgramHooks();
}

void ProgramWindowTest::init()
{
    m_folders.newHome();
    // Written after newHome(), which clears the settings and would wipe it.
    if (m_start == AsProgram)
        QSettings().setValue(QStringLiteral("lastUpdateCheck"), -1);
}

void ProgramWindowTest::cleanup()
{
    closeWindows();
    if (m_start == BareWindow)
        ProductHooks::instance() = ProductHooks();
    DalvoProps::instance()->setDB(nullptr);
    m_folders.dropHome();
}

void ProgramWindowTest::cleanupTestCase()
{
    m_folders.leave();
}
