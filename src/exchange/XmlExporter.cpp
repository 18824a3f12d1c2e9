/*
 * Turns entry sheets into XML text piece by piece and sends each piece through one gate,
 * writeText(), to a plain or packing output device. The first entry completes the head document,
 * which is written without its closing tags; each Starter is then built in a second document,
 * serialised, cut out of its surrounding tags, written and removed again. writeFile() adds the
 * closing tags, finishes the packer and commits the draft, so it has to come after the last entry.
 * Failures end in failed(), which drops the output and sets m_failed; from then on neither
 * addEntry() nor writeText() does anything.
 */
#include "exchange/XmlExporter.h"

#include "files/Clock.h"
#include "db/DalvoHelpers.h"
#include "files/DeviceWrite.h"
#include "files/Dialogs.h"
#include "files/DraftFile.h"
#include "files/FileRefusal.h"
#include "db/ExpandedAthlete.h"
#include "files/RichText.h"
#include "exchange/XmlElementTree.h"
#include "exchange/XmlText.h"
#include "exchange/XqzFile.h"
#include "registration/MeldeListeDB.h"
#include "sheet/ACCompetitorSheet.h"

#include <cerrno>
#include <cstring>

namespace {

// An invalid date gives an empty string, so its element is written without a value.
QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// An entry serialised in the document of the entries lies between these:
// at the depth it has in the file, so that it is indented as there.
const char EntriesBefore[] = "<Meldung>\n <Startpositionen>\n";
// Used three times: cut off the end of the head, cut off the end of each serialised entry, and
// written once by writeFile() to close the file. Tag names, nesting and indent must match what
// toString(1) produces in both documents.
const char EntriesAfter[] = " </Startpositionen>\n</Meldung>\n";

// Neither DOM document holds an XML declaration or a stylesheet instruction, so these lines are
// put before the serialised text by hand, once per file. The encoding named here must agree with
// the toUtf8() in writeText().
QString prolog()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n").arg(QStringLiteral("UTF-8"))
        + QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"%1\" ?>\n")
              .arg(QLatin1String(XmlExporter::stylesheetUrl()));
}

// Why a write to the file failed, in words: a write cut short without an
// error number is a full disk.
QString writeFailure(const QString &fileName)
{
    return FileRefusal::fromError(errno != 0 ? errno : ENOSPC, fileName);
}

} // namespace

char akLetter(int ageClass)
{
    // The range check keeps the index within the seven letters: 4 reads letters[3] and gives 'A',
    // while 0 or 8 gives '?'.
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
    // This second document holds nothing but the two enclosing elements, so that serialising it
    // with one Starter inside gives exactly EntriesBefore, the entry and EntriesAfter.
    QDomElement entriesRoot = m_entries.createElement(QStringLiteral("Meldung"));
    m_entries.appendChild(entriesRoot);
    m_startpositionen = appendBlock(entriesRoot, QStringLiteral("Startpositionen"));
}

XmlExporter::~XmlExporter()
{
    // Reached without finish() or discard(), the file is still completed here. A destructor can't
    // return a result, so a failure, including one from an earlier addEntry(), is shown in a
    // dialog.
    if (!m_written && !writeFile())
        Dialogs::critical(QStringLiteral("XmlExporter"),
                          tr("Die Datei kann nicht angelegt werden: ") + richTextValue(m_errorString));
}

QDomElement XmlExporter::append(QDomElement &parent, const QString &tag, const QString &text)
{
    // The returned element is a handle to the node in the tree, not a detached copy, so a caller
    // can still set attributes on it, as addSportler() does for Geb.
    QDomElement element = appendBlock(parent, tag);
    element.appendChild(parent.ownerDocument().createTextNode(text));
    return element;
}

QDomElement XmlExporter::appendBlock(QDomElement &parent, const QString &tag)
{
    // Nodes are created by the document the parent belongs to, which lets the same helper serve
    // both the head and the entries document.
    QDomElement element = parent.ownerDocument().createElement(tag);
    parent.appendChild(element);
    return element;
}

// A write that fails ends the export: the new file is dropped and the old
// one stays.
bool XmlExporter::addEntry(ACCompetitorSheet &sheet)
{
    if (m_failed)
        return false;
    // The head waits for the first entry because its program, competition and contact blocks are
    // read from a sheet. Clearing the flag also tells writeFile() that the closing tags are still
    // to be written.
    if (m_headerPending) {
        if (!addHeader(sheet))
            return false;
        m_headerPending = false;
        if (!writeHead())
            return false;
    }
    SheetHeader header;
    if (!sheet.getHeader(&header))
        return unread(sheet.readFailure());
    QDomElement starter = appendBlock(m_startpositionen, QStringLiteral("Starter"));
    if (!addKopfdaten(starter, sheet, header)) {
        m_startpositionen.removeChild(starter);
        return unread(sheet.readFailure());
    }
    addFigures(starter, sheet, header.difficultyText, header.checksumText);
    const bool written = writeStarter();
    // Removed whether or not the write succeeded: writeStarter() serialises the whole entries
    // document, so a Starter left behind would be written again with the next one.
    m_startpositionen.removeChild(starter);
    ++m_added;
    return written;
}

bool XmlExporter::addKopfdaten(QDomElement &starter, ACCompetitorSheet &sheet, const SheetHeader &header)
{
    const ACCompetitorData &entry = sheet.data;
    bool multiClub = false;
    // The return value tells whether the team could be read; the answer itself comes back in
    // multiClub. A false here makes addEntry() end the export with the sheet's read failure.
    if (!sheet.team.isStartgemeinschaft(multiClub))
        return false;
    QDomElement kopfdaten = appendBlock(starter, QStringLiteral("Kopfdaten"));
    append(kopfdaten, QStringLiteral("Disziplin"), header.categoryText);
    append(kopfdaten, QStringLiteral("AK"), QString(QLatin1Char(akLetter(entry.getAgeClass()))));
    append(kopfdaten, QStringLiteral("Geschlecht"), QString(QLatin1Char(genderToChar(entry.getGender()))));
    append(kopfdaten, QStringLiteral("SKName"), header.sheetName);
    // With several clubs in one entry, club and federation are written under each athlete by
    // addSportler() instead of once here.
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
    // The number is passed to getAthletes() to choose the group, so all Sportler elements come
    // before the Substitute ones.
    static const struct { const char *tag; int which; } members[] = {{"Sportler", 0}, {"Substitute", 1}};
    for (const auto &kind : members) {
        DalvoDBList<ExpandedAthlete> athletes;
        if (!sheet.getAthletes(&athletes, kind.which, false))
            return false;
        for (const ExpandedAthlete &athlete : qAsConst(athletes)) {
            QDomElement element = appendBlock(kopfdaten, QString::fromLatin1(kind.tag));
            addSportler(element, athlete, multiClub);
        }
    }
    return true;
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
        // The number is the place in the list, not a count of the figures written: with places 1
        // and 3 set and 2 empty, the file holds 1 and 3, and the gap survives.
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
    // Without a valid birth date the year, and below it day and month, are written as 0 rather
    // than left out.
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
        append(software, QStringLiteral("Reglement"), sheet.reglement->ruleVersion());
    const Competition &competition = sheet.competition();
    QDomElement event = appendBlock(m_root, QStringLiteral("Wettkampf"));
    append(event, QStringLiteral("Name"), sqlSafe(competition.Name));
    append(event, QStringLiteral("Ort"), sqlSafe(competition.Ort));
    append(event, QStringLiteral("Ausrichter"), sqlSafe(competition.Veranstalter));
    append(event, QStringLiteral("Datum"), dateText(competition.Datum));
    // Club 0 gets no contact block. addContact() fails only after a read through sheet.db, so the
    // pointer is not null when its failure is fetched.
    if (clubId != 0 && !addContact(sheet))
        return unread(sheet.db->readFailure());
    return true;
}

// A club that is not stored gives an empty contact; one that could not be
// read gives none: the caller ends the export.
bool XmlExporter::addContact(ACCompetitorSheet &sheet)
{
    Club club;
    // A sheet without a database counts as a missing club, so the block is still written, with the
    // values of a default Club.
    const RecordRead read = sheet.db ? sheet.db->getVerein(club, clubId) : RecordRead::Missing;
    if (read.failed())
        return false;
    if (read.missing())
        club = Club();
    const Athlete &contact = club.contact;
    QDomElement block = appendBlock(m_root, QStringLiteral("Verantwortlich"));
    append(block, QStringLiteral("Name"), contact.displayName());
    append(block, QStringLiteral("Strasse"), contact.Str);
    // Postcode and town share one element, and the slash is written even when both are empty,
    // giving just "/".
    append(block, QStringLiteral("Ort"), contact.PLZ + QLatin1Char('/') + contact.Ort);
    append(block, QStringLiteral("Telefon"), contact.Tel);
    append(block, QStringLiteral("Fax"), contact.Fax);
    append(block, QStringLiteral("Email"), contact.Email);
    return true;
}

// The blocks before the entries, up to the number of entries announced
// by the caller; the file is refused at the end when another number came.
bool XmlExporter::writeHead()
{
    // Startpositionen must be the last block added to the root, since the chop below relies on the
    // text ending with its closing tag. Further entries then follow directly after Anzahl.
    QDomElement positions = appendBlock(m_root, QStringLiteral("Startpositionen"));
    append(positions, QStringLiteral("Anzahl"), QString::number(count));
    QString head = m_document.toString(1);
    const QString after = QLatin1String(EntriesAfter);
    Q_ASSERT(head.endsWith(after));
    head.chop(after.size());
    return writeText(prolog() + head);
}

bool XmlExporter::writeStarter()
{
    const QString text = m_entries.toString(1);
    // Both constants are plain ASCII, so their byte lengths equal their lengths in characters: 29
    // before and 31 after. Of a text of 1000 characters, mid(29, 940) remains, the Starter alone
    // with its indent.
    const int before = int(std::strlen(EntriesBefore));
    const int after = int(std::strlen(EntriesAfter));
    Q_ASSERT(text.startsWith(QLatin1String(EntriesBefore)) && text.endsWith(QLatin1String(EntriesAfter)));
    return writeText(text.mid(before, text.size() - before - after));
}

bool XmlExporter::writeText(const QString &serialised)
{
    if (m_failed)
        return false;
    // Both limits below are measured in UTF-8 bytes, after conversion, where a letter such as 'ü'
    // counts as two. A piece of exactly 16 << 20 bytes still passes; one byte more ends the
    // export.
    const QByteArray bytes = xmlCarriedText(serialised).toUtf8();
    // No value of a piece is longer than the piece: within the longest text
    // the reader takes, every value is.
    if (bytes.size() > XmlElementTree::MaxTextBytes)
        return failed(tr("Ein Skarol oder die Wettkampfdaten der Meldung umfassen mehr als %1 MB Text; so lange "
                         "Werte liest das Programm nicht wieder ein. Bitte kürzen Sie die Namen und Angaben.")
                          .arg(XmlElementTree::MaxTextBytes >> 20));
    // The sum counts text before packing, because the limit applies to the text as it is read
    // back, not to the size of the compressed file.
    if (m_textSize + bytes.size() > qint64(XqzFile::MaxTextSize))
        return failed(tr("Die Meldung wird länger als %1 MB Text, die das Programm höchstens wieder einliest. "
                         "Bitte exportieren Sie die Skarols in mehreren Dateien.")
                          .arg(XqzFile::MaxTextSize >> 20));
    // The output is opened by the first piece that passed both checks, so an export refused before
    // that never starts a draft.
    if (!m_output && !openOutput())
        return false;
    QString reason;
    if (!DeviceWrite::all(*m_output, bytes, fileName, &reason))
        return m_packer ? packFailed() : failed(reason);
    m_textSize += bytes.size();
    return true;
}

bool XmlExporter::openOutput()
{
    // m_output only points to the device in use and owns nothing: first the draft, then, for a
    // compressed file, the packer that writes into that draft.
    m_file.reset(new DraftFile(fileName));
    QString reason;
    if (!m_file->open(&reason))
        return failed(reason);
    m_output = &m_file->draft();
    if (m_compressed) {
        // writeFailure() takes its reason from errno, so a number left by some earlier call must
        // not be taken for the cause of a packing failure.
        errno = 0;
        m_packer.reset(new XqzWriter(m_output));
        if (m_packer->failed())
            return packFailed();
        m_output = m_packer.get();
    }
    return true;
}

bool XmlExporter::packFailed()
{
    // A packer that failed without a write error could not compress the data, and exporting
    // unpacked may still work. Otherwise the device is at fault, and its error number is handed to
    // writeFailure() through errno.
    if (m_packer && m_packer->failed() && m_packer->writeError() == 0)
        return failed(tr("Die Meldung konnte nicht gepackt werden. Exportieren Sie sie bitte ungepackt."));
    if (m_packer && m_packer->writeError() != 0)
        errno = m_packer->writeError();
    return failed(writeFailure(fileName));
}

bool XmlExporter::failed(const QString &reason)
{
    m_failed = true;
    m_errorString = reason;
    error = tr("Die Datei kann nicht angelegt werden: ") + reason;
    // The pointer is cleared first and the packer goes before the file, since it writes into the
    // draft the file owns. The constant false lets callers return the result of this method
    // directly.
    m_output = nullptr;
    m_packer.reset();
    m_file.reset();
    return false;
}

bool XmlExporter::unread(const QString &reason)
{
    failed(reason);
    // failed() has put the sentence about the file that can't be created before the reason. A
    // failed read is not a matter of the file, so the bare reason replaces it.
    error = reason;
    return false;
}

void XmlExporter::discard()
{
    // Marking the file as written keeps the destructor from completing it after all.
    m_written = true;
    m_output = nullptr;
    m_packer.reset();
    m_file.reset();
}

bool XmlExporter::finish()
{
    return writeFile();
}

bool XmlExporter::writeFile()
{
    // Only the first call does the work; a later one, such as from the destructor after finish(),
    // just repeats whether the export succeeded.
    if (m_written)
        return !m_failed;
    m_written = true;
    if (m_failed)
        return false;
    // No entry came, so no head was written: the root with only Version and Datum goes out whole,
    // and EntriesAfter must not follow.
    if (m_headerPending) {
        if (!writeText(prolog() + m_document.toString(1)))
            return false;
    } else {
        // The head already states the announced number as Anzahl and can't be changed any more, so
        // a differing number of entries makes the file wrong: 5 announced and 4 added is refused.
        if (m_added != count)
            return failed(QStringLiteral("%1 Skarols angekündigt, %2 geschrieben").arg(count).arg(m_added));
        if (!writeText(QLatin1String(EntriesAfter)))
            return false;
    }
    // The packer has to finish before the commit, so that its last output is in the draft when
    // this replaces the target.
    if (m_packer && !m_packer->finish())
        return packFailed();
    QString reason;
    if (!m_file->commit(DraftFile::AsUsual, &reason))
        return failed(reason);
    return true;
}
