/*
 * Turns an entry document, plain or compressed, into clubs, athletes, a competition and entries.
 * The constructor reads the input once into m_document, and the import methods then only walk that
 * tree by tag name. They build on each other: ImportVereine collects the clubs, ImportSportler
 * needs their ids for the athletes, and ImportStarter looks up both, so they are called in that
 * order. An id of 0 means "not found" throughout. Loops reuse one Club, Athlete or entry object,
 * so each decoder resets the fields it fills before it reads.
 */
#include "exchange/XmlImport.h"

#include "files/OutsideFile.h"
#include "files/OutsidePicture.h"
#include "files/RichText.h"
#include "exchange/EntryFileLimits.h"
#include "exchange/XqzFile.h"

#include <QDebug>
#include <QFileInfo>

namespace {

// Only the ending counts, without its dot and in either case: "A.XQZ" and "Axqz" both match.
bool isCompressedName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String("xqz"), Qt::CaseInsensitive);
}

// A file named ".xqz" is a container when its zlib stream begins at the
// fifth byte with 0x78. A plain entry file merely named so is read as it
// is; anything else is taken for a container, whose reader tells what is
// wrong with it (cut off, empty, damaged).
bool isPlainText(const QByteArray &start)
{
    // The size test guards at(4); a shorter start goes on to the text tests. This test comes first
    // because the four bytes before the stream could look like a byte order mark. A text beginning
    // "<?xml" has "l" as its fifth byte and passes on.
    if (start.size() > 4 && uchar(start.at(4)) == 0x78)
        return false;
    // A UTF-16 mark settles it at once, since the single-byte search for "<" below does not fit
    // two-byte characters.
    if (start.startsWith("\xFE\xFF") || start.startsWith("\xFF\xFE"))
        return true;
    // The three mark bytes are stepped over before the blanks: EF BB BF 0A 3C moves at from 3 to
    // 4, where "<" is found.
    int at = start.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < start.size() && QByteArrayLiteral(" \t\r\n").contains(start.at(at)))
        ++at;
    // An empty start, or one of blanks only, runs out of bytes and is not plain text.
    return at < start.size() && start.at(at) == '<';
}

// Every element, text and attribute the reader looks at.
XmlElementTree::Use ownFormatUse()
{
    // The first list holds the elements read for their children or attributes, the second those
    // whose text is read, the third the attribute names. "Verein" is in two lists because it is an
    // element of a starter or member and also an attribute of "Logo". A tag or attribute newly
    // looked up in this class has to be entered here too.
    return {{QStringLiteral("Meldung"), QStringLiteral("Wettkampf"), QStringLiteral("Verantwortlich"),
             QStringLiteral("Startpositionen"), QStringLiteral("Starter"), QStringLiteral("Kopfdaten"),
             QStringLiteral("Bestleistung"), QStringLiteral("Sportler"), QStringLiteral("Substitute"),
             QStringLiteral("Skarol"), QStringLiteral("Uebung"), QStringLiteral("Geb")},
            {QStringLiteral("Version"), QStringLiteral("Programm"), QStringLiteral("Release"),
             QStringLiteral("Reglement"), QStringLiteral("Name"), QStringLiteral("Ort"), QStringLiteral("Ausrichter"),
             QStringLiteral("Datum"), QStringLiteral("Strasse"), QStringLiteral("Telefon"), QStringLiteral("Fax"),
             QStringLiteral("Email"), QStringLiteral("Verein"), QStringLiteral("Verband"), QStringLiteral("Logo"),
             QStringLiteral("Disziplin"), QStringLiteral("AK"), QStringLiteral("Geschlecht"),
             QStringLiteral("SKName"), QStringLiteral("Punkte"), QStringLiteral("Startnummer"),
             QStringLiteral("TeamName"), QStringLiteral("TeamMail"), QStringLiteral("Lizenznummer"),
             QStringLiteral("Nation"), QStringLiteral("Jahrgang"), QStringLiteral("Vorname"),
             QStringLiteral("Nachname"), QStringLiteral("LaufendeNummer"), QStringLiteral("Uebungsnummer"),
             QStringLiteral("Aufgestellt")},
            {QStringLiteral("Verein"), QStringLiteral("Tag"), QStringLiteral("Monat")}};
}

// Day first, separated by '.'; empty parts dropped: "5.3.2015", "3.2015" or
// "2015".
QDate bestDate(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // A text without any part, or with more than three, gives an invalid date.
    if (parts.isEmpty() || parts.size() > 3)
        return QDate();
    const int year = stringToInt(parts.last());
    // Year 1 counts as "no date": "1.1.1" gives an invalid date although QDate could hold it.
    if (year == 1)
        return QDate();
    // Counted from the end, so that the month is 3 in both "5.3.2015" and "3.2015". A missing
    // month or day becomes 1, which makes "2015" the first of January.
    const int month = parts.size() >= 2 ? stringToInt(parts.at(parts.size() - 2)) : 1;
    const int day = parts.size() == 3 ? stringToInt(parts.first()) : 1;
    return QDate(year, month, day);
}

// The limit of 63 counts UTF-8 bytes, not characters, hence the way through toUtf8 and back before
// the text is parsed.
QDate dateOf(const QString &text)
{
    return parseDate(QString::fromUtf8(cutUtf8(text.toUtf8(), 63)));
}

// The code is the position in the list plus one: "D" gives 1, "S" gives 5, "E" gives 7. Lower case
// letters are not matched; 0 is left free to mean unknown.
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

// A refusal comes back as an invalid size.
bool logoSizeAcceptable(const QByteArray &picture)
{
    return OutsidePicture::acceptedSize(picture, XmlImport::MaxLogoPixels).isValid();
}

// A constructor cannot return a failure, so a file that does not open is recorded through
// refuseFile and m_document stays unfilled; the import methods then return false.
XmlImport::XmlImport(const QString &fileName)
    : XmlEntryImport(fileName, ownFormatUse(), EntryFileLimits::ownFormat())
{
    OutsideFile input(fileName);
    if (!input.open()) {
        refuseFile(input.reason(), input.advice());
        return;
    }
    // The name is tested first, so only a file with the compressed ending is peeked at. Peeking
    // does not move the read position, and the document is still read from its first byte.
    if (!isCompressedName(fileName) || isPlainText(input.peek(64))) {
        // Read in pieces: a large file is never held whole in memory.
        readDocument(&input);
        return;
    }
    // Unpacked as it is read: neither the text nor a scratch file is made.
    qDebug() << "open compressed file";
    // This reader draws its bytes from input, which therefore has to outlive it; as the later
    // local it is destroyed first. It is handed on twice, as the device to read and as the
    // container.
    XqzReader unpacked(&input);
    readDocument(&unpacked, &unpacked);
}

XmlImport::~XmlImport() = default;

void XmlImport::readDocument(QIODevice *input, const XqzReader *container)
{
    // The qualified name is needed because this method hides the base class's function of the same
    // name.
    XmlEntryImport::readDocument(input, QStringLiteral("Meldung"),
                                 tr("Die Datei enthält nicht das erwartete Datenformat.<br>Wahrscheinlich handelt "
                                    "es sich um eine <b>BDR/Kuras XML</b> Meldung."),
                                 container);
    if (!m_document.isEmpty())
        qDebug().noquote() << "XML-Version: " << textOf(QStringLiteral("Version"), XmlElementTree::Document);
}

// A missing element and an empty one look the same here. Callers that must tell them apart use
// getNode and found instead.
QString XmlImport::textOf(const QString &tag, int start) const
{
    return m_document.text(getNode(tag, start));
}

// Takes only the direct children of the first "Startpositionen" block, in document order.
// ImportStarter numbers the entries in this order.
QVector<int> XmlImport::starters() const
{
    QVector<int> list;
    const int block = getNode(QStringLiteral("Startpositionen"));
    const QString starter = QStringLiteral("Starter");
    for (int child = m_document.firstChild(block); found(child); child = m_document.nextSibling(child)) {
        if (m_document.hasTag(child, starter))
            list.append(child);
    }
    return list;
}

// Walks the direct children of the block once and ignores tags it does not know. A repeated tag is
// simply set again.
void XmlImport::readContact(Club &club)
{
    const int block = getNode(QStringLiteral("Verantwortlich"));
    Athlete &contact = club.contact;
    for (int e = m_document.firstChild(block); found(e); e = m_document.nextSibling(e)) {
        const QString tag = m_document.tagName(e);
        const QString text = m_document.text(e);
        if (tag == QLatin1String("Name")) {
            contact.setFullName(text);
        } else if (tag == QLatin1String("Strasse")) {
            contact.setStr(text);
        } else if (tag == QLatin1String("Ort")) {
            // The part before the first slash is the PLZ, the rest is joined again: "12345/A/B"
            // gives "12345" and "A/B". Without a slash the whole text is the Ort and the PLZ is
            // not touched.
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
    // A repeated call starts from an empty list instead of adding to the earlier result.
    clubs.clear();
    if (m_document.isEmpty())
        return false;
    // The contact person belongs to the registering club alone, which is
    // read first; every other club of the file is read without one.
    Club registering;
    if (registeringClub(registering)) {
        readContact(registering);
        mergeClub(registering);
    }
    // A second object is needed: decodeVerein resets only the name and the Verband, so reusing the
    // registering club would hand its contact to every other club.
    Club club;
    for (const int starter : starters()) {
        if (!decodeVerein(starter, club)) {
            // The name comes from the file and is placed inside HTML markup, so it passes through
            // richTextValue first. One starter without a club ends the whole import.
            error = tr("Das Skarol <b>%1</b> nennt keinen Verein.")
                        .arg(richTextValue(textOf(QStringLiteral("SKName"), starter)));
            return false;
        }
        mergeClub(club);
        const int kopfdaten = getNode(QStringLiteral("Kopfdaten"), starter);
        // Members may name clubs of their own. Children that hold no "Verein" give false and are
        // skipped without an error.
        for (int child = m_document.firstChild(kopfdaten); found(child); child = m_document.nextSibling(child)) {
            if (decodeVerein(child, club))
                mergeClub(club);
        }
    }
    // Logos come last because their owners are looked up among the clubs merged above.
    decodeLogo();
    return !clubs.isEmpty();
}

// The first starter that names its club in its own head; a multi-club team
// names only its members' clubs, so a file of such teams alone stands for
// the club of its first member.
bool XmlImport::registeringClub(Club &club) const
{
    const QVector<int> all = starters();
    for (const int starter : all) {
        const int kopfdaten = getNode(QStringLiteral("Kopfdaten"), starter);
        for (int child = m_document.firstChild(kopfdaten); found(child); child = m_document.nextSibling(child)) {
            // Only a direct child counts here. getNode searches at any depth and would also find
            // the club of a member inside the head.
            if (m_document.hasTag(child, QStringLiteral("Verein")))
                return decodeVerein(kopfdaten, club);
        }
    }
    // No head names a club itself, so the search covers the whole first starter and reaches the
    // club of a member. Without starters the result is false.
    return !all.isEmpty() && decodeVerein(all.first(), club);
}

// Clears the name and the Verband first, so a failed call leaves no values of the previous club
// behind. A missing "Verein" is a failure, a missing "Verband" only leaves that field empty.
bool XmlImport::decodeVerein(int node, Club &club) const
{
    club.setName(QString());
    club.Verband.clear();
    const int name = getNode(QStringLiteral("Verein"), node);
    if (!found(name))
        return false;
    club.setName(m_document.text(name));
    club.Verband = textOf(QStringLiteral("Verband"), node);
    return true;
}

void XmlImport::decodeLogo()
{
    // The first "Logo" is found at any depth, and the loop continues over its siblings. These may
    // have other tags, which is why the attribute is tested on each one.
    for (int logo = getNode(QStringLiteral("Logo")); found(logo); logo = m_document.nextSibling(logo)) {
        if (!m_document.hasAttribute(logo, QStringLiteral("Verein")))
            continue;
        const QString owner = m_document.attribute(logo, QStringLiteral("Verein"));
        // Taken by reference, since the picture has to be stored in the list's own element.
        for (Club &club : clubs) {
            if (club.Name != owner)
                continue;
            // Base64 is pure ASCII, so toLatin1 loses nothing of it, and fromBase64 skips
            // characters outside its alphabet, such as line breaks.
            const QByteArray picture = QByteArray::fromBase64(m_document.text(logo).toLatin1());
            // A refused picture costs the club only its logo; the import goes on with the next
            // one.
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

int XmlImport::starterClub(int starter, Club &club)
{
    // A starter without a club and one with an unknown club both end as 0. In the first case
    // decodeVerein has emptied the name, so the message carries none.
    const int id = decodeVerein(starter, club) ? findClub(club) : 0;
    if (id == 0) {
        qWarning().noquote() << "unknown Verein:" << club.Name;
        failUnknownClub(club.Name);
    }
    return id;
}

// The fallback, the starter's club, is used both when the member names no club and when findClub
// does not know the one named.
int XmlImport::ownClub(int member, int fallback)
{
    Club club;
    if (!decodeVerein(member, club))
        return fallback;
    const int id = findClub(club);
    return id != 0 ? id : fallback;
}

bool XmlImport::ImportSportler()
{
    if (m_document.isEmpty())
        return false;
    Club club;
    Athlete athlete;
    const QString sportler = QStringLiteral("Sportler");
    const QString substitute = QStringLiteral("Substitute");
    for (const int starter : starters()) {
        const int clubId = starterClub(starter, club);
        if (clubId == 0)
            return false;
        const int kopfdaten = getNode(QStringLiteral("Kopfdaten"), starter);
        for (int child = m_document.firstChild(kopfdaten); found(child); child = m_document.nextSibling(child)) {
            if (!m_document.hasTag(child, sportler) && !m_document.hasTag(child, substitute))
                continue;
            // An unreadable member is passed over here; decodeMembers meets it again during
            // ImportStarter and reports it as an error.
            if (!decodeSportler(child, athlete))
                continue;
            // Set after decoding, because decodeSportler resets clubID to 0.
            athlete.clubID = ownClub(child, clubId);
            addAthlete(athlete);
        }
    }
    return !athletes.isEmpty();
}

// Succeeds when at least a name, a licence number or a nation was read. A year of birth or a
// gender alone does not identify anyone and leaves the result false.
bool XmlImport::decodeSportler(int node, Athlete &athlete) const
{
    athlete.clear();
    athlete.clubID = 0;
    athlete.ID = 0;
    bool decoded = false;
    const int first = getNode(QStringLiteral("Vorname"), node);
    const int last = getNode(QStringLiteral("Nachname"), node);
    const int name = getNode(QStringLiteral("Name"), node);
    // Both parts are needed; with only one of them the combined "Name" is used if present.
    if (found(first) && found(last)) {
        athlete.setVorname(m_document.text(first));
        athlete.setNachname(m_document.text(last));
        decoded = true;
    } else if (found(name)) {
        athlete.setFullName(m_document.text(name));
        decoded = true;
    }
    const int licence = getNode(QStringLiteral("Lizenznummer"), node);
    if (found(licence)) {
        athlete.uciId.removeBlanks(m_document.text(licence));
        decoded = true;
    }
    const QString nation = textOf(QStringLiteral("Nation"), node);
    if (!nation.isEmpty()) {
        athlete.setNation(nation);
        decoded = true;
    }
    const int year = getNode(QStringLiteral("Jahrgang"), node);
    if (found(year)) {
        const int born = getNode(QStringLiteral("Geb"), node);
        const QString monat = QStringLiteral("Monat");
        const QString tag = QStringLiteral("Tag");
        // Month and day come from attributes of "Geb" and count as 1 when absent: year 1998 with
        // Monat 5 and no Tag gives 1 May 1998. "Geb" is read only when "Jahrgang" exists.
        const int month = m_document.hasAttribute(born, monat) ? stringToInt(m_document.attribute(born, monat)) : 1;
        const int day = m_document.hasAttribute(born, tag) ? stringToInt(m_document.attribute(born, tag)) : 1;
        athlete.birthDate = QDate(stringToInt(m_document.text(year)), month, day);
    }
    const int gender = getNode(QStringLiteral("Geschlecht"), node);
    if (found(gender))
        athlete.gender = genderFromText(m_document.text(gender).trimmed());
    return decoded;
}

// Fields are filled in turn and the first missing element ends the call, so after false the
// competition may be partly filled. An unreadable date fails as well.
bool XmlImport::ImportWettbewerb(Competition &competition)
{
    qDebug() << "XmlImport::ImportWettbewerb";
    const int block = getNode(QStringLiteral("Wettkampf"));
    if (!found(block))
        return false;
    const int name = getNode(QStringLiteral("Name"), block);
    if (!found(name))
        return false;
    competition.Name = m_document.text(name);
    qDebug().noquote() << "Wettkampf=" << competition.Name;
    const int place = getNode(QStringLiteral("Ort"), block);
    if (!found(place))
        return false;
    competition.Ort = m_document.text(place);
    const int organiser = getNode(QStringLiteral("Ausrichter"), block);
    if (!found(organiser))
        return false;
    competition.Veranstalter = m_document.text(organiser);
    const int date = getNode(QStringLiteral("Datum"), block);
    if (!found(date))
        return false;
    competition.Datum = dateOf(m_document.text(date));
    return competition.Datum.isValid();
}

// Gives 2006 when the file names no rulebook, otherwise the year of its date, or 0 when that date
// cannot be read.
int XmlImport::ReglementVersion()
{
    const int rulebook = getNode(QStringLiteral("Reglement"));
    if (!found(rulebook))
        return 2006;
    const QString text = m_document.text(rulebook);
    const QDate date = dateOf(text);
    int year = date.isValid() ? date.year() : 0;
    // Files of this one program release get 2012 whatever their rulebook date says, provided the
    // "Reglement" element exists.
    if (textOf(QStringLiteral("Programm"), XmlElementTree::Document) == QLatin1String("Morvik")
        && textOf(QStringLiteral("Release"), XmlElementTree::Document) == QLatin1String("2.0.9.27"))
        year = 2012;
    qDebug().noquote() << "Reglement-Version: " << text << " --> " << year;
    return year;
}

bool XmlImport::ImportStarter()
{
    if (m_document.isEmpty())
        return false;
    int n = 1;
    Club club;
    ACCompetitorData entry;
    for (const int starter : starters()) {
        const int clubId = starterClub(starter, club);
        if (clubId == 0)
            return false;
        // The entry is reused for each starter and must not keep the team or figures of the one
        // before.
        entry.clear();
        entry.ID = n++;
        entry.clubID = clubId;
        const int kopfdaten = getNode(QStringLiteral("Kopfdaten"), starter);
        // The head comes first because it supplies the name that later error messages quote.
        if (!decodeKopfdaten(kopfdaten, entry))
            return false;
        qDebug().noquote() << "got HeaderData for:" << entry.name;
        if (!decodeMembers(kopfdaten, entry, clubId))
            return false;
        // The entry is merged only after its head, members and figures were all read; a failed
        // decodeFigures keeps mergeCompetitor from being called.
        if (!decodeFigures(starter, entry) || !mergeCompetitor(entry))
            return false;
    }
    // Has to follow the loop, since it depends on the final number of entries.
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
    // Only 101 to 999 is accepted, and a number given in the file wins: "245.xml" sets 245 on an
    // entry that still has 0, while "45.xml" changes nothing.
    if (number >= 101 && number <= 999 && entries.first().startNumber == 0)
        entries.first().startNumber = number;
}

// Collects team data, athletes and substitutes in document order. The starter's club is passed
// separately because entry.clubID may already have become 0 when a later member needs the
// fallback.
bool XmlImport::decodeMembers(int kopfdaten, ACCompetitorData &entry, int starterClub)
{
    Athlete athlete;
    for (int child = m_document.firstChild(kopfdaten); found(child); child = m_document.nextSibling(child)) {
        const QString tag = m_document.tagName(child);
        if (tag == QLatin1String("TeamName")) {
            entry.team.setName(m_document.text(child));
            qDebug().noquote() << "Teamname:" << entry.team.name;
            continue;
        }
        if (tag == QLatin1String("TeamMail")) {
            entry.team.email = m_document.text(child);
            qDebug().noquote() << "Team email:" << entry.team.email;
            continue;
        }
        const bool substitute = tag == QLatin1String("Substitute");
        if (!substitute && tag != QLatin1String("Sportler"))
            continue;
        if (!decodeSportler(child, athlete)) {
            qWarning() << "inv. sportler";
            return failUnreadableAthlete(entry.name);
        }
        athlete.clubID = ownClub(child, starterClub);
        // An entry with members of different clubs belongs to none. For starter club 3 and members
        // of clubs 3, 5 and 3, clubID goes 3, 0, 0 and never returns to 3.
        if (athlete.clubID != entry.clubID)
            entry.clubID = 0;
        // The lookup uses the athlete with its club filled in, and it expects ImportSportler to
        // have added the person before.
        const int id = findAthlete(athlete);
        if (id == 0) {
            qWarning().noquote() << "inv. sportler '" << athlete.displayName() << "' Id=" << athlete.ID
                                 << "VereinID=" << athlete.clubID;
            return failUnknownAthlete(athlete.displayName(), entry.name);
        }
        if (substitute)
            entry.team.addSubstitute(id);
        else
            entry.team.addAthlete(id);
    }
    return true;
}

bool XmlImport::decodeKopfdaten(int kopfdaten, ACCompetitorData &entry)
{
    if (!found(kopfdaten))
        return failEntryHead(QString(), HeadFault::NoHead);
    // Set before anything can fail, so that the errors below can name the score sheet.
    entry.setName(textOf(QStringLiteral("SKName"), kopfdaten));
    const int gender = getNode(QStringLiteral("Geschlecht"), kopfdaten);
    const int ageClass = getNode(QStringLiteral("AK"), kopfdaten);
    // The category comes from gender and age class when both exist, otherwise from the "Disziplin"
    // text.
    if (found(gender) && found(ageClass)) {
        entry.setGender(genderFromText(m_document.text(gender).trimmed()));
        const QString letter = m_document.text(ageClass).trimmed();
        // Exactly one letter is allowed: " S " is trimmed and gives 5, while "AB" or an empty text
        // gives 0 and is refused.
        const int code = letter.size() == 1 ? ageClassOfLetter(letter.at(0)) : 0;
        if (code == 0)
            return failEntryHead(entry.name, HeadFault::UnknownAgeClass, m_document.text(ageClass));
        entry.setAgeClass(code);
    } else {
        const int category = getNode(QStringLiteral("Disziplin"), kopfdaten);
        if (!found(category))
            return failEntryHead(entry.name, HeadFault::NoCategory);
        categoryFromText(entry, m_document.text(category));
    }
    entry.team.pbBest = 0;
    entry.team.pbDate = QDate();
    entry.team.pbPlace.clear();
    const int best = getNode(QStringLiteral("Bestleistung"), kopfdaten);
    if (found(best)) {
        const int points = getNode(QStringLiteral("Punkte"), best);
        // Missing points are accepted, but points that takeBestPoints rejects end the import.
        if (found(points) && !takeBestPoints(entry, m_document.text(points)))
            return false;
        const int date = getNode(QStringLiteral("Datum"), best);
        // Partial dates are allowed here, and an unreadable one merely leaves pbDate invalid.
        if (found(date))
            entry.team.pbDate = bestDate(m_document.text(date));
        const int place = getNode(QStringLiteral("Ort"), best);
        if (found(place))
            entry.setPbPlace(m_document.text(place));
    }
    const int number = getNode(QStringLiteral("Startnummer"), kopfdaten);
    if (found(number)) {
        bool ok = false;
        // toInt gives 0 for a text that is no number. That is not an error: 0 means "no number
        // yet" and lets takeStartNumberFromName fill it.
        entry.startNumber = m_document.text(number).toInt(&ok, 10);
        qDebug("StartNumber=%d ok=%d", entry.startNumber, ok);
    }
    return true;
}

bool XmlImport::decodeFigures(int starter, ACCompetitorData &entry)
{
    const int program = getNode(QStringLiteral("Skarol"), starter);
    const QString uebung = QStringLiteral("Uebung");
    for (int figure = m_document.firstChild(program); found(figure); figure = m_document.nextSibling(figure)) {
        if (!m_document.hasTag(figure, uebung))
            continue;
        const int position = getNode(QStringLiteral("LaufendeNummer"), figure);
        if (!found(position))
            return failFigure(entry.name, FigureFault::NoPosition);
        // The file counts positions from 1, the entry from 0: "1" becomes 0, and "0" becomes -1,
        // which the range test refuses before the index is used.
        const int pos = stringToInt(m_document.text(position)) - 1;
        if (pos < 0 || pos >= FigureProgram::Size)
            return failFigure(entry.name, FigureFault::PositionOutside);
        if (entry.figure(pos).isSet())
            return failFigure(entry.name, FigureFault::PositionTwice);
        const int number = getNode(QStringLiteral("Uebungsnummer"), figure);
        if (!found(number))
            return failFigure(entry.name, FigureFault::NoNumber);
        const QString text = m_document.text(number);
        // An empty number leaves the position open, so a later figure may still take it; a missing
        // element was refused above.
        if (text.isEmpty())
            continue;
        if (!entry.setFigure(pos, text)) {
            qDebug().noquote() << "decodeFigures failed:" << pos << text;
            return failFigure(entry.name, FigureFault::UnknownNumber);
        }
    }
    // The declared points are required even when the starter has no figures.
    const int given = getNode(QStringLiteral("Aufgestellt"), starter);
    if (!found(given))
        return failFigure(entry.name, FigureFault::NoGivenPoints);
    return takeGivenPoints(entry, m_document.text(given));
}
