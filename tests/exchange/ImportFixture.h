#pragma once
// A data database in a temporary folder for the import tests, with the
// dialog seam scripted and helpers to count rows and fingerprint the file.

#include "db/DalvoProps.h"
#include "registration/MeldeListeDB.h"
#include "DatabaseFixture.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QFile>

namespace ImportFixture {

using TestSupport::rowCount;

inline QByteArray fileHash(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// The sheets of the data database in the order they were stored.
inline DalvoDBList<ACCompetitorData> storedSheets(MeldeListeDB &db)
{
    DalvoDBList<ACCompetitorData> sheets;
    // An unread list holds one empty sheet: no test takes it for none.
    if (!db.getACCompetitors(sheets, nullptr, ACCompetitorData::ByIdAscending))
        sheets.append(ACCompetitorData());
    return sheets;
}

inline bool openFresh(MeldeListeDB &db, const TestSupport::TempDir &dir, const QString &name)
{
    QFile::remove(dir.path(name));
    if (!db.open(dir.path(name), false))
        return false;
    DalvoProps::instance()->setDB(&db);
    return true;
}

} // namespace ImportFixture
