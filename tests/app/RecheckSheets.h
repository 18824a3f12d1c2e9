#pragma once
// Three score sheets of one athlete for the re-check of all sheets: one
// checked and stored, one stored unchecked (the re-check adapts and stores
// it) and one with a faulty program (opened for correction).

#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "sheet/ACCompetitorSheet.h"
#include "../registration/MeldeFixture.h"
#include "../sheet/SheetFixture.h"

#include <QtTest>

struct RecheckSheets
{
    int rawId = -1;
    int faultyId = -1;
};

// `tail` is appended to every program (figures the rulebook needs besides).
inline void addRecheckSheets(MeldeListeDB &db, ReglementDB *rules, RecheckSheets *ids,
                             const QString &tail = QString())
{
    MeldeFixture::addClub(db, 1, QStringLiteral("RV Alpha"));
    MeldeFixture::addPerson(db, 7, QStringLiteral("Anna"), QStringLiteral("Meier"), 1, 2000, 2);
    ACCompetitorSheet checker(&db, rules, Competition());
    ACCompetitorData clean = MeldeFixture::sheet(QStringLiteral("sauber"), 1, 1, {7});
    SheetFixture::setProgram(clean, QStringLiteral("1101a 1105a") + tail);
    checker.setCompetitor(clean);
    QVERIFY2(checker.testAndSave(), qPrintable(checker.errorText));
    ACCompetitorData raw = MeldeFixture::sheet(QStringLiteral("roh"), 1, 1, {7});
    SheetFixture::setProgram(raw, QStringLiteral("1101a 1105a") + tail);
    ids->rawId = db.insertACCompetitor(raw);
    ACCompetitorData faulty = MeldeFixture::sheet(QStringLiteral("falsch"), 1, 1, {7});
    SheetFixture::setProgram(faulty, QStringLiteral("1101a 1001a 1102a") + tail);
    ids->faultyId = db.insertACCompetitor(faulty);
}
