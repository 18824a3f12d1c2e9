#pragma once
// The databases of the editor tests: the test rulebook (with figure 1101b
// added) and a registration database in a temporary folder, bound to the
// settings, with every message box answered by `dialogs`. Editor windows
// still open are closed before the databases go.

#include "db/DalvoProps.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "sheet/ACCompetitorSheet.h"
#include "../registration/MeldeFixture.h"
#include "../rulebook/RulebookFiles.h"
#include "../sheet/SheetFixture.h"
#include "Artifacts.h"
#include "DatabaseFixture.h"
#include "TestSupport.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace EditorFixture {

inline RulebookBuilder::Variant rulebook()
{
    RulebookBuilder::Variant variant = SheetFixture::variant();
    variant.extraStatements << QStringLiteral("INSERT INTO uebungen VALUES ('1101b', 'Steiger freihändig', 0.5);");
    return variant;
}

// The rulebook file, built once per test program and only ever read.
inline QString rulebookFile()
{
    static const TestSupport::TempDir folder;
    static const QString path = RulebookFiles::build(folder, rulebook());
    return path;
}

// Deletes every top-level editor window left by a test.
inline void closeAllEditors()
{
    QList<QPointer<QWidget>> editors;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->qt_metacast("DalvoDialog"))
            editors << widget;
    }
    for (const QPointer<QWidget> &editor : editors)
        delete editor.data();
}

// The rulebook and an empty registration database.
struct Databases : TestSupport::DatabaseFixture<MeldeListeDB>
{
    Databases()
        : DatabaseFixture(QStringLiteral("TessroMelde.ldb"))
    {
        ok = opened && rules.open(rulebookFile(), true);
        DalvoProps::instance()->setDB(&db);
    }
    ~Databases()
    {
        closeAllEditors();
        DalvoProps::instance()->setDB(nullptr);
    }

    ReglementDB rules;
    bool ok = false;
};

inline bool storeClub(MeldeListeDB &db, int id, const QString &name, const QString &nation)
{
    Club club;
    club.ID = id;
    club.setName(name);
    club.Nation = nation;
    return club.update(&db);
}

// Two clubs (1 "RV Alpha" GER, 2 "RSV Beta" AUT) and athletes 7, 8, 9, 10 of
// club 1 and 11 of club 2, born 2000.
inline void addClubsAndAthletes(MeldeListeDB &db)
{
    storeClub(db, 1, QStringLiteral("RV Alpha"), QStringLiteral("GER"));
    storeClub(db, 2, QStringLiteral("RSV Beta"), QStringLiteral("AUT"));
    MeldeFixture::addPerson(db, 7, QStringLiteral("Anna"), QStringLiteral("Meier"), 1, 2000, 2);
    MeldeFixture::addPerson(db, 8, QStringLiteral("Berta"), QStringLiteral("Huber"), 1, 2000, 2);
    MeldeFixture::addPerson(db, 9, QStringLiteral("Clara"), QStringLiteral("Schmid"), 1, 2000, 2);
    MeldeFixture::addPerson(db, 10, QStringLiteral("Dora"), QStringLiteral("Wolf"), 1, 2000, 2);
    MeldeFixture::addPerson(db, 11, QStringLiteral("Eva"), QStringLiteral("Kurz"), 2, 2000, 2);
}

// For the score-sheet editor and the figure search: decimal comma, no
// discipline classes, club 1 "RSV Alpha" with the men 11, 12 and the women
// 13, 14; club 2 "RV Beta" with the man 21 and the women 22 to 27. All adults.
struct SheetDatabases : Databases
{
    SheetDatabases()
    {
        ok = ok && DalvoProps::setDecimalSeparator(',');
        ACCompetitorSheet::setDisciplineClassMode(false);
        using namespace MeldeFixture;
        ok = ok && addClub(db, 1, QStringLiteral("RSV Alpha")) == 1 && addClub(db, 2, QStringLiteral("RV Beta")) == 2;
        const QList<QPair<int, int>> people = {{11, 1}, {12, 1}, {13, 2}, {14, 2}, {21, 1}, {22, 2}, {23, 2},
                                               {24, 2}, {25, 2}, {26, 2}, {27, 2}};
        for (const auto &person : people) {
            const int club = person.first / 10;
            ok = ok && addPerson(db, person.first, QStringLiteral("Vor%1").arg(person.first),
                                 QStringLiteral("Nach%1").arg(person.first), club, 1990, person.second)
                    == person.first;
        }
    }

    // A stored sheet of adults (age class 7); the figures as words ("." for an empty position).
    int addSheet(const QString &name, int discipline, const QList<int> &athletes, const QString &figures = {},
                 int gender = 0)
    {
        ACCompetitorData entry = MeldeFixture::sheet(name, discipline, 0, athletes);
        SheetFixture::setProgram(entry, figures);
        entry.setAgeClass(7);
        if (gender)
            entry.setGender(gender);
        return db.insertACCompetitor(entry);
    }
};

using TestSupport::saveArtifact;

} // namespace EditorFixture
