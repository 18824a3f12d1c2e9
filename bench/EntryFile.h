/*
 * Builds the XML text of an entry file in memory and writes it out. writeFile calls entryFile,
 * which joins a header, one Starter element per entry and the closing tags; the figure and person
 * helpers supply the nested pieces. Everything derives from the entry's index and the rule year,
 * so equal arguments give equal bytes. Values go into the templates without XML escaping, so they
 * must hold no markup characters.
 */
#pragma once
// Own-format entry files of many entries, as the import benchmarks read
// them: every entry a single rider of her own with eight figures, or every
// fifth a pair with its team.

#include "BenchSupport.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace Bench {

inline QString figure(int position, const QString &number)
{
    return QStringLiteral("<Uebung><LaufendeNummer>%1</LaufendeNummer><Uebungsnummer>%2</Uebungsnummer></Uebung>")
        .arg(position)
        .arg(number);
}

inline QString figures()
{
    QString program;
    // Positions count from 1 while p counts from 0: p = 0 gives figure 1020a at position 1, p = 7
    // gives 1027a at position 8.
    for (int p = 0; p < 8; ++p)
        program += figure(p + 1, QStringLiteral("10%1a").arg(20 + p));
    return program;
}

// Two figures on two wheels, then eight on one, as a pair's program needs.
inline QString pairFigures()
{
    QString program;
    // The second range starts at 68 because p is already 2 there: positions 1 and 2 get 2020a and
    // 2021a, positions 3 to 10 get 2270a to 2277a. ImportBench adds 2270a to 2299a to its
    // rulebook, so a shifted base could leave it.
    for (int p = 0; p < 10; ++p)
        program += figure(p + 1, p < 2 ? QStringLiteral("20%1a").arg(20 + p) : QStringLiteral("22%1a").arg(68 + p));
    return program;
}

inline QString person(const QString &first, const QString &last, const QString &licence, int ruleYear, int month)
{
    // Each arg call fills the lowest-numbered marker left, so the calls must keep this order;
    // first and last go in together and serve the full name as well.
    return QStringLiteral("<Sportler><Lizenznummer>%1</Lizenznummer><Nation>GER</Nation><Jahrgang>%2</Jahrgang>"
                          "<Name>%3 %4</Name><Vorname>%3</Vorname><Nachname>%4</Nachname><Geschlecht>w"
                          "</Geschlecht><Geb Tag=\"1\" Monat=\"%5\"/></Sportler>")
        .arg(licence)
        .arg(ruleYear - 32)
        .arg(first, last)
        .arg(month);
}

// The pair of an entry: its athlete and a partner of her club, a team of
// its own (named, with an e-mail address, so that the import stores it).
inline QString pairStarter(int i, int ruleYear, const QString &program)
{
    const QString partner = QStringLiteral("Partnerin%1").arg(i);
    // The partner's licence counts from 20000000000 and the athlete's from 10000000000, so entry 4
    // yields 20000000004 and 10000000004 and the two never coincide within a file.
    return QStringLiteral("<Starter><Kopfdaten><Disziplin>2er Kunstradfahren Frauen</Disziplin><AK>E</AK>"
                          "<Geschlecht>w</Geschlecht><SKName>%1 / %2</SKName><Verein>%3</Verein>"
                          "<Verband>BDR</Verband><Bestleistung><Punkte/><Datum/><Ort/></Bestleistung>"
                          "<TeamName>Paar %4</TeamName><TeamMail>paar%4@example.org</TeamMail>%5%6</Kopfdaten>"
                          "<Skarol>%7<Aufgestellt>8,00</Aufgestellt><Pruefsumme>0</Pruefsumme></Skarol></Starter>")
        .arg(firstName(i), partner, clubName(i / EntriesPerClub), QString::number(i),
             person(firstName(i), lastName(i), licence(i), ruleYear, 1 + i % 12),
             person(partner, lastName(i), QString::number(20000000000LL + i), ruleYear, 1 + i % 12), program);
}

// Every fifth entry of a file with teams is a pair's.
constexpr int EntriesPerTeam = 5;

// The count is of entries, not riders: with teams, 10 entries hold 8 singles and 2 pairs (i = 4
// and 9), thus 12 riders.
inline QByteArray entryFile(int count, int ruleYear, bool withTeams = false)
{
    // Both programs are the same for every entry, so they are built once before the loop.
    const QString program = figures();
    const QString pairProgram = pairFigures();
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Meldung><Version>20030602</Version>"
                                 "<Datum>01.06.%2</Datum><Software><Programm>Tessro2008-Qt</Programm>"
                                 "<Release>4.4.6</Release><Reglement>01.01.%2</Reglement></Software>"
                                 "<Startpositionen><Anzahl>%1</Anzahl>")
                      .arg(count)
                      .arg(ruleYear);
    for (int i = 0; i < count; ++i) {
        if (withTeams && i % EntriesPerTeam == EntriesPerTeam - 1) {
            xml += pairStarter(i, ruleYear, pairProgram);
            continue;
        }
        const QString name = firstName(i) + QLatin1Char(' ') + lastName(i);
        // The five texts replace %1 to %5 in one pass; month, program and birth year then fill %6,
        // %7 and %8 in that order.
        xml += QStringLiteral("<Starter><Kopfdaten><Disziplin>1er Kunstradfahren Frauen</Disziplin><AK>E</AK>"
                              "<Geschlecht>w</Geschlecht><SKName>%1</SKName>"
                              "<Verein>%2</Verein><Verband>BDR</Verband><Bestleistung><Punkte/>"
                              "<Datum/><Ort/></Bestleistung><Sportler><Lizenznummer>%3</Lizenznummer>"
                              "<Nation>GER</Nation><Jahrgang>%8</Jahrgang><Name>%1</Name>"
                              "<Vorname>%4</Vorname><Nachname>%5</Nachname><Geschlecht>w"
                              "</Geschlecht><Geb Tag=\"1\" Monat=\"%6\"/></Sportler></Kopfdaten><Skarol>%7"
                              "<Aufgestellt>8,00</Aufgestellt><Pruefsumme>0</Pruefsumme></Skarol></Starter>")
                   .arg(name, clubName(i / EntriesPerClub), licence(i), firstName(i),
                        lastName(i))
                   .arg(1 + i % 12)
                   .arg(program)
                   .arg(ruleYear - 32);
    }
    xml += QStringLiteral("</Startpositionen></Meldung>\n");
    return xml.toUtf8();
}

inline QString writeFile(const QString &folder, int count, int ruleYear, bool withTeams = false)
{
    // The count is filled into the file's own name before the folder is joined, so a percent sign
    // in the folder path stays untouched.
    const QString name = folder + (withTeams ? QStringLiteral("/meldung%1-teams.xml") : QStringLiteral("/meldung%1.xml")).arg(count);
    QFile file(name);
    const QByteArray text = entryFile(count, ruleYear, withTeams);
    // QFile buffers, so a full disk may only show at the flush; without it a truncated file could
    // pass as written.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush())
        stop(QStringLiteral("cannot write %1: %2").arg(name, file.errorString()));
    return name;
}

} // namespace Bench
