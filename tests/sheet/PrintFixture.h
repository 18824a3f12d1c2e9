#pragma once
// A registration database with clubs and athletes for the printing tests of
// score sheets and entry forms, on the rulebook of the sheet tests.

#include "db/Club.h"
#include "db/DalvoProps.h"
#include "registration/MeldeListeDB.h"
#include "SheetFixture.h"

#include <QDir>
#include <QFont>
#include <QPainter>
#include <QPrinter>

#include <functional>

namespace PrintFixture {

// The font of every printing test, so text widths are the same everywhere.
inline QFont testFont()
{
    return QFont(QStringLiteral("DejaVu Sans"), 10);
}

inline QString artifactPath(const QString &name)
{
    const QString dir = TestSupport::binaryPath(QStringLiteral("artifacts"));
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

// A PDF printed at high resolution in the test font; `paint` prints on the
// painter and tells whether it printed what it should.
inline bool printPdf(const QString &file, QPageLayout::Orientation orientation,
                     const std::function<bool(QPainter *)> &paint, const QPageSize &size = QPageSize(QPageSize::A4))
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(size);
    printer.setPageOrientation(orientation);
    printer.setCreator(QStringLiteral("Tessro"));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setFont(testFont());
    const bool printed = paint(&painter);
    return painter.end() && printed;
}

struct Data
{
    TestSupport::TempDir dir;
    ReglementDB rules;
    MeldeListeDB db;
    Club clubA;
    Club clubB;
    Competition competition;
    int serial = 0;

    bool open()
    {
        // One cheap figure, one whose text fits its cell only in the small
        // size, and the others of the data set.
        RulebookBuilder::Variant rulebook = SheetFixture::variant();
        rulebook.extraStatements << QStringLiteral("INSERT INTO uebungen VALUES ('1051a', 'Halbe Figur', 0.5);")
                                 << QStringLiteral("INSERT INTO uebungen VALUES ('1052a', 'Steiger vorwärts mit "
                                                   "halber Drehung, Wechsel in den Sattelstand und zurück', 1.0);");
        if (!SheetFixture::open(rules, dir, rulebook, QStringLiteral("Reglement.ldb"))
            || !db.open(dir.path(QStringLiteral("TessroMelde.ldb")), false))
            return false;
        DalvoProps::instance()->setDB(&db);
        clubA.setName(QStringLiteral("RSV Alpha"));
        clubA.Verband = QStringLiteral("Schwäbischer RSB");
        clubA.contact.setVorname(QStringLiteral("Erika"));
        clubA.contact.setNachname(QStringLiteral("Verantwortlich"));
        clubA.contact.Str = QStringLiteral("Hauptstraße 1");
        clubA.contact.setPLZ(QStringLiteral("89073"));
        clubA.contact.setOrt(QStringLiteral("Ulm"));
        clubA.contact.setTel(QStringLiteral("0731 12345"));
        clubA.contact.setFax(QStringLiteral("0731 12346"));
        clubA.contact.setEmail(QStringLiteral("meldung@alpha.example"));
        clubB.setName(QStringLiteral("RV Beta"));
        clubB.Verband = QStringLiteral("Bayerischer RSB");
        clubA.ID = db.insertVerein(clubA);
        clubB.ID = db.insertVerein(clubB);
        if (clubA.ID <= 0 || clubB.ID <= 0)
            return false;
        competition.Datum = QDate(2024, 6, 1);
        competition.Ort = QStringLiteral("Ulm");
        competition.Name = QStringLiteral("Pokal der Stadt");
        competition.Veranstalter = QStringLiteral("RSV Alpha Ulm");
        return true;
    }

    int athlete(const Club &club, int birthYear, int gender = 1)
    {
        Athlete person;
        ++serial;
        person.setVorname(QStringLiteral("Vorname%1").arg(serial));
        person.setNachname(QStringLiteral("Nachname%1").arg(serial));
        person.birthDate = QDate(birthYear, 3, 1);
        person.gender = gender;
        person.clubID = club.ID;
        person.attributes = Athlete::RoleAthlete;
        person.uciId = QStringLiteral("100%1").arg(serial, 8, 10, QLatin1Char('0'));
        return db.insertAthlete(person);
    }

    // An entry of the discipline with new athletes of club A born in the year.
    ACCompetitorData entry(int discipline, int athletes, int birthYear, const QString &name,
                           const QString &program = QString())
    {
        ACCompetitorData result;
        result.team.discipline = discipline;
        for (int i = 0; i < athletes; ++i)
            result.team.athletes.append(athlete(clubA, birthYear));
        result.setName(name);
        SheetFixture::setProgram(result, program);
        return result;
    }
};

} // namespace PrintFixture
