/*
 * Offers two independent sets of helpers for the federation format tests. One stores a club or an
 * athlete in the database and returns the new ID; the club comes first, since the athlete needs
 * its ID. The other builds an entry file as text: kopf, sportler and uebung make the inner pieces,
 * kurasFile puts them into one document, and writeFile and readFile move the bytes to and from
 * disk.
 */
#pragma once
// A small registration of one club for the federation formats: the club
// with its contact person, four athletes with UCI IDs (one from a second
// club) and helpers to write entry files by hand.

#include "MeldeFixture.h"
#include "registration/MeldeListeDB.h"

#include <QFile>
#include <QStringList>

namespace FederationFixture {

inline int addClubWithContact(MeldeListeDB &db, const QString &name, const QString &email,
                              const QString &vorname = QStringLiteral("Vera"))
{
    Club club;
    club.setName(name);
    club.Verband = QStringLiteral("BDR");
    club.contact.setVorname(vorname);
    club.contact.setNachname(QStringLiteral("Vogt"));
    club.contact.setEmail(email);
    club.contact.setPLZ(QStringLiteral("12345"));
    club.contact.setOrt(QStringLiteral("Alphastadt"));
    return db.insertVerein(club);
}

inline int addAthlete(MeldeListeDB &db, const QString &vorname, const QString &nachname, int clubID,
                      const QDate &birth, int gender, const QString &uci)
{
    Athlete person;
    person.setVorname(vorname);
    person.setNachname(nachname);
    person.clubID = clubID;
    person.gender = gender;
    person.birthDate = birth;
    person.setNation(QStringLiteral("GER"));
    person.setEmail(vorname.toLower() + QStringLiteral("@example.org"));
    person.uciId = uci;
    person.attributes = Athlete::RoleAthlete;
    return db.insertAthlete(person);
}

// Replaces an existing file; a write that stores fewer bytes than given counts as a failure.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable file and an empty one both give an empty array, so a caller cannot tell them
// apart.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A federation entry file with one starter; kopf and athletes are the
// inner XML of the Kopf and of each Sportler.
inline QByteArray kurasFile(const QString &kopf, const QStringList &athletes, const QString &figures,
                            const QString &head = QStringLiteral("<Hauptversion>17</Hauptversion>"
                                                                 "<VereinMeldung>RSV Alpha</VereinMeldung>"))
{
    // The pieces are joined as they are, without escaping: markup passed in stays markup, and a
    // name with "&" has to arrive as "&amp;" to keep the file well-formed.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Kunstradmeldung>") + head
                  + QStringLiteral("<Starter><Kopf>") + kopf + QStringLiteral("</Kopf>");
    // An empty list gives a starter without a single Sportler element.
    for (const QString &athlete : athletes)
        xml += QStringLiteral("<Sportler>") + athlete + QStringLiteral("</Sportler>");
    xml += QStringLiteral("<Uebungen>") + figures + QStringLiteral("</Uebungen></Starter></Kunstradmeldung>");
    // Must stay UTF-8 to match the XML declaration, as the default discipline contains an umlaut.
    return xml.toUtf8();
}

inline QString sportler(const QString &vorname, const QString &nachname)
{
    // Both names go into one arg() call, which replaces the markers in a single pass, so a "%2"
    // within the first name stays text.
    return QStringLiteral("<Vorname>%1</Vorname><Nachname>%2</Nachname><Gebdat>2005-03-07</Gebdat>"
                          "<Geschlecht>w</Geschlecht>")
        .arg(vorname, nachname);
}

// Points are passed as text, so a test can also hand in a comma, an empty value or something that
// is no number.
inline QString kopf(const QString &points = QStringLiteral("12.50"), const QString &given = QStringLiteral("3.00"))
{
    return QStringLiteral("<Disziplin>1er Kunstradsport Schülerinnen U15</Disziplin><Startername>Anna</Startername>"
                          "<Bestleistung><PunkteBestleistung>%1</PunkteBestleistung></Bestleistung>"
                          "<Aufgestellt>%2</Aufgestellt>")
        .arg(points, given);
}

// The order is the caller's and need not follow the position in the file. The number is text, so
// leading zeros or letters survive.
inline QString uebung(int order, const QString &number)
{
    return QStringLiteral("<Uebung><Reihenfolge>%1</Reihenfolge><Nr>%2</Nr></Uebung>").arg(order).arg(number);
}

} // namespace FederationFixture
