#pragma once
// The set-up the editor benchmarks share: the offscreen platform, the debug
// log, and the test rulebook (with 30 plain figures per block) and an empty
// registration database in a temporary folder.

#include "db/DalvoProps.h"
#include "files/DebugLog.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "RulebookBuilder.h"

#include <QTemporaryDir>

namespace BenchSetup {

inline void useOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline RulebookBuilder::Variant rulebook()
{
    RulebookBuilder::Variant variant = RulebookBuilder::standard(QStringLiteral("01.01.2017"));
    for (int group = 20; group < 50; ++group) {
        variant.extraStatements << QStringLiteral("INSERT INTO uebungen VALUES ('10%1a', 'Testfigur', 1.0);").arg(group);
        variant.extraStatements << QStringLiteral("INSERT INTO uebungen VALUES ('20%1a', 'Testfigur', 1.0);").arg(group);
        variant.extraStatements
            << QStringLiteral("INSERT INTO uebungen VALUES ('22%1a', 'Testfigur', 1.0);").arg(group + 50);
    }
    return variant;
}

struct Databases
{
    // Writes the log, builds and opens both databases; false with the reason in error.
    bool open(QString *error)
    {
        installDebugLog(dir.filePath(QStringLiteral("bench.log")));
        rulebookFile = dir.filePath(QStringLiteral("Reglement.ldb"));
        if (!RulebookBuilder::build(rulebookFile, rulebook(), error) || !rules.open(rulebookFile, true)
            || !db.open(dir.filePath(QStringLiteral("TessroMelde.ldb")), false))
            return false;
        DalvoProps::instance()->setDB(&db);
        return true;
    }

    QTemporaryDir dir;
    QString rulebookFile;
    ReglementDB rules;
    MeldeListeDB db;
};

} // namespace BenchSetup
