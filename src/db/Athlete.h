#pragma once
// The stored person with club, UCI ID and roles: every person of the address
// database is one.

#include "db/DalvoDBList.h"
#include "db/RecordRead.h"
#include "db/Person.h"
#include "db/UCIId.h"

#include <QString>
#include <QStringList>
#include "db/SqlValues.h"

class DalvoDB;

class Athlete : public Person
{
public:
    enum Role { RoleAthlete = 1, RoleCommissaire = 2, RoleResponsible = 4, RoleClubContact = 8 };

    Athlete();
    Athlete(const Athlete &) = default;
    Athlete &operator=(const Athlete &) = default;
    ~Athlete() override = default;

    bool validate() override;
    void clear() override;

    using Person::isSame;
    using Person::isSimilar;
    using Person::operator==;
    using Person::operator!=;
    using Person::diffText;
    virtual bool isSame(const Athlete &other) const;
    virtual bool isSimilar(const Athlete &other) const;
    virtual bool operator==(const Athlete &other) const;
    virtual bool operator!=(const Athlete &other) const;
    virtual bool diffText(const Athlete &other, bool apply, QString *report);
    // The person's texts and the licence in the form the database keeps.
    void takeStoredForm();

    bool isAthlete() const { return attributes & RoleAthlete; }
    bool isCommissaire() const { return attributes & RoleCommissaire; }
    bool isResponsible() const { return attributes & (RoleResponsible | RoleClubContact); }
    static QString attributesText(int attributes);
    void setAttributesText(const QString &text);

    // The table "sportler". Values travel as bound values; sqlText holds
    // the statement with one "?" per value.
    [[nodiscard]] static bool createTable(DalvoDB *db);
    [[nodiscard]] static bool upgradeTable(DalvoDB *db);
    [[nodiscard]] static bool remove(DalvoDB *db, int id);
    [[nodiscard]] static bool query(DalvoDB *db, DalvoDBList<Athlete> &list, const Athlete *pattern,
                      int attributeMask, int order);
    static RecordRead readByID(DalvoDB *db, Athlete &out, int id);
    // At most count persons of the ids after afterId, in the order of ids.
    [[nodiscard]] static bool readAfter(DalvoDB *db, DalvoDBList<Athlete> &list, int afterId, int count);

    QString &insertSQL();
    SqlValues insertValues() const;
    [[nodiscard]] int insert(DalvoDB *db);
    [[nodiscard]] bool update(DalvoDB *db);

    static constexpr const char *tableName = "sportler";

    int clubID = 0;
    int errorCode = 0;
    int ID = 0;
    UCIId uciId;
    int attributes = 0;
    QString sqlText;

    // Takes the columns of one row of the table, by position.
    void readRow(const QStringList &row);

private:
    [[nodiscard]] static bool addLanguageColumns(DalvoDB *db, const QStringList &present);
    [[nodiscard]] static bool addRoleColumn(DalvoDB *db);
};

template<>
struct DalvoDBListTraits<Athlete>
{
    static const char *kindWord() { return "Sportler"; }
    static QString displayText(const Athlete &athlete) { return athlete.displayName(); }
};

