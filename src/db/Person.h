#pragma once
// A natural person: names, address, contact, birth date and gender.

#include "files/LongWork.h"

#include <QDate>
#include <QString>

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
    // Turns the texts into the form the database keeps (sqlSafe): a value
    // from a file equals its stored copy only in that form.
    void takeStoredForm();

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
    // Counted when let go outside the steps of a long work.
    LongWork::Counted counted;

protected:
    void fillKeys() const;
};
