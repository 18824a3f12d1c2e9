/*
 * Fills an open data database in the order in which the records depend on each other: clubs first,
 * then athletes with their club's ID, then the stored pairs with the athletes' IDs, and last the
 * entries that refer to all of them. Each entry goes through the checks of a competitor sheet
 * before it is stored. The IDs the tests need come back in one struct.
 */
#pragma once
// Data database "A" for the export tests: two clubs, a contact person,
// athletes with birth dates, a single entry, a stored pair of
// one club and a stored pair whose athletes come from both clubs.

#include "MeldeFixture.h"
#include "SheetFixture.h"
#include "registration/MeldeListeDB.h"
#include "sheet/ACCompetitorSheet.h"

#include <QList>

namespace ExportFixture {

// The sheets are listed in the order of storing: 0 is Anna's single entry, 1 the pair of one club,
// 2 the mixed pair.
struct Ids
{
    int alpha = 0;
    int beta = 0;
    QList<int> sheets;
};

inline int addAthlete(MeldeListeDB &db, const QString &first, const QString &last, int club, const QDate &born,
                      int gender)
{
    Athlete person;
    person.setVorname(first);
    person.setNachname(last);
    person.clubID = club;
    person.birthDate = born;
    person.gender = gender;
    person.setNation(QStringLiteral("GER"));
    person.attributes = Athlete::RoleAthlete;
    return person.insert(&db);
}

// The sheet's own checks set age class and gender, so that the entry passes
// them when it is imported elsewhere.
inline int addEntry(MeldeListeDB &db, ReglementDB &rules, const QString &name, int discipline, int club,
                    const QList<int> &athletes, const QString &program, int teamId = 0)
{
    // A teamId of 0, the default, stands for an entry without a stored pair, as with Anna's.
    ACCompetitorData entry = MeldeFixture::sheet(name, discipline, club, athletes, teamId);
    SheetFixture::setProgram(entry, program);
    entry.given = 1234;
    entry.team.pbBest = 4567;
    entry.team.pbDate = QDate(2021, 9, 4);
    entry.setPbPlace(QStringLiteral("Hof"));
    ACCompetitorSheet sheet(&db, &rules, Competition());
    sheet.setCompetitor(entry);
    // A failed check only prints a warning and the entry is stored all the same, so look for this
    // line in the output when an export test fails oddly.
    if (!sheet.testAll(false))
        qWarning().noquote() << "fixture sheet fails its checks:" << sheet.errorText;
    // Stores the sheet's data and not the local entry, which lacks what the checks filled in.
    return db.insertACCompetitor(sheet.data);
}

// Looks for no earlier rows: a second call on the same database would add a second set of records.
inline Ids fill(MeldeListeDB &db, ReglementDB &rules)
{
    Ids ids;
    Club alpha;
    alpha.setName(QStringLiteral("RSV Alpha"));
    alpha.Verband = QStringLiteral("BDR");
    alpha.contact.setVorname(QStringLiteral("Karl"));
    alpha.contact.setNachname(QStringLiteral("Kontakt"));
    alpha.contact.setPLZ(QStringLiteral("95028"));
    alpha.contact.setOrt(QStringLiteral("Hof"));
    alpha.contact.setEmail(QStringLiteral("karl@example.org"));
    ids.alpha = alpha.insert(&db);
    // Beta gets no contact person, so the exports meet a club with one and a club without.
    Club beta;
    beta.setName(QStringLiteral("RV Beta"));
    beta.Verband = QStringLiteral("BDR");
    ids.beta = beta.insert(&db);
    // The apostrophe and the semicolon are deliberate parts of the name: one ends a string in SQL,
    // the other separates fields in many text formats, so missing quoting shows up.
    const int anna = addAthlete(db, QStringLiteral("Anna"), QStringLiteral("O'Neil; Adler"), ids.alpha,
                                QDate(2004, 3, 5), 2);
    const int bert = addAthlete(db, QStringLiteral("Bert"), QStringLiteral("Bauer"), ids.alpha, QDate(2003, 7, 1), 1);
    const int carl = addAthlete(db, QStringLiteral("Carl"), QStringLiteral("Clausen"), ids.alpha,
                                QDate(2003, 11, 20), 1);
    const int dirk = addAthlete(db, QStringLiteral("Dirk"), QStringLiteral("Dorn"), ids.beta, QDate(2002, 1, 2), 1);
    ACTeamData pair = MeldeFixture::team(QStringLiteral("Paar Alpha"), 2, {bert, carl});
    pair.email = QStringLiteral("paar@example.org");
    const int pairId = db.insertTeam(pair);
    // Carl belongs to both pairs, so one athlete appears in two teams and two entries.
    ACTeamData mixed = MeldeFixture::team(QStringLiteral("Gemischt"), 2, {carl, dirk});
    const int mixedId = db.insertTeam(mixed);
    ids.sheets << addEntry(db, rules, QStringLiteral("Anna O'Neil; Adler"), 1, ids.alpha, {anna},
                           SheetFixture::run(1020, 8));
    ids.sheets << addEntry(db, rules, QStringLiteral("Paar Alpha"), 2, ids.alpha, {bert, carl}, SheetFixture::run(2020, 4) + QLatin1Char(' ') + SheetFixture::run(2270, 8), pairId);
    // Club 0 because the two athletes have different clubs; the pair is found through its team ID.
    ids.sheets << addEntry(db, rules, QStringLiteral("Gemischt"), 2, 0, {carl, dirk}, SheetFixture::run(2030, 4) + QLatin1Char(' ') + SheetFixture::run(2280, 8), mixedId);
    return ids;
}

} // namespace ExportFixture
