/*
 * Builds the registration as a DOM tree in memory and turns it into a file only at the end.
 * addEntry() takes one sheet at a time; the first also passes through addBlocks(), which loads the
 * registeringClub that ofRegisteringClub() compares against. A null doc is the refused state:
 * addEntry(), write() and finish() then return false and the destructor writes nothing. saved
 * tells the destructor that nothing is left to do, after a failed finish() as well as a successful
 * one. Reasons for failures collect in error as rich text.
 */
#include "exchange/KurasXmlExporter.h"

#include "db/AddressDB.h"
#include "files/Clock.h"
#include "db/DalvoHelpers.h"
#include "files/DeviceWrite.h"
#include "files/Dialogs.h"
#include "files/LongWork.h"
#include "files/RichText.h"
#include "exchange/BdrFormat.h"
#include "exchange/EntryFileLimits.h"
#include "registration/MeldeListeDB.h"
#include "sheet/ACCompetitorSheet.h"
#include "widgets/UciLicence.h"

#include <QBuffer>

namespace {

// Gives, for example, 2024-03-09. KurasXmlImport parses the competition date with the same pattern
// and splits the birth date at its hyphens, so a change here must be made there too. An invalid
// QDate yields an empty text.
const char *const isoDate = "yyyy-MM-dd";

// Turns "151,30" into "151.30". The text is taken by value because replace() works in place, so
// the caller's string keeps its comma.
QString pointsWithDot(QString text)
{
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

} // namespace

KurasXmlExporter::KurasXmlExporter(const QString &fileName, int count, int clubId)
    : MeldeExporter(fileName, count, clubId)
{
    // Creating the element also turns the default-constructed, null document into a real one; from
    // here on a null doc means refused or let go.
    root = doc.createElement(QStringLiteral("Kunstradmeldung"));
    doc.appendChild(root);
    append(root, QStringLiteral("Hauptversion"), QString::number(17));
    append(root, QStringLiteral("Nebenversion"), QString::number(0));
    append(root, QStringLiteral("Meldedatum"), Clock::today().toString(QLatin1String(isoDate)));
}

KurasXmlExporter::~KurasXmlExporter()
{
    // A failure here opens a message box. save() calls the virtual finish(), which inside a
    // destructor resolves to this class's version, never to that of a derived class.
    if (!doc.isNull() && !saved)
        save();
}

QDomElement KurasXmlExporter::append(QDomElement &parent, const QString &tag, const QString &text)
{
    return bdrAppend(doc, parent, tag, text);
}

bool KurasXmlExporter::addEntry(ACCompetitorSheet &sheet)
{
    if (doc.isNull())
        return false;
    // addBlocks() has to come before ofRegisteringClub(), which needs the club loaded there.
    // firstStarter is cleared only once these blocks are complete.
    if (firstStarter) {
        if (!addBlocks(sheet))
            return refuse();
        firstStarter = false;
    }
    if (!sheet.membersRead()) {
        error += sheet.readFailure() + QStringLiteral("<br>");
        return refuse();
    }
    if (!ofRegisteringClub(sheet))
        return refuse();
    QDomElement starter = append(root, QStringLiteral("Starter"));
    if (!appendKopf(starter, sheet))
        return refuse();
    if (!appendAthletes(starter, sheet))
        return false;
    if (sheet.data.figures.checksum() == 0) {
        error += tr("Das <b>BDR/Kuras XML</b> Meldungsformat verlangt die <b>mindestens ein Übung</b> (%1).<br>")
                     .arg(richTextValue(sheet.data.name));
        return false;
    }
    appendFigures(starter, sheet);
    return true;
}

bool KurasXmlExporter::unread(ACCompetitorSheet &sheet)
{
    error += sheet.readFailure() + QStringLiteral("<br>");
    return false;
}

// Nothing of a refused registration is ever written.
bool KurasXmlExporter::refuse()
{
    doc = QDomDocument();
    root = QDomElement();
    return false;
}

// The file is one club's registration: its reader takes every club name in
// it for that club and cannot place a second one, so a sheet of another
// club, or of a team of several clubs, is refused before it is written.
bool KurasXmlExporter::ofRegisteringClub(ACCompetitorSheet &sheet)
{
    SheetHeader header;
    DalvoDBList<ExpandedAthlete> members;
    if (!sheet.getHeader(&header) || !sheet.getAthletes(&members, 0, false))
        return unread(sheet);
    // The club text of the sheet head and the club of each member are both checked, so one foreign
    // member is enough to refuse the sheet. Names are cut to 40 first, the length at which they
    // are written: two names that differ only beyond the cut would read the same in the file and
    // count as one club. Empty names are skipped.
    QStringList names{header.clubNames};
    for (const ExpandedAthlete &athlete : members)
        names << athlete.clubName;
    const QString registering = Club::nameKeyOf(bdrCut(registeringClub.Name, 40));
    for (const QString &name : qAsConst(names)) {
        if (name.isEmpty() || Club::nameKeyOf(bdrCut(name, 40)) == registering)
            continue;
        error += tr("Eine <b>BDR/Kuras XML</b> Meldung enthält nur Starter des meldenden Vereins <b>%1</b>; "
                    "<b>%2</b> startet für <b>%3</b>.<br>")
                     .arg(richTextValue(registeringClub.Name), richTextValue(sheet.data.name),
                          richTextValue(header.clubNames));
        return false;
    }
    return true;
}

bool KurasXmlExporter::appendKopf(QDomElement &starter, ACCompetitorSheet &sheet)
{
    SheetHeader header;
    if (!sheet.getHeader(&header))
        return unread(sheet);
    bool multiClub = false;
    if (!sheet.team.isStartgemeinschaft(multiClub))
        return unread(sheet);
    const ACCompetitorData &entry = sheet.data;
    QDomElement kopf = append(starter, QStringLiteral("Kopf"));
    append(kopf, QStringLiteral("Disziplin"),
           bdrCut(bdrCategoryLabel(entry.getAgeClass(), entry.getDisci(), entry.getGender()), 45));
    append(kopf, QStringLiteral("DisziplinEnglisch"));
    append(kopf, QStringLiteral("Startername"), bdrCut(header.sheetName, 70));
    append(kopf, QStringLiteral("VereinStarter"), bdrCut(header.clubNames, 40));
    append(kopf, QStringLiteral("Istsportgemeinschaft"),
           multiClub ? QStringLiteral("Ja") : QStringLiteral("Nein"));
    append(kopf, QStringLiteral("Verband"), bdrCut(header.federationNames, 30));
    QDomElement best = append(kopf, QStringLiteral("Bestleistung"));
    append(best, QStringLiteral("PunkteBestleistung"), pointsWithDot(header.bestPoints));
    append(best, QStringLiteral("DatumBestleistung"), entry.team.pbDate.toString(QLatin1String(isoDate)));
    append(best, QStringLiteral("OrtBestleistung"), bdrCut(header.bestPlace, 30));
    QString addresses;
    // Reading the addresses can fail when part of the Kopf is already in the tree; addEntry() then
    // drops the whole document, so the half-filled element is not written.
    if (!reportAddresses(sheet, addresses))
        return false;
    append(kopf, QStringLiteral("Emailwertungsbericht"), addresses);
    append(kopf, QStringLiteral("Aufgestellt"), pointsWithDot(header.difficultyText));
    append(kopf, QStringLiteral("GeschlechtStarter"), entry.getGender() == 1 ? QStringLiteral("m") : QStringLiteral("w"));
    return true;
}

// False when the clubs' addresses could not be read: a report sent nowhere
// is worse than an export that says so.
bool KurasXmlExporter::reportAddresses(ACCompetitorSheet &sheet, QString &addresses)
{
    QStringList list;
    if (!sheet.emailAddresses(list)) {
        error += sheet.db->readFailure() + QStringLiteral("<br>");
        return false;
    }
    const QString joined = list.join(QLatin1Char(';'));
    // The limit includes the separators: two addresses of 30 characters join to 61 and are too
    // long. The list is not cut, which could leave half an address. The user is told, the element
    // stays empty and the export goes on, hence the true.
    if (joined.size() <= 60) {
        addresses = joined;
        return true;
    }
    Dialogs::information(QStringLiteral("BDR export"), tr("Die email Adresse(n) sind zu lang für ") + QStringLiteral("<p>")
                                                           + richTextValue(sheet.data.name) + QStringLiteral("<br>")
                                                           + richTextValue(joined));
    addresses.clear();
    return true;
}

bool KurasXmlExporter::appendAthletes(QDomElement &starter, ACCompetitorSheet &sheet)
{
    DalvoDBList<ExpandedAthlete> members;
    if (!sheet.getAthletes(&members, 0, false))
        return unread(sheet);
    for (const ExpandedAthlete &athlete : members) {
        if (!checkUciLicence(athlete, false)) {
            error += tr("Für den Sportler <b>%1</b> ist nicht die <b>11-stellige UCI-ID</b> als Lizenz hinterlegt!<br>")
                         .arg(richTextValue(athlete.displayName()));
            return false;
        }
        QDomElement sportler = append(starter, QStringLiteral("Sportler"));
        append(sportler, QStringLiteral("Vorname"), bdrCut(athlete.Vorname, 30));
        append(sportler, QStringLiteral("Nachname"), bdrCut(athlete.Nachname, 30));
        append(sportler, QStringLiteral("UCIId"), athlete.uciId);
        append(sportler, QStringLiteral("Gebdat"), athlete.birthDate.toString(QLatin1String(isoDate)));
        // Nation and LKZ carry the same value; the importer falls back to LKZ only when Nation is
        // missing or empty.
        append(sportler, QStringLiteral("Nation"), bdrCut(athlete.Nation, 3));
        append(sportler, QStringLiteral("LKZ"), bdrCut(athlete.Nation, 3));
        for (const char *empty : {"PLZ", "Ort", "Strasse", "Telefon", "Fax", "Email"})
            append(sportler, QLatin1String(empty));
        append(sportler, QStringLiteral("Geschlecht"), athlete.gender == 1 ? QStringLiteral("m") : QStringLiteral("w"));
        append(sportler, QStringLiteral("Verein"), bdrCut(athlete.clubName, 40));
    }
    return true;
}

void KurasXmlExporter::appendFigures(QDomElement &starter, ACCompetitorSheet &sheet)
{
    ACFigureList figures;
    sheet.getFigures(&figures);
    QDomElement uebungen = append(starter, QStringLiteral("Uebungen"));
    int counter = 0;
    for (const ACFigure &figure : figures) {
        if (!figure.isValid())
            continue;
        QDomElement uebung = append(uebungen, QStringLiteral("Uebung"));
        // Only valid figures are counted, so gaps close up: valid figures in rows 1, 2 and 4 are
        // numbered 1, 2 and 3. Counting starts at 1 because the importer subtracts 1 and refuses a
        // negative position.
        append(uebung, QStringLiteral("Reihenfolge"), QString::number(++counter));
        append(uebung, QStringLiteral("Nr"), figure.number.text());
        append(uebung, QStringLiteral("Deutsch"), bdrCut(figure.text, 120));
        for (const char *empty : {"Englisch", "Franzoesisch", "Ungarisch", "Tschechisch", "Slovakisch"})
            append(uebung, QLatin1String(empty));
        // Six significant digits in format g drop trailing zeros: 4.50 becomes 4.5 and 3.0 becomes
        // 3.
        append(uebung, QStringLiteral("Punkte"), pointsWithDot(QString::number(figure.points, 'g', 6)));
    }
}

bool KurasXmlExporter::addBlocks(ACCompetitorSheet &sheet)
{
    // Without a club id registeringClub stays empty. That case is reported only after the
    // competition data has been checked, so both complaints can reach the user together.
    if (clubId != 0 && sheet.db) {
        if (sheet.db->getVerein(registeringClub, clubId).failed()) {
            error += sheet.db->readFailure() + QStringLiteral("<br>");
            return false;
        }
        append(root, QStringLiteral("VereinMeldung"), bdrCut(registeringClub.Name, 40));
    }
    SheetHeader header;
    if (!sheet.getHeader(&header))
        return unread(sheet);
    appendCompetition(header.competition);
    // The verdict is gathered instead of returned at once, so one attempt lists missing
    // competition data, contact name and email address together. Elements appended in spite of a
    // gap go away with the document when addEntry() sees false.
    bool complete = true;
    if (header.competition.Name.isEmpty() || header.competition.Ort.isEmpty()) {
        error += tr("Das <b>BDR/Kuras XML</b> Meldungsformat verlangt die <b>Wettbewerbdaten</b> "
                    "(Wettbewerb, Ort, ggf. Veranstalter).<br>");
        complete = false;
    }
    if (clubId == 0) {
        error += tr("Das <b>BDR/Kuras XML</b> Meldungsformat verlangt einen <b>Ansprechpartners</b> des "
                    "meldenden Vereins.<br>");
        return false;
    }
    const Athlete &contact = registeringClub.contact;
    if (contact.Vorname.isEmpty() || contact.Nachname.isEmpty()) {
        error += tr("Das <b>BDR/Kuras XML</b> Meldungsformat verlangt <b>Vor- und Nachname</b> des "
                    "<b>Ansprechpartners</b>.<br>");
        complete = false;
    }
    if (contact.Email.isEmpty()) {
        error += tr("Das <b>BDR/Kuras XML</b> Meldungsformat verlangt die <b>email Adresse</b> des "
                    "<b>Ansprechpartners</b>.<br>");
        complete = false;
    }
    bdrAppendContact(doc, root, registeringClub.contact);
    return complete;
}

void KurasXmlExporter::appendCompetition(const Competition &competition)
{
    QDomElement wettbewerb = append(root, QStringLiteral("Wettbewerb"));
    append(wettbewerb, QStringLiteral("Wettbewerbsname"), bdrCut(competition.Name, 40));
    append(wettbewerb, QStringLiteral("Wettbewerbsdatum"), competition.Datum.toString(QLatin1String(isoDate)));
    append(wettbewerb, QStringLiteral("Wettbewerbsort"), bdrCut(competition.Ort, 40));
    append(wettbewerb, QStringLiteral("Veranstalter"),
           competition.Veranstalter.isEmpty() ? QStringLiteral("  ") : bdrCut(competition.Veranstalter, 40));
}

bool KurasXmlExporter::write(QIODevice *device)
{
    if (doc.isNull())
        return false;
    // The whole content is built first, so its size is known before a byte reaches the device; a
    // size equal to the limit still passes. The shift by 20 below turns bytes into whole megabytes
    // for the message: 1048576 becomes 1.
    const QByteArray bytes =
        bdrFileBytes(doc, QStringLiteral("Kunstradmeldung"), QStringLiteral("kunstradmeldung.xsd"));
    if (bytes.size() > qint64(EntryFileLimits::MaxTextSize)) {
        error += tr("Die Meldung wird länger als %1 MB Text, die das Programm höchstens wieder einliest. "
                    "Bitte exportieren Sie die Skarols in mehreren Dateien.<br>")
                     .arg(EntryFileLimits::MaxTextSize >> 20);
        return false;
    }
    QString reason;
    if (!DeviceWrite::all(*device, bytes, fileName, &reason)) {
        error += reason;
        return false;
    }
    return true;
}

// The document holds every entry: a starter's elements go in each step.
void KurasXmlExporter::letGo()
{
    // An unwritten document is kept unless discard() has given it up. Afterwards doc is null, so
    // isRefused(), which tests just that, returns true as well.
    if (!saved || doc.isNull())
        return;
    // Children go one at a time so that each removal can report a step. When step() returns false,
    // the loop carries on without reporting, because the tree still has to be emptied.
    LongWork *work = LongWork::current();
    while (root.hasChildNodes()) {
        root.removeChild(root.lastChild());
        if (work && !work->step())
            work = nullptr;
    }
    root = QDomElement();
    doc = QDomDocument();
}

bool KurasXmlExporter::finish()
{
    // Set before anything can fail, so the destructor does not try again after a failed write. The
    // content goes into a buffer first: if write() refuses it, for its size for instance,
    // writeWholeFile() is not called and the target file is not touched.
    saved = true;
    if (doc.isNull())
        return false;
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    QString reason;
    if (write(&content) && writeWholeFile(content.data(), fileName, &reason))
        return true;
    error += tr("Die Datei kann nicht angelegt werden: ") + reason;
    return false;
}

bool KurasXmlExporter::save()
{
    // error may already hold messages from earlier sheets; its old length lets the box show only
    // what this attempt added.
    const int known = error.size();
    if (finish())
        return true;
    Dialogs::critical(QStringLiteral("KurasXmlExporter"), error.mid(known));
    return false;
}
