#pragma once
// The usual database fixture of a test: a temporary folder, every message
// box answered by ScriptedDialogs, and a database of the given class opened
// on a new file in that folder. Members are torn down in reverse order, so
// the database is closed before its folder goes. Also the count of a
// table's rows, for tests that check what was stored.

#include "TestSupport.h"
#include "db/DalvoDB.h"

#include <QString>

namespace TestSupport {

// The rows of a table, -1 when the count fails.
inline int rowCount(DalvoDB &db, const char *table)
{
    QueryResult result;
    if (!db.query(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(QLatin1String(table)), result)
        || result.rows.isEmpty())
        return -1;
    return result.rows.first().first().toInt();
}

template<typename Database>
class DatabaseFixture
{
public:
    explicit DatabaseFixture(const QString &name)
        : fileName(dir.path(name)), opened(db.open(fileName, false))
    {
    }

    TempDir dir;
    ScriptedDialogs dialogs;
    Database db;
    const QString fileName;
    const bool opened;
};

} // namespace TestSupport
