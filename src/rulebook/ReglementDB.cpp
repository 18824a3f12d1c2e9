/*
 * Copies the rulebook's tables into memory while a file is being opened and answers the rule
 * questions from those copies. open() drops what the previous file left behind, and checkDBType()
 * accepts the new one only after its magic number, its version and the tables it has were read.
 * Getters that return rows first try to take a held file, refuse with an error when nothing is
 * open, and then filter the stored rows. Where the disciplines or a figure limit are not given by
 * the file, built-in values stand in.
 */
#include "rulebook/ReglementDB.h"

#include <QDebug>

namespace {

const char *const CatalogueTable = "uebungen";

// The tables read at open, in the order of ReglementDB::TableIndex, and the
// statement that reads each: the rows in the order the checks take them.
struct TableRead
{
    const char *name;
    const char *statement;
};
// A new entry needs its enum value at the same position, because readTables() casts the plain
// index to TableIndex. Two swapped entries would file one table's rows under the other's name.
const TableRead TableReads[] = {
    {"Disziplinen", "SELECT * FROM Disziplinen ORDER BY art;"},
    {"Altersklassen", "SELECT * FROM Altersklassen;"},
    {"Figures", "SELECT * FROM Figures;"},
    {"uebungen", "SELECT Nr, Text, Ziffer FROM uebungen ORDER BY Nr;"},
    {"Standdrehungen", "SELECT * FROM Standdrehungen;"},
    {"einzeln", "SELECT * FROM einzeln;"},
    {"Folgeuebungen", "SELECT * FROM Folgeuebungen;"},
};

QString cell(const QStringList &row, int column)
{
    // Rows may be shorter than the columns asked for; a missing cell reads as empty text.
    return column < row.size() ? row.at(column) : QString();
}

int intCell(const QStringList &row, int column)
{
    // A missing cell counts as 0, which mergeAgeClassRow() takes in the count column as "no
    // exception".
    return column < row.size() ? stringToInt(row.at(column)) : 0;
}

QString codeText(char code)
{
    return QString(QLatin1Char(code));
}

QString asciiLower(const QString &text)
{
    QString lower = text;
    for (QChar &c : lower) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return lower;
}

} // namespace

ReglementDB::ReglementDB()
{
    setExpectedMagic(ReglementMagic);
    // Filled once and never cleared, so getDisziplinen() can hand out a reference even when no
    // file is open.
    appendBuiltInDisciplines(m_builtInDisciplines);
}

ReglementDB::~ReglementDB() = default;

bool ReglementDB::open(const QString &fileName, bool)
{
    // Opening closes the previous file first; when the new file is refused
    // before its type check, nothing read from the previous one may remain.
    forgetFile();
    const bool opened = DalvoDB::open(fileName, true);
    // Only a file in use is remembered for another try. Success or any other failure empties the
    // name, so later reads do not keep reopening a file that was refused for good.
    m_heldFile = !opened && openFailure() == FileInUse ? fileName : QString();
    if (opened)
        return true;
    // A rulebook of our type whose tables could not be read is of no use,
    // even to look at: nothing of it stays open.
    if (isOpen()) {
        close();
        forgetFile();
    }
    return false;
}

void ReglementDB::takeHeldFile()
{
    if (isOpen() || m_heldFile.isEmpty())
        return;
    setOpenWaits(false);
    // The member itself goes in by reference, so forgetFile() must not clear m_heldFile: the name
    // would be empty before DalvoDB::open() receives it.
    const bool opened = open(m_heldFile);
    setOpenWaits(true);
    if (opened)
        qDebug().noquote() << "ReglementDB: taken now that it is free:" << fileName();
}

// Why there is nothing to read: no rulebook open, or one that another program
// holds for now.
void ReglementDB::noteClosed()
{
    if (m_heldFile.isEmpty())
        setLastErrorCode(1);
    else
        setLastErrorCode(10);
}

void ReglementDB::forgetFile()
{
    // One call of open() can raise this more than once, since checkDBType() comes here too.
    // Compare it for a difference, not for a step of one.
    ++m_generation;
    // This resets the present flag along with the rows; otherwise a table the next file lacks
    // would pass for an empty one.
    for (RuleTable &table : m_tables)
        table = RuleTable();
    m_disciplines.clear();
    m_ruleYear = 0;
    m_ruleVersion.clear();
}

// A descriptor or table that could not be read refuses the file for that
// reason.
bool ReglementDB::checkDBType()
{
    forgetFile();
    int fileMagic = -1;
    QString fileVersion;
    const bool read = magic(fileMagic) && version(fileVersion);
    // The order matters: the tables are queried only once the magic number fits, so a foreign file
    // is turned away before any of its tables is read.
    const bool result = read && fileMagic == ReglementMagic && readTables();
    if (!result) {
        // Copied before the cleanup and set again below, so that nothing unlockRead() does to the
        // last error can replace the real reason.
        const QString reason = lastError();
        forgetFile();
        unlockRead(nullptr);
        if (read && fileMagic != ReglementMagic) {
            setLastErrorCode(8);
            qDebug("This is not a Reglement-DB");
        } else {
            setLastError(reason);
        }
    } else {
        // Version and year are stored only after everything else was read, so a refused file
        // leaves neither behind.
        m_ruleVersion = fileVersion;
        m_ruleYear = yearOfVersion(fileVersion);
    }
    unlockWrite(nullptr);
    return result;
}

bool ReglementDB::readTables()
{
    QStringList present;
    if (!tableList(present))
        return false;
    for (int i = 0; i < TableCount; ++i) {
        // A table the file lacks is no failure here; its present flag stays false and each getter
        // decides. getCatalogue() then refuses, while getDisziplinen() falls back to the built-in
        // list.
        if (!present.contains(QLatin1String(TableReads[i].name), Qt::CaseInsensitive))
            continue;
        if (!tableRead(TableIndex(i)))
            return false;
    }
    for (const QStringList &row : qAsConst(m_tables[Disciplines].rows)) {
        // Column 0 holds the discipline's code and column 1 its name; a row without both is
        // skipped.
        if (row.size() >= 2)
            m_disciplines.append(DalvoDBString(row.at(1), disziFromString(row.at(0))));
    }
    return true;
}

bool ReglementDB::tableRead(TableIndex table)
{
    QueryResult result;
    if (!query(TableReads[table].statement, result)) {
        noteHeldRead();
        qDebug().noquote() << "ReglementDB: table" << TableReads[table].name << "not read:" << lastError();
        return false;
    }
    // Set only after the query worked, so a table without rows still counts as present.
    m_tables[table].present = true;
    m_tables[table].rows = result.rows;
    return true;
}

int ReglementDB::yearOfVersion(const QString &version)
{
    char buffer[64];
    toCString(buffer, version, sizeof buffer);
    const QDate date = parseDate(buffer);
    // A version that is no date gives year 0, which isNewRules() counts as old rules.
    return date.isValid() ? date.year() : 0;
}

bool ReglementDB::isNewRules() const
{
    return ruleYear() > 2007;
}

int ReglementDB::validityYears() const
{
    switch (ruleYear()) {
    case 2017:
    case 2022:
        return 3;
    case 2020:
        return 2;
    default:
        return 1;
    }
}

QString ReglementDB::validityText() const
{
    // The first year counts as well: 2022 is valid for 3 years, so 2022 + 3 - 1 gives 31.12.2024.
    const int lastYear = ruleYear() + validityYears() - 1;
    return ruleVersion() + QStringLiteral(" - 31.12.%1").arg(lastYear);
}

int ReglementDB::basePoints(const ReglementDB *rules)
{
    // A null pointer counts as new rules, but an object without an open file has rule year 0 and
    // so gets 200.
    return (!rules || rules->isNewRules()) ? 0 : 200;
}

int ReglementDB::athleteCount(int discipline)
{
    switch (discipline) {
    case 2:
        return 2;
    case 4:
    case 5:
        return 4;
    case 6:
    case 7:
        return 6;
    default:
        return 1;
    }
}

void ReglementDB::appendBuiltInDisciplines(QList<DalvoDBString> &list)
{
    list << DalvoDBString(QStringLiteral("1er Kunst"), 1) << DalvoDBString(QStringLiteral("2er Kunst"), 2)
         << DalvoDBString(QStringLiteral("4er Kunst"), 4) << DalvoDBString(QStringLiteral("4er Einrad"), 5)
         << DalvoDBString(QStringLiteral("6er Kunst"), 6) << DalvoDBString(QStringLiteral("6er Einrad"), 7);
}

const QList<DalvoDBString> &ReglementDB::getDisziplinen() const
{
    // A table that is present but has no usable row gives an empty list, not the built-in one. The
    // reference is to a member that the next open() empties, so copy the list to keep it.
    return isOpen() && m_tables[Disciplines].present ? m_disciplines : m_builtInDisciplines;
}

QString ReglementDB::getDisziplinName(int discipline) const
{
    for (const DalvoDBString &entry : getDisziplinen()) {
        if (entry.ID == discipline)
            return entry.text;
    }
    return QString();
}

// Which rows the age classes of a discipline (0: all) and an age class (0:
// all) are made of: the discipline's own rows and those of all disciplines.
bool ReglementDB::ageClassRowMatches(const QStringList &row, int discipline, int ageClass)
{
    if (discipline != 0) {
        const QString rowDiscipline = cell(row, 3);
        if (rowDiscipline != codeText(disziToChar(discipline)) && rowDiscipline != QLatin1String("0"))
            return false;
    }
    return ageClass == 0 || cell(row, 0) == codeText(akToChar(ageClass));
}

bool ReglementDB::admitsAgeClass(int discipline, int ageClass) const
{
    // Class 0, an unknown code, is not held back by this test.
    const bool youngTeamClass = discipline > 3 && ageClass >= 1 && ageClass <= 4;
    return allowU13U11Teams || !youngTeamClass;
}

// Folds the rows of one age class into a single rule, in whatever order they come. A plain row 9
// to 10 and a row 11 to 12 with count 2 give the range 9 to 10 and a quota of 2 for 11 to 12.
void ReglementDB::mergeAgeClassRow(QList<AgeClassRule> &out, const QStringList &row)
{
    const int ageClass = row.isEmpty() ? 0 : akFromString(row.at(0));
    const int minAge = intCell(row, 1);
    const int maxAge = intCell(row, 2);
    const int count = intCell(row, 4);
    for (AgeClassRule &rule : out) {
        if (rule.ageClass != ageClass)
            continue;
        if (count != 0) {
            rule.quotas.append(AgeClassQuota(count, minAge, maxAge));
        } else {
            // A plain row replaces range and names, also those a quota row put there when it came
            // first; the quotas collected so far stay.
            rule.minAge = minAge;
            rule.maxAge = maxAge;
            rule.maleName = cell(row, 5);
            rule.femaleName = cell(row, 6);
        }
        return;
    }
    AgeClassRule rule;
    rule.ageClass = ageClass;
    rule.minAge = minAge;
    rule.maxAge = maxAge;
    rule.maleName = cell(row, 5);
    rule.femaleName = cell(row, 6);
    if (count != 0)
        rule.quotas.append(AgeClassQuota(count, minAge, maxAge));
    out.append(rule);
}

bool ReglementDB::getAltersklassen(QList<AgeClassRule> *out, int discipline, int ageClass)
{
    takeHeldFile();
    out->clear();
    qDebug() << "getAltersklassen:" << discipline << ageClass;
    if (!isOpen()) {
        noteClosed();
        return false;
    }
    for (const QStringList &row : qAsConst(m_tables[AgeClasses].rows)) {
        if (!ageClassRowMatches(row, discipline, ageClass))
            continue;
        // The class is taken from the row because the argument may be 0 for all classes, which
        // would let every young team class through.
        const int rowClass = row.isEmpty() ? 0 : akFromString(row.at(0));
        if (admitsAgeClass(discipline, rowClass))
            mergeAgeClassRow(*out, row);
    }
    return true;
}

// Writes the one-wheel bounds for discipline 2 only, and either pointer may be null. New rules
// with age class 6 give 25 figures there, at most 15 and at least 8 on one wheel.
int ReglementDB::builtInFigureLimit(bool newRules, int discipline, int ageClass,
                                    int *maxOneWheel, int *minOneWheel)
{
    const bool senior = ageClass > 5;
    switch (discipline) {
    case 1:
        return newRules ? (senior ? 30 : 25) : (senior ? 28 : 22);
    case 2:
        if (maxOneWheel)
            *maxOneWheel = newRules ? (senior ? 15 : 12) : (senior ? 13 : 11);
        if (minOneWheel)
            *minOneWheel = newRules ? (senior ? 8 : 4) : (senior ? 11 : 9);
        return newRules ? (senior ? 25 : 20) : (senior ? 22 : 18);
    case 4:
    case 5:
    case 6:
    case 7:
        return (newRules || senior) ? 25 : 22;
    default:
        return NoFigureLimit;
    }
}

bool ReglementDB::getFigureLimits(int discipline, int ageClass, int &maximum, int *maxOneWheel, int *minOneWheel)
{
    takeHeldFile();
    if (!isOpen()) {
        noteClosed();
        return false;
    }
    if (maxOneWheel)
        *maxOneWheel = 0;
    if (minOneWheel)
        *minOneWheel = 0;
    const QString disciplineCode = codeText(disziToChar(discipline));
    const QString ageClassCode = codeText(akToChar(ageClass));
    for (const QStringList &row : qAsConst(m_tables[Limits].rows)) {
        if (cell(row, 0) != disciplineCode || cell(row, 1) != ageClassCode)
            continue;
        if (minOneWheel && row.size() > 4)
            *minOneWheel = stringToInt(row.at(4));
        if (maxOneWheel && row.size() > 5)
            *maxOneWheel = stringToInt(row.at(5));
        // -1 (or any negative value) in the table means "not given here";
        // it must never come out as a maximum count.
        maximum = row.size() > 2 ? stringToInt(row.at(2)) : -1;
        // A maximum of 0 is a given limit and is returned as such.
        if (maximum >= 0)
            return true;
        // The first matching row decides, even without a maximum. For discipline 2 the built-in
        // limits then overwrite the bounds just read from it; for other disciplines those bounds
        // stay.
        break;
    }
    maximum = builtInFigureLimit(isNewRules(), discipline, ageClass, maxOneWheel, minOneWheel);
    return true;
}

bool ReglementDB::getCatalogue(ACFigureList &out, int discipline)
{
    takeHeldFile();
    out.clear();
    if (!isOpen()) {
        noteClosed();
        return false;
    }
    if (!m_tables[Catalogue].present) {
        setLastError(QStringLiteral("getCatalogue(): no table %1").arg(QLatin1String(CatalogueTable)));
        return false;
    }
    // Codes outside 1 to 7 become the prefix 0, with which no valid figure number begins. An empty
    // prefix would match the whole catalogue.
    const bool known = discipline >= 1 && discipline <= 7;
    const QString prefix = QString::number(known ? discipline : 0);
    for (const QStringList &row : qAsConst(m_tables[Catalogue].rows)) {
        if (cell(row, 0).startsWith(prefix))
            out.append(figureFromRow(row));
    }
    return true;
}

bool ReglementDB::pointsMatch(int hundredths, const FigureQuery &query)
{
    // Comparing whole hundredths avoids rounding trouble: 4.35 * 100.0 comes out just below 435 as
    // a double, and qRound() brings it back to 435.
    const auto bound = [](double points) { return qRound(points * 100.0); };
    // An exact value overrides the range, and 0.0 in any of the three fields means it was not
    // asked for.
    if (query.points != 0.0)
        return hundredths == bound(query.points);
    if (query.pointsFrom != 0.0 && hundredths < bound(query.pointsFrom))
        return false;
    return query.pointsTo == 0.0 || hundredths <= bound(query.pointsTo);
}

// A typed number selects the numbers that begin with it, else the discipline
// its numbers; a typed text selects the texts that hold it. Both compare
// letters A to Z without regard to case, as the catalogue was always
// searched.
bool ReglementDB::matches(const QStringList &row, const FigureQuery &query)
{
    QString prefix = query.number;
    if (prefix.isEmpty()) {
        const bool known = query.discipline >= 1 && query.discipline <= 7;
        prefix = QString::number(known ? query.discipline : 0);
    }
    if (!asciiLower(cell(row, 0)).startsWith(asciiLower(prefix)))
        return false;
    if (!query.text.isEmpty() && !asciiLower(cell(row, 1)).contains(asciiLower(query.text)))
        return false;
    return pointsMatch(pointsFromString(cell(row, 2)), query);
}

ACFigure ReglementDB::figureFromRow(const QStringList &row)
{
    ACFigure figure;
    // set() empties a number that breaks the pattern, yet the figure is still returned; its
    // isValid() is then false.
    figure.number.set(cell(row, 0));
    figure.text = cell(row, 1);
    figure.points = pointsFromString(cell(row, 2)) / 100.0;
    if (figure.text.isEmpty())
        qDebug().noquote() << "getUebungen:" << cell(row, 0) << "no data";
    return figure;
}

bool ReglementDB::getUebungen(ACFigureList *out, const FigureQuery *query)
{
    takeHeldFile();
    out->clear();
    if (!isOpen()) {
        noteClosed();
        return false;
    }
    if (!m_tables[Catalogue].present) {
        setLastError(QStringLiteral("getUebungen(): no table %1").arg(QLatin1String(CatalogueTable)));
        qWarning().noquote() << "getUebungen failed:" << lastError();
        return false;
    }
    for (const QStringList &row : qAsConst(m_tables[Catalogue].rows)) {
        // A null query selects the whole catalogue.
        if (!query || matches(row, *query))
            out->append(figureFromRow(row));
    }
    return true;
}

bool ReglementDB::restrictionRows(TableIndex table, int discipline, QList<QStringList> &rows)
{
    takeHeldFile();
    rows.clear();
    if (!isOpen()) {
        noteClosed();
        return false;
    }
    // A missing table is an error and not an empty result, so callers can tell it from a
    // discipline without restrictions.
    if (!m_tables[table].present) {
        setLastError(QStringLiteral("no table %1").arg(QLatin1String(TableReads[table].name)));
        return false;
    }
    const QString prefix = codeText(disziToChar(discipline));
    for (const QStringList &row : qAsConst(m_tables[table].rows)) {
        if (cell(row, 0).startsWith(prefix))
            rows.append(row);
    }
    return true;
}

int ReglementDB::getTurnsOnSpotList(QList<int> *groups, int discipline)
{
    groups->clear();
    QList<QStringList> rows;
    if (!restrictionRows(TurnsOnSpot, discipline, rows)) {
        qDebug().noquote() << "getTurnsOnSpotList failed:" << lastError();
        return TableUnreadable;
    }
    int limit = 0;
    for (const QStringList &row : qAsConst(rows)) {
        const int value = intCell(row, 0);
        // Values above 999 are figure groups; a smaller one carries the limit in its last digit,
        // so 12 means a limit of 2. With several such rows the last one wins.
        if (value > 999)
            groups->append(value);
        else
            limit = value % 10;
    }
    return limit;
}

int ReglementDB::getSeparateList(QList<FigureNumber> *figures, int discipline)
{
    figures->clear();
    QList<QStringList> rows;
    if (!restrictionRows(Separate, discipline, rows)) {
        qDebug().noquote() << "getSeparateList failed:" << lastError();
        return TableUnreadable;
    }
    int limit = 0;
    for (const QStringList &row : qAsConst(rows)) {
        const int value = intCell(row, 0);
        // This test needs stringToInt() to read the leading digits, 1145 for a cell such as 1145b.
        // The figure is built from the cell's text because a number without its letter is not
        // valid.
        if (value > 999)
            figures->append(FigureNumber(cell(row, 0)));
        else
            limit = value % 10;
    }
    return limit;
}

bool ReglementDB::passageFromRow(const QStringList &row, RestrictedPassage &passage)
{
    passage.figure.set(cell(row, 0));
    passage.allowedNext.clear();
    bool anyFollower = false;
    for (int column = 1; column < row.size(); ++column) {
        // Cells 1101 and an empty one after the figure give the followers 1101 and 0.
        passage.allowedNext.append(stringToInt(row.at(column)));
        anyFollower = anyFollower || !row.at(column).isEmpty();
    }
    // An empty cell among others stands for group 0, but a row whose cells
    // are all empty names no follower at all and is unusable.
    return passage.figure.isSet() && anyFollower;
}

bool ReglementDB::getRestrictedPassagesList(QList<RestrictedPassage> *out, int discipline)
{
    out->clear();
    QList<QStringList> rows;
    if (!restrictionRows(Passages, discipline, rows)) {
        qDebug().noquote() << "getRestrictedPassagesList failed:" << lastError();
        return false;
    }
    bool usable = true;
    for (const QStringList &row : qAsConst(rows)) {
        RestrictedPassage passage;
        if (passageFromRow(row, passage)) {
            out->append(passage);
        } else {
            qWarning("getRestrictedPassagesList failed");
            // One bad row makes the result false but does not end the loop, so the list still
            // holds the usable passages, unlike the empty list after a failed table read.
            usable = false;
        }
    }
    return usable;
}
