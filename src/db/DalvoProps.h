#pragma once
// Key/value settings kept in the table "DalvoProps" of the data database.

#include "db/StoredSetting.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class DalvoDB;
class QWidget;

class DalvoProps : public QObject
{
    Q_OBJECT

public:
    static DalvoProps *instance();

    void setDB(DalvoDB *db);
    DalvoDB *db() const { return m_db; }
    // Whether an open database takes the settings. Without one a choice can
    // only hold for the run (every write fails).
    bool isBound() const;

    // The setting as stored, not stored, or unread (the reason in
    // lastError() too): another program holds the file, which tells nothing
    // about the key.
    [[nodiscard]] StoredSetting read(const char *key);
    // The setters are false (the reason in lastError()) when the value
    // could not be stored.
    [[nodiscard]] bool setValue(const char *key, const char *value);
    [[nodiscard]] bool setInt(const char *key, int value);
    [[nodiscard]] bool setString(const char *key, const QString &value);
    // Why the last write or look-up failed, as the user reads it: rich text,
    // what it names of the database escaped.
    QString lastError() const { return m_lastError; }
    // Tells the user, in a box over parent's window, that the last write
    // failed and why. What shows the setting must show the stored one again.
    static void tellNotStored(QWidget *parent);
    // Deletes the key; true when no such key is left.
    [[nodiscard]] bool removeValue(const char *key);
    // Those of the keys that are stored, with their values (one query over
    // the keys' index); false (values empty, the reason in lastError())
    // when they could not be read.
    [[nodiscard]] bool valuesOf(const QList<QByteArray> &keys, QHash<QString, QString> &values);

    // The stored name format (true: last name first) of the bound database.
    static bool nameFormat();
    // Both store the setting and show names or points in it; false (the
    // reason in lastError()) when it could not be stored: what is shown
    // stays as stored.
    [[nodiscard]] static bool setNameFormat(int format);
    // Whether teams of several clubs may start in the discipline; false
    // (the reason in instance()->lastError()) when the setting could not be
    // read.
    [[nodiscard]] static bool startgemeinschaft(int diszi, bool &allowed);
    [[nodiscard]] static bool setStartgemeinschaft(int diszi, bool allowed);
    // The club preset for new persons (0: none); false, as above.
    [[nodiscard]] static bool defaultClub(int &id);
    [[nodiscard]] static bool setDefaultClub(int id);
    static char decimalSeparator();
    [[nodiscard]] static bool setDecimalSeparator(char separator);

    // The process-wide name-format flag read by Person::displayName.
    static bool nameFormatFlag();

    static constexpr const char *tableName = "DalvoProps";

signals:
    // The name format or the decimal separator was changed: what shows
    // names or points shows them again.
    void displayFormatChanged();

private:
    DalvoProps() = default;
    void pushDisplayFormat();
    void useDisplayFormat(bool lastNameFirst, char separator);
    void createTable();
    bool readValue(const QByteArray &storedKey, QString &value, bool &stored);
    bool lookUp(const char *key, QString &value, bool &found);

    DalvoDB *m_db = nullptr;
    int m_transactionCounter = 0;
    QString m_lastError;
};
