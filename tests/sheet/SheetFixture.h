#pragma once
// Rulebooks and figure programs for the score-sheet tests: the synthetic
// data set plus plain test figures (1.00 points each) so that programs of
// any length can be written without repeating a group by accident.

#include "registration/ACCompetitorData.h"
#include "rulebook/ReglementDB.h"
#include "RulebookBuilder.h"
#include "TestSupport.h"

#include <QStringList>
#include <QtTest>

namespace SheetFixture {

// Two-wheel groups 1020-1049 and 2020-2049, one-wheel groups 2270-2299.
inline QStringList testFigureRows()
{
    QStringList rows;
    for (int group = 20; group < 50; ++group) {
        rows << QStringLiteral("INSERT INTO uebungen VALUES ('10%1a', 'Testfigur', 1.0);").arg(group);
        rows << QStringLiteral("INSERT INTO uebungen VALUES ('20%1a', 'Testfigur', 1.0);").arg(group);
        rows << QStringLiteral("INSERT INTO uebungen VALUES ('22%1a', 'Testfigur', 1.0);").arg(group + 50);
    }
    return rows;
}

inline RulebookBuilder::Variant variant(const QString &version = QStringLiteral("01.01.2017"))
{
    RulebookBuilder::Variant result = RulebookBuilder::standard(version);
    result.extraStatements = testFigureRows();
    return result;
}

inline bool open(ReglementDB &rules, const TestSupport::TempDir &dir, const RulebookBuilder::Variant &variant,
                 const QString &name)
{
    QString error;
    const QString path = dir.path(name);
    if (!RulebookBuilder::build(path, variant, &error)) {
        qWarning("rulebook not built: %s", qPrintable(error));
        return false;
    }
    return rules.open(path, true);
}

// The figures of a program as words, "." for an empty position.
inline void setProgram(ACCompetitorData &entry, const QString &program)
{
    const QStringList words = program.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < words.size(); ++i) {
        if (words.at(i) != QLatin1String("."))
            QVERIFY2(entry.setFigure(i, words.at(i)), qPrintable(words.at(i)));
    }
}

// Count figures of consecutive groups starting at the given figure, "1020a".
inline QString run(int firstGroup, int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << QString::number(firstGroup + i) + QLatin1Char('a');
    return words.join(QLatin1Char(' '));
}

inline QString blanks(int count)
{
    return QStringList(QVector<QString>(count, QStringLiteral(".")).toList()).join(QLatin1Char(' '));
}

} // namespace SheetFixture
