/*
 * Builds entry files from fixed XML templates and stores them plain or packed. The output of
 * athlete() is nested inside starter(), the caller collects the starters in a list, and document()
 * turns that list into UTF-8 bytes for save() or saveCompressed(); entryFile() runs the plain path
 * in one call. Arguments go in unescaped, so a caller can insert markup but must escape special
 * characters in plain text itself.
 */
#pragma once
// Own-format entry files written by hand for the reader tests: one Starter
// per call of starter(), wrapped by document().

#include "exchange/XqzFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace XmlFixture {

inline QString athlete(const QString &first, const QString &last, const QString &club = QString())
{
    QString xml = QStringLiteral("<Sportler><Lizenznummer/><Nation>GER</Nation><Jahrgang>2004</Jahrgang>"
                                 "<Name>%1 %2</Name><Vorname>%1</Vorname><Nachname>%2</Nachname>"
                                 "<Geschlecht>w</Geschlecht><Geb Tag=\"5\" Monat=\"3\"/>")
                      .arg(first, last);
    // Without a club both elements are absent, not empty; starter() calls it this way, so its club
    // stands only in the head data.
    if (!club.isEmpty())
        xml += QStringLiteral("<Verein>%1</Verein><Verband>BDR</Verband>").arg(club);
    return xml + QStringLiteral("</Sportler>");
}

// figures: "position:number" words, e.g. "1:1020a 2:1021a".
inline QString starter(const QString &name, const QString &figures = QStringLiteral("1:1020a 2:1021a"),
                       const QString &ak = QStringLiteral("S"), const QString &extraHead = QString())
{
    QString program;
    for (const QString &word : figures.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // value() gives an empty string for a missing part, so a word without a colon yields an
        // exercise with an empty number. Order, gaps and duplicates are kept as given.
        const QStringList parts = word.split(QLatin1Char(':'));
        program += QStringLiteral("<Uebung><LaufendeNummer>%1</LaufendeNummer><Uebungsnummer>%2</Uebungsnummer>"
                                  "</Uebung>")
                       .arg(parts.value(0), parts.value(1));
    }
    // One arg() call with all the values fills the places in a single pass, so a percent sign and
    // digit inside a value stay as they are. The name splits at its first space: "Anna0 Adler"
    // gives Vorname "Anna0" and Nachname "Adler", a single word an empty Nachname.
    return QStringLiteral("<Starter><Kopfdaten><Disziplin>1er Kunstradfahren Frauen</Disziplin><AK>%2</AK>"
                          "<Geschlecht>w</Geschlecht><SKName>%1</SKName>%3<Verein>RSV Alpha</Verein>"
                          "<Verband>BDR</Verband><Bestleistung><Punkte>12,50</Punkte><Datum>05.2015</Datum>"
                          "<Ort>Hof</Ort></Bestleistung>%4</Kopfdaten><Skarol>%5<Aufgestellt>2.00</Aufgestellt>"
                          "<Pruefsumme>0</Pruefsumme></Skarol></Starter>")
        .arg(name, ak, extraHead, athlete(name.section(' ', 0, 0), name.section(' ', 1)), program);
}

inline QByteArray document(const QStringList &starters, const QString &software = QString(),
                           const QString &afterRoot = QString())
{
    // The count is the number of list entries, so each entry must hold exactly one starter. The
    // text in afterRoot lands inside the root, between Wettkampf and Startpositionen.
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Meldung><Version>20030602"
                                       "</Version><Datum>01.06.2022</Datum><Software>%1</Software><Wettkampf>"
                                       "<Name>Pokal</Name><Ort>Hof</Ort><Ausrichter>RSV</Ausrichter><Datum>"
                                       "12.06.2022</Datum></Wettkampf>%2<Startpositionen><Anzahl>%3</Anzahl>"
                                       "%4</Startpositionen></Meldung>\n")
                            .arg(software, afterRoot, QString::number(starters.size()), starters.join(QString()));
    return xml.toUtf8();
}

inline bool save(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    // Opening this way replaces the contents of an existing file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A compressed entry file of the text, packed as the export packs it.
inline bool saveCompressed(const QString &fileName, const QByteArray &text)
{
    QBuffer packed;
    // Packing ends in memory before the file is opened, so a failed packing leaves an existing
    // file untouched.
    return packed.open(QIODevice::WriteOnly) && writeCompressed(text, &packed) && save(fileName, packed.data());
}

// An entry file of that many sheets of one rider each (two figures of the
// standard rulebook), of the rule year; empty when it was not written.
inline QString entryFile(const QString &file, int sheets, const QString &ruleYear)
{
    QStringList starters;
    // The index keeps the names distinct: Anna0 Adler, Anna1 Adler and so on. Zero sheets still
    // give a document, with a count of 0.
    for (int i = 0; i < sheets; ++i)
        starters << starter(QStringLiteral("Anna%1 Adler").arg(i), QStringLiteral("1:1101a 2:1105a"));
    const QByteArray bytes = document(starters, QString(), QStringLiteral("<Reglement>%1</Reglement>").arg(ruleYear));
    return save(file, bytes) ? file : QString();
}

} // namespace XmlFixture
