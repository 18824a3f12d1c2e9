#pragma once
// Many score sheets the rulebook passes, all of person 7 of club 1 (as
// addRecheckSheets and MeldeFixture store them), in one transaction.

#include "registration/MeldeListeDB.h"
#include "../registration/MeldeFixture.h"
#include "../sheet/SheetFixture.h"

// name holds %1 for the sheet's number; the ids stored, none when one
// failed.
inline QList<int> addValidSheets(MeldeListeDB &db, const QString &name, int count)
{
    if (!db.beginTransaction())
        return {};
    QList<int> ids;
    for (int i = 0; i < count; ++i) {
        ACCompetitorData sheet = MeldeFixture::sheet(name.arg(i), 1, 1, {7});
        SheetFixture::setProgram(sheet, QStringLiteral("1101a 1105a"));
        const int id = db.insertACCompetitor(sheet);
        if (id <= 0)
            break;
        ids << id;
    }
    return db.commitTransaction() && ids.size() == count ? ids : QList<int>();
}
