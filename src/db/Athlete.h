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
    // The persons of these ids that are stored, read a group of ids at a
    // time (in no particular order).
    [[nodiscard]] static bool readOf(DalvoDB *db, DalvoDBList<Athlete> &list, const QList<int> &ids);
    // At most count persons of the ids after afterId, in the order of ids.
    [[nodiscard]] static bool readAfter(DalvoDB *db, DalvoDBList<Athlete> &list, int afterId, int count);
    // The same page among the members of one club (0: of none; AnyClub: of
    // every club) who hold one of the roles (0: whatever roles).
    static constexpr int AnyClub = -1;
    [[nodiscard]] static bool readMembersAfter(DalvoDB *db, DalvoDBList<Athlete> &list, int clubId, int afterId,
                                               int count, int roles = 0);
    // The stored persons that can be the same as or similar to person (see
    // isSame, isSimilar): of its club, born in its year or of an unknown
    // birth date; of any birth date when the person's is unknown.
    [[nodiscard]] static bool readLikely(DalvoDB *db, DalvoDBList<Athlete> &list, const Athlete &person);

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
    [[nodiscard]] static bool createIndexes(DalvoDB *db);
};

template<>
struct DalvoDBListTraits<Athlete>
{
    static const char *kindWord() { return "Sportler"; }
    static QString displayText(const Athlete &athlete) { return athlete.displayName(); }
};

