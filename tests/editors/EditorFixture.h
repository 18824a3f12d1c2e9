#pragma once
// A registration database with two clubs and their athletes and the test
// rulebook (with figure 1101b added) in a temporary folder, for the
// score-sheet editor and the figure search.

#include "db/DalvoProps.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "sheet/ACCompetitorSheet.h"
#include "../registration/MeldeFixture.h"
#include "../sheet/SheetFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QWidget>

namespace EditorFixture {

inline RulebookBuilder::Variant rulebook()
{
    RulebookBuilder::Variant variant = SheetFixture::variant();
    variant.extraStatements << QStringLiteral("INSERT INTO uebungen VALUES ('1101b', 'Steiger freihändig', 0.5);");
    return variant;
}

// Club 1 "RSV Alpha" with the men 11, 12 and the women 13, 14; club 2
// "RV Beta" with the man 21 and the women 22 to 27. All adults.
struct Databases
{
    Databases()
    {
        ok = SheetFixture::open(rules, dir, rulebook(), QStringLiteral("Reglement.ldb"))
            && db.open(dir.path(QStringLiteral("TessroMelde.ldb")), false);
        DalvoProps::instance()->setDB(&db);
        DalvoProps::setDecimalSeparator(',');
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
    ~Databases() { DalvoProps::instance()->setDB(nullptr); }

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

    TestSupport::TempDir dir;
    ReglementDB rules;
    MeldeListeDB db;
    bool ok = false;
};

// Saves a picture of the widget where a person can look at it.
inline bool saveArtifact(QWidget *widget, const QString &name)
{
    const QString folder = TestSupport::binaryPath(QStringLiteral("artifacts"));
    QDir().mkpath(folder);
    return widget->grab().save(folder + QLatin1Char('/') + name);
}

} // namespace EditorFixture
