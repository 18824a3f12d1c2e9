/*
 * Holds the category labels and the steps by which the federation's XML files are built and
 * written. Callers fill a document with bdrAppend and bdrAppendContact, then bdrWriteFile sends it
 * to a device piece by piece: the head, each child of the root, the end tag. Every piece passes
 * the same size check before it is written, and the first result other than Written ends the run.
 * The two lookups, for labels and for rule years, stand apart from the writing and keep no state.
 */
#include "exchange/BdrFormat.h"

#include "db/Athlete.h"
#include "db/DalvoHelpers.h"
#include "exchange/XmlText.h"
#include "files/DeviceWrite.h"
#include "files/LongWork.h"

#include <QDomDocument>
#include <QTextStream>

// No two rows share a label, so a label also identifies its category. The wording follows no
// pattern that could be built from the numbers: gender 2 is "4er Kunstradsport Elite Frauen" for
// discipline 4 but "6er Kunstradsport Frauen" for discipline 6.
const BdrCategoryLabel bdrCategoryLabels[50] = {
    {7, 1, 1, "1er Kunstradsport Elite Männer"},     {7, 1, 2, "1er Kunstradsport Elite Frauen"},
    {7, 2, 1, "2er Kunstradsport Elite offen"},      {7, 2, 2, "2er Kunstradsport Elite Frauen"},
    {7, 4, 1, "4er Kunstradsport Elite offen"},      {7, 4, 2, "4er Kunstradsport Elite Frauen"},
    {7, 6, 1, "6er Kunstradsport Elite offen"},      {7, 6, 2, "6er Kunstradsport Frauen"},
    {7, 5, 1, "4er Einradsport Elite offen"},        {7, 5, 2, "4er Einradsport Elite Frauen"},
    {7, 7, 1, "6er Einradsport Elite offen"},        {7, 7, 2, "6er Einradsport Frauen"},
    {6, 1, 1, "1er Kunstradsport Junioren"},         {6, 1, 2, "1er Kunstradsport Juniorinnen"},
    {6, 2, 1, "2er Kunstradsport Junioren offen"},   {6, 2, 2, "2er Kunstradsport Juniorinnen"},
    {6, 4, 1, "4er Kunstradsport Junioren offen"},   {6, 4, 2, "4er Kunstradsport Juniorinnen"},
    {6, 6, 1, "6er Kunstradsport Junioren offen"},   {6, 6, 2, "6er Kunstradsport Juniorinnen"},
    // The federation's own table carries the trailing blank of this label.
    {6, 5, 1, "4er Einradsport Junioren offen"},     {6, 5, 2, "4er Einradsport Juniorinnen "},
    {6, 7, 1, "6er Einradsport Junioren offen"},     {6, 7, 2, "6er Einradsport Juniorinnen"},
    {5, 1, 1, "1er Kunstradsport Schüler"},          {5, 1, 2, "1er Kunstradsport Schülerinnen"},
    {4, 1, 1, "1er Kunstradsport Schüler U15"},      {4, 1, 2, "1er Kunstradsport Schülerinnen U15"},
    {3, 1, 1, "1er Kunstradsport Schüler U13"},      {3, 1, 2, "1er Kunstradsport Schülerinnen U13"},
    {2, 1, 1, "1er Kunstradsport Schüler U11"},      {2, 1, 2, "1er Kunstradsport Schülerinnen U11"},
    {1, 1, 1, "1er Kunstradsport Schüler U9"},       {1, 1, 2, "1er Kunstradsport Schülerinnen U9"},
    {5, 2, 1, "2er Kunstradsport Schüler offen"},    {5, 2, 2, "2er Kunstradsport Schülerinnen"},
    {4, 2, 1, "2er Kunstradsport Schüler U15"},      {4, 2, 2, "2er Kunstradsport Schülerinnen U15"},
    {3, 2, 1, "2er Kunstradsport Schüler U13"},      {3, 2, 2, "2er Kunstradsport Schülerinnen U13"},
    {2, 2, 1, "2er Kunstradsport Schüler U11"},      {2, 2, 2, "2er Kunstradsport Schülerinnen U11"},
    {5, 4, 1, "4er Kunstradsport Schüler offen"},    {5, 4, 2, "4er Kunstradsport Schülerinnen"},
    {5, 6, 1, "6er Kunstradsport Schüler offen"},    {5, 6, 2, "6er Kunstradsport Schülerinnen"},
    {5, 5, 1, "4er Einradsport Schüler offen"},      {5, 5, 2, "4er Einradsport Schülerinnen"},
    {5, 7, 1, "6er Einradsport Schüler offen"},      {5, 7, 2, "6er Einradsport Schülerinnen"},
};

QString bdrCategoryLabel(int ageClass, int discipline, int gender)
{
    for (const BdrCategoryLabel &row : bdrCategoryLabels) {
        if (row.ageClass == ageClass && row.discipline == discipline && row.gender == gender)
            return QString::fromUtf8(row.label);
    }
    return QStringLiteral("unbekannt");
}

// An empty text counts as version 0 and gives 2006, not bdrRuleYearWithoutVersion; the caller has
// to tell a missing element apart.
int bdrRuleYear(const QString &hauptversion)
{
    struct Step
    {
        int fromVersion;
        int year;
    };
    // Must stay in falling order, because the first step not above the version wins. Version 11
    // has no step of its own: it passes 12, stops at 10 and gives 2012. Version 18 stops at 17 and
    // gives 2022.
    static const Step steps[] = {{17, 2022}, {16, 2021}, {15, 2020}, {14, 2017}, {13, 2016},
                                 {12, 2014}, {10, 2012}, {9, 2011},  {8, 2008}};
    const int version = stringToInt(hauptversion);
    for (const Step &step : steps) {
        if (version >= step.fromVersion)
            return step.year;
    }
    return 2006;
}

namespace {

// A child of the root as the whole document holds it, one level deep.
QString childText(const QDomNode &child)
{
    QString text;
    QTextStream stream(&text);
    child.save(stream, 1);
    stream.flush();
    return text;
}

} // namespace

// Only the children of the document's root are copied; its own tag and attributes are replaced by
// rootTag and the schema attributes. On Stopped, TooLong or Failed the device keeps an unfinished
// file without an end tag, which the caller must deal with. The reason is passed on only to the
// device write, so Stopped and TooLong leave it as it was.
BdrWrite bdrWriteFile(const QDomDocument &document, const QString &rootTag, const QString &schemaFile,
                      QIODevice &device, qint64 maxBytes, const QString &name, QString *reason)
{
    qint64 written = 0;
    const auto put = [&](const QString &text) {
        const QByteArray bytes = xmlCarriedText(text).toUtf8();
        // The limit counts encoded bytes, not characters: "ü" takes two. With 90 bytes written and
        // a limit of 100, a piece of 10 still fits, while one of 11 is refused whole.
        if (written + bytes.size() > maxBytes)
            return BdrWrite::TooLong;
        written += bytes.size();
        return DeviceWrite::all(device, bytes, name, reason) ? BdrWrite::Written : BdrWrite::Failed;
    };
    const QDomElement root = document.documentElement();
    // The arg call binds to the second literal alone, so a percent sign in rootTag would not be
    // taken for a placeholder.
    BdrWrite result =
        put(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<") + rootTag
            + QStringLiteral(" xsi:noNamespaceSchemaLocation=\"http://schema.tessro.org/%1\""
                             " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n")
                  .arg(schemaFile));
    // Null when no long work is running; the loop then goes through without a chance to stop.
    LongWork *work = LongWork::current();
    for (QDomNode child = root.firstChild(); result == BdrWrite::Written && !child.isNull();
         child = child.nextSibling()) {
        if (work && !work->step())
            return BdrWrite::Stopped;
        result = put(childText(child));
    }
    // The end tag counts towards maxBytes too, so a file can still turn out TooLong here.
    return result == BdrWrite::Written ? put(QStringLiteral("</") + rootTag + QStringLiteral(">\n")) : result;
}

// The returned element shares its node with the tree, so children added to it later land in the
// document. An empty text still leaves the empty element in place.
QDomElement bdrAppend(QDomDocument &document, QDomElement &parent, const QString &tag, const QString &text)
{
    QDomElement element = document.createElement(tag);
    parent.appendChild(element);
    if (!text.isEmpty())
        element.appendChild(document.createTextNode(text));
    return element;
}

void bdrAppendContact(QDomDocument &document, QDomElement &parent, const Athlete &contact)
{
    QDomElement v = bdrAppend(document, parent, QStringLiteral("Verantwortlich"));
    bdrAppend(document, v, QStringLiteral("VornameVerantwortlich"), bdrCut(contact.Vorname, 30));
    bdrAppend(document, v, QStringLiteral("NachnameVerantwortlich"), bdrCut(contact.Nachname, 30));
    // This element and the next are written without text, whatever the contact holds.
    bdrAppend(document, v, QStringLiteral("UCIIdVerantwortlich"));
    bdrAppend(document, v, QStringLiteral("LKZVerantwortlich"));
    // The widths count QString characters from the left, so a longer value loses its end without
    // notice.
    bdrAppend(document, v, QStringLiteral("PLZVerantwortlich"), bdrCut(contact.PLZ, 6));
    bdrAppend(document, v, QStringLiteral("OrtVerantwortlich"), bdrCut(contact.Ort, 30));
    bdrAppend(document, v, QStringLiteral("StrasseVerantwortlich"), bdrCut(contact.Str, 30));
    bdrAppend(document, v, QStringLiteral("TelefonVerantwortlich"), bdrCut(contact.Tel, 20));
    bdrAppend(document, v, QStringLiteral("FaxVerantwortlich"), bdrCut(contact.Fax, 20));
    bdrAppend(document, v, QStringLiteral("EmailVerantwortlich"), bdrCut(contact.Email, 60));
}
