#include "exchange/XmlImport.h"

#include "db/Dialogs.h"
#include "exchange/XqzFile.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QXmlStreamReader>

namespace {

bool isCompressedName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String("xqz"), Qt::CaseInsensitive);
}

QString childText(const XmlImport &reader, const QString &tag, const QDomNode &start)
{
    return reader.getNode(tag, &start).toElement().text();
}

// Day first, separated by '.'; empty parts dropped: "5.3.2015", "3.2015" or
// "2015".
QDate bestDate(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 3)
        return QDate();
    const int year = stringToInt(parts.last());
    if (year == 1)
        return QDate();
    const int month = parts.size() >= 2 ? stringToInt(parts.at(parts.size() - 2)) : 1;
    const int day = parts.size() == 3 ? stringToInt(parts.first()) : 1;
    return QDate(year, month, day);
}

QDate dateOf(const QString &text)
{
    return parseDate(QString::fromUtf8(cutUtf8(text.toUtf8(), 63)));
}

int ageClassOfLetter(QChar letter)
{
    static const char letters[] = "DCBASJE";
    for (int i = 0; letters[i]; ++i) {
        if (letter == QLatin1Char(letters[i]))
            return i + 1;
    }
    return 0;
}

} // namespace

bool logoSizeAcceptable(const QByteArray &picture)
{
    QBuffer buffer;
    buffer.setData(picture);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    return size.isValid() && qint64(size.width()) * size.height() <= XmlImport::MaxLogoPixels;
}

XmlImport::XmlImport(const QString &fileName) : MeldeImporter(fileName)
{
    QFile input(fileName);
    if (!input.open(QIODevice::ReadOnly)) {
        error = tr("file couldn't be opened");
        return;
    }
    QByteArray bytes = input.readAll();
    if (isCompressedName(fileName)) {
        // Unpacked in memory: nothing is written beside the file.
        const QByteArray text = uncompressText(bytes);
        if (!text.isEmpty()) {
            qDebug() << "open compressed file";
            bytes = text;
        }
    }
    readDocument(bytes);
}

XmlImport::~XmlImport() = default;

// External entities are never fetched, and internal ones stop at the
// stream reader's expansion limit as a syntax error.
void XmlImport::readDocument(const QByteArray &bytes)
{
    QXmlStreamReader stream(bytes);
    QString message;
    int line = 0;
    int column = 0;
    if (!m_document.setContent(&stream, false, &message, &line, &column)) {
        error = QStringLiteral("XML-Syntax-Error %1 (line %2, column %3)").arg(message).arg(line).arg(column);
        Dialogs::information(QStringLiteral("XmlImport"),
                             tr("Beim Einlesen der Meldedatei ist folgende Warnung aufgetreten:<br>%1<br><br>"
                                "Sollten im anschließenden Import <b>unerwartete Fehler</b> auftreten, ist die "
                                "<b>Datei beschädigt</b>. Anderenfalls konnte die Meldung trotzdem gelesen werden.<br>")
                                 .arg(error.toHtmlEscaped()));
    }
    if (getNode(QStringLiteral("Meldung")).isNull()) {
        error = tr("Die Datei enthält nicht das erwartete Datenformat.<br>Wahrscheinlich handelt es sich um eine "
                   "<b>BDR/Kuras XML</b> Meldung.");
        m_document = QDomDocument();
        return;
    }
    qDebug().noquote() << "XML-Version: " << getNode(QStringLiteral("Version")).toElement().text();
}

QDomNode XmlImport::getNode(const QString &tag, const QDomNode *start) const
{
    const QDomNode from = start ? *start : QDomNode(m_document);
    if (from.isNull())
        return QDomNode();
    for (QDomNode child = from.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.toElement().tagName() == tag)
            return child;
    }
    for (QDomNode child = from.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QDomNode found = getNode(tag, &child);
        if (!found.isNull())
            return found;
    }
    return QDomNode();
}

QList<QDomNode> XmlImport::starters() const
{
    QList<QDomNode> list;
    const QDomNode block = getNode(QStringLiteral("Startpositionen"));
    for (QDomNode child = block.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.toElement().tagName() == QLatin1String("Starter"))
            list.append(child);
    }
    return list;
}

void XmlImport::readContact(Club &club)
{
    const QDomNode block = getNode(QStringLiteral("Verantwortlich"));
    Athlete &contact = club.contact;
    for (QDomElement e = block.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        const QString text = e.text();
        if (tag == QLatin1String("Name")) {
            contact.setFullName(text);
        } else if (tag == QLatin1String("Strasse")) {
            contact.setStr(text);
        } else if (tag == QLatin1String("Ort")) {
            QStringList parts = text.split(QLatin1Char('/'));
            if (parts.size() > 1)
                contact.setPLZ(parts.takeFirst());
            contact.setOrt(parts.join(QLatin1Char('/')));
        } else if (tag == QLatin1String("Telefon")) {
            contact.setTel(text);
        } else if (tag == QLatin1String("Fax")) {
            contact.setFax(text);
        } else if (tag == QLatin1String("Email")) {
            contact.setEmail(text);
        }
    }
}

bool XmlImport::ImportVereine()
{
    clubs.clear();
    if (m_document.isNull())
        return false;
    Club club;
    readContact(club);
    for (const QDomNode &starter : starters()) {
        if (!decodeVerein(starter, club)) {
            error = tr("Zuordnung des Vereins fehlgeschlagen.");
            return false;
        }
        mergeClub(club);
        const QDomNode kopfdaten = getNode(QStringLiteral("Kopfdaten"), &starter);
        for (QDomNode child = kopfdaten.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (decodeVerein(child, club))
                mergeClub(club);
        }
    }
    decodeLogo();
    return !clubs.isEmpty();
}

bool XmlImport::decodeVerein(const QDomNode &node, Club &club) const
{
    club.setName(QString());
    club.Verband.clear();
    const QDomNode name = getNode(QStringLiteral("Verein"), &node);
    if (name.isNull())
        return false;
    club.setName(name.toElement().text());
    club.Verband = childText(*this, QStringLiteral("Verband"), node);
    return true;
}

void XmlImport::decodeLogo()
{
    for (QDomElement logo = getNode(QStringLiteral("Logo")).toElement(); !logo.isNull();
         logo = logo.nextSiblingElement()) {
        if (!logo.hasAttribute(QStringLiteral("Verein")))
            continue;
        const QString owner = logo.attribute(QStringLiteral("Verein"));
        for (Club &club : clubs) {
            if (club.Name != owner)
                continue;
            const QByteArray picture = QByteArray::fromBase64(logo.text().toLatin1());
            if (!logoSizeAcceptable(picture)) {
                qWarning().noquote() << "Logo refused:" << owner;
                break;
            }
            club.logo.setData(picture);
            qDebug().noquote() << "Logo impoted" << club.Name;
            break;
        }
    }
}

int XmlImport::starterClub(const QDomNode &starter, Club &club)
{
    const int id = decodeVerein(starter, club) ? findClub(club) : 0;
    if (id == 0) {
        qWarning().noquote() << "unknown Verein:" << club.Name;
        error = tr("unbekannter Verein");
    }
    return id;
}

int XmlImport::ownClub(const QDomNode &member, int fallback)
{
    Club club;
    if (!decodeVerein(member, club))
        return fallback;
    const int id = findClub(club);
    return id != 0 ? id : fallback;
}

bool XmlImport::ImportSportler()
{
    if (m_document.isNull())
        return false;
    Club club;
    Athlete athlete;
    for (const QDomNode &starter : starters()) {
        const int clubId = starterClub(starter, club);
        if (clubId == 0)
            return false;
        const QDomNode kopfdaten = getNode(QStringLiteral("Kopfdaten"), &starter);
        for (QDomElement child = kopfdaten.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            if (child.tagName() != QLatin1String("Sportler") && child.tagName() != QLatin1String("Substitute"))
                continue;
            if (!decodeSportler(child, athlete))
                continue;
            athlete.clubID = ownClub(child, clubId);
            addAthlete(athlete);
        }
    }
    return !athletes.isEmpty();
}

bool XmlImport::decodeSportler(const QDomNode &node, Athlete &athlete) const
{
    athlete.clear();
    athlete.clubID = 0;
    athlete.ID = 0;
    bool found = false;
    const QDomNode first = getNode(QStringLiteral("Vorname"), &node);
    const QDomNode last = getNode(QStringLiteral("Nachname"), &node);
    const QDomNode name = getNode(QStringLiteral("Name"), &node);
    if (!first.isNull() && !last.isNull()) {
        athlete.setVorname(first.toElement().text());
        athlete.setNachname(last.toElement().text());
        found = true;
    } else if (!name.isNull()) {
        athlete.setFullName(name.toElement().text());
        found = true;
    }
    const QDomNode licence = getNode(QStringLiteral("Lizenznummer"), &node);
    if (!licence.isNull()) {
        athlete.uciId.removeBlanks(licence.toElement().text());
        found = true;
    }
    const QString nation = childText(*this, QStringLiteral("Nation"), node);
    if (!nation.isEmpty()) {
        athlete.setNation(nation);
        found = true;
    }
    const QDomNode year = getNode(QStringLiteral("Jahrgang"), &node);
    if (!year.isNull()) {
        const QDomElement born = getNode(QStringLiteral("Geb"), &node).toElement();
        const int month = born.hasAttribute(QStringLiteral("Monat")) ? stringToInt(born.attribute(QStringLiteral("Monat"))) : 1;
        const int day = born.hasAttribute(QStringLiteral("Tag")) ? stringToInt(born.attribute(QStringLiteral("Tag"))) : 1;
        athlete.birthDate = QDate(stringToInt(year.toElement().text()), month, day);
    }
    const QDomNode gender = getNode(QStringLiteral("Geschlecht"), &node);
    if (!gender.isNull())
        athlete.gender = genderFromText(gender.toElement().text().trimmed());
    return found;
}

bool XmlImport::ImportWettbewerb(Competition &competition)
{
    qDebug() << "XmlImport::ImportWettbewerb";
    const QDomNode block = getNode(QStringLiteral("Wettkampf"));
    if (block.isNull())
        return false;
    const QDomNode name = getNode(QStringLiteral("Name"), &block);
    if (name.isNull())
        return false;
    competition.Name = name.toElement().text();
    qDebug().noquote() << "Wettkampf=" << competition.Name;
    const QDomNode place = getNode(QStringLiteral("Ort"), &block);
    if (place.isNull())
        return false;
    competition.Ort = place.toElement().text();
    const QDomNode organiser = getNode(QStringLiteral("Ausrichter"), &block);
    if (organiser.isNull())
        return false;
    competition.Veranstalter = organiser.toElement().text();
    const QDomNode date = getNode(QStringLiteral("Datum"), &block);
    if (date.isNull())
        return false;
    competition.Datum = dateOf(date.toElement().text());
    return competition.Datum.isValid();
}

int XmlImport::ReglementVersion()
{
    const QDomNode rulebook = getNode(QStringLiteral("Reglement"));
    if (rulebook.isNull())
        return 2006;
    const QString text = rulebook.toElement().text();
    const QDate date = dateOf(text);
    int year = date.isValid() ? date.year() : 0;
    if (getNode(QStringLiteral("Programm")).toElement().text() == QLatin1String("Morvik")
        && getNode(QStringLiteral("Release")).toElement().text() == QLatin1String("2.0.9.27"))
        year = 2012;
    qDebug().noquote() << "Reglement-Version: " << text << " --> " << year;
    return year;
}

bool XmlImport::ImportStarter()
{
    if (m_document.isNull())
        return false;
    int n = 1;
    Club club;
    ACCompetitorData entry;
    for (const QDomNode &starter : starters()) {
        const int clubId = starterClub(starter, club);
        if (clubId == 0)
            return false;
        entry.clear();
        entry.ID = n++;
        entry.clubID = clubId;
        const QDomNode kopfdaten = getNode(QStringLiteral("Kopfdaten"), &starter);
        if (!decodeKopfdaten(kopfdaten, entry))
            return false;
        qDebug().noquote() << "got HeaderData for:" << entry.name;
        if (!decodeMembers(kopfdaten, entry, clubId))
            return false;
        if (!decodeFigures(starter, entry) || !mergeCompetitor(entry))
            return false;
    }
    takeStartNumberFromName();
    return !entries.isEmpty();
}

// A single entry sent as "245.xml" carries its start number in the name.
void XmlImport::takeStartNumberFromName()
{
    if (entries.size() != 1)
        return;
    const int number = stringToInt(QFileInfo(fileName).fileName());
    qDebug("one starter, nr=%d", number);
    if (number >= 101 && number <= 999 && entries.first().startNumber == 0)
        entries.first().startNumber = number;
}

bool XmlImport::decodeMembers(const QDomNode &kopfdaten, ACCompetitorData &entry, int starterClub)
{
    Athlete athlete;
    for (QDomElement child = kopfdaten.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("TeamName")) {
            entry.team.setName(child.text());
            qDebug().noquote() << "Teamname:" << entry.team.name;
            continue;
        }
        if (tag == QLatin1String("TeamMail")) {
            entry.team.email = child.text();
            qDebug().noquote() << "Team email:" << entry.team.email;
            continue;
        }
        const bool substitute = tag == QLatin1String("Substitute");
        if (!substitute && tag != QLatin1String("Sportler"))
            continue;
        if (!decodeSportler(child, athlete)) {
            qWarning() << "inv. sportler";
            error = tr("nicht decodierbare Sporter data");
            return false;
        }
        athlete.clubID = ownClub(child, starterClub);
        if (athlete.clubID != entry.clubID)
            entry.clubID = 0;
        const int id = findAthlete(athlete);
        if (id == 0) {
            qWarning().noquote() << "inv. sportler '" << athlete.displayName() << "' Id=" << athlete.ID
                                 << "VereinID=" << athlete.clubID;
            error = tr("invalid Sporter reference");
            return false;
        }
        if (substitute)
            entry.team.addSubstitute(id);
        else
            entry.team.addAthlete(id);
    }
    return true;
}

bool XmlImport::decodeKopfdaten(const QDomNode &kopfdaten, ACCompetitorData &entry) const
{
    const QDomNode gender = getNode(QStringLiteral("Geschlecht"), &kopfdaten);
    const QDomNode ageClass = getNode(QStringLiteral("AK"), &kopfdaten);
    if (!gender.isNull() && !ageClass.isNull()) {
        entry.setGender(genderFromText(gender.toElement().text().trimmed()));
        const QString letter = ageClass.toElement().text().trimmed();
        const int code = letter.size() == 1 ? ageClassOfLetter(letter.at(0)) : 0;
        if (code == 0) {
            qDebug() << "ungültie Altersklasse";
            return false;
        }
        entry.setAgeClass(code);
    } else {
        const QDomNode category = getNode(QStringLiteral("Disziplin"), &kopfdaten);
        if (category.isNull()) {
            qDebug() << "getNode( DISZI, failed";
            return false;
        }
        categoryFromText(entry, category.toElement().text());
    }
    entry.team.pbBest = 0;
    entry.team.pbDate = QDate();
    entry.team.pbPlace.clear();
    const QDomNode best = getNode(QStringLiteral("Bestleistung"), &kopfdaten);
    if (!best.isNull()) {
        const QDomNode points = getNode(QStringLiteral("Punkte"), &best);
        if (!points.isNull())
            entry.team.pbBest = quint16(pointsFromString(points.toElement().text()));
        const QDomNode date = getNode(QStringLiteral("Datum"), &best);
        if (!date.isNull())
            entry.team.pbDate = bestDate(date.toElement().text());
        const QDomNode place = getNode(QStringLiteral("Ort"), &best);
        if (!place.isNull())
            entry.setPbPlace(place.toElement().text());
    }
    entry.setName(childText(*this, QStringLiteral("SKName"), kopfdaten));
    const QDomNode number = getNode(QStringLiteral("Startnummer"), &kopfdaten);
    if (!number.isNull()) {
        bool ok = false;
        entry.startNumber = number.toElement().text().toInt(&ok, 10);
        qDebug("StartNumber=%d ok=%d", entry.startNumber, ok);
    }
    return true;
}

bool XmlImport::failEntry(const ACCompetitorData &entry, const char *text)
{
    error = entry.name.toHtmlEscaped() + QStringLiteral("<br>") + tr(text);
    return false;
}

bool XmlImport::decodeFigures(const QDomNode &starter, ACCompetitorData &entry)
{
    const QDomNode program = getNode(QStringLiteral("Skarol"), &starter);
    for (QDomElement figure = program.firstChildElement(QStringLiteral("Uebung")); !figure.isNull();
         figure = figure.nextSiblingElement(QStringLiteral("Uebung"))) {
        const QDomNode position = getNode(QStringLiteral("LaufendeNummer"), &figure);
        if (position.isNull()) {
            error = tr("keine laufende Nummer");
            return false;
        }
        const int pos = stringToInt(position.toElement().text()) - 1;
        if (pos < 0 || pos >= FigureProgram::Size)
            return failEntry(entry, QT_TR_NOOP("ungültige Übungsanzahl"));
        if (entry.figure(pos).isSet())
            return failEntry(entry, QT_TR_NOOP("Übung doppelt definiert"));
        const QDomNode number = getNode(QStringLiteral("Uebungsnummer"), &figure);
        if (number.isNull())
            return failEntry(entry, QT_TR_NOOP("keine Übungs Nummer"));
        const QString text = number.toElement().text();
        if (text.isEmpty())
            continue;
        if (!entry.setFigure(pos, text)) {
            qDebug().noquote() << "decodeFigures failed:" << pos << text;
            return failEntry(entry, QT_TR_NOOP("ungültige Ügungsnummer"));
        }
    }
    const QDomNode given = getNode(QStringLiteral("Aufgestellt"), &starter);
    if (given.isNull())
        return failEntry(entry, QT_TR_NOOP("keine aufgestellten Punkte"));
    entry.setGiven(pointsFromString(given.toElement().text()));
    return true;
}
