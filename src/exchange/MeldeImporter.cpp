/*
 * Turns the entries of a registration file into a list of sheets without duplicates and gives the
 * user a cause when a file cannot be read. Import runs the address step first, then ImportStarter,
 * and at the end turns a cancel or a program end into a refusal. Entries go through
 * mergeCompetitor, which finds known ones by ID in an index that grows with the list; points and
 * category labels are converted on the way. The steps share the member error: the fail helpers set
 * it and return false, refuseFile also marks the file as refused, and failureMessage chooses the
 * final text from both.
 */
#include "exchange/MeldeImporter.h"

#include "db/DalvoHelpers.h"
#include "files/LongWork.h"
#include "files/ProgramEnd.h"
#include "files/RichText.h"

#include <QDebug>
#include <QDir>

#include <climits>
#include <cstdlib>

namespace {

// A refused value as the message shows it: a number with the decimal mark
// of the settings, like the limit beside it; anything else as the file has
// it (its start, when long), so that the user finds it there.
QString shownPoints(const QString &text)
{
    // Points are counted in hundredths: 1205 gives the whole part 12 and the fraction 5, padded to
    // 05. A value at either end of the int range is shown as the file writes it, not as a number.
    constexpr int shownLength = 40;
    int points = 0;
    if (!readPoints(text, &points) || points == INT_MAX || points == -INT_MAX) {
        const QString written = text.trimmed();
        return written.size() <= shownLength ? written : written.left(shownLength) + QChar(0x2026);
    }
    const QString whole = QString::number(std::abs(points / 100));
    const QString fraction = QString::number(std::abs(points % 100)).rightJustified(2, QLatin1Char('0'));
    // The sign is put in front separately because the whole part may be zero: -5 hundredths divide
    // to 0, which alone would lose the minus.
    return (points < 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char(pointsSeparator()) + fraction;
}

// Taken also covers an empty text; the other three values each lead to their own message in the
// take functions.
enum class PointsCheck { Taken, NoNumber, TooHigh, Negative };

// A points text of a file read whole against the most it may hold; an
// empty text is none (0 points).
PointsCheck checkPoints(const QString &text, int most, int *points)
{
    *points = 0;
    if (text.trimmed().isEmpty())
        return PointsCheck::Taken;
    // Only a text read as a number may be compared with the limits below; on NoNumber the callers
    // leave the entry as it was.
    if (!readPoints(text, points))
        return PointsCheck::NoNumber;
    if (*points > most)
        return PointsCheck::TooHigh;
    if (*points < 0)
        return PointsCheck::Negative;
    return PointsCheck::Taken;
}

} // namespace

MeldeImporter::MeldeImporter(const QString &fileName) : AddressImport(fileName) {}

MeldeImporter::~MeldeImporter() = default;

// A file names the contact person once, for the registering club: the
// other clubs of the file (partners of a multi-club team) keep their own,
// which a copy would fill or replace when they are merged.
bool MeldeImporter::Import()
{
    // The work lives until the return expression is evaluated, so refuseWhenStopped can still find
    // it through LongWork::current().
    LongWork work(tr("Die Einträge der Datei werden gelesen: %1 ..."), 0);
    // The result of the address step is not looked at: the entries are read even after it failed,
    // so a later step must not replace the cause it left in error.
    AddressImport::Import();
    const bool read = ImportStarter();
    // The stop is asked first, so a cancelled run is refused as a file not wholly read even when
    // ImportStarter succeeded or failed for a reason of its own.
    return !refuseWhenStopped() && read;
}

void MeldeImporter::letGo()
{
    LongWork::letGo(entries);
    LongWork::letGo(m_entryPositions);
    // The count must go back together with the positions; otherwise entryPosition would take the
    // first entries added later for indexed ones and not find them.
    m_indexedEntries = 0;
    AddressImport::letGo();
}

bool MeldeImporter::ImportWettbewerb(Competition &competition)
{
    Q_UNUSED(competition)
    return false;
}

int MeldeImporter::ReglementVersion()
{
    // A rule year of 2006 given to MeldeImportEngine::checkRulebookVersion is turned away as
    // outdated, as every year up to 2007 is.
    return 2006;
}

bool MeldeImporter::ImportStarter()
{
    // Reads no entry and sets no cause. With this step Import returns false even if clubs and
    // persons were read, a case failureMessage has a text for.
    return false;
}

// Entry IDs never change once added; a list emptied by the reader's next
// run starts the index again.
int MeldeImporter::entryPosition(int id)
{
    // The index covers the first m_indexedEntries entries. More indexed than present means the
    // list was emptied in between, so the stored positions no longer hold.
    if (m_indexedEntries > entries.size()) {
        m_entryPositions.clear();
        m_indexedEntries = 0;
    }
    // Only entries added since the last call are read: with 3 indexed and 5 present, positions 3
    // and 4. Looking up each entry while merging thus does not walk the whole list again.
    for (; m_indexedEntries < entries.size(); ++m_indexedEntries) {
        const int known = entries.at(m_indexedEntries).ID;
        // Of several entries with the same ID the first keeps its position, as a search from the
        // front would find it.
        if (!m_entryPositions.contains(known))
            m_entryPositions.insert(known, m_indexedEntries);
    }
    return m_entryPositions.value(id, -1);
}

// Adds an entry or recognises it as one already read. False means that reading was stopped or that
// two entries with the same ID contradict each other; a repeated entry without differences is
// dropped and counts as success.
bool MeldeImporter::mergeCompetitor(const ACCompetitorData &entry)
{
    if (!readOn())
        return false;
    if (entry.ID == 0) {
        entries.append(entry);
        // An entry without ID gets a temporary negative one from its place in the list, the third
        // one -3. It must be set before the next entryPosition call, which records each ID once.
        // importTeams sets the IDs back to 0.
        entries.last().ID = -entries.size();
        qDebug() << "MeldeImport::mergeCompetitor new one:" << entry.name << entries.size();
        return true;
    }
    const int position = entryPosition(entry.ID);
    if (position < 0) {
        // An ID from the file that is not known yet is kept, so that a later entry with the same
        // ID is compared with this one.
        entries.append(entry);
        return true;
    }
    QString differences;
    entries[position].diffText(entry, false, &differences);
    if (differences.isEmpty())
        return true;
    qDebug().noquote() << "MeldeImporter::mergeCompetitor failed:" << differences;
    // The entry read first gives the name for the message; the repeated one only helps out when
    // the first has none.
    const QString name = entries.at(position).name.isEmpty() ? entry.name : entries.at(position).name;
    error = tr("Das Skarol <b>%1</b> steht mehrmals in der Datei, mit verschiedenen Angaben (etwa Name, "
               "Bestleistung, Geschlecht oder Altersklasse); welche gelten, kann das Programm nicht entscheiden.")
                .arg(name.trimmed().isEmpty() ? tr("(ohne Namen)") : richTextValue(name));
    return false;
}

bool MeldeImporter::takeBestPoints(ACCompetitorData &entry, const QString &text)
{
    return takeBestPoints(entry, text, entry.name);
}

// The owner is the name shown in the message, for callers where the value is not to be reported
// under the entry's own name. On failure pbBest stays unchanged; an empty text sets it to 0.
bool MeldeImporter::takeBestPoints(ACCompetitorData &entry, const QString &text, const QString &owner)
{
    int points = 0;
    const PointsCheck check = checkPoints(text, maxBestPoints, &points);
    if (check == PointsCheck::Taken) {
        // The check has limited the value to 0 up to maxBestPoints, so the cast keeps it whole as
        // long as that limit fits into 16 bits.
        entry.team.pbBest = quint16(points);
        return true;
    }
    const QString shown = richTextValue(shownPoints(text));
    if (check == PointsCheck::NoNumber)
        error = tr("Die Bestleistung <b>%1</b> von <b>%2</b> ist keine Punktzahl. Bitte schreiben Sie sie in der "
                   "Datei als Zahl mit höchstens zwei Nachkommastellen, etwa 12,50, und importieren Sie sie erneut.")
                    .arg(shown, richTextValue(owner));
    else if (check == PointsCheck::TooHigh)
        error = tr("Die Bestleistung <b>%1</b> von <b>%2</b> ist zu hoch (höchstens %3 Punkte).")
                    .arg(shown, richTextValue(owner), QString::fromLatin1(pointsText(maxBestPoints)));
    else
        error = tr("Die Bestleistung <b>%1</b> von <b>%2</b> ist negativ.").arg(shown, richTextValue(owner));
    return false;
}

bool MeldeImporter::takeGivenPoints(ACCompetitorData &entry, const QString &text)
{
    // Same path as takeBestPoints, but with the limit maxGivenPoints and stored through setGiven;
    // a refused text leaves the given points as they were.
    int points = 0;
    const PointsCheck check = checkPoints(text, maxGivenPoints, &points);
    if (check == PointsCheck::Taken) {
        entry.setGiven(points);
        return true;
    }
    const QString shown = richTextValue(shownPoints(text));
    if (check == PointsCheck::NoNumber)
        error = tr("Die aufgestellten Punkte <b>%1</b> von <b>%2</b> sind keine Punktzahl. Bitte schreiben Sie sie "
                   "in der Datei als Zahl mit höchstens zwei Nachkommastellen, etwa 12,50, und importieren Sie sie "
                   "erneut.")
                    .arg(shown, richTextValue(entry.name));
    else if (check == PointsCheck::TooHigh)
        error = tr("Die aufgestellten Punkte <b>%1</b> von <b>%2</b> sind zu hoch (höchstens %3 Punkte).")
                    .arg(shown, richTextValue(entry.name), QString::fromLatin1(pointsText(maxGivenPoints)));
    else
        error = tr("Die aufgestellten Punkte <b>%1</b> von <b>%2</b> sind negativ.")
                    .arg(shown, richTextValue(entry.name));
    return false;
}

namespace {

QString shownEntry(const QString &name)
{
    return name.trimmed().isEmpty() ? MeldeImporter::tr("(ohne Namen)") : richTextValue(name);
}

} // namespace

// Returns false like the other fail helpers, so a reader can set the cause and leave in one
// statement. It replaces a cause already in error, unlike explainFailure.
bool MeldeImporter::failFigure(const QString &entry, FigureFault fault)
{
    switch (fault) {
    case FigureFault::NoPosition:
        error = tr("Eine Übung des Skarols <b>%1</b> hat keine laufende Nummer.");
        break;
    case FigureFault::PositionOutside:
        error = tr("Eine Übung des Skarols <b>%1</b> steht an einer Stelle außerhalb von 1 bis 30.");
        break;
    case FigureFault::PositionTwice:
        error = tr("Das Skarol <b>%1</b> hat zwei Übungen an derselben Stelle.");
        break;
    case FigureFault::NoNumber:
        error = tr("Eine Übung des Skarols <b>%1</b> hat keine Übungsnummer.");
        break;
    case FigureFault::UnknownNumber:
        error = tr("Das Skarol <b>%1</b> enthält eine Übungsnummer, die das Reglement für seine Disziplin nicht "
                   "kennt.");
        break;
    case FigureFault::NoGivenPoints:
        error = tr("Das Skarol <b>%1</b> hat keine aufgestellten Punkte.");
        break;
    }
    // The cases only choose the text; the entry's name is filled in here for all of them, so each
    // text needs its %1.
    error = error.arg(shownEntry(entry));
    return false;
}

// The entry step runs after a failed club step: its cause stays the one told.
bool MeldeImporter::failUnknownClub(const QString &club)
{
    explainFailure(tr("Der Verein <b>%1</b> eines Skarols steht nicht unter den Vereinen der Datei.").arg(shownEntry(club)));
    return false;
}

bool MeldeImporter::failUnreadableAthlete(const QString &entry)
{
    error = tr("Ein Sportler des Skarols <b>%1</b> hat weder einen Namen noch eine Lizenznummer.").arg(shownEntry(entry));
    return false;
}

bool MeldeImporter::failUnknownAthlete(const QString &athlete, const QString &entry)
{
    error = tr("Der Sportler <b>%1</b> des Skarols <b>%2</b> steht nicht unter den Sportlern der Datei.")
                .arg(shownEntry(athlete), shownEntry(entry));
    return false;
}

// The age class text in where is used for UnknownAgeClass only; the other faults ignore it.
bool MeldeImporter::failEntryHead(const QString &entry, HeadFault fault, const QString &where)
{
    switch (fault) {
    case HeadFault::NoHead:
        error = tr("Das Skarol <b>%1</b> hat keine Kopfdaten (Disziplin, Altersklasse, Name).");
        break;
    case HeadFault::UnknownAgeClass:
        error = tr("Das Skarol <b>%1</b> nennt die Altersklasse <b>%2</b>, die es nicht gibt.");
        break;
    case HeadFault::NoCategory:
        error = tr("Das Skarol <b>%1</b> nennt keine Disziplin (weder eine Bezeichnung wie „Schülerinnen B“ noch "
                   "Geschlecht und Altersklasse).");
        break;
    }
    // One pass: a name from the file that holds "%2" must not take the
    // place of the age class.
    const QString shownWhere = where.trimmed().isEmpty() ? tr("(leer)") : richTextValue(where.trimmed());
    // Only the age class text has a %2; the others get the name alone, since QString::arg warns
    // about arguments without a place marker.
    error = fault == HeadFault::UnknownAgeClass ? error.arg(shownEntry(entry), shownWhere) : error.arg(shownEntry(entry));
    return false;
}

bool MeldeImporter::failClubCount(int clubs)
{
    // Meant for a count other than one: none has its own text, and any other count goes into the
    // plural one.
    if (clubs == 0)
        explainFailure(tr("Sie nennt keinen Verein."));
    else
        explainFailure(tr("Sie nennt %1 Vereine; eine Kuras-Meldung ist die Meldung eines einzigen Vereins.").arg(clubs));
    return false;
}

void MeldeImporter::explainFailure(const QString &text)
{
    // The first cause wins, because a later failure is often just a consequence of it: a club that
    // could not be read is then also unknown to the entries.
    if (error.isEmpty())
        error = text;
}

void MeldeImporter::refuseFile(const QString &reason, const QString &advice)
{
    // A refusal replaces any earlier cause. The text is already complete with reason and advice,
    // and m_refused makes failureMessage return it unchanged; without advice the user is told to
    // ask for a new copy.
    error = fileMessage(reason, advice.isEmpty() ? tr("Bitten Sie den Absender um eine neue Kopie der Datei.") : advice);
    m_refused = true;
}

// Every reader names its cause; a file whose clubs or persons were read
// is never told as one without any.
QString MeldeImporter::failureMessage() const
{
    // A refusal is told as it stands; a known cause, or a file that gave neither clubs nor
    // persons, is left to AddressImport. What remains is a file read in part with no cause given,
    // which is logged and described below by the last entry read, if there is one.
    if (refused() || !error.isEmpty() || (clubs.isEmpty() && athletes.isEmpty()))
        return refused() ? error : AddressImport::failureMessage();
    qWarning().noquote() << "MeldeImporter: the reader gave no cause for" << chosenFile();
    return fileMessage(entries.isEmpty()
                           ? tr("Ihre Vereine und Sportler wurden gelesen, doch kein Skarol, das gelesen werden kann.")
                           : tr("Ihre Vereine und Sportler wurden gelesen, doch nach dem Skarol <b>%1</b> kann das "
                                "nächste nicht gelesen werden.")
                                 .arg(richTextValue(entries.last().name)),
                       tr("Bitten Sie den Absender, die Meldung zu berichtigen, und importieren Sie sie danach "
                          "erneut."));
}

void MeldeImporter::refuseBeyondLimit(const QString &reason)
{
    refuseFile(reason, tr("Das ist eine Grenze des Programms: eine neue Kopie derselben Datei hilft nicht. "
                          "Bitten Sie den Absender, die Meldung auf mehrere kleinere Dateien zu verteilen."));
}

bool MeldeImporter::refuseWhenStopped()
{
    const LongWork *work = LongWork::current();
    // The user's cancel is asked before the program end, so when both apply the message names the
    // cancel. Without a current work only the program end counts.
    if (work && work->cancelledByUser()) {
        refuseFile(tr("der Import wurde abgebrochen, bevor sie ganz gelesen war."),
                   tr("Importieren Sie die Datei erneut, wenn Sie sie übernehmen wollen."));
        return true;
    }
    if (!ProgramEnd::requested())
        return false;
    refuseFile(tr("das Programm wird beendet, bevor sie ganz gelesen war."),
               tr("Importieren Sie die Datei beim nächsten Start erneut."));
    return true;
}

namespace {

bool containsAny(const QString &label, const char *exact[], const char *anyCase[])
{
    // Both lists must end with nullptr, the only thing that stops these loops.
    for (const char **t = exact; *t; ++t) {
        if (label.contains(QLatin1String(*t), Qt::CaseSensitive))
            return true;
    }
    for (const char **t = anyCase; *t; ++t) {
        if (label.contains(QLatin1String(*t), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

int genderFromLabel(const QString &label)
{
    // The word parts cover several forms: "eibl" fits "weiblich" and "Weiblich", "omen" fits
    // "Women". A label with none of them gives 1, even if it names no gender.
    static const char *exact[] = {"innen", "Frauen", "Damen", "eibl", nullptr};
    static const char *anyCase[] = {"female", "omen", "girl", nullptr};
    return containsAny(label, exact, anyCase) ? 2 : 1;
}

// Pupils' classes are named by a letter: D youngest, A oldest.
int pupilClass(const QString &label)
{
    static const char letters[] = {'D', 'C', 'B', 'A'};
    // Only capital letters count, so the small c in "Schüler" is not taken for class C. "Schüler
    // B" gives 3, the same as U13 in the table below; a label without any of the letters gives 5.
    for (int i = 0; i < 4; ++i) {
        if (label.contains(QLatin1Char(letters[i])))
            return i + 1;
    }
    return 5;
}

// One word part of a label with the age class it stands for; cs says whether its case must match.
struct AgeClassRow
{
    const char *text;
    Qt::CaseSensitivity cs;
    int ageClass;
};

int ageClassFromLabel(const QString &label)
{
    static const AgeClassRow rows[] = {
        {"Frauen", Qt::CaseSensitive, 7}, {"ner", Qt::CaseSensitive, 7},
        {"Elite", Qt::CaseInsensitive, 7}, {"Men", Qt::CaseInsensitive, 7},
        {"Junior", Qt::CaseInsensitive, 6}, {"U19", Qt::CaseSensitive, 6},
        {"U9", Qt::CaseSensitive, 1}, {"U11", Qt::CaseSensitive, 2},
        {"U13", Qt::CaseSensitive, 3}, {"U15", Qt::CaseSensitive, 4},
    };
    // The first fitting row decides, and the table comes before the letters of the pupils'
    // classes: "Schüler U15" gives 4 from its row without pupilClass being asked. "U19" does not
    // contain "U9", so the two rows do not get in each other's way.
    for (const AgeClassRow &row : rows) {
        if (label.contains(QString::fromUtf8(row.text), row.cs))
            return row.ageClass;
    }
    if (label.contains(QLatin1String("Sch"), Qt::CaseSensitive)
        || label.contains(QLatin1String("pupil"), Qt::CaseInsensitive))
        return pupilClass(label);
    // No known age class; categoryFromText passes this 0 on to the entry like any other result.
    return 0;
}

} // namespace

void categoryFromText(ACCompetitorData &entry, const QString &label)
{
    // An empty label leaves gender and age class as they were; any other overwrites both.
    // "Schülerinnen B" sets gender 2 through "innen" and age class 3 through "Sch" and the letter
    // B.
    if (label.isEmpty())
        return;
    entry.setGender(genderFromLabel(label));
    entry.setAgeClass(ageClassFromLabel(label));
}
