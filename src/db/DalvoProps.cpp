#include "db/DalvoProps.h"

#include "db/DalvoDB.h"
#include "db/DalvoHelpers.h"
#include "files/Dialogs.h"
#include "files/RichText.h"

#include <QCoreApplication>
#include <QDebug>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

bool nameFormatSetting = false;

const char *const kSeparatorKey = "DEZIMALSEPARATION";
const char *const kNameFormatKey = "NAMEFORMAT";
constexpr int maxKeyBytes = 63;

} // namespace

DalvoProps *DalvoProps::instance()
{
    static DalvoProps *const props = new DalvoProps;
    return props;
}

void DalvoProps::setDB(DalvoDB *db)
{
    if (m_db)
        QObject::disconnect(m_db, nullptr, this, nullptr);
    m_db = db;
    if (!m_db) {
        pushDisplayFormat();
        return;
    }
    // Another file opened on the same object (a switch of the data database)
    // needs the table as much as the first.
    QObject::connect(m_db, &DalvoDB::newDB, this, [this] {
        createTable();
        pushDisplayFormat();
    });
    // The database is half destroyed here: the defaults are taken without
    // an announcement, because a list that followed it would read that
    // database. The next database bound announces its own format.
    QObject::connect(m_db, &QObject::destroyed, this, [this] {
        m_db = nullptr;
        nameFormatSetting = false;
        setPointsSeparator(',');
    });
    createTable();
    pushDisplayFormat();
}

bool DalvoProps::isBound() const
{
    return m_db && m_db->isOpen();
}

void DalvoProps::createTable()
{
    // A table that cannot be made now (a read-only file, another program
    // holds the file) leaves the settings unread, and each write then fails
    // on its own.
    if (m_db->isOpen()
        && !m_db->exec(QString::asprintf("CREATE TABLE IF NOT EXISTS %s ( key VARCHAR(64), value VARCHAR(1024));",
                                         tableName)))
        qWarning().noquote() << "DalvoProps: no settings table:" << m_db->lastError();
    // A key is looked up on its own for each sheet's favourite mark: without
    // the index every look-up would read every setting. A file that cannot
    // take it now is read without it.
    else if (m_db->isOpen()
             && !m_db->exec(QString::asprintf("CREATE INDEX IF NOT EXISTS %s_key ON %s (key);", tableName, tableName)))
        qWarning().noquote() << "DalvoProps: no index of the settings:" << m_db->lastError();
}

// Names and points texts are made for every list and sheet line, so the
// helpers keep the name format and the separator, and the settings hand them
// down whenever they may change: from the first database bound on, before
// anything shows a name.
//
// A format that could not be read leaves names and points as they are shown;
// without a database the defaults hold.
void DalvoProps::pushDisplayFormat()
{
    if (!isBound()) {
        useDisplayFormat(false, ',');
        return;
    }
    const StoredSetting separator = read(kSeparatorKey);
    const StoredSetting format = read(kNameFormatKey);
    if (!separator.isRead() || !format.isRead()) {
        qWarning().noquote() << "DalvoProps: the display format stays, it could not be read:" << m_lastError;
        return;
    }
    const QString separatorText = separator.textOr(QStringLiteral(","));
    useDisplayFormat(format.intOr(0) == 1, separatorText.isEmpty() ? ',' : separatorText.at(0).toLatin1());
}

void DalvoProps::useDisplayFormat(bool lastNameFirst, char separator)
{
    const bool changed = lastNameFirst != nameFormatSetting || separator != pointsSeparator();
    nameFormatSetting = lastNameFirst;
    setPointsSeparator(separator);
    if (changed)
        emit displayFormatChanged();
}

bool DalvoProps::lookUp(const char *key, QString &value, bool &found)
{
    found = false;
    value.clear();
    if (!key || !m_db) {
        m_lastError = richTextValue(DalvoDB::errorText(1));
        return false;
    }
    if (readValue(cutUtf8(QByteArray(key), maxKeyBytes), value, found))
        return true;
    m_lastError = m_db->readFailure();
    return false;
}

StoredSetting DalvoProps::read(const char *key)
{
    QString value;
    bool found = false;
    if (!lookUp(key, value, found))
        return StoredSetting::unread(m_lastError);
    return found ? StoredSetting::stored(value) : StoredSetting::notStored();
}

// Keys are stored cut to their column; a long key is looked up the same
// way. False when the table could not be read: that tells nothing about
// the key.
bool DalvoProps::readValue(const QByteArray &storedKey, QString &value, bool &stored)
{
    stored = false;
    QueryResult result;
    const QString sql = QString::asprintf("SELECT value FROM %s WHERE key = ?;", tableName);
    if (!m_db->query(sql, {QString::fromUtf8(storedKey)}, result))
        return false;
    if (!result.rows.isEmpty() && !result.rows.first().isEmpty()) {
        stored = true;
        value = result.rows.first().first();
    }
    return true;
}

bool DalvoProps::setValue(const char *key, const char *value)
{
    m_lastError.clear();
    if (!key || !m_db) {
        m_lastError = richTextValue(DalvoDB::errorText(1));
        return false;
    }
    const QByteArray keyText = cutUtf8(QByteArray(key), maxKeyBytes);
    const QByteArray valueText = cutUtf8(QByteArray(value ? value : ""), 1023);
    // A key that could not be looked up is not known to be missing: an
    // insert would add a second row for it.
    bool exists = false;
    QString storedValue;
    if (!readValue(keyText, storedValue, exists)) {
        m_lastError = richTextValue(m_db->userError());
        return false;
    }
    // Inside a transaction of the caller (an import) the setting is one
    // savepoint of it: its own commit or rollback would end the caller's
    // transaction. A transaction that has failed takes no setting.
    const bool joined = m_db->inTransaction();
    if (joined && !m_db->beginTransaction()) {
        m_lastError = richTextValue(m_db->userError());
        return false;
    }

    const int n = m_transactionCounter;
    const QString begin = joined ? QString::asprintf("SAVEPOINT props_%d;", n)
                                 : QString::asprintf("BEGIN TRANSACTION props_%d;", n);
    const QString commit = joined ? QString::asprintf("RELEASE SAVEPOINT props_%d;", n)
                                  : QString::asprintf("COMMIT TRANSACTION props_%d;", n);
    const QString rollback =
        joined ? QString::asprintf("ROLLBACK TRANSACTION TO SAVEPOINT props_%d;RELEASE SAVEPOINT props_%d;", n, n)
               : QString::asprintf("ROLLBACK TRANSACTION props_%d;", n);
    // The log shows the statement as it reads; the values themselves are bound.
    QString logged;
    QString sql;
    SqlValues values;
    if (exists) {
        logged = begin + QString::asprintf("UPDATE %s SET value = '%s' WHERE key = '%s' ;", tableName,
                                           valueText.constData(), keyText.constData());
        sql = begin + QString::asprintf("UPDATE %s SET value = ? WHERE key = ? ;", tableName);
        values = {QString::fromUtf8(valueText), QString::fromUtf8(keyText)};
    } else {
        logged = begin + QString::asprintf("INSERT INTO %s VALUES ( '%s', '%s' );", tableName,
                                           keyText.constData(), valueText.constData());
        sql = begin + QString::asprintf("INSERT INTO %s VALUES ( ?, ? );", tableName);
        values = {QString::fromUtf8(keyText), QString::fromUtf8(valueText)};
    }
    qDebug().noquote() << logged;
    const bool written = m_db->exec(sql, values);
    ++m_transactionCounter;
    if (!written)
        m_lastError = richTextValue(m_db->userError());

    const QString &end = written ? commit : rollback;
    qDebug().noquote() << end;
    const bool ended = m_db->exec(end);
    // A commit that could not take the file (another program reads it)
    // leaves the transaction open: every later write would join it and be
    // lost with it.
    if (written && !ended) {
        m_lastError = richTextValue(m_db->userError());
        if (!m_db->exec(rollback))
            qWarning().noquote() << "DalvoProps: the settings transaction stays open:" << m_db->lastError();
    }
    // The caller's transaction goes on; one that SQLite ended meanwhile (a
    // full disk) has lost the setting with everything else.
    bool kept = true;
    if (joined) {
        kept = m_db->commitTransaction();
        if (written && ended && !kept)
            m_lastError = richTextValue(m_db->userError());
    }
    if (std::strcmp(key, kSeparatorKey) == 0 || std::strcmp(key, kNameFormatKey) == 0)
        pushDisplayFormat();
    return written && ended && kept;
}

void DalvoProps::tellNotStored(QWidget *parent)
{
    QWidget *window = parent ? parent->window() : nullptr;
    Dialogs::critical(window ? window->windowTitle() : QString(),
                      QCoreApplication::translate("DalvoProps",
                                                  "Die Einstellung konnte nicht gespeichert werden und bleibt, wie "
                                                  "sie war:<br><b>%1</b><br><br>Wählen Sie sie erneut, sobald die "
                                                  "Datenbank wieder geschrieben werden kann.")
                          .arg(instance()->lastError()),
                      window);
}

bool DalvoProps::setInt(const char *key, int value)
{
    return setValue(key, QByteArray::number(value).constData());
}

bool DalvoProps::setString(const char *key, const QString &value)
{
    return setValue(key, value.toUtf8().constData());
}

bool DalvoProps::removeValue(const char *key)
{
    if (!key || !m_db)
        return false;
    const QString sql = QString::asprintf("DELETE FROM %s WHERE key = ?;", tableName);
    return m_db->exec(sql, {QString::fromUtf8(cutUtf8(QByteArray(key), 63))});
}

bool DalvoProps::valuesOf(const QList<QByteArray> &keys, QHash<QString, QString> &values)
{
    values.clear();
    if (!m_db) {
        m_lastError = richTextValue(DalvoDB::errorText(1));
        return false;
    }
    if (keys.isEmpty())
        return true;
    SqlValues bound;
    bound.reserve(keys.size());
    for (const QByteArray &key : keys)
        bound << QString::fromUtf8(cutUtf8(key, maxKeyBytes));
    QStringList marks;
    marks.reserve(keys.size());
    for (int i = 0; i < keys.size(); ++i)
        marks << QStringLiteral("?");
    QueryResult result;
    const QString sql =
        QStringLiteral("SELECT key, value FROM %1 WHERE key IN (%2);").arg(QLatin1String(tableName), marks.join(QLatin1Char(',')));
    if (!m_db->query(sql, bound, result)) {
        m_lastError = m_db->readFailure();
        return false;
    }
    for (const QStringList &row : qAsConst(result.rows)) {
        if (row.size() >= 2)
            values.insert(row.at(0), row.at(1));
    }
    return true;
}

// Kept current by pushDisplayFormat() from the first database bound on:
// names are made for every list line, without a query each.
bool DalvoProps::nameFormat()
{
    return nameFormatSetting;
}

// Names are shown in the stored format: a write that failed changes
// neither (setValue hands the stored format down).
bool DalvoProps::setNameFormat(int format)
{
    return instance()->setInt(kNameFormatKey, format);
}

bool DalvoProps::nameFormatFlag()
{
    return nameFormatSetting;
}

namespace {

QByteArray startgemeinschaftKey(int diszi)
{
    return QByteArray("STARTGEMEINSCHAFT_") + QByteArray::number(diszi);
}

} // namespace

bool DalvoProps::startgemeinschaft(int diszi, bool &allowed)
{
    allowed = diszi > 1;
    // Without a database no setting is stored: the default holds.
    if (!instance()->db())
        return true;
    const StoredSetting stored = instance()->read(startgemeinschaftKey(diszi).constData());
    if (!stored.isRead())
        return false;
    allowed = stored.intOr(allowed ? 1 : 0) > 0;
    return true;
}

bool DalvoProps::setStartgemeinschaft(int diszi, bool allowed)
{
    return instance()->setInt(startgemeinschaftKey(diszi).constData(), allowed ? 1 : 0);
}

bool DalvoProps::defaultClub(int &id)
{
    const StoredSetting stored = instance()->read("DEFAULT_CLUB");
    id = stored.intOr(0);
    return stored.isRead();
}

bool DalvoProps::setDefaultClub(int id)
{
    return instance()->setInt("DEFAULT_CLUB", id);
}

char DalvoProps::decimalSeparator()
{
    return pointsSeparator();
}

bool DalvoProps::setDecimalSeparator(char separator)
{
    const char value[2] = {separator, '\0'};
    return instance()->setValue(kSeparatorKey, value);
}
