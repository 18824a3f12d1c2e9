#pragma once
// Builds rulebook database files ("Reglement.ldb") from the synthetic data set
// kept in tools/rulebook/data/rulebook.sql. The program's language folder gets
// the current rulebook at build time; tests build their own variants in
// temporary folders.

#include <QString>
#include <QStringList>

namespace RulebookBuilder {

// What to build: the data set with this version text and magic, with some
// tables left out or left without rows, and with further statements run
// after the data set (to add or replace rows for a test).
struct Variant
{
    QString version;
    int magic = 640925;
    QStringList missingTables;
    QStringList emptyTables;
    QStringList extraStatements;
};

// "01.01." followed by the year of Clock::today().
QString currentVersion();

// The data set under the given version text, unchanged.
Variant standard(const QString &version = currentVersion());

// The data set with a catalogue of real size added: about 1,000 more
// figures spread over the disciplines, for measurements. Tests keep the
// small catalogue.
Variant fullSize(const QString &version = currentVersion());

// The tables of the data set, in the order it creates them.
QStringList tableNames();

// Writes the rulebook to fileName, replacing a file already there. The file
// is built under a temporary name and renamed when complete, so a failed
// build leaves the old file (or none). On failure, error holds the reason.
bool build(const QString &fileName, const Variant &variant, QString *error = nullptr);

} // namespace RulebookBuilder
