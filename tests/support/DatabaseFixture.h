#pragma once
// The usual database fixture of a test: a temporary folder, every message
// box answered by ScriptedDialogs, and a database of the given class opened
// on a new file in that folder. Members are torn down in reverse order, so
// the database is closed before its folder goes.

#include "TestSupport.h"

#include <QString>

namespace TestSupport {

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
