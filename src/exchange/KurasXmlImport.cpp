/*
 * Reads a federation XML file into lists of clubs, athletes and entries. The constructor loads the
 * document into m_document, whose nodes are int handles tested with found(). Three passes build on
 * each other and have to run in this order: ImportVereine() collects the clubs, ImportSportler()
 * requires exactly one of them and adds the athletes, and ImportStarter() resolves each entry
 * against what the first two found. Each pass walks the Starter elements anew through starters()
 * and childElements().
 */
#include "exchange/KurasXmlImport.h"

#include "db/DalvoHelpers.h"
#include "exchange/BdrFormat.h"
#include "exchange/EntryFileLimits.h"

#include <QDebug>

namespace {

// Every element and text the reader looks at.
XmlElementTree::Use federationUse()
{
    // The first list names the elements that hold others, the second those read for their text.
    // The methods below ask for tags by these same spellings, so a tag newly read there has to be
    // entered here too.
    return {{QStringLiteral("Kunstradmeldung"), QStringLiteral("Wettbewerb"), QStringLiteral("Verantwortlich"),
             QStringLiteral("Starter"), QStringLiteral("Kopf"), QStringLiteral("Bestleistung"),
             QStringLiteral("Sportler"), QStringLiteral("Uebungen"), QStringLiteral("Uebung")},
            {QStringLiteral("Hauptversion"), QStringLiteral("VereinMeldung"), QStringLiteral("Wettbewerbsname"),
             QStringLiteral("Wettbewerbsort"), QStringLiteral("Veranstalter"), QStringLiteral("Wettbewerbsdatum"),
             QStringLiteral("VornameVerantwortlich"), QStringLiteral("NachnameVerantwortlich"),
             QStringLiteral("StrasseVerantwortlich"), QStringLiteral("PLZVerantwortlich"),
             QStringLiteral("OrtVerantwortlich"), QStringLiteral("TelefonVerantwortlich"),
             QStringLiteral("FaxVerantwortlich"), QStringLiteral("EmailVerantwortlich"),
             QStringLiteral("VereinStarter"), QStringLiteral("Verband"), QStringLiteral("Verein"),
             QStringLiteral("Vorname"), QStringLiteral("Nachname"), QStringLiteral("UCIId"), QStringLiteral("Nation"),
             QStringLiteral("LKZ"), QStringLiteral("Gebdat"), QStringLiteral("Geschlecht"), QStringLiteral("PLZ"),
             QStringLiteral("Ort"), QStringLiteral("Strasse"), QStringLiteral("Telefon"), QStringLiteral("Email"),
             QStringLiteral("Disziplin"), QStringLiteral("Startername"), QStringLiteral("PunkteBestleistung"),
             QStringLiteral("DatumBestleistung"), QStringLiteral("OrtBestleistung"), QStringLiteral("Reihenfolge"),
             QStringLiteral("Nr"), QStringLiteral("Aufgestellt")},
            {}};
}

} // namespace

QString KurasXmlImport::textBelow(int start, const QString &tagName) const
{
    // A missing element gives a null string, an empty one gives "", which is empty but not null.
    // Callers depend on the difference: an empty Veranstalter passes ImportWettbewerb(), while a
    // file without that element fails there.
    const int node = getNode(tagName, start);
    if (!found(node))
        return QString();
    const QString text = m_document.text(node);
    return text.isNull() ? QStringLiteral("") : text;
}

QVector<int> KurasXmlImport::childElements(int parent, const QString &tagName) const
{
    // Lists direct children only, in document order; an empty tagName takes them all, which the
    // loops over a Starter need to see Kopf and Sportler in sequence.
    QVector<int> result;
    for (int e = m_document.firstChild(parent); found(e); e = m_document.nextSibling(e)) {
        if (tagName.isEmpty() || m_document.hasTag(e, tagName))
            result << e;
    }
    return result;
}

KurasXmlImport::KurasXmlImport(const QString &fileName)
    : XmlEntryImport(fileName, federationUse(), EntryFileLimits::federationFormat()), file(fileName)
{
    if (!file.open()) {
        refuseFile(file.reason(), file.advice());
        return;
    }
    readDocument(&file, QStringLiteral("Kunstradmeldung"),
                 tr("Die Datei enthält nicht das erwartete Datenformat.<br>"
                    "Wahrscheinlich handelt es sich um eine <b>Tessro XML</b> Meldung."));
}

KurasXmlImport::~KurasXmlImport()
{
    file.close();
}

QVector<int> KurasXmlImport::starters() const
{
    return childElements(getNode(QStringLiteral("Kunstradmeldung")), QStringLiteral("Starter"));
}

int KurasXmlImport::ReglementVersion()
{
    // A file without Hauptversion is not an error; it gets the fallback year instead.
    const int node = getNode(QStringLiteral("Hauptversion"));
    if (!found(node))
        return bdrRuleYearWithoutVersion;
    const QString text = m_document.text(node);
    const int year = bdrRuleYear(text);
    qDebug().noquote() << "Reglement-Version: " + text + " --> " + QString::number(year);
    return year;
}

bool KurasXmlImport::ImportWettbewerb(Competition &competition)
{
    const int wettbewerb = getNode(QStringLiteral("Wettbewerb"));
    if (!found(wettbewerb))
        return false;
    // The fields are filled one by one, so after a false competition can hold the values read
    // before the failing one. Name, place and organiser may be empty but must be present. The date
    // must also exist in the calendar: 2024-02-30 has the right shape but gives an invalid QDate
    // and false.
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

void KurasXmlImport::readContact(int verantwortlich, Athlete &contact)
{
    using Setter = void (Person::*)(const QString &);
    // Pairs each tag with the setter that takes its text, so a further contact field needs just
    // one more row. Tags that match nothing are passed over.
    static const struct
    {
        const char *tag;
        Setter set;
    } fields[] = {{"StrasseVerantwortlich", &Person::setStr}, {"PLZVerantwortlich", &Person::setPLZ},
                  {"OrtVerantwortlich", &Person::setOrt},     {"TelefonVerantwortlich", &Person::setTel},
                  {"FaxVerantwortlich", &Person::setFax},     {"EmailVerantwortlich", &Person::setEmail}};
    for (const int child : childElements(verantwortlich)) {
        const QString tag = m_document.tagName(child);
        if (tag == QLatin1String("VornameVerantwortlich"))
            contact.setVorname(m_document.text(child));
        else if (tag == QLatin1String("NachnameVerantwortlich"))
            contact.setNachname(m_document.text(child));
        for (const auto &field : fields) {
            if (tag == QLatin1String(field.tag))
                (contact.*field.set)(m_document.text(child));
        }
    }
}

bool KurasXmlImport::ImportVereine()
{
    if (m_document.isEmpty())
        return false;
    Club club;
    const int verantwortlich = getNode(QStringLiteral("Verantwortlich"));
    if (found(verantwortlich))
        readContact(verantwortlich, club.contact);
    // club already holds the contact at this point, so the registering club is merged together
    // with it. The clear() in the loop below keeps that contact from reaching the clubs named in
    // Kopf and Sportler.
    const QString registering = textBelow(XmlElementTree::Document, QStringLiteral("VereinMeldung"));
    if (!registering.isEmpty()) {
        club.setName(registering);
        mergeClub(club);
    }
    for (const int starter : starters()) {
        for (const int child : childElements(starter)) {
            club.clear();
            if ((m_document.hasTag(child, QStringLiteral("Kopf")) || m_document.hasTag(child, QStringLiteral("Sportler")))
                && decodeVereinStarter(child, club))
                mergeClub(club);
        }
    }
    return !clubs.isEmpty();
}

bool KurasXmlImport::decodeVereinStarter(int start, Club &club)
{
    // ImportSportler() reuses one Club for many elements, so leftovers are removed first. A Kopf
    // names its club in VereinStarter and a Sportler in Verein, so one method serves both; if both
    // are present, Verein wins. Verband is read only along with VereinStarter. The local variable
    // found hides the method of that name in this body.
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
int KurasXmlImport::ownClubOf(int sportler)
{
    Club club;
    return decodeVereinStarter(sportler, club) ? findClub(club) : 0;
}

bool KurasXmlImport::ImportSportler()
{
    if (m_document.isEmpty())
        return false;
    // No club and several clubs both end the pass, with the count as the reason; this also
    // guarantees that clubs.first() below exists.
    if (clubs.size() != 1) {
        error.clear();
        return failClubCount(clubs.size());
    }
    int defaultClub = clubs.first().ID;
    Club club;
    Athlete athlete;
    for (const int starter : starters()) {
        for (const int child : childElements(starter)) {
            // A Kopf sets the club for the athletes after it; one without a club name leaves
            // defaultClub as it was. An athlete whose own club is found gets that one instead.
            if (m_document.hasTag(child, QStringLiteral("Kopf"))) {
                if (!decodeVereinStarter(child, club))
                    continue;
                defaultClub = findClub(club);
                if (defaultClub == 0) {
                    qWarning().noquote() << "unknown Verein: " + club.Name;
                    return failUnknownClub(club.Name);
                }
            } else if (m_document.hasTag(child, QStringLiteral("Sportler"))) {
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

bool KurasXmlImport::decodeSportler(int start, Athlete &athlete)
{
    athlete.clear();
    bool result = false;
    const QString vorname = textBelow(start, QStringLiteral("Vorname"));
    const QString nachname = textBelow(start, QStringLiteral("Nachname"));
    // Either both name elements or a UCIId is enough for true. They must exist but may be empty,
    // since only null is tested. The remaining fields do not affect the result.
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
    // Exactly three parts are needed, taken as year, month and day: 2008-05-17 gives QDate(2008,
    // 5, 17), while 17.05.2008 stays in one piece and leaves the date as clear() set it. A missing
    // Gebdat gives no parts and ends the same way.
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
    if (m_document.isEmpty())
        return false;
    const QVector<int> all = starters();
    if (!all.isEmpty() && clubs.isEmpty()) {
        // Every entry needs a club; without one nothing can be referenced.
        return failClubCount(0);
    }
    // Entries are numbered 1, 2, 3 in file order, and the first one that fails ends the pass. A
    // file without any Starter returns true.
    int number = 1;
    ACCompetitorData entry;
    for (const int starter : all) {
        entry.clear();
        entry.clubID = clubs.first().ID;
        entry.ID = number;
        int athleteCount = 0;
        for (const int child : childElements(starter)) {
            if (!starterChild(child, entry, athleteCount))
                return false;
        }
        if (!decodeUebungen(starter, entry) || !mergeCompetitor(entry))
            return false;
        ++number;
    }
    return true;
}

bool KurasXmlImport::starterChild(int child, ACCompetitorData &entry, int &athleteCount)
{
    // The order of the children counts: the Kopf sets entry.name and entry.clubID, which
    // addStarterAthlete() uses for its messages and its club comparison. The Kopf therefore has to
    // precede the Sportler elements, as the exporter writes it. Other elements are passed over
    // with true.
    if (m_document.hasTag(child, QStringLiteral("Sportler")))
        return addStarterAthlete(child, entry, athleteCount);
    if (!m_document.hasTag(child, QStringLiteral("Kopf")))
        return true;
    Club club;
    if (decodeVereinStarter(child, club)) {
        entry.clubID = findClub(club);
        if (entry.clubID == 0) {
            qWarning().noquote() << "unknown Verein: " + club.Name;
            return failUnknownClub(club.Name);
        }
    }
    return decodeKopf(child, entry);
}

bool KurasXmlImport::addStarterAthlete(int sportler, ACCompetitorData &entry, int &athleteCount)
{
    Athlete athlete;
    if (!decodeSportler(sportler, athlete)) {
        qWarning() << "inv. sportler";
        return failUnreadableAthlete(entry.name);
    }
    const int own = ownClubOf(sportler);
    athlete.clubID = own != 0 ? own : clubs.first().ID;
    // A clubID of 0 marks an entry whose athletes come from different clubs. Once 0 it stays so
    // for the athletes that follow, since a club found for one of them differs from 0 as well. An
    // athlete without a club of his own changes nothing.
    if (own != 0 && own != entry.clubID) {
        entry.clubID = 0;
        qDebug() << "------------ STARTGEMEINSCHAFT...........";
    }
    // The athlete decoded here serves only for the search; the entry stores the ID under which
    // ImportSportler() added the same person, so that pass must have run before.
    athlete.ID = findAthlete(athlete);
    if (athlete.ID == 0) {
        qWarning().noquote() << "inv. sportler '" + athlete.displayName() + "' Id=" + QString::number(athlete.ID)
                                    + "VereinID=" + QString::number(athlete.clubID);
        return failUnknownAthlete(athlete.displayName(), entry.name);
    }
    // Slots 0 to 5 take six athletes. A seventh arrives with athleteCount at 6, is logged and left
    // out, and the entry is kept. The search above comes first, so an unknown seventh athlete
    // still fails the entry.
    if (athleteCount > 5) {
        qWarning().noquote() << "Warning: to many Sportler for " + entry.name;
        return true;
    }
    entry.setAthlete(athleteCount++, athlete.ID);
    return true;
}

bool KurasXmlImport::decodeKopf(int kopf, ACCompetitorData &entry)
{
    // The name is set first so that a failure message can say which entry it means. A missing
    // Disziplin is an error here, while an empty one still goes on to categoryFromText().
    entry.setName(textBelow(kopf, QStringLiteral("Startername")));
    const QString label = textBelow(kopf, QStringLiteral("Disziplin"));
    if (label.isNull())
        return failEntryHead(entry.name, HeadFault::NoCategory);
    categoryFromText(entry, label);
    return readBest(kopf, entry);
}

bool KurasXmlImport::readBest(int kopf, ACCompetitorData &entry)
{
    // Reset first, because a Kopf without Bestleistung is allowed and must end with no date, 0
    // points and no place.
    entry.team.pbDate = QDate();
    entry.team.pbBest = 0;
    entry.setPbPlace(QString());
    const int best = getNode(QStringLiteral("Bestleistung"), kopf);
    if (!found(best))
        return true;
    if (!takeBestPoints(entry, textBelow(best, QStringLiteral("PunkteBestleistung"))))
        return false;
    const QByteArray date = cutUtf8(textBelow(best, QStringLiteral("DatumBestleistung")).toUtf8(), 63);
    entry.team.pbDate = parseDate(date.constData());
    entry.setPbPlace(textBelow(best, QStringLiteral("OrtBestleistung")));
    return true;
}

bool KurasXmlImport::decodeUebungen(int starter, ACCompetitorData &entry)
{
    const int uebungen = getNode(QStringLiteral("Uebungen"), starter);
    for (const int uebung : childElements(uebungen, QStringLiteral("Uebung"))) {
        const QString order = textBelow(uebung, QStringLiteral("Reihenfolge"));
        if (order.isNull())
            return failFigure(entry.name, FigureFault::NoPosition);
        // Reihenfolge counts from 1 and positions from 0: 1 becomes 0 and 30 becomes 29, the last
        // one allowed, while 0 and 31 give -1 and 30 and are refused. The range is checked before
        // position is used as an index. Gaps between positions are accepted, a repeated position
        // is not.
        const int position = stringToInt(order) - 1;
        if (position < 0 || position > 29)
            return failFigure(entry.name, FigureFault::PositionOutside);
        if (entry.figure(position).isSet())
            return failFigure(entry.name, FigureFault::PositionTwice);
        const QString number = textBelow(uebung, QStringLiteral("Nr"));
        if (number.isNull())
            return failFigure(entry.name, FigureFault::NoNumber);
        if (!entry.setFigure(position, number))
            return failFigure(entry.name, FigureFault::UnknownNumber);
    }
    // The exporter puts Aufgestellt into the Kopf, but here it is looked up from the Starter, and
    // it is handed on only after the figures are set. Unlike the best performance it is required.
    const QString given = textBelow(starter, QStringLiteral("Aufgestellt"));
    if (given.isNull())
        return failFigure(entry.name, FigureFault::NoGivenPoints);
    return takeGivenPoints(entry, given);
}
