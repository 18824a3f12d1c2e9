#include "exchange/KurasXmlImport.h"

#include "db/DalvoHelpers.h"
#include "db/Dialogs.h"
#include "db/RichText.h"
#include "exchange/BdrFormat.h"
#include "exchange/XmlCarriedInput.h"

#include <QDebug>

QDomNode getNode(const QString &tagName, const QDomNode *start)
{
    if (!start || start->isNull())
        return QDomNode();
    for (QDomNode child = start->firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.toElement().tagName() == tagName)
            return child;
    }
    for (QDomNode child = start->firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QDomNode found = getNode(tagName, &child);
        if (!found.isNull())
            return found;
    }
    return QDomNode();
}

QDomNode getNode(const QString &tagName, const QDomDocument &document)
{
    return getNode(tagName, &document);
}

namespace {

// The text of the element of that name below start; null when missing.
QString textBelow(const QDomNode &start, const QString &tagName)
{
    const QDomNode node = getNode(tagName, &start);
    if (node.isNull())
        return QString();
    const QString text = node.toElement().text();
    return text.isNull() ? QStringLiteral("") : text;
}

QList<QDomElement> childElements(const QDomNode &parent, const QString &tagName = QString())
{
    QList<QDomElement> result;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (tagName.isEmpty() || e.tagName() == tagName)
            result << e;
    }
    return result;
}

} // namespace

KurasXmlImport::KurasXmlImport(const QString &fileName) : MeldeImporter(fileName), file(fileName)
{
    if (!file.open(QIODevice::ReadOnly)) {
        error = tr("file couldn't be opened");
        return;
    }
    readDocument();
}

KurasXmlImport::~KurasXmlImport()
{
    file.close();
}

void KurasXmlImport::readDocument()
{
    QString message;
    int line = 0;
    int column = 0;
    XmlCarriedInput carried(&file);
    carried.open(QIODevice::ReadOnly);
    if (!doc.setContent(&carried, &message, &line, &column)) {
        error = QStringLiteral("XML-Syntax-Error %1 (line %2, column %3)")
                    .arg(message, QString::number(line), QString::number(column));
        Dialogs::information(QStringLiteral("KurasXmlImport"),
                             tr("Beim Einlesen der Meldedatei ist folgende Warnung aufgetreten:<br>%1<br><br>"
                                "Sollten im anschließenden Import <b>unerwartete Fehler</b> auftreten, ist die "
                                "<b>Datei beschädigt</b>. Anderenfalls konnte die Meldung trotzdem gelesen werden.<br>")
                                 .arg(richTextValue(error)));
    }
    if (getNode(QStringLiteral("Kunstradmeldung"), doc).isNull()) {
        error = tr("Die Datei enthält nicht das erwartete Datenformat.<br>"
                   "Wahrscheinlich handelt es sich um eine <b>Tessro XML</b> Meldung.");
        doc.clear();
    }
}

QList<QDomElement> KurasXmlImport::starters() const
{
    return childElements(getNode(QStringLiteral("Kunstradmeldung"), doc), QStringLiteral("Starter"));
}

int KurasXmlImport::ReglementVersion()
{
    const QDomNode node = getNode(QStringLiteral("Hauptversion"), doc);
    if (node.isNull())
        return bdrRuleYearWithoutVersion;
    const QString text = node.toElement().text();
    const int year = bdrRuleYear(text);
    qDebug().noquote() << "Reglement-Version: " + text + " --> " + QString::number(year);
    return year;
}

bool KurasXmlImport::ImportWettbewerb(Competition &competition)
{
    const QDomNode wettbewerb = getNode(QStringLiteral("Wettbewerb"), doc);
    if (wettbewerb.isNull())
        return false;
    const QString name = textBelow(wettbewerb, QStringLiteral("Wettbewerbsname"));
    if (name.isNull())
        return false;
    competition.Name = name;
    const QString place = textBelow(wettbewerb, QStringLiteral("Wettbewerbsort"));
    if (place.isNull())
        return false;
    competition.Ort = place;
    const QString organiser = textBelow(wettbewerb, QStringLiteral("Veranstalter"));
    if (organiser.isNull())
        return false;
    competition.Veranstalter = organiser;
    const QString date = textBelow(wettbewerb, QStringLiteral("Wettbewerbsdatum"));
    if (date.isNull())
        return false;
    competition.Datum = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    return competition.Datum.isValid();
}

void KurasXmlImport::readContact(const QDomNode &verantwortlich, Athlete &contact)
{
    using Setter = void (Person::*)(const QString &);
    static const struct
    {
        const char *tag;
        Setter set;
    } fields[] = {{"StrasseVerantwortlich", &Person::setStr}, {"PLZVerantwortlich", &Person::setPLZ},
                  {"OrtVerantwortlich", &Person::setOrt},     {"TelefonVerantwortlich", &Person::setTel},
                  {"FaxVerantwortlich", &Person::setFax},     {"EmailVerantwortlich", &Person::setEmail}};
    for (const QDomElement &child : childElements(verantwortlich)) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("VornameVerantwortlich"))
            contact.setVorname(child.text());
        else if (tag == QLatin1String("NachnameVerantwortlich"))
            contact.setNachname(child.text());
        for (const auto &field : fields) {
            if (tag == QLatin1String(field.tag))
                (contact.*field.set)(child.text());
        }
    }
}

bool KurasXmlImport::ImportVereine()
{
    if (doc.isNull())
        return false;
    Club club;
    const QDomNode verantwortlich = getNode(QStringLiteral("Verantwortlich"), doc);
    if (!verantwortlich.isNull())
        readContact(verantwortlich, club.contact);
    const QString registering = textBelow(doc, QStringLiteral("VereinMeldung"));
    if (!registering.isEmpty()) {
        club.setName(registering);
        mergeClub(club);
    }
    for (const QDomElement &starter : starters()) {
        for (const QDomElement &child : childElements(starter)) {
            club.clear();
            if ((child.tagName() == QLatin1String("Kopf") || child.tagName() == QLatin1String("Sportler"))
                && decodeVereinStarter(child, club))
                mergeClub(club);
        }
    }
    return !clubs.isEmpty();
}

bool KurasXmlImport::decodeVereinStarter(const QDomNode &start, Club &club)
{
    club.Name.clear();
    club.nameKey.clear();
    club.Verband.clear();
    bool found = false;
    const QString vereinStarter = textBelow(start, QStringLiteral("VereinStarter"));
    if (!vereinStarter.isEmpty()) {
        club.setName(vereinStarter);
        found = true;
        const QString verband = textBelow(start, QStringLiteral("Verband"));
        if (!verband.isEmpty())
            club.Verband = verband;
    }
    const QString verein = textBelow(start, QStringLiteral("Verein"));
    if (!verein.isEmpty()) {
        club.setName(verein);
        found = true;
    }
    return found;
}

// The club a Sportler names itself, 0 when it names none or one not read.
int KurasXmlImport::ownClubOf(const QDomNode &sportler)
{
    Club club;
    return decodeVereinStarter(sportler, club) ? findClub(club) : 0;
}

bool KurasXmlImport::ImportSportler()
{
    if (doc.isNull())
        return false;
    if (clubs.size() != 1) {
        error = tr("kein Verein gefunden");
        return false;
    }
    int defaultClub = clubs.first().ID;
    Club club;
    Athlete athlete;
    for (const QDomElement &starter : starters()) {
        for (const QDomElement &child : childElements(starter)) {
            if (child.tagName() == QLatin1String("Kopf")) {
                if (!decodeVereinStarter(child, club))
                    continue;
                defaultClub = findClub(club);
                if (defaultClub == 0) {
                    qWarning().noquote() << "unknown Verein: " + club.Name;
                    error = tr("unbekannter Verein");
                    return false;
                }
            } else if (child.tagName() == QLatin1String("Sportler")) {
                if (!decodeSportler(child, athlete))
                    continue;
                const int own = ownClubOf(child);
                athlete.clubID = own != 0 ? own : defaultClub;
                addAthlete(athlete);
            }
        }
    }
    return !athletes.isEmpty();
}

bool KurasXmlImport::decodeSportler(const QDomNode &start, Athlete &athlete)
{
    athlete.clear();
    bool result = false;
    const QString vorname = textBelow(start, QStringLiteral("Vorname"));
    const QString nachname = textBelow(start, QStringLiteral("Nachname"));
    if (!vorname.isNull() && !nachname.isNull()) {
        athlete.setVorname(vorname);
        athlete.setNachname(nachname);
        result = true;
    }
    const QString uci = textBelow(start, QStringLiteral("UCIId"));
    if (!uci.isNull()) {
        athlete.uciId.removeBlanks(uci);
        result = true;
    }
    const QString nation = textBelow(start, QStringLiteral("Nation"));
    const QString lkz = textBelow(start, QStringLiteral("LKZ"));
    if (!nation.isEmpty())
        athlete.setNation(nation);
    else if (!lkz.isEmpty())
        athlete.setNation(lkz);
    const QStringList parts = textBelow(start, QStringLiteral("Gebdat")).split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (parts.size() == 3)
        athlete.birthDate = QDate(stringToInt(parts.at(0)), stringToInt(parts.at(1)), stringToInt(parts.at(2)));
    athlete.gender = genderFromText(textBelow(start, QStringLiteral("Geschlecht")));
    using Setter = void (Person::*)(const QString &);
    static const struct
    {
        const char *tag;
        Setter set;
    } fields[] = {{"PLZ", &Person::setPLZ},         {"Ort", &Person::setOrt},     {"Strasse", &Person::setStr},
                  {"Telefon", &Person::setTel}, {"Email", &Person::setEmail}};
    for (const auto &field : fields) {
        const QString text = textBelow(start, QLatin1String(field.tag));
        if (!text.isNull())
            (athlete.*field.set)(text);
    }
    return result;
}

bool KurasXmlImport::ImportStarter()
{
    if (doc.isNull())
        return false;
    const QList<QDomElement> all = starters();
    if (!all.isEmpty() && clubs.isEmpty()) {
        // Every entry needs a club; without one nothing can be referenced.
        explainFailure(tr("kein Verein gefunden"));
        return false;
    }
    int number = 1;
    ACCompetitorData entry;
    for (const QDomElement &starter : all) {
        entry.clear();
        entry.clubID = clubs.first().ID;
        entry.ID = number;
        int athleteCount = 0;
        for (const QDomElement &child : childElements(starter)) {
            if (!starterChild(child, entry, athleteCount))
                return false;
        }
        if (!decodeUebungen(starter, entry) || !mergeCompetitor(entry))
            return false;
        ++number;
    }
    return true;
}

bool KurasXmlImport::starterChild(const QDomElement &child, ACCompetitorData &entry, int &athleteCount)
{
    if (child.tagName() == QLatin1String("Sportler"))
        return addStarterAthlete(child, entry, athleteCount);
    if (child.tagName() != QLatin1String("Kopf"))
        return true;
    Club club;
    if (decodeVereinStarter(child, club)) {
        entry.clubID = findClub(club);
        if (entry.clubID == 0) {
            qWarning().noquote() << "unknown Verein: " + club.Name;
            error = tr("unbekannter Verein");
            return false;
        }
    }
    return decodeKopf(child, entry);
}

bool KurasXmlImport::addStarterAthlete(const QDomElement &sportler, ACCompetitorData &entry, int &athleteCount)
{
    Athlete athlete;
    if (!decodeSportler(sportler, athlete)) {
        qWarning() << "inv. sportler";
        error = tr("nicht decodierbare Sporter data");
        return false;
    }
    const int own = ownClubOf(sportler);
    athlete.clubID = own != 0 ? own : clubs.first().ID;
    if (own != 0 && own != entry.clubID) {
        entry.clubID = 0;
        qDebug() << "------------ STARTGEMEINSCHAFT...........";
    }
    athlete.ID = findAthlete(athlete);
    if (athlete.ID == 0) {
        qWarning().noquote() << "inv. sportler '" + athlete.displayName() + "' Id=" + QString::number(athlete.ID)
                                    + "VereinID=" + QString::number(athlete.clubID);
        error = tr("invalid Sporter reference");
        return false;
    }
    if (athleteCount > 5) {
        qWarning().noquote() << "Warning: to many Sportler for " + entry.name;
        return true;
    }
    entry.setAthlete(athleteCount++, athlete.ID);
    return true;
}

bool KurasXmlImport::decodeKopf(const QDomNode &kopf, ACCompetitorData &entry)
{
    const QString label = textBelow(kopf, QStringLiteral("Disziplin"));
    if (label.isNull())
        return false;
    categoryFromText(entry, label);
    entry.setName(textBelow(kopf, QStringLiteral("Startername")));
    return readBest(kopf, entry);
}

bool KurasXmlImport::readBest(const QDomNode &kopf, ACCompetitorData &entry)
{
    entry.team.pbDate = QDate();
    entry.team.pbBest = 0;
    entry.setPbPlace(QString());
    const QDomNode best = getNode(QStringLiteral("Bestleistung"), &kopf);
    if (best.isNull())
        return true;
    if (!takeBestPoints(entry, textBelow(best, QStringLiteral("PunkteBestleistung"))))
        return false;
    const QByteArray date = cutUtf8(textBelow(best, QStringLiteral("DatumBestleistung")).toUtf8(), 63);
    entry.team.pbDate = parseDate(date.constData());
    entry.setPbPlace(textBelow(best, QStringLiteral("OrtBestleistung")));
    return true;
}

bool KurasXmlImport::decodeUebungen(const QDomNode &starter, ACCompetitorData &entry)
{
    const QDomNode uebungen = getNode(QStringLiteral("Uebungen"), &starter);
    for (const QDomElement &uebung : childElements(uebungen, QStringLiteral("Uebung"))) {
        const QString order = textBelow(uebung, QStringLiteral("Reihenfolge"));
        if (order.isNull()) {
            error = tr("keine laufende Nummer");
            return false;
        }
        const int position = stringToInt(order) - 1;
        if (position < 0 || position > 29) {
            error = tr("ungültige Übungsanzahl");
            return false;
        }
        if (entry.figure(position).isSet()) {
            error = tr("Übung doppelt definiert");
            return false;
        }
        const QString number = textBelow(uebung, QStringLiteral("Nr"));
        if (number.isNull()) {
            error = tr("keine Übungs Nummer");
            return false;
        }
        if (!entry.setFigure(position, number)) {
            error = tr("ungültige Ügungsnummer");
            return false;
        }
    }
    const QString given = textBelow(starter, QStringLiteral("Aufgestellt"));
    if (given.isNull()) {
        error = tr("keine aufgestellten Punkte");
        return false;
    }
    return takeGivenPoints(entry, given);
}
