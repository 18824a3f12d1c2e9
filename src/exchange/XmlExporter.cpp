#include "exchange/XmlExporter.h"

#include "db/Clock.h"
#include "db/DalvoHelpers.h"
#include "db/Dialogs.h"
#include "db/ExpandedAthlete.h"
#include "db/RichText.h"
#include "exchange/XmlText.h"
#include "exchange/XqzFile.h"
#include "registration/MeldeListeDB.h"
#include "sheet/ACCompetitorSheet.h"

#include <QBuffer>

namespace {

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

char akLetter(int ageClass)
{
    static const char letters[] = "DCBASJE";
    return ageClass >= 1 && ageClass <= 7 ? letters[ageClass - 1] : '?';
}

const char *XmlExporter::stylesheetUrl()
{
    return "http://www.tessro-morvik.de/xml/2005/TessroExport.xsl";
}

XmlExporter::XmlExporter(const QString &fileName, int count, int clubId, bool compressed)
    : MeldeExporter(fileName, count, clubId), m_compressed(compressed)
{
    m_root = m_document.createElement(QStringLiteral("Meldung"));
    m_document.appendChild(m_root);
    append(m_root, QStringLiteral("Version"), QStringLiteral("20030602"));
    append(m_root, QStringLiteral("Datum"), dateText(Clock::today()));
}

XmlExporter::~XmlExporter()
{
    if (!m_written && !writeFile())
        Dialogs::critical(QStringLiteral("XmlExporter"),
                          tr("Die Datei kann nicht angelegt werden: ") + richTextValue(m_errorString));
}

QDomElement XmlExporter::append(QDomElement &parent, const QString &tag, const QString &text)
{
    QDomElement element = appendBlock(parent, tag);
    element.appendChild(m_document.createTextNode(text));
    return element;
}

QDomElement XmlExporter::appendBlock(QDomElement &parent, const QString &tag)
{
    QDomElement element = m_document.createElement(tag);
    parent.appendChild(element);
    return element;
}

bool XmlExporter::addStarter(ACCompetitorSheet &sheet)
{
    if (m_headerPending) {
        addHeader(sheet);
        m_headerPending = false;
    }
    if (m_startpositionen.isNull()) {
        m_startpositionen = appendBlock(m_root, QStringLiteral("Startpositionen"));
        append(m_startpositionen, QStringLiteral("Anzahl"));
        count = 0;
    }
    SheetHeader header;
    sheet.getHeader(&header);
    QDomElement starter = appendBlock(m_startpositionen, QStringLiteral("Starter"));
    addKopfdaten(starter, sheet, header);
    addFigures(starter, sheet, header.difficultyText, header.checksumText);
    ++count;
    return true;
}

void XmlExporter::addKopfdaten(QDomElement &starter, ACCompetitorSheet &sheet, const SheetHeader &header)
{
    const ACCompetitorData &entry = sheet.data;
    const bool multiClub = sheet.team.isStartgemeinschaft();
    QDomElement kopfdaten = appendBlock(starter, QStringLiteral("Kopfdaten"));
    append(kopfdaten, QStringLiteral("Disziplin"), header.categoryText);
    append(kopfdaten, QStringLiteral("AK"), QString(QLatin1Char(akLetter(entry.getAgeClass()))));
    append(kopfdaten, QStringLiteral("Geschlecht"), QString(QLatin1Char(genderToChar(entry.getGender()))));
    append(kopfdaten, QStringLiteral("SKName"), header.sheetName);
    if (!multiClub) {
        append(kopfdaten, QStringLiteral("Verein"), header.clubNames);
        append(kopfdaten, QStringLiteral("Verband"), header.federationNames);
    }
    QDomElement best = appendBlock(kopfdaten, QStringLiteral("Bestleistung"));
    append(best, QStringLiteral("Punkte"), header.bestPoints);
    append(best, QStringLiteral("Datum"), header.bestDate);
    append(best, QStringLiteral("Ort"), header.bestPlace);
    if (entry.team.ID != 0) {
        const ACTeamData &team = sheet.team.teamData();
        append(kopfdaten, QStringLiteral("TeamName"), team.name);
        if (!team.email.isEmpty())
            append(kopfdaten, QStringLiteral("TeamMail"), team.email);
    }
    static const struct { const char *tag; int which; } members[] = {{"Sportler", 0}, {"Substitute", 1}};
    for (const auto &kind : members) {
        DalvoDBList<ExpandedAthlete> athletes;
        sheet.getAthletes(&athletes, kind.which, false);
        for (const ExpandedAthlete &athlete : qAsConst(athletes)) {
            QDomElement element = appendBlock(kopfdaten, QString::fromLatin1(kind.tag));
            addSportler(element, athlete, multiClub);
        }
    }
}

void XmlExporter::addFigures(QDomElement &starter, ACCompetitorSheet &sheet, const QString &given,
                             const QString &checksum)
{
    QDomElement program = appendBlock(starter, QStringLiteral("Skarol"));
    ACFigureList figures;
    sheet.getFigures(&figures);
    for (int p = 0; p < figures.size(); ++p) {
        if (!figures.at(p).number.isSet())
            continue;
        QDomElement figure = appendBlock(program, QStringLiteral("Uebung"));
        append(figure, QStringLiteral("LaufendeNummer"), QString::number(p + 1));
        append(figure, QStringLiteral("Uebungsnummer"), figures.at(p).number.text());
    }
    append(program, QStringLiteral("Aufgestellt"), given);
    append(program, QStringLiteral("Pruefsumme"), checksum);
}

void XmlExporter::addSportler(QDomElement &element, const ExpandedAthlete &athlete, bool multiClub)
{
    const QDate born = athlete.birthDate;
    append(element, QStringLiteral("Lizenznummer"), athlete.uciId);
    append(element, QStringLiteral("Nation"), athlete.Nation);
    append(element, QStringLiteral("Jahrgang"), QString::number(born.isValid() ? born.year() : 0));
    append(element, QStringLiteral("Name"), athlete.displayName());
    append(element, QStringLiteral("Vorname"), athlete.Vorname);
    append(element, QStringLiteral("Nachname"), athlete.Nachname);
    append(element, QStringLiteral("Geschlecht"), QString(QLatin1Char(genderToChar(athlete.gender))));
    QDomElement geb = append(element, QStringLiteral("Geb"));
    geb.setAttribute(QStringLiteral("Tag"), born.isValid() ? born.day() : 0);
    geb.setAttribute(QStringLiteral("Monat"), born.isValid() ? born.month() : 0);
    if (multiClub) {
        append(element, QStringLiteral("Verein"), athlete.clubName);
        append(element, QStringLiteral("Verband"), athlete.clubVerband);
    }
}

bool XmlExporter::addHeader(ACCompetitorSheet &sheet)
{
    QDomElement software = appendBlock(m_root, QStringLiteral("Software"));
    append(software, QStringLiteral("Programm"), QStringLiteral("Tessro2008-Qt"));
    append(software, QStringLiteral("Release"), QStringLiteral("4.4.6"));
    if (sheet.reglement)
        append(software, QStringLiteral("Reglement"), sheet.reglement->version());
    const Competition &competition = sheet.competition();
    QDomElement event = appendBlock(m_root, QStringLiteral("Wettkampf"));
    append(event, QStringLiteral("Name"), sqlSafe(competition.Name));
    append(event, QStringLiteral("Ort"), sqlSafe(competition.Ort));
    append(event, QStringLiteral("Ausrichter"), sqlSafe(competition.Veranstalter));
    append(event, QStringLiteral("Datum"), dateText(competition.Datum));
    if (clubId != 0)
        addContact(sheet);
    return true;
}

void XmlExporter::addContact(ACCompetitorSheet &sheet)
{
    Club club;
    if (!sheet.db || !sheet.db->getVerein(club, clubId))
        club = Club();
    const Athlete &contact = club.contact;
    QDomElement block = appendBlock(m_root, QStringLiteral("Verantwortlich"));
    append(block, QStringLiteral("Name"), contact.displayName());
    append(block, QStringLiteral("Strasse"), contact.Str);
    append(block, QStringLiteral("Ort"), contact.PLZ + QLatin1Char('/') + contact.Ort);
    append(block, QStringLiteral("Telefon"), contact.Tel);
    append(block, QStringLiteral("Fax"), contact.Fax);
    append(block, QStringLiteral("Email"), contact.Email);
}

QByteArray XmlExporter::text()
{
    if (!m_startpositionen.isNull()) {
        QDomElement anzahl = m_startpositionen.firstChildElement(QStringLiteral("Anzahl"));
        while (anzahl.hasChildNodes())
            anzahl.removeChild(anzahl.firstChild());
        anzahl.appendChild(m_document.createTextNode(QString::number(count)));
    }
    QByteArray out = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n").arg(QStringLiteral("UTF-8")).toUtf8();
    out += QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"%1\" ?>\n")
               .arg(QLatin1String(stylesheetUrl()))
               .toUtf8();
    out += xmlCarriedText(m_document.toString(1)).toUtf8();
    return out;
}

bool XmlExporter::write(QIODevice *device)
{
    const QByteArray bytes = text();
    if (m_compressed)
        return writeCompressed(bytes, device);
    return device && device->write(bytes) == bytes.size();
}

bool XmlExporter::finish()
{
    if (writeFile())
        return true;
    error = tr("Die Datei kann nicht angelegt werden: ") + richTextValue(m_errorString);
    return false;
}

bool XmlExporter::writeFile()
{
    m_written = true;
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    write(&content);
    return writeWholeFile(content.data(), fileName, &m_errorString);
}
