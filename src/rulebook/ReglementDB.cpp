#include "rulebook/ReglementDB.h"

#include <QDebug>

namespace {

const char *const DisciplineTable = "Disziplinen";
const char *const AgeClassTable = "Altersklassen";
const char *const LimitTable = "Figures";
const char *const CatalogueTable = "uebungen";

QString cell(const QStringList &row, int column)
{
    return column < row.size() ? row.at(column) : QString();
}

int intCell(const QStringList &row, int column)
{
    return column < row.size() ? stringToInt(row.at(column)) : 0;
}

// LIKE treats % and _ as wildcards; escaped, a typed text searches for itself.
QString escapeLike(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return escaped;
}

} // namespace

ReglementDB::ReglementDB()
{
    setExpectedMagic(ReglementMagic);
}

ReglementDB::~ReglementDB() = default;

bool ReglementDB::open(const QString &fileName, bool)
{
    // Opening closes the previous file first; when the new file is refused
    // before its type check, nothing read from the previous one may remain.
    forgetFile();
    return DalvoDB::open(fileName, true);
}

void ReglementDB::forgetFile()
{
    ++m_generation;
    m_disciplinesStale = true;
    m_ageClassRows.clear();
    m_ruleYear = -1;
    m_ruleVersion.clear();
}

// A descriptor that could not be read refuses the file for that reason.
bool ReglementDB::checkDBType()
{
    forgetFile();
    int fileMagic = -1;
    QString fileVersion;
    const bool read = magic(fileMagic) && version(fileVersion);
    const bool result = read && fileMagic == ReglementMagic;
    if (!result) {
        const QString reason = lastError();
        unlockRead(nullptr);
        if (read) {
            setLastErrorCode(8);
            qDebug("This is not a Reglement-DB");
        } else {
            setLastError(reason);
        }
    } else {
        m_ruleVersion = fileVersion;
    }
    unlockWrite(nullptr);
    return result;
}

int ReglementDB::yearOfVersion(const QString &version)
{
    char buffer[64];
    toCString(buffer, version, sizeof buffer);
    const QDate date = parseDate(buffer);
    return date.isValid() ? date.year() : 0;
}

int ReglementDB::ruleYear()
{
    if (m_ruleYear == -1)
        m_ruleYear = yearOfVersion(ruleVersion());
    return m_ruleYear;
}

bool ReglementDB::isNewRules()
{
    return ruleYear() > 2007;
}

int ReglementDB::validityYears()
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

QString ReglementDB::validityText()
{
    const int lastYear = ruleYear() + validityYears() - 1;
    return ruleVersion() + QStringLiteral(" - 31.12.%1").arg(lastYear);
}

int ReglementDB::basePoints(const ReglementDB *rules)
{
    // The rule year is only a cache of the file's version; reading it
    // leaves the rulebook as it is.
    return (!rules || const_cast<ReglementDB *>(rules)->isNewRules()) ? 0 : 200;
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

const QList<DalvoDBString> &ReglementDB::getDisziplinen()
{
    if (!m_disciplinesStale)
        return m_disciplineCache;
    m_disciplinesStale = false;
    m_disciplineCache.clear();
    QueryResult result;
    if (!query(QString::asprintf("SELECT * FROM %s ORDER BY art;", DisciplineTable), result)) {
        appendBuiltInDisciplines(m_disciplineCache);
        return m_disciplineCache;
    }
    for (const QStringList &row : qAsConst(result.rows)) {
        if (row.size() >= 2)
            m_disciplineCache.append(DalvoDBString(row.at(1), disziFromString(row.at(0))));
    }
    return m_disciplineCache;
}

QString ReglementDB::getDisziplinName(int discipline)
{
    for (const DalvoDBString &entry : getDisziplinen()) {
        if (entry.ID == discipline)
            return entry.text;
    }
    return QString();
}

QString ReglementDB::ageClassStatement(int discipline, int ageClass)
{
    QString sql = QString::asprintf("SELECT * FROM %s ", AgeClassTable);
    const QString ageCondition = QString::asprintf(" Ak = \"%c\"", akToChar(ageClass));
    if (discipline != 0) {
        sql += QLatin1String(" WHERE ");
        sql += QString::asprintf("( diszi = \"%c\" OR diszi = \"%c\" ) ", disziToChar(discipline), '0');
        if (ageClass != 0)
            sql += QLatin1String(" AND ") + ageCondition;
    } else if (ageClass != 0) {
        sql += QLatin1String(" WHERE ") + ageCondition;
    }
    return sql + QLatin1Char(';');
}

bool ReglementDB::admitsAgeClass(int discipline, int ageClass) const
{
    const bool youngTeamClass = discipline > 3 && ageClass >= 1 && ageClass <= 4;
    return allowU13U11Teams || !youngTeamClass;
}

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

// The rulebook is read-only, and every team check asks for the age classes
// of its discipline: the rows of each statement are read once per open file.
const QList<QStringList> *ReglementDB::ageClassRows(const QString &sql)
{
    if (!isOpen()) {
        m_ageClassRows.clear();
        return nullptr;
    }
    auto cached = m_ageClassRows.constFind(sql);
    if (cached != m_ageClassRows.constEnd())
        return &cached.value();
    QueryResult result;
    if (!query(sql, result))
        return nullptr;
    return &m_ageClassRows.insert(sql, result.rows).value();
}

void ReglementDB::getAltersklassen(QList<AgeClassRule> *out, int discipline, int ageClass)
{
    out->clear();
    const QString sql = ageClassStatement(discipline, ageClass);
    qDebug().noquote() << "getAltersklassen:" << sql;
    const QList<QStringList> *rows = ageClassRows(sql);
    if (!rows)
        return;
    for (const QStringList &row : *rows) {
        const int rowClass = row.isEmpty() ? 0 : akFromString(row.at(0));
        if (admitsAgeClass(discipline, rowClass))
            mergeAgeClassRow(*out, row);
    }
}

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

int ReglementDB::getFigureLimits(int discipline, int ageClass, int *maxOneWheel, int *minOneWheel)
{
    if (maxOneWheel)
        *maxOneWheel = 0;
    if (minOneWheel)
        *minOneWheel = 0;
    const QString sql = QString::asprintf("SELECT * FROM %s WHERE diszi = \"%c\" AND ak = \"%c\";",
                                          LimitTable, disziToChar(discipline), akToChar(ageClass));
    QueryResult result;
    if (query(sql, result) && !result.rows.isEmpty()) {
        const QStringList &row = result.rows.first();
        if (minOneWheel && row.size() > 4)
            *minOneWheel = stringToInt(row.at(4));
        if (maxOneWheel && row.size() > 5)
            *maxOneWheel = stringToInt(row.at(5));
        // -1 (or any negative value) in the table means "not given here";
        // it must never come out as a maximum count.
        const int maximum = row.size() > 2 ? stringToInt(row.at(2)) : -1;
        if (maximum >= 0)
            return maximum;
    }
    return builtInFigureLimit(isNewRules(), discipline, ageClass, maxOneWheel, minOneWheel);
}

QString ReglementDB::pointsCondition(const FigureQuery &query)
{
    QString condition;
    if (query.points != 0.0)
        condition = QString::asprintf("AND Ziffer = %5.2f ", query.points);
    else if (query.pointsFrom != 0.0 && query.pointsTo != 0.0)
        condition = QString::asprintf("AND Ziffer BETWEEN %5.2f and %5.2f ", query.pointsFrom, query.pointsTo);
    else if (query.pointsFrom != 0.0)
        condition = QString::asprintf("AND Ziffer >= %5.2f ", query.pointsFrom);
    else if (query.pointsTo != 0.0)
        condition = QString::asprintf("AND Ziffer <= %5.2f ", query.pointsTo);
    return condition.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString ReglementDB::uebungenStatement(const FigureQuery &query, SqlValues &values)
{
    QString sql = QStringLiteral(" WHERE Nr LIKE ? ESCAPE '\\' ");
    if (!query.number.isEmpty()) {
        values << escapeLike(query.number) + QLatin1Char('%');
    } else {
        const bool known = query.discipline >= 1 && query.discipline <= 7;
        values << QString::number(known ? query.discipline : 0) + QLatin1Char('%');
    }
    if (!query.text.isEmpty()) {
        sql += QLatin1String("AND Text LIKE ? ESCAPE '\\' ");
        values << QLatin1Char('%') + escapeLike(query.text) + QLatin1Char('%');
    }
    return sql + pointsCondition(query);
}

ACFigure ReglementDB::figureFromRow(const QStringList &row)
{
    ACFigure figure;
    figure.number.set(cell(row, 0));
    figure.text = cell(row, 1);
    figure.points = pointsFromString(cell(row, 2)) / 100.0;
    if (figure.text.isEmpty())
        qDebug().noquote() << "getUebungen:" << cell(row, 0) << "no data";
    return figure;
}

bool ReglementDB::getUebungen(ACFigureList *out, const FigureQuery *query)
{
    out->clear();
    QString sql = QStringLiteral("SELECT Nr, Text, Ziffer FROM ") + QLatin1String(CatalogueTable);
    SqlValues values;
    if (query) {
        sql += uebungenStatement(*query, values);
        if (!query->text.isEmpty())
            qDebug().noquote() << "Querytext=" + query->text + "->" + expandForLog(sql, values);
    }
    sql += QLatin1String(" ORDER BY Nr;");
    QueryResult result;
    if (!DalvoDB::query(sql, values, result)) {
        qDebug().noquote() << "getUebungen failed:" << lastError();
        return false;
    }
    for (const QStringList &row : qAsConst(result.rows))
        out->append(figureFromRow(row));
    return true;
}

bool ReglementDB::restrictionRows(const char *table, int discipline, QueryResult &result)
{
    return query(QString::asprintf("SELECT * FROM %s WHERE Nr LIKE '%c%%'; ", table, disziToChar(discipline)),
                 result);
}

int ReglementDB::getTurnsOnSpotList(QList<int> *groups, int discipline)
{
    groups->clear();
    QueryResult result;
    if (!restrictionRows("Standdrehungen", discipline, result)) {
        qDebug().noquote() << "getTurnsOnSpotList failed:" << lastError();
        return TableUnreadable;
    }
    int limit = 0;
    for (const QStringList &row : qAsConst(result.rows)) {
        const int value = intCell(row, 0);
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
    QueryResult result;
    if (!restrictionRows("einzeln", discipline, result)) {
        qDebug().noquote() << "getSeparateList failed:" << lastError();
        return TableUnreadable;
    }
    int limit = 0;
    for (const QStringList &row : qAsConst(result.rows)) {
        const int value = intCell(row, 0);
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
    QueryResult result;
    if (!restrictionRows("Folgeuebungen", discipline, result)) {
        qDebug().noquote() << "getRestrictedPassagesList failed:" << lastError();
        return false;
    }
    bool usable = true;
    for (const QStringList &row : qAsConst(result.rows)) {
        RestrictedPassage passage;
        if (passageFromRow(row, passage)) {
            out->append(passage);
        } else {
            qWarning("getRestrictedPassagesList failed");
            usable = false;
        }
    }
    return usable;
}
