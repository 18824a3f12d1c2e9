#include "exchange/CahkImport.h"

#include "files/Clock.h"
#include "db/DalvoHelpers.h"
#include "files/Dialogs.h"
#include "files/RichText.h"
#include "exchange/ExcelReader.h"

#include <QDebug>
#include <QDir>
#include <QLocale>

#include <cmath>

namespace {

const int firstAthleteRow = 2;
const int lastAthleteRow = 7;
const int figureCount = 30;

bool isFigureSheetName(const QString &name)
{
    return name.contains(QLatin1String("figure"), Qt::CaseInsensitive);
}

// A birth year written as a bare number; a serial day number (35000) or a
// year outside the plausible range is no birth year.
bool plausibleBirthYear(int year)
{
    return year > 1940 && year <= Clock::today().year();
}

// A real date is taken as it stands, however old; only a day still to come
// is no birth date.
QDate birthDateOf(const QVariant &cell)
{
    QDate date = cell.toDate();
    if (!date.isValid())
        date = parseDate(cell.toString().left(63));
    if (date.isValid())
        return date <= Clock::today() ? date : QDate();
    return plausibleBirthYear(cell.toInt()) ? QDate(cell.toInt(), 1, 1) : QDate();
}

// The sheets named in a message: the first few, then how many more; a
// worksheet's name is the workbook author's text.
const int namedSheets = 5;

QString sheetList(const QStringList &names)
{
    QStringList shown;
    for (const QString &name : names.mid(0, namedSheets))
        shown << QStringLiteral("<b>") + richTextValue(name) + QStringLiteral("</b>");
    QString list = shown.join(QStringLiteral(", "));
    if (names.size() > namedSheets)
        list += QLatin1Char(' ') + CahkImport::tr("und %1 weitere").arg(names.size() - namedSheets);
    return list;
}

} // namespace

CahkImport::CahkImport(const QString &file) : MeldeImporter(file)
{
    QString refusal;
    QString advice;
    bool beyondLimit = false;
    reader.reset(ExcelReader::create(file, &refusal, &beyondLimit, &advice));
    checkWorkbook(refusal, beyondLimit, advice);
}

CahkImport::CahkImport(const QString &file, ExcelReader *workbook) : MeldeImporter(file), reader(workbook)
{
    checkWorkbook(QString(), false, QString());
}

// A file that is no CAHK workbook, or one that cannot be read, is refused
// as a whole with one message that names it and the cause.
void CahkImport::checkWorkbook(const QString &refusal, bool beyondLimit, const QString &advice)
{
    const QString chooseType = tr("Bitte wählen Sie beim Import den Dateityp, der zur Datei passt.");
    if (!reader && refuseWhenStopped())
        return;
    if (!reader && !refusal.isEmpty()) {
        if (beyondLimit)
            refuseBeyondLimit(refusal);
        else
            refuseFile(refusal, advice);
        return;
    }
    if (!reader) {
        refuseFile(tr("Sie ist keine Arbeitsmappe (.xls oder .xlsx) und daher keine CAHK-Meldung."), chooseType);
        return;
    }
    const QStringList names = reader->sheetNames();
    const bool hasFigureSheet = std::any_of(names.begin(), names.end(), [](const QString &name) {
        return name.compare(QLatin1String("figure"), Qt::CaseInsensitive) == 0;
    });
    if (!hasFigureSheet) {
        refuseFile(tr("Ihr fehlt das Übungsblatt <b>Figure</b>; sie ist keine CAHK-Meldung."), chooseType);
        reader.reset();
        return;
    }
    if (!selectReadableSheet(0))
        return;
    const QString marker = text(0, 0);
    newLayout = marker.compare(QLatin1String("2020b"), Qt::CaseInsensitive) == 0 || stringToInt(marker) > 2020;
}

// A sheet that cannot be read refuses the whole file: an entry is never
// left out in silence. Every pass over the sheets selects each here: once
// the program is asked to end, the file is read no further.
bool CahkImport::selectReadableSheet(int index)
{
    if (refuseWhenStopped()) {
        reader.reset();
        return false;
    }
    if (reader->selectSheet(index))
        return true;
    refuseFile(tr("Ihr Blatt <b>%1</b> kann nicht gelesen werden.").arg(richTextValue(reader->sheetNames().value(index))));
    reader.reset();
    return false;
}

CahkImport::~CahkImport() = default;

QString CahkImport::text(int row, int column) const
{
    return reader->cellValue(row, column).toString();
}

// A number cell as a points text: hundredths with two decimals, also when a
// sum in the workbook is a hair off them; any other number written out in
// full, never as an exponent ("1e+21"), so that the points reader sees the
// whole number and refuses it.
QString CahkImport::pointsCell(int row, int column) const
{
    const QVariant value = reader->cellValue(row, column);
    if (value.type() != QVariant::Double)
        return value.toString();
    const double number = value.toDouble();
    const double hundredths = std::round(number * 100.0);
    if (std::abs(hundredths) < 1e15 && std::abs(number * 100.0 - hundredths) < 1e-6)
        return QString::number(hundredths / 100.0, 'f', 2);
    return QString::number(number, 'f', QLocale::FloatingPointShortest);
}

QVariant CahkImport::findLabelValue(const char *label, ExcelReader *reader)
{
    const QString prefix = QString::fromUtf8(label);
    for (int row = 0; row <= 10; ++row) {
        for (int column = 5; column <= 24; ++column) {
            if (!reader->cellValue(row, column).toString().startsWith(prefix, Qt::CaseInsensitive))
                continue;
            for (int right = column + 1; right <= 26; ++right) {
                const QVariant value = reader->cellValue(row, right);
                if (value.isValid() && !value.toString().isEmpty())
                    return value;
            }
            break;
        }
    }
    return QVariant();
}

// The first cell whose text is long enough, else the value beside the label,
// else the first non-empty cell even if it is short.
QVariant CahkImport::itemValue(std::initializer_list<Cell> cells, const char *label, int minLength) const
{
    QVariant shortValue;
    for (const Cell &cell : cells) {
        const QVariant value = reader->cellValue(cell.row, cell.column);
        const int length = value.toString().length();
        if (length >= minLength)
            return value;
        if (length > 0 && !shortValue.isValid())
            shortValue = value;
    }
    if (label) {
        const QVariant found = findLabelValue(label, reader.get());
        if (found.isValid())
            return found;
    }
    return shortValue;
}

QVariant CahkImport::clubName() const
{
    if (newLayout)
        return itemValue({{4, 6}}, "Club");
    return itemValue({{3, 5}, {3, 6}}, "Club");
}

QString CahkImport::federation() const
{
    return itemValue({{3, 6}}, "Federa", 3).toString();
}

QString CahkImport::category() const
{
    if (newLayout)
        return itemValue({{1, 6}}, "Disci", 8).toString();
    return itemValue({{7, 5}, {7, 6}}, "Disci", 8).toString();
}

bool CahkImport::ImportWettbewerb(Competition &competition)
{
    if (!reader)
        return false;
    bool found = false;
    const QVariant organiser = newLayout ? itemValue({{7, 6}}, "Organi") : itemValue({{6, 5}, {6, 6}}, "Organi");
    if (organiser.isValid()) {
        competition.Veranstalter = organiser.toString();
        found = true;
    }
    const QVariant date = newLayout ? itemValue({{6, 6}}, "Competi") : itemValue({{5, 5}, {5, 6}}, "Competi");
    if (date.isValid()) {
        competition.Datum = date.toDate();
        found = true;
    }
    if (newLayout && !text(5, 6).isEmpty()) {
        competition.Name = text(5, 6);
        found = true;
    }
    return found;
}

bool CahkImport::decodeVerein(Club &club)
{
    club.clear();
    const QString name = clubName().toString();
    if (!name.isEmpty())
        club.setName(name);
    const QString verband = federation().trimmed();
    if (!verband.isEmpty()) {
        club.Verband = verband;
        if (verband.length() == 3)
            club.Nation = verband;
    }
    return !name.isEmpty();
}

// False when the best points are refused; the error names the sheet, since
// a CAHK entry has no name of its own.
bool CahkImport::decodeDisziplin(ACCompetitorData &entry)
{
    decodeCategory(entry);
    const QString points = pointsCell(2, 6);
    return points.isEmpty() || takeBestPoints(entry, points, reader->currentSheetName());
}

void CahkImport::decodeCategory(ACCompetitorData &entry)
{
    const QString label = category();
    if (!label.isEmpty()) {
        categoryFromText(entry, label);
        if (entry.getAgeClass() == 0)
            entry.setAgeClass(7);
    }
}

bool CahkImport::decodeSportler(Athlete &athlete, int row)
{
    athlete.clear();
    const QString licence = text(row, 0);
    if (!licence.isEmpty())
        athlete.uciId.removeBlanks(licence);

    const QString name = text(row, 2);
    const bool usable = name.length() >= 2;
    if (usable) {
        const QString full = name.simplified();
        QByteArray latin = full.toLatin1();
        const int nul = latin.indexOf('\0');
        if (nul >= 0)
            latin.truncate(nul);
        const QString latinPart = QString::fromLatin1(latin).remove(QLatin1Char('?')).simplified();
        if (latinPart.isEmpty()) {
            athlete.setNachname(full);
            athlete.setVorname(QStringLiteral("..."));
        } else if (!full.contains(latinPart)) {
            athlete.setFullName(full);
        } else {
            QStringList words = latinPart.split(QLatin1Char(' '));
            athlete.setNachname(words.takeFirst());
            athlete.setVorname(words.join(QLatin1Char(' ')));
        }
    }

    athlete.birthDate = birthDateOf(reader->cellValue(row, 4));

    const QString verband = federation();
    if (verband.length() == 3)
        athlete.setNation(verband);

    ACCompetitorData sheetCategory;
    decodeCategory(sheetCategory);
    athlete.gender = sheetCategory.getGender();
    return usable;
}

bool CahkImport::decodeFigures(ACCompetitorData &entry)
{
    int first = 12;
    for (int row = 0; row <= 11; ++row) {
        if (text(row, 0).startsWith(QLatin1String("Seq."), Qt::CaseInsensitive)) {
            first = row + 3;
            break;
        }
    }
    for (int row = first; row < first + figureCount; ++row) {
        const int position = stringToInt(text(row, 0));
        if (position < 1 || position > figureCount) {
            error = tr("Auf dem Blatt <b>%1</b> steht in Zeile %2 keine Stelle von 1 bis %3 vor der Übung.")
                        .arg(richTextValue(reader->currentSheetName()))
                        .arg(row + 1)
                        .arg(figureCount);
            return false;
        }
        const QString figure = text(row, 1);
        if (figure.length() > 4)
            entry.setFigure(position - 1, figure.trimmed());
    }
    return true;
}

bool CahkImport::isEntrySheet(int index)
{
    return selectReadableSheet(index) && !isFigureSheetName(reader->currentSheetName());
}

// Selects the sheet; true when it is an entry sheet whose club was read.
bool CahkImport::selectEntryClub(int index, Club &club, int &clubId)
{
    if (!isEntrySheet(index) || !decodeVerein(club))
        return false;
    clubId = findClub(club);
    return clubId != 0;
}

// Sheets without a club are told once, all in one message that names the
// file: a workbook of only such sheets is refused with it, else the first
// run shows it and the other sheets are read.
bool CahkImport::ImportVereine()
{
    if (!reader)
        return false;
    QStringList ignored;
    int entrySheets = 0;
    for (int index = 0; reader && index < reader->sheetCount(); ++index) {
        if (!isEntrySheet(index))
            continue;
        ++entrySheets;
        Club club;
        if (decodeVerein(club))
            mergeClub(club);
        else
            ignored << reader->currentSheetName();
    }
    if (!reader)
        return false;
    if (entrySheets == 0) {
        error = tr("Sie enthält kein Meldeblatt: jedes ihrer Blätter ist ein Übungsblatt (<b>Figure</b>).");
        return false;
    }
    if (!ignored.isEmpty()) {
        const QString sheets = tr("Diese Blätter nennen keinen Verein: %1.").arg(sheetList(ignored));
        error = sheets;
        if (clubs.isEmpty()) {
            refuseFile(sheets, tr("Bitte tragen Sie auf jedem Meldeblatt den Verein ein und importieren Sie die Datei "
                                  "erneut."));
            reader.reset();
            return false;
        }
        if (warnInvalidSheets)
            tellIgnoredSheets(sheets);
    }
    warnInvalidSheets = false;
    return !clubs.isEmpty();
}

void CahkImport::tellIgnoredSheets(const QString &sheets)
{
    Dialogs::show({tr("CAHK import"),
                   tr("In der Datei <b>%1</b> wurden Blätter übergangen. %2<br><br>Die übrigen Blätter werden gelesen; "
                      "tragen Sie den Verein nach und importieren Sie die Datei erneut, um auch diese zu übernehmen.")
                       .arg(richTextValue(QDir::toNativeSeparators(fileName)), sheets),
                   QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok});
}

bool CahkImport::ImportSportler()
{
    if (!reader)
        return false;
    for (int index = 0; reader && index < reader->sheetCount(); ++index) {
        Club club;
        int clubId = 0;
        if (!selectEntryClub(index, club, clubId))
            continue;
        for (int row = firstAthleteRow; row <= lastAthleteRow; ++row) {
            Athlete athlete;
            if (!decodeSportler(athlete, row))
                break;
            athlete.clubID = clubId;
            addAthlete(athlete);
        }
    }
    return reader && !athletes.isEmpty();
}

bool CahkImport::ImportStarter()
{
    if (!reader)
        return false;
    int number = 1;
    for (int index = 0; reader && index < reader->sheetCount(); ++index) {
        Club club;
        int clubId = 0;
        if (!selectEntryClub(index, club, clubId))
            continue;
        ACCompetitorData entry;
        entry.clear();
        entry.ID = number++;
        entry.clubID = clubId;
        if (!decodeDisziplin(entry))
            return false;
        int position = 0;
        for (int row = firstAthleteRow; row <= lastAthleteRow; ++row) {
            Athlete athlete;
            if (!decodeSportler(athlete, row))
                break;
            athlete.clubID = clubId;
            athlete.gender = entry.getGender();
            const int athleteId = findAthlete(athlete);
            if (athleteId == 0) {
                qWarning().noquote() << "inv. sportler '" + athlete.displayName() + "' Id=" << athlete.ID
                                     << "VereinID=" << clubId;
                error = tr("Der Sportler <b>%1</b> auf dem Blatt <b>%2</b> steht nicht unter den Sportlern der Datei.")
                            .arg(richTextValue(athlete.displayName()), richTextValue(reader->currentSheetName()));
                return false;
            }
            entry.setAthlete(position++, athleteId);
        }
        if (!decodeFigures(entry) || !mergeCompetitor(entry))
            return false;
    }
    return reader && !entries.isEmpty();
}

int CahkImport::ReglementVersion()
{
    if (!reader || !selectReadableSheet(0))
        return 0;
    const QString marker = text(0, 0);
    const int year = marker.isEmpty() ? 0 : stringToInt(marker);
    return year > 2017 ? year : 2017;
}
