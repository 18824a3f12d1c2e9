/*
 * Stores clubs in their table and reads them back, and decides whether two records mean the same
 * club and how one takes over the other's fields. Values go out and come in by column position, so
 * createStatement, insertValues and readRow must keep one order. Texts are written and searched
 * through sqlSafe, so that a search meets the form that was stored. Names are compared by a key
 * kept in nameKey, which setName, merge and takeStoredForm empty when they change Name.
 */
#include "db/Club.h"

#include "db/DalvoDB.h"
#include "db/DalvoHelpers.h"
#include "db/RecordSql.h"
#include "files/RichText.h"

#include <QDebug>
#include <QRegExp>

namespace {

// The contact's stored form: "last name, first name", a comma inside the
// last name doubled (";" is stored as "," like everywhere), so that the
// first single comma always separates the two names.
QString storedContact(const Person &contact)
{
    // Without either name the column gets no text, rather than a lone ", ".
    if (contact.Vorname.isEmpty() && contact.Nachname.isEmpty())
        return QString();
    // sqlSafe runs before the doubling, so that a comma it makes of a ";" is doubled too. "Meier,
    // Dr." and "Hans" become "Meier,, Dr., Hans".
    QString last = sqlSafe(contact.Nachname);
    last.replace(QLatin1Char(','), QStringLiteral(",,"));
    return last + QStringLiteral(", ") + sqlSafe(contact.Vorname);
}

// Reads the stored form back; older forms ("Meier, Hans", "Hans Meier")
// have no doubled comma and are read as before.
void readContact(Person &contact, const QString &stored)
{
    if (!stored.contains(QStringLiteral(",,"))) {
        contact.setFullName(stored);
        return;
    }
    // Steps over doubled commas and stops at the first single one: in "Meier,, Dr., Hans" it
    // passes the pair at 5 and 6 and stops at 11, which leaves "Meier,, Dr." as the last name.
    int separator = 0;
    while (separator < stored.size()) {
        if (stored.at(separator) == QLatin1Char(',')) {
            if (separator + 1 >= stored.size() || stored.at(separator + 1) != QLatin1Char(','))
                break;
            ++separator;
        }
        ++separator;
    }
    QString last = stored.left(separator);
    last.replace(QStringLiteral(",,"), QStringLiteral(","));
    contact.setNachname(last);
    // When there is no single comma, separator has reached the end: the whole text was the last
    // name, and mid gives an empty first name.
    contact.setVorname(stored.mid(separator + 1));
}

const char *const createStatement =
    "CREATE TABLE %1 ( ID       INTEGER PRIMARY KEY,Name     VARCHAR(32),Verband  VARCHAR(32),"
    "Nummer   VARCHAR(16),Fachwart VARCHAR(32),PLZ      VARCHAR(10),Ort      VARCHAR(32),"
    "Str      VARCHAR(32),Tel      VARCHAR(32),Email    VARCHAR(64),Fax      VARCHAR(32),"
    "Nation   VARCHAR (4),Logo     BLOB ) ;";

// Must equal the number of columns in createStatement and of values in insertValues.
const int columnCount = 13;

bool mergeText(QString &mine, const QString &theirs, bool apply, QString *report, const QString &start)
{
    // The change line is built before the call, while mine still holds the old text.
    return RecordSql::mergeText(mine, theirs, apply, report, richChangeLine(start, mine, theirs));
}

// The caller keeps first across its calls: the first condition opens the WHERE, the later ones are
// joined to it.
void addCondition(QString &sql, bool &first, const QString &condition)
{
    sql += first ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
    sql += condition;
    first = false;
}

bool runAlter(DalvoDB *db, const char *column)
{
    qDebug() << "ALTER Club";
    // A column definition cannot be a bound value, so it is put in as text; the callers pass
    // literals only.
    const QString statement = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2;")
                                  .arg(QLatin1String(Club::tableName), QLatin1String(column));
    qDebug() << statement;
    return db->exec(statement);
}

} // namespace

Club::Club() : logo(logoSize().width(), logoSize().height())
{
    clear();
}

void Club::clear()
{
    ID = 0;
    errorCode = 0;
    Name.clear();
    nameKey.clear();
    Verband.clear();
    Nation.clear();
    Nummer.clear();
    contact.clear();
    // Set after contact.clear(), so that an emptied club's contact has the role as well.
    contact.attributes |= Athlete::RoleClubContact;
    logo.setStoredData(QByteArray());
}

// Name is public: code that changes it without this method must empty nameKey too, or key() goes
// on answering for the old name.
void Club::setName(const QString &name)
{
    Name = simplifiedText(name);
    nameKey.clear();
}

// The ID counts, so one club stored under two IDs is unequal; errorCode, sqlText and the cached
// key do not.
bool Club::operator==(const Club &other) const
{
    return ID == other.ID && Name == other.Name && Verband == other.Verband
           && Nation == other.Nation && Nummer == other.Nummer && contact == other.contact
           && logo.data() == other.logo.data();
}

// Case is kept in the key, so those who compare keys must ignore it themselves.
QString Club::nameKeyOf(const QString &name)
{
    static const QRegExp ignored(QStringLiteral("[ 1234567890.'\"]"));
    QString key = simplifiedText(name);
    key.remove(ignored);
    return sqlSafe(key);
}

QString Club::teamNumberOf(const QString &name)
{
    QString text = simplifiedText(name);
    // A full stop or blank at the end would hide the digits before it: "RSV Alpha 2." must give
    // "2" as well.
    while (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    // Walks back over the digits: in "RSV Alpha 2" start goes from 11 to 10, and mid(10) is "2".
    // The number stays text, so "02" and "2" are different teams.
    int start = text.size();
    while (start > 0 && text.at(start - 1).isDigit())
        --start;
    return start == text.size() ? QString() : text.mid(start);
}

const QString &Club::key() const
{
    // Empty means not worked out yet; a name that gives an empty key is worked out again at each
    // call.
    if (nameKey.isEmpty())
        nameKey = nameKeyOf(Name);
    return nameKey;
}

// The key ignores digits, so that "TSV 1860 München e.V." finds "tsv münchen
// ev"; a number at the end of a name, though, tells teams of one club apart
// ("RSV Alpha" and "RSV Alpha 2"): such clubs are only similar, and merging
// them needs the user's consent.
bool Club::isSame(const Club &other) const
{
    return key().compare(other.key(), Qt::CaseInsensitive) == 0
           && teamNumberOf(Name) == teamNumberOf(other.Name);
}

bool Club::isSimilar(const Club &other) const
{
    if (isSame(other))
        return true;
    const QString &k1 = key();
    const QString &k2 = other.key();
    // "RSV Alpha" and "RSV Alpha 2" share the key "RSVAlpha": isSame turned them down for their
    // numbers, and they are found similar here.
    if (k1.contains(k2, Qt::CaseInsensitive) || k2.contains(k1, Qt::CaseInsensitive))
        return true;
    return fuzzyMatch(k1, k2, 80.0, 3, Qt::CaseInsensitive);
}

// False means that nothing was taken, be it that the clubs are not similar or that there was
// nothing to take. The ID stays this club's own.
bool Club::merge(const Club &other, bool apply, QString *report)
{
    if (!isSimilar(other))
        return false;
    bool taken = false;
    if (mergeText(Name, other.Name, apply, report, RecordSql::ReportText::tr("<b>Name:</b>  "))) {
        // isSimilar has just filled the key from the old name.
        nameKey.clear();
        taken = true;
    }
    // With |= the right side runs whatever taken holds, so every field is merged and reported; ||
    // would stop at the first one taken.
    taken |= mergeText(Verband, other.Verband, apply, report, RecordSql::ReportText::tr("<b>Verband:</b>  "));
    taken |= mergeText(Nation, other.Nation, apply, report, RecordSql::ReportText::tr("<b>Nation:</b>  "));
    taken |= mergeText(Nummer, other.Nummer, apply, report, RecordSql::ReportText::tr("<b>Nummer:</b>  "));
    // An empty logo on the other side never removes this one. A missing logo is filled even
    // without apply, while a different one is then only reported.
    if (!other.logo.isEmpty() && other.logo.data() != logo.data()) {
        if (apply || logo.isEmpty()) {
            logo = other.logo;
            taken = true;
        } else if (report) {
            report->append(RecordSql::ReportText::tr("<b>Logo</b> ist geändert<br>\n"));
        }
    }
    // Collected apart, so that the heading for the contact appears only when there is something
    // below it.
    QString contactReport;
    taken |= contact.diffText(other.contact, apply, &contactReport);
    if (report) {
        if (!contactReport.isEmpty())
            report->append(RecordSql::ReportText::tr("<p>Kontakt:<br>") + contactReport);
        qDebug() << "Club.merge" << *report;
    }
    return taken;
}

bool Club::createTable(DalvoDB *db)
{
    bool present = false;
    // A table list that could not be read does not mean that the table is missing, so nothing is
    // created then.
    if (!db->hasTable(QLatin1String(tableName), present))
        return false;
    if (present)
        return upgradeTable(db);
    return db->exec(QString::fromLatin1(createStatement).arg(QLatin1String(tableName)));
}

// A failed ALTER is reported even when a later one succeeds: an insert into
// a table that lacks a column would fail for good.
bool Club::upgradeTable(DalvoDB *db)
{
    QueryResult columns;
    if (!db->columns(tableName, columns))
        return false;
    bool ok = true;
    // ADD COLUMN appends at the table's end, so Nation is added before Logo: a table lacking both
    // gets the order that readRow expects. runAlter stands left of && to run even after a failure.
    if (!columns.names.contains(QLatin1String("Nation")))
        ok = runAlter(db, "Nation VARCHAR (4)") && ok;
    if (!columns.names.contains(QLatin1String("Logo")))
        ok = runAlter(db, "Logo BLOB") && ok;
    return ok;
}

QString &Club::insertSQL()
{
    sqlText = RecordSql::insertStatement(tableName, columnCount);
    return sqlText;
}

void Club::takeStoredForm()
{
    for (QString *text : {&Name, &Verband, &Nummer, &Nation})
        *text = sqlSafe(*text);
    nameKey.clear();
    contact.takeStoredForm();
}

SqlValues Club::insertValues() const
{
    // An ID of 0 is bound as NULL, for which SQLite chooses a new ID; a positive one is written as
    // it stands.
    return {ID > 0 ? QVariant(ID) : QVariant(),
            sqlSafe(Name),
            sqlSafe(Verband),
            sqlSafe(Nummer),
            storedContact(contact),
            sqlSafe(contact.PLZ),
            sqlSafe(contact.Ort),
            sqlSafe(contact.Str),
            sqlSafe(contact.Tel),
            sqlSafe(contact.Email),
            sqlSafe(contact.Fax),
            sqlSafe(Nation),
            encodeBlob(logo.data())};
}

int Club::insert(DalvoDB *db)
{
    return RecordSql::insert(*this, db);
}

bool Club::update(DalvoDB *db)
{
    return RecordSql::update(*this, db);
}

bool Club::remove(DalvoDB *db, int id)
{
    // Refused before any statement runs, so the database's last error is not set. Deleting an ID
    // that has no row, in contrast, succeeds.
    if (id == 0)
        return false;
    return db->exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?;").arg(QLatin1String(tableName)), SqlValues{id});
}

// A short row leaves the remaining fields as they were: a table of 11 columns fills everything up
// to Fax and leaves Nation and logo alone.
void Club::readRow(const QStringList &row)
{
    const int n = row.size();
    if (n > 0) ID = stringToInt(row.at(0));
    if (n > 1) Name = row.at(1);
    if (n > 2) Verband = row.at(2);
    if (n > 3) Nummer = row.at(3);
    if (n > 4) readContact(contact, row.at(4));
    if (n > 5) contact.setPLZ(row.at(5));
    if (n > 6) contact.setOrt(row.at(6));
    if (n > 7) contact.setStr(row.at(7));
    if (n > 8) contact.setTel(row.at(8));
    if (n > 9) contact.setEmail(row.at(9));
    if (n > 10) contact.setFax(row.at(10));
    if (n > 11) Nation = row.at(11);
    if (n > 12) logo.setStoredData(decodeBlob(row.at(12)));
}

bool Club::query(DalvoDB *db, DalvoDBList<Club> &list, const Club *pattern, int order)
{
    list.clear();
    QString sql = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tableName));
    SqlValues values;
    bool first = true;
    if (pattern) {
        // Each condition is added together with its value, because values are bound to the
        // question marks in order. Without a pattern, or with an empty one, all clubs are read.
        if (pattern->ID != 0) {
            addCondition(sql, first, QStringLiteral(" ID = ?"));
            values << pattern->ID;
        }
        // Texts are compared in their stored form.
        if (!pattern->Name.isEmpty()) {
            addCondition(sql, first, QStringLiteral(" Name = ?"));
            values << sqlSafe(pattern->Name);
        }
        if (!pattern->Nummer.isEmpty()) {
            addCondition(sql, first, QStringLiteral(" Nummer = ?"));
            values << sqlSafe(pattern->Nummer);
        }
    }
    // For any other order the sequence of the rows is left to SQLite.
    if (order == 1)
        sql += QStringLiteral(" ORDER BY Name");
    else if (order == 2)
        sql += QStringLiteral(" ORDER BY Verband");
    else if (order == 3)
        sql += QStringLiteral(" ORDER BY PLZ");
    sql += QLatin1Char(';');

    return RecordSql::readRows<Club>(db, sql, values, list);
}

// Reads in portions: the caller passes the last ID it got as the next afterId. With IDs 1, 2, 5, 9
// and a count of 2, afterId 0 gives 1 and 2, and afterId 2 gives 5 and 9.
bool Club::readAfter(DalvoDB *db, DalvoDBList<Club> &list, int afterId, int count)
{
    list.clear();
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE ID > ? ORDER BY ID ASC LIMIT ?;").arg(QLatin1String(tableName));
    return RecordSql::readRows<Club>(db, sql, SqlValues{afterId, count}, list);
}

bool Club::readNamesAfter(DalvoDB *db, QList<DalvoDBString> &list, int afterId, int count)
{
    list.clear();
    const QString sql =
        QStringLiteral("SELECT ID, Name FROM %1 WHERE ID > ? ORDER BY ID ASC LIMIT ?;").arg(QLatin1String(tableName));
    const bool read = db->queryRows(sql, {afterId, count}, [&list](const QStringList &row) {
        list.append(DalvoDBString(row.value(1), stringToInt(row.value(0))));
    });
    // Rows are appended while the query runs, so one that fails midway has left some; a part must
    // not pass for the whole portion.
    if (!read)
        list.clear();
    return read;
}

RecordRead Club::readByID(DalvoDB *db, Club &out, int id)
{
    // readOne gets the query as a function, as the record classes differ in their list type and
    // parameters.
    return RecordSql::readOne<DalvoDBList<Club>>(out, id, [db](auto &list, const auto &pattern) {
        return query(db, list, &pattern, 0);
    });
}
