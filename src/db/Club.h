#pragma once
// A club: name, federation, nation, number, contact person (whose address is
// the club's address) and logo, stored in the table "vereine".

#include "db/DalvoDBList.h"
#include "db/RecordRead.h"
#include "db/LogoImage.h"
#include "db/Athlete.h"

#include <QSize>
#include <QString>
#include "db/SqlValues.h"

class DalvoDB;

class Club
{
public:
    Club();

    void clear();
    void setName(const QString &name);

    bool operator==(const Club &other) const;
    bool operator!=(const Club &other) const { return !(*this == other); }

    bool isSame(const Club &other) const;
    bool isSimilar(const Club &other) const;
    bool merge(const Club &other, bool apply, QString *report);
    // Turns the texts, the contact's too, into the form the database keeps.
    void takeStoredForm();

    static QSize logoSize() { return QSize(300, 300); }
    // The comparison key of a club name: no blanks, digits, full stops or
    // quotes, in stored form.
    static QString nameKeyOf(const QString &name);
    // The number that ends a name ("RSV Alpha 2" -> "2"), empty when none.
    static QString teamNumberOf(const QString &name);

    [[nodiscard]] static bool createTable(DalvoDB *db);
    [[nodiscard]] static bool upgradeTable(DalvoDB *db);
    [[nodiscard]] static bool remove(DalvoDB *db, int id);
    [[nodiscard]] static bool query(DalvoDB *db, DalvoDBList<Club> &list, const Club *pattern, int order);
    static RecordRead readByID(DalvoDB *db, Club &out, int id);
    [[nodiscard]] static bool readAfter(DalvoDB *db, DalvoDBList<Club> &list, int afterId, int count);

    QString &insertSQL();
    SqlValues insertValues() const;
    [[nodiscard]] int insert(DalvoDB *db);
    [[nodiscard]] bool update(DalvoDB *db);

    static constexpr const char *tableName = "vereine";

    QString Verband;
    QString Nation;
    QString Nummer;
    Athlete contact;
    int errorCode = 0;
    LogoImage logo;
    int ID = 0;
    QString Name;
    QString sqlText;
    mutable QString nameKey;

    // Takes the columns of one row of the table, by position.
    void readRow(const QStringList &row);

private:
    const QString &key() const;
};

template<>
struct DalvoDBListTraits<Club>
{
    static const char *kindWord() { return "Verein"; }
    static QString displayText(const Club &club) { return club.Name; }
};
