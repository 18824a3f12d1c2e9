#pragma once
// Rulebook variants for the tests: each is built from the synthetic data set
// into a temporary folder and opened the way the program opens it.

#include "rulebook/ReglementDB.h"
#include "RulebookBuilder.h"
#include "TestSupport.h"

#include <QtTest>

namespace RulebookFiles {

inline QString build(const TestSupport::TempDir &dir, const RulebookBuilder::Variant &variant,
                     const QString &name = QStringLiteral("Reglement.ldb"))
{
    const QString path = dir.path(name);
    QString error;
    if (!RulebookBuilder::build(path, variant, &error))
        qWarning("rulebook not built: %s", qPrintable(error));
    return path;
}

// The data set with its Altersklassen (or other) rows replaced by these.
inline RulebookBuilder::Variant withRows(const QString &table, const QStringList &inserts,
                                         const QString &version = QStringLiteral("01.01.2017"))
{
    RulebookBuilder::Variant variant = RulebookBuilder::standard(version);
    variant.emptyTables << table;
    variant.extraStatements = inserts;
    return variant;
}

} // namespace RulebookFiles
