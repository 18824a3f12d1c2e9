#pragma once
// The base of the tests that open the program's window: each test function
// gets a home of its own in the program's folders (ProgramFolders), and
// whatever windows it left open are closed before the next one starts. A
// test that needs more at one of the four steps declares that slot itself
// and calls the base's first (or, for cleanup, last).

#include "ProgramFolders.h"

#include <QObject>

class ProgramWindowTest : public QObject
{
    Q_OBJECT

protected:
    enum Start {
        // The hooks the program installs at its start, and no update check
        // of its own accord: a window as the user's road meets it.
        AsProgram,
        // No hooks: each test function installs what it means, and they are
        // taken back after it.
        BareWindow
    };

    explicit ProgramWindowTest(Start start = AsProgram) : m_start(start) {}

    // The help viewer and every editor window still open, closed.
    static void closeWindows();

    ProgramFolders m_folders;

protected slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

private:
    const Start m_start;
};
