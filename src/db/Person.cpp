/*
 * Keeps a person's data, checks it, and compares and merges it with another record of perhaps the
 * same person. Comparison works on simplified name keys, which fillKeys() derives on demand and
 * caches; code that changes a name must clear its key, or the old name goes on being compared.
 * isSame() is the strict test and isSimilar() the loose one, and diffText() merges only records
 * that pass the latter. validate() stands apart and leaves its findings as bits in flags.
 */
#include "db/Person.h"

#include "db/AddressDB.h"
#include "files/Clock.h"
#include "db/DalvoHelpers.h"
#include "db/DalvoProps.h"
#include "db/ProgramLocale.h"
#include "db/RecordSql.h"
#include "files/RichText.h"


namespace {

bool containsKey(const QString &haystack, const QString &needle)
{
    return haystack.contains(needle, Qt::CaseInsensitive);
}

bool sameKey(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Ages are measured against the day of the first validation of the run,
// so that one session judges every person alike.
const QDate &validationDay()
{
    static const QDate day = Clock::today();
    return day;
}

QString changeLine(const QString &label, const QString &mine, const QString &theirs)
{
    // The values are the records' texts, shown as text in the question.
    return richChangeLine(QStringLiteral("<b>%1</b>  ").arg(label), mine, theirs);
}

QString dateText(const QDate &date)
{
    return ProgramLocale::shortDate(date);
}

QString genderLabel(int gender)
{
    return AddressDB::fieldLabel(gender == 1 ? 12 : gender == 2 ? 13 : -1);
}


bool mergeLabelled(QString &mine, const QString &theirs, bool apply, QString *report,
                   int label)
{
    // The report line is built before mergeText() runs, so it shows the value as it was even when
    // the merge replaces it.
    return RecordSql::mergeText(mine, theirs, apply, report,
                     changeLine(AddressDB::fieldLabel(label), mine, theirs));
}

bool mergePlain(QString &mine, const QString &theirs, bool apply, QString *report,
                const QString &start)
{
    return RecordSql::mergeText(mine, theirs, apply, report,
                     richChangeLine(start, mine, theirs));
}

} // namespace

// ---------------------------------------------------------------- Person

bool Person::setVorname(const QString &name)
{
    Vorname = simplifiedText(name);
    firstNameKey.clear();
    return Vorname.length() > 2;
}

bool Person::setNachname(const QString &name)
{
    Nachname = simplifiedText(name);
    lastNameKey.clear();
    return Nachname.length() > 2;
}

// With a comma the last name comes first: "Meier, Anna" gives Anna and Meier. Without one the
// first blank divides, so "Anna Maria Meier" gives Anna and "Maria Meier". A single word becomes
// the first name, empties the last name and returns false.
bool Person::setFullName(const QString &text)
{
    const QString name = simplifiedText(text);
    const int comma = name.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        const bool last = setNachname(name.left(comma));
        const bool first = setVorname(name.mid(comma + 1));
        return last && first;
    }
    const int blank = name.indexOf(QLatin1Char(' '));
    const bool first = setVorname(blank < 0 ? name : name.left(blank));
    const bool last = setNachname(blank < 0 ? QString() : name.mid(blank + 1));
    return first && last;
}

// Format 0 gives "Anna Meier", any other value "Meier, Anna". The separator stays when just one of
// the names is set.
QString Person::fullName(int format) const
{
    if (Vorname.isEmpty() && Nachname.isEmpty())
        return QString();
    if (format == 0)
        return Vorname + QLatin1Char(' ') + Nachname;
    return Nachname + QStringLiteral(", ") + Vorname;
}

QString Person::displayName() const
{
    return fullName(DalvoProps::nameFormatFlag() ? 1 : 0);
}

QString Person::birthDateText(bool fullDate) const
{
    if (!birthDate.isValid())
        return QString();
    // Written digit by digit: the person list shows one per row, and a
    // date format is parsed anew for every text made from it.
    const int year = birthDate.year();
    // The code below has room for exactly four year digits.
    if (year < 1000 || year > 9999)
        return birthDate.toString(fullDate ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("yyyy"));
    // The text starts uninitialized, so every character must be written: 2 + 1 + 2 + 1 + 4 = 10
    // for a full date, 4 for the year alone.
    QString text(fullDate ? 10 : 4, Qt::Uninitialized);
    QChar *out = text.data();
    // Writes from the last digit backwards, which gives the leading zeros: 7 with two digits
    // becomes "07". Then it moves on past them.
    const auto put = [&out](int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            out[i] = QLatin1Char(char('0' + value % 10));
        out += digits;
    };
    if (fullDate) {
        put(birthDate.day(), 2);
        *out++ = QLatin1Char('.');
        put(birthDate.month(), 2);
        *out++ = QLatin1Char('.');
    }
    put(year, 4);
    return text;
}

void Person::clear()
{
    Vorname.clear();
    Nachname.clear();
    PLZ.clear();
    Ort.clear();
    Str.clear();
    Tel.clear();
    Fax.clear();
    Email.clear();
    Nation.clear();
    Language.clear();
    POC.clear();
    EmergencyPhone.clear();
    birthDate = QDate();
    gender = 0;
    firstNameKey.clear();
    lastNameKey.clear();
}

// All checks run, so flags names every failing group at once and not just the first.
bool Person::validate()
{
    flags = 0;
    if (gender != 1 && gender != 2)
        flags |= GenderInvalid;
    if (Vorname.length() < 2 || Nachname.length() < 2)
        flags |= NamesInvalid;
    if (!birthDate.isValid()) {
        flags |= BirthDateInvalid;
    } else {
        // Only the years are subtracted, so the age may be one more than the person's age today.
        // Differences from 3 to 100 pass.
        const int age = validationDay().year() - birthDate.year();
        if (age > 100 || age < 3)
            flags |= BirthDateInvalid;
    }
    if (Nation.length() != 3)
        flags |= NationInvalid;
    return flags == 0;
}

// Without blanks, dots and hyphens "Hans-Peter" and "Hans Peter" give the same key. Case is left
// to the comparison.
QString Person::nameKey(const QString &name)
{
    QString key = sqlSafe(name);
    key.remove(QLatin1Char(' '));
    key.remove(QLatin1Char('.'));
    key.remove(QLatin1Char('-'));
    return key;
}

// An empty key means "not derived yet".
void Person::fillKeys() const
{
    if (firstNameKey.isEmpty())
        firstNameKey = nameKey(Vorname);
    if (lastNameKey.isEmpty())
        lastNameKey = nameKey(Nachname);
}

// Only the birth year counts, as some records know no more than that. An invalid date has year 0,
// so two undated persons can be the same, but a dated and an undated one cannot.
bool Person::isSame(const Person &other) const
{
    if (birthDate.year() != other.birthDate.year())
        return false;
    fillKeys();
    other.fillKeys();
    return sameKey(firstNameKey, other.firstNameKey) && sameKey(lastNameKey, other.lastNameKey);
}

bool Person::isSimilar(const Person &other) const
{
    // Unlike in isSame(), a missing birth date on one side does not rule the match out.
    if (birthDate.isValid() && other.birthDate.isValid()
        && birthDate.year() != other.birthDate.year())
        return false;
    if (isSame(other))
        return true;
    fillKeys();
    other.fillKeys();
    const QString &f1 = firstNameKey;
    const QString &l1 = lastNameKey;
    const QString &f2 = other.firstNameKey;
    const QString &l2 = other.lastNameKey;
    // One key within the other is enough, for both names: "Anna" matches "Annamaria".
    if ((containsKey(f1, f2) || containsKey(f2, f1)) && (containsKey(l1, l2) || containsKey(l2, l1)))
        return true;
    // The same test crosswise, for records where first and last name were swapped.
    return (containsKey(l1, f2) || containsKey(l2, f1)) && (containsKey(f1, l2) || containsKey(f2, l1));
}

// Exact and case-sensitive over the stored data; flags and the cached keys do not count.
bool Person::operator==(const Person &other) const
{
    return Vorname == other.Vorname && Nachname == other.Nachname && PLZ == other.PLZ
           && Ort == other.Ort && Str == other.Str && Tel == other.Tel && Fax == other.Fax
           && Email == other.Email && Nation == other.Nation && Language == other.Language
           && POC == other.POC && EmergencyPhone == other.EmergencyPhone
           && birthDate == other.birthDate && gender == other.gender;
}

bool Person::operator!=(const Person &other) const
{
    return !(*this == other);
}

void Person::takeStoredForm()
{
    for (QString *text : {&Vorname, &Nachname, &PLZ, &Ort, &Str, &Tel, &Fax, &Email, &Nation, &Language, &POC,
                          &EmergencyPhone})
        *text = sqlSafe(*text);
    firstNameKey.clear();
    lastNameKey.clear();
}

// Returns whether anything was taken over, and so false for a person who is not similar. With
// apply the other's birth date and gender win; without it they only fill gaps, and a difference
// goes to the report if there is one.
bool Person::diffText(const Person &other, bool apply, QString *report)
{
    if (!isSimilar(other))
        return false;
    bool taken = false;
    if (mergeLabelled(Vorname, other.Vorname, apply, report, 10)) {
        firstNameKey.clear();
        taken = true;
    }
    if (mergeLabelled(Nachname, other.Nachname, apply, report, 9)) {
        lastNameKey.clear();
        taken = true;
    }
    // The |= runs each merge even when taken is already true; a || would skip the remaining
    // fields.
    taken |= mergeLabelled(PLZ, other.PLZ, apply, report, 3);
    taken |= mergeLabelled(Ort, other.Ort, apply, report, 4);
    taken |= mergeLabelled(Str, other.Str, apply, report, 2);
    taken |= mergeLabelled(Tel, other.Tel, apply, report, 5);
    taken |= mergeLabelled(Fax, other.Fax, apply, report, 6);
    taken |= mergeLabelled(Email, other.Email, apply, report, 7);
    taken |= mergeLabelled(Nation, other.Nation, apply, report, 17);

    if (other.birthDate.isValid() && other.birthDate != birthDate) {
        // 1 January is read as "only the year is known": 01.01.1985 gives way to 17.05.1985 even
        // without apply, as the more exact date.
        const bool onlyYearKnown = birthDate.isValid() && birthDate.month() == 1
                                   && birthDate.day() == 1
                                   && birthDate.year() == other.birthDate.year();
        if (apply || !birthDate.isValid() || onlyYearKnown) {
            birthDate = other.birthDate;
            taken = true;
        } else if (report) {
            report->append(changeLine(AddressDB::fieldLabel(11), dateText(birthDate),
                                      dateText(other.birthDate)));
        }
    }

    // Gender 0 means unknown: it never replaces a known one and is itself filled in without
    // asking.
    if (other.gender != 0 && other.gender != gender) {
        if (apply || gender == 0) {
            gender = other.gender;
            taken = true;
        } else if (report) {
            report->append(changeLine(RecordSql::ReportText::tr("Geschlecht"), genderLabel(gender),
                                      genderLabel(other.gender)));
        }
    }

    taken |= mergePlain(Language, other.Language, apply, report, RecordSql::ReportText::tr("<b>Sprache:</b>  "));
    taken |= mergePlain(POC, other.POC, apply, report, RecordSql::ReportText::tr("<b>Notfall:</b>  "));
    taken |= mergePlain(EmergencyPhone, other.EmergencyPhone, apply, report,
                        RecordSql::ReportText::tr("<b>Notfall Tel,:</b>  "));
    return taken;
}
