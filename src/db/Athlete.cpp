/*
 * Adds club, UCI ID and roles to what Person checks, compares and merges. Each comparison narrows
 * the one of Person by the club, so two people of the same name in different clubs are neither
 * same nor similar. Roles are bits in attributes and letters in their text form.
 */
#include "db/Athlete.h"

#include "db/RecordSql.h"
#include "files/RichText.h"

Athlete::Athlete()
{
    clear();
}

void Athlete::clear()
{
    Person::clear();
    ID = 0;
    clubID = 0;
    uciId = QString();
    attributes = 0;
}

bool Athlete::validate()
{
    Person::validate();
    if (clubID == 0)
        flags |= ClubMissing;
    if (attributes & (RoleAthlete | RoleCommissaire)) {
        if (!uciId.isValid())
            flags |= UciIdInvalid;
    } else {
        // Must follow Person::validate(), which judges birth date and gender for everyone. Someone
        // who neither starts nor officiates needs neither: with attributes 4 and no email, these
        // two flags are dropped and EmailMissing is set.
        flags &= ~(BirthDateInvalid | GenderInvalid);
    }
    if ((attributes & (RoleResponsible | RoleClubContact)) && Email.isEmpty())
        flags |= EmailMissing;
    return flags == 0;
}

bool Athlete::isSame(const Athlete &other) const
{
    return clubID == other.clubID && Person::isSame(other);
}

bool Athlete::isSimilar(const Athlete &other) const
{
    return clubID == other.clubID && Person::isSimilar(other);
}

bool Athlete::operator==(const Athlete &other) const
{
    return ID == other.ID && clubID == other.clubID && uciId == other.uciId
           && attributes == other.attributes && Person::operator==(other);
}

bool Athlete::operator!=(const Athlete &other) const
{
    return !(*this == other);
}

bool Athlete::diffText(const Athlete &other, bool apply, QString *report)
{
    if (!isSimilar(other))
        return false;
    bool taken = Person::diffText(other, apply, report);

    // An import never erases: an empty UCI ID of the other record is no value.
    if (!other.uciId.isEmpty() && other.uciId != uciId) {
        // An empty UCI ID is filled even without apply; a differing one is then only reported. The
        // return value tells whether something was taken over.
        if (apply || uciId.isEmpty()) {
            uciId = other.uciId;
            taken = true;
        } else if (report) {
            report->append(RecordSql::ReportText::tr("<b>UCI-ID:</b>  %1 --> %2<br>\n")
                               .arg(richTextValue(uciId), richTextValue(other.uciId)));
        }
    }

    if (attributes == other.attributes)
        return taken;
    if (attributes == 0 || apply) {
        // Roles are added, none is taken away: 1 merged with 4 gives 5.
        attributes |= other.attributes;
        return true;
    }
    if (report)
        report->append(RecordSql::ReportText::tr("<b>Eigenschaften:</b>  %1 --> %2<br>\n")
                           .arg(attributes)
                           .arg(other.attributes));
    return taken;
}

QString Athlete::attributesText(int attributes)
{
    // Stored as an empty text, never NULL, for a person without roles.
    QString text = QLatin1String("");
    // The letters come in a fixed order: 5 gives "AR".
    if (attributes & RoleAthlete)
        text += QLatin1Char('A');
    if (attributes & RoleCommissaire)
        text += QLatin1Char('C');
    if (attributes & RoleResponsible)
        text += QLatin1Char('R');
    if (attributes & RoleClubContact)
        text += QLatin1Char('F');
    return text;
}

void Athlete::setAttributesText(const QString &text)
{
    // Replaces the roles instead of adding to them. The order of the letters does not matter and
    // other characters are ignored, so "RA" also gives 5.
    attributes = 0;
    if (text.contains(QLatin1Char('A')))
        attributes |= RoleAthlete;
    if (text.contains(QLatin1Char('C')))
        attributes |= RoleCommissaire;
    if (text.contains(QLatin1Char('R')))
        attributes |= RoleResponsible;
    if (text.contains(QLatin1Char('F')))
        attributes |= RoleClubContact;
}
