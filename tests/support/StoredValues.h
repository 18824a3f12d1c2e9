/*
 * The settings helpers go through one lookup on the shared DalvoProps object; the others ask
 * DalvoProps or the given database, which fill in a variable passed by reference. A failed read is
 * marked with QTest::qFail, which records the failure and returns, so the caller still gets a
 * value and the code after it runs. The lastError() of whichever was asked supplies the words.
 */
#pragma once
// What a database holds, as a test compares it: a read that fails fails the
// test instead of answering a default.

#include "db/DalvoDB.h"
#include "db/DalvoProps.h"

#include <QtTest>

namespace StoredValues {

inline void unread(const char *what)
{
    // __FILE__ and __LINE__ point here and not at the calling test, so the text carries the key
    // that was asked for.
    QTest::qFail(qPrintable(QStringLiteral("%1 could not be read: %2").arg(QLatin1String(what),
                                                                            DalvoProps::instance()->lastError())),
                 __FILE__, __LINE__);
}

inline StoredSetting stored(const char *key, bool *found)
{
    const StoredSetting value = DalvoProps::instance()->read(key);
    if (!value.isRead())
        unread(key);
    // Set after a failed read too; found may be null when the caller wants only the value.
    if (found)
        *found = value.isStored();
    return value;
}

inline QString setting(const char *key, const char *defaultValue, bool *found = nullptr)
{
    return stored(key, found).textOr(QString::fromUtf8(defaultValue));
}

inline int settingInt(const char *key, int defaultValue, bool *found = nullptr)
{
    return stored(key, found).intOr(defaultValue);
}

inline bool settingBool(const char *key, bool defaultValue, bool *found = nullptr)
{
    return stored(key, found).boolOr(defaultValue);
}

inline bool multiClubAllowed(int discipline)
{
    bool allowed = false;
    if (!DalvoProps::startgemeinschaft(discipline, allowed))
        unread("STARTGEMEINSCHAFT");
    return allowed;
}

inline int defaultClub()
{
    int id = 0;
    if (!DalvoProps::defaultClub(id))
        unread("DEFAULT_CLUB");
    return id;
}

inline int magic(DalvoDB &db)
{
    int value = 0;
    if (!db.magic(value))
        QTest::qFail(qPrintable(db.lastError()), __FILE__, __LINE__);
    return value;
}

inline QString version(DalvoDB &db)
{
    QString value;
    if (!db.version(value))
        QTest::qFail(qPrintable(db.lastError()), __FILE__, __LINE__);
    return value;
}

inline bool hasTable(DalvoDB &db, const QString &name)
{
    bool present = false;
    if (!db.hasTable(name, present))
        QTest::qFail(qPrintable(db.lastError()), __FILE__, __LINE__);
    return present;
}

} // namespace StoredValues
