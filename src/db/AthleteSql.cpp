// The persons' table "sportler": creation, upgrade in place and the record
// operations of Athlete.

#include "db/Athlete.h"

#include "db/DalvoDB.h"
#include "db/DalvoHelpers.h"
#include "db/RecordSql.h"
#include "files/Dialogs.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

// The order of the columns is a contract: insertValues fills them and readRow reads them back by
// position, and the queries use SELECT *. SQLite appends an added column at the end, so the
// columns that upgradeTable adds, from Nation to Attributes, stand last here too.
const char *const createStatement =
    "CREATE TABLE %1 ( Verein INTEGER,ID INTEGER PRIMARY KEY,Jahrgang INTEGER,"
    "Lizense VARCHAR(12),Vorname VARCHAR(32),Nachname  VARCHAR(32),m_w CHAR,PLZ VARCHAR(10),"
    "Ort VARCHAR(32),Str VARCHAR(32),Tel VARCHAR(32),Email VARCHAR(64),Nation VARCHAR(4),"
    "Language VARCHAR(32),POC VARCHAR(32),EmergencyPhone VARCHAR(32),Attributes VARCHAR (32) ) ;";

// Must equal both the columns in createStatement and the entries of insertValues, since insertSQL
// builds its statement from this number alone.
const int columnCount = 17;

QString tableStatement(const char *format)
{
    return QString::fromLatin1(format).arg(QLatin1String(Athlete::tableName));
}

// The argument is a name together with its type: "Nation VARCHAR (4)" gives "ALTER TABLE sportler
// ADD COLUMN Nation VARCHAR (4);".
QString alterStatement(const char *column)
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2;")
        .arg(QLatin1String(Athlete::tableName), QLatin1String(column));
}

bool runAlter(DalvoDB *db, const QString &statement)
{
    qDebug().noquote() << statement;
    return db->exec(statement);
}

void showRoleMigrationInfo()
{
    const QString text = QCoreApplication::translate(
        "Athlete",
        "Das Datenfeld <b>Sportler</b> wurde verallgemeinert und wird als <b>Personen</b> auch "
        "für Kommissäre und Verantwortliche genutzt.<p>Alle bisher gespeicherten Personen werden "
        "jetzt als <b>Sportler</b> gekennzeichnet.<p>Bitte ergänzen Sie selbständig die "
        "Kennzeichnung als Kommissär und/oder Verantworlicher.<br>Weitere Hinweise finden Sie in "
        "der Hilfe.");
    Dialogs::show({QStringLiteral("Sportler Daten"), text, QMessageBox::Information,
                   QMessageBox::Ok, QMessageBox::Ok});
}

// The size of the number tells the two stored forms apart: 1985 becomes 1 January 1985, while
// 500000000 lies outside the range of years and is taken as seconds. A 0 gives an invalid date,
// because QDate has no year 0.
QDate readJahrgang(const QString &text)
{
    const int value = stringToInt(text);
    // Older files kept the plain birth year here.
    if (value >= -2999 && value <= 2999)
        return QDate(value, 1, 1);
    return secondsToDate(value);
}

// An ID of 0 or below becomes an empty QVariant instead of a number. SQLite chooses the key itself
// when an INTEGER PRIMARY KEY receives NULL.
QVariant idValue(int id)
{
    return id > 0 ? QVariant(id) : QVariant();
}

// A LIKE pattern matching the text anywhere in the column.
QString containsPattern(const QString &text)
{
    // The text is not escaped, so a percent sign or underscore in it would act as a wildcard; the
    // callers pass only what attributesText returns. "A" becomes "%A%".
    return QLatin1Char('%') + text + QLatin1Char('%');
}

// The statement itself shows whether a condition came before: the first call adds WHERE, later
// ones AND. A condition with an OR of its own needs parentheses, and its value has to be appended
// in the same order as its placeholder.
void addCondition(QString &sql, const QString &condition)
{
    sql += sql.contains(QLatin1String(" WHERE ")) ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
    sql += condition;
}

} // namespace

bool Athlete::createTable(DalvoDB *db)
{
    bool present = false;
    // A failed look-up is kept apart from a missing table, so that no table is created on a guess.
    if (!db->hasTable(QLatin1String(tableName), present))
        return false;
    if (present)
        return upgradeTable(db);
    return db->exec(tableStatement(createStatement)) && createIndexes(db);
}

// The three columns came in together, and the roles column comes with the
// migration of every stored person to an athlete: each group is added in one
// transaction, so that a failure never leaves a file that the next opening
// would take as upgraded. A file that an older program left with only the
// first of the three gets the others, so that rows keep their positions.
bool Athlete::addLanguageColumns(DalvoDB *db, const QStringList &present)
{
    qDebug() << "ALTER AdressDB";
    if (!db->beginTransaction())
        return false;
    bool ok = true;
    // Each pair holds the name to look for and the definition to add. The order is that of
    // createStatement, as every ADD COLUMN takes the next free position.
    const char *const columns[][2] = {{"Language", "Language VARCHAR (32)"},
                                      {"POC", "POC VARCHAR (32)"},
                                      {"EmergencyPhone", "EmergencyPhone VARCHAR (32)"}};
    for (const auto &column : columns) {
        // With only Language present, POC and EmergencyPhone are added. After a first failure, ok
        // keeps further ALTER statements from running.
        if (!present.contains(QLatin1String(column[0])))
            ok = ok && runAlter(db, alterStatement(column[1]));
    }
    if (!ok) {
        db->rollbackTransaction();
        return false;
    }
    return db->commitTransaction();
}

bool Athlete::addRoleColumn(DalvoDB *db)
{
    qDebug() << "ALTER AdressDB";
    if (!db->beginTransaction())
        return false;
    if (!runAlter(db, alterStatement("Attributes VARCHAR (32)"))) {
        db->rollbackTransaction();
        return false;
    }
    showRoleMigrationInfo();
    // There is no WHERE because every row needs the mark: the column has just been added and is
    // NULL throughout. If this fails, the rollback removes the column as well, and upgradeTable
    // finds it missing again next time.
    if (!db->exec(QStringLiteral("UPDATE %1 SET Attributes = ?;").arg(QLatin1String(tableName)),
                  SqlValues{QStringLiteral("A")})) {
        db->rollbackTransaction();
        return false;
    }
    return db->commitTransaction();
}

// The columns present by name decide which steps run, not a version number. The names are read
// once, before the first change, and the steps follow the column order of createStatement.
bool Athlete::upgradeTable(DalvoDB *db)
{
    QueryResult columns;
    if (!db->columns(tableName, columns))
        return false;
    const QStringList &present = columns.names;
    bool ok = true;
    if (!present.contains(QLatin1String("Nation"))) {
        qDebug() << "ALTER AdressDB";
        ok = runAlter(db, alterStatement("Nation VARCHAR (4)"));
    }
    if (!present.contains(QLatin1String("Language")) || !present.contains(QLatin1String("POC"))
        || !present.contains(QLatin1String("EmergencyPhone")))
        ok = addLanguageColumns(db, present) && ok;
    if (!present.contains(QLatin1String("Attributes")))
        ok = addRoleColumn(db) && ok;
    return ok && createIndexes(db);
}

// A club's members are looked up on a save (the persons a new one may
// repeat, those a merge or a new nation changes) and before a club is
// deleted: without the index each would read every person.
bool Athlete::createIndexes(DalvoDB *db)
{
    // Both places of %1 take the table name, giving sportler_Verein as the index name. IF NOT
    // EXISTS lets this run on every opening.
    return db->exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1_Verein ON %1 (Verein);").arg(QLatin1String(tableName)));
}

// The text lives in the member sqlText: the reference lasts as long as the object, and the next
// call overwrites what it refers to.
QString &Athlete::insertSQL()
{
    sqlText = RecordSql::insertStatement(tableName, columnCount);
    return sqlText;
}

void Athlete::takeStoredForm()
{
    Person::takeStoredForm();
    uciId = sqlSafe(uciId);
}

// One value per column, in the order of createStatement; a swapped pair would land in the wrong
// columns without an error where the types allow it. The birth date is written as seconds, not as
// a year.
SqlValues Athlete::insertValues() const
{
    return {clubID,
            idValue(ID),
            dateToSeconds(birthDate),
            sqlSafe(uciId),
            sqlSafe(Vorname),
            sqlSafe(Nachname),
            QString(QLatin1Char(genderToChar(gender))),
            sqlSafe(PLZ),
            sqlSafe(Ort),
            sqlSafe(Str),
            sqlSafe(Tel),
            sqlSafe(Email),
            sqlSafe(Nation),
            sqlSafe(Language),
            sqlSafe(POC),
            sqlSafe(EmergencyPhone),
            attributesText(attributes)};
}

int Athlete::insert(DalvoDB *db)
{
    return RecordSql::insert(*this, db);
}

bool Athlete::update(DalvoDB *db)
{
    return RecordSql::update(*this, db);
}

bool Athlete::remove(DalvoDB *db, int id)
{
    if (id == 0)
        return false;
    // The detour through quint32 binds a negative ID as its unsigned number, -1 as 4294967295.
    return db->exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(QLatin1String(tableName)),
                    SqlValues{static_cast<qint64>(static_cast<quint32>(id))});
}

// The size checks admit rows shorter than the full table: with 13 values reading ends at Nation,
// and Language and what follows keep what the object held before.
void Athlete::readRow(const QStringList &row)
{
    const int n = row.size();
    if (n > 0) clubID = stringToInt(row.at(0));
    if (n > 1) ID = stringToInt(row.at(1));
    if (n > 2) birthDate = readJahrgang(row.at(2));
    if (n > 3) uciId = row.at(3);
    if (n > 4) setVorname(row.at(4));
    if (n > 5) setNachname(row.at(5));
    if (n > 6) gender = genderFromText(row.at(6));
    if (n > 7) setPLZ(row.at(7));
    if (n > 8) setOrt(row.at(8));
    if (n > 9) setStr(row.at(9));
    if (n > 10) setTel(row.at(10));
    if (n > 11) setEmail(row.at(11));
    if (n > 12) setNation(row.at(12));
    if (n > 13) setLanguage(row.at(13));
    if (n > 14) setEmergencyPOC(row.at(14));
    if (n > 15) setEmergencyPhone(row.at(15));
    if (n > 16) setAttributesText(row.at(16));
}

// Only the fields set in the pattern restrict the result. A pattern with clubID 5 and a Nachname,
// with order 1, gives "WHERE Verein = ? AND Nachname = ? ORDER BY Nachname". Without pattern and
// mask every person is read.
bool Athlete::query(DalvoDB *db, DalvoDBList<Athlete> &list, const Athlete *pattern,
                    int attributeMask, int order)
{
    list.clear();
    QString sql = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tableName));
    SqlValues values;
    if (attributeMask != 0) {
        addCondition(sql, QStringLiteral("Attributes LIKE ?"));
        values << containsPattern(attributesText(attributeMask));
    }
    if (pattern) {
        if (pattern->ID > 0) {
            addCondition(sql, QStringLiteral("ID = ?"));
            values << pattern->ID;
        }
        // A clubID of 0 means no restriction here, whereas clubCondition takes it as the persons
        // without a club.
        if (pattern->clubID > 0) {
            addCondition(sql, QStringLiteral("Verein = ?"));
            values << pattern->clubID;
        }
        // Names are compared in their stored form.
        if (!pattern->Vorname.isEmpty()) {
            addCondition(sql, QStringLiteral("Vorname = ?"));
            values << sqlSafe(pattern->Vorname);
        }
        if (!pattern->Nachname.isEmpty()) {
            addCondition(sql, QStringLiteral("Nachname = ?"));
            values << sqlSafe(pattern->Nachname);
        }
        if (pattern->gender != 0) {
            addCondition(sql, QStringLiteral("m_w = ?"));
            values << QString(QLatin1Char(genderToChar(pattern->gender)));
        }
    }
    // Any other value leaves the order of the rows to SQLite.
    if (order == 1)
        sql += QStringLiteral(" ORDER BY Nachname");
    else if (order == 2)
        sql += QStringLiteral(" ORDER BY Verein");
    else if (order == 3)
        sql += QStringLiteral(" ORDER BY Jahrgang");
    sql += QLatin1Char(';');

    return RecordSql::readRows<Athlete>(db, sql, values, list);
}

// Reads in batches by key: the caller passes the last ID it received. With IDs 3, 7 and 9 and a
// count of 2, afterId 0 yields 3 and 7, then afterId 7 yields 9. Persons deleted in between shift
// nothing, as they would with an offset.
bool Athlete::readAfter(DalvoDB *db, DalvoDBList<Athlete> &list, int afterId, int count)
{
    list.clear();
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE ID > ? ORDER BY ID ASC LIMIT ?;").arg(QLatin1String(tableName));
    return RecordSql::readRows<Athlete>(db, sql, SqlValues{afterId, count}, list);
}

bool Athlete::readOf(DalvoDB *db, DalvoDBList<Athlete> &list, const QList<int> &ids)
{
    list.clear();
    static const QString sql = QStringLiteral("SELECT * FROM %1 WHERE ").arg(QLatin1String(tableName))
        + RecordSql::idsIn(QStringLiteral("ID")) + QLatin1Char(';');
    // All groups share one statement and one list, which is why the list is cleared before the
    // first group and not within the lambda.
    const bool read = RecordSql::forIdGroups(
        ids, [&](const SqlValues &values) { return RecordSql::readRows<Athlete>(db, sql, values, list); });
    // A later group can fail after earlier ones were read; an incomplete list must not pass for
    // the whole.
    if (!read)
        list.clear();
    return read;
}

namespace {

// The persons of a club, through the index of the column; the club of a
// person without one is stored as 0 or left empty by older programs.
QString clubCondition(int clubId, SqlValues &values)
{
    if (clubId > 0) {
        values << clubId;
        return QStringLiteral("Verein = ?");
    }
    // The parentheses are needed, since callers join further conditions with AND, which binds more
    // tightly than OR. No value is appended in this case, as there is no placeholder.
    return QStringLiteral("(Verein = 0 OR Verein IS NULL)");
}

} // namespace

// The placeholders are filled by position: afterId, then the club if it has one, the roles if
// asked for, and count last. AnyClub drops the club condition, and roles of 0 drops the role
// condition.
bool Athlete::readMembersAfter(DalvoDB *db, DalvoDBList<Athlete> &list, int clubId, int afterId, int count, int roles)
{
    list.clear();
    SqlValues values;
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE ID > ?").arg(QLatin1String(tableName));
    values << afterId;
    if (clubId != AnyClub)
        sql += QStringLiteral(" AND ") + clubCondition(clubId, values);
    if (roles != 0) {
        sql += QStringLiteral(" AND Attributes LIKE ?");
        values << containsPattern(attributesText(roles));
    }
    sql += QStringLiteral(" ORDER BY ID ASC LIMIT ?;");
    values << count;
    return RecordSql::readRows<Athlete>(db, sql, values, list);
}

// The birth date is kept as seconds, by older programs as the year alone;
// one that is not kept reads as unknown (0, empty, not a number).
bool Athlete::readLikely(DalvoDB *db, DalvoDBList<Athlete> &list, const Athlete &person)
{
    list.clear();
    SqlValues values;
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE ").arg(QLatin1String(tableName));
    sql += clubCondition(person.clubID, values);
    // Without a valid birth date the whole club is returned.
    if (person.birthDate.isValid()) {
        const int year = person.birthDate.year();
        // For a person born in 1985 this accepts the number 1985, seconds from 1 January to 31
        // December 1985, 0, and anything not stored as an integer, including NULL. Unknown dates
        // thus stay among the candidates.
        sql += QStringLiteral(" AND (Jahrgang = ? OR Jahrgang BETWEEN ? AND ? OR Jahrgang = 0"
                              " OR typeof(Jahrgang) <> 'integer')");
        values << year << dateToSeconds(QDate(year, 1, 1)) << dateToSeconds(QDate(year, 12, 31));
    }
    sql += QStringLiteral(" ORDER BY ID;");
    return RecordSql::readRows<Athlete>(db, sql, values, list);
}

RecordRead Athlete::readByID(DalvoDB *db, Athlete &out, int id)
{
    return RecordSql::readOne<DalvoDBList<Athlete>>(out, id, [db](auto &list, const auto &pattern) {
        // No role mask and no order: the pattern alone selects the row.
        return query(db, list, &pattern, 0, 0);
    });
}
