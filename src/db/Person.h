#pragma once
// Natural persons: the plain person, the stored person with club, UCI ID and
// roles (every person of the address database is one), and the same with
// its club's name and federation for display.

#include "db/DalvoDBList.h"
#include "db/UCIId.h"

#include <QDate>
#include <QString>
#include <QVariantList>

class DalvoDB;

class Person
{
public:
    // Bits of flags, written by validate().
    enum ValidationFlag : quint16 {
        NamesInvalid = 0x01,
        BirthDateInvalid = 0x02,
        GenderInvalid = 0x04,
        NationInvalid = 0x08,
        ClubMissing = 0x10,
        UciIdInvalid = 0x20,
        EmailMissing = 0x40,
    };

    Person() = default;
    Person(const Person &) = default;
    Person &operator=(const Person &) = default;
    // Records are deleted through base pointers.
    virtual ~Person() = default;

    virtual bool validate();
    virtual void clear();
    virtual bool isSame(const Person &other) const;
    virtual bool isSimilar(const Person &other) const;
    virtual bool operator==(const Person &other) const;
    virtual bool operator!=(const Person &other) const;
    virtual bool diffText(const Person &other, bool apply, QString *report);

    bool setVorname(const QString &name);
    bool setNachname(const QString &name);
    void setPLZ(const QString &text) { PLZ = text.simplified(); }
    void setOrt(const QString &text) { Ort = text.simplified(); }
    void setStr(const QString &text) { Str = text.simplified(); }
    void setTel(const QString &text) { Tel = text.simplified(); }
    void setFax(const QString &text) { Fax = text.simplified(); }
    void setEmail(const QString &text) { Email = text.simplified(); }
    void setNation(const QString &text) { Nation = text.simplified(); }
    void setLanguage(const QString &text) { Language = text.simplified(); }
    void setEmergencyPOC(const QString &text) { POC = text.simplified(); }
    void setEmergencyPhone(const QString &text) { EmergencyPhone = text.simplified(); }
    bool setFullName(const QString &text);

    QString fullName(int format) const;
    QString displayName() const;
    QString birthDateText(bool fullDate) const;

    // The comparison key of a name: stored form without blanks, full stops
    // and hyphens; compared without regard to case.
    static QString nameKey(const QString &name);

    QString Vorname;
    QString Nachname;
    QString PLZ;
    QString Ort;
    QString Str;
    QString Tel;
    QString Fax;
    QString Email;
    QString Nation;
    QString Language;
    QString POC;
    QString EmergencyPhone;
    QDate birthDate;
    int gender = 0;
    quint16 flags = 0;
    mutable QString firstNameKey;
    mutable QString lastNameKey;

protected:
    void fillKeys() const;
};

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

    bool isAthlete() const { return attributes & RoleAthlete; }
    bool isCommissaire() const { return attributes & RoleCommissaire; }
    bool isResponsible() const { return attributes & (RoleResponsible | RoleClubContact); }
    static QString attributesText(int attributes);
    void setAttributesText(const QString &text);

    // The table "sportler". Values travel as bound values; sqlText holds
    // the statement with one "?" per value.
    static bool createTable(DalvoDB *db);
    static bool upgradeTable(DalvoDB *db);
    static bool remove(DalvoDB *db, int id);
    static bool query(DalvoDB *db, DalvoDBList<Athlete> &list, const Athlete *pattern,
                      int attributeMask, int order);
    static bool readByID(DalvoDB *db, Athlete &out, int id);

    QString &insertSQL();
    QVariantList insertValues() const;
    int insert(DalvoDB *db);
    bool update(DalvoDB *db);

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
    static bool addLanguageColumns(DalvoDB *db);
    static bool addRoleColumn(DalvoDB *db);
};

class ExpandedAthlete : public Athlete
{
public:
    ExpandedAthlete() = default;
    ExpandedAthlete(const ExpandedAthlete &) = default;
    ExpandedAthlete &operator=(const ExpandedAthlete &) = default;
    ExpandedAthlete &operator=(const Athlete &athlete)
    {
        Athlete::operator=(athlete);
        return *this;
    }
    ~ExpandedAthlete() override = default;

    QString clubName;
    QString clubVerband;
};

template<>
struct DalvoDBListTraits<Athlete>
{
    static const char *kindWord() { return "Sportler"; }
    static QString displayText(const Athlete &athlete) { return athlete.displayName(); }
};

template<>
struct DalvoDBListTraits<ExpandedAthlete>
{
    static const char *kindWord() { return "Sportler"; }
    static QString displayText(const ExpandedAthlete &athlete) { return athlete.displayName(); }
};
