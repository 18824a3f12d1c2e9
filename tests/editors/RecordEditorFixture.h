#pragma once
// Databases with a few clubs and persons for the editor tests.

#include "../widgets/ListFixture.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace RecordEditorFixture {

using ListFixture::Databases;
using ListFixture::saveArtifact;

// Two clubs (1 "RV Alpha" GER, 2 "RSV Beta" AUT) and athletes 7, 8, 9, 10 of
// club 1 and 11 of club 2, born 2000.
inline void addClubsAndAthletes(MeldeListeDB &db)
{
    Club alpha;
    alpha.ID = 1;
    alpha.setName(QStringLiteral("RV Alpha"));
    alpha.Nation = QStringLiteral("GER");
    alpha.update(&db);
    Club beta;
    beta.ID = 2;
    beta.setName(QStringLiteral("RSV Beta"));
    beta.Nation = QStringLiteral("AUT");
    beta.update(&db);
    MeldeFixture::addPerson(db, 7, QStringLiteral("Anna"), QStringLiteral("Meier"), 1, 2000, 2);
    MeldeFixture::addPerson(db, 8, QStringLiteral("Berta"), QStringLiteral("Huber"), 1, 2000, 2);
    MeldeFixture::addPerson(db, 9, QStringLiteral("Clara"), QStringLiteral("Schmid"), 1, 2000, 2);
    MeldeFixture::addPerson(db, 10, QStringLiteral("Dora"), QStringLiteral("Wolf"), 1, 2000, 2);
    MeldeFixture::addPerson(db, 11, QStringLiteral("Eva"), QStringLiteral("Kurz"), 2, 2000, 2);
}

// Closes every top-level editor window left by a test.
inline void closeAllEditors()
{
    QList<QPointer<QWidget>> editors;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->qt_metacast("DalvoDialog"))
            editors << widget;
    }
    for (const QPointer<QWidget> &editor : editors)
        delete editor.data();
}

} // namespace RecordEditorFixture
