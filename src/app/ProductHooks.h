#pragma once
// The windows of the product window's commands that are built elsewhere: the
// rulebook search window and the registration import. The application fills
// these in at start-up; an empty hook is reported as a fault of the program
// when its command runs.

#include <QStringList>

#include <functional>

class MeldeListeDB;
class ReglementDB;
class QWidget;

struct ProductHooks
{
    // A new, parentless rulebook search window on the rulebook.
    std::function<QWidget *(ReglementDB *reglement)> createReglementViewer;
    // Asks for an entry file and imports it.
    std::function<void(QWidget *parent, MeldeListeDB *db, ReglementDB *reglement)> importInteractive;
    // Imports the named entry files.
    std::function<void(const QStringList &files, MeldeListeDB *db, ReglementDB *reglement)> importFiles;

    static ProductHooks &instance();
};
