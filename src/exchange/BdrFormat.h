#pragma once
// Shared pieces of the federation's (BDR/Kuras) XML files: the category
// labels of the entry file, the rule year a file's major version stands
// for, and the fixed field widths.

#include <QByteArray>
#include <QString>

class Athlete;
class QDomDocument;
class QDomElement;
class QIODevice;

struct BdrCategoryLabel
{
    int ageClass;
    int discipline;
    int gender;
    const char *label; // UTF-8
};

// The 50 category labels of the entry file, one per age class, discipline
// and gender (1 male, 2 female).
extern const BdrCategoryLabel bdrCategoryLabels[50];

// The label of a category; "unbekannt" when the table has none.
QString bdrCategoryLabel(int ageClass, int discipline, int gender);

// The rule year of an entry file by the text of its "Hauptversion" (read as
// a decimal number, no digits counting as 0); a file without that element
// was made for 2017.
int bdrRuleYear(const QString &hauptversion);
constexpr int bdrRuleYearWithoutVersion = 2017;

// A text cut to the field width of the federation's files.
inline QString bdrCut(const QString &text, int width)
{
    return text.left(width);
}

// Writes a federation file into device: the XML declaration, then the
// document with one blank of indentation per level. The root element named
// rootTag receives the schema attributes (schemaFile on the federation's
// schema host) in a fixed order, so that equal documents give equal files.
// The root's children are written one per step of the work now running
// (LongWork): a document of many thousand entries is never serialised
// between two turns of the events. Stopped when the work stops there,
// TooLong when the file would hold more than maxBytes (what came before is
// written), Failed with the reason (about name) when the device fails.
enum class BdrWrite { Written, Stopped, TooLong, Failed };
BdrWrite bdrWriteFile(const QDomDocument &document, const QString &rootTag, const QString &schemaFile,
                      QIODevice &device, qint64 maxBytes, const QString &name, QString *reason);

// Appends an element with that text (none when empty) to parent.
QDomElement bdrAppend(QDomDocument &document, QDomElement &parent, const QString &tag, const QString &text = QString());

// Appends the "Verantwortlich" block of the registering club's contact
// person, the same in entry files and team registrations.
void bdrAppendContact(QDomDocument &document, QDomElement &parent, const Athlete &contact);
