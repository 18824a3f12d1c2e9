/*
 * Classifies files by suffix and, where .xml or .csv leaves several formats open, by words near
 * the start of the content. It also maps codes back to default suffixes and supplies the data
 * folder. The two mappings are not inverse: several codes share a suffix, and .xls is always
 * detected as FormatHKG.
 */
#include "exchange/FileFormat.h"

#include "files/OutsideFile.h"
#include "files/PrivateFiles.h"

#include <QDir>

namespace {

// The text of the first bytes of a file up to the first zero byte; empty
// when the file cannot be read or is no regular file. The file dialog asks
// for every entry of a folder another account may have filled.
QString leadingText(const QFileInfo &file, qint64 maxBytes)
{
    OutsideFile input(file.absoluteFilePath());
    if (!input.open())
        return QString();
    QByteArray bytes = input.read(maxBytes);
    input.close();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}

bool holds(const QString &text, const char *word)
{
    return text.indexOf(QLatin1String(word), 0, Qt::CaseInsensitive) >= 0;
}

// The order of the tests matters: the search ignores case, so "Kunstradmeldung" also contains
// "Meldung" and must be tested first. Unreadable files give empty text and end as FormatUnknown.
int xmlType(const QFileInfo &file)
{
    const QString text = leadingText(file, 10000);
    if (holds(text, "cycleball_notification"))
        return FormatCycleballXml;
    if (holds(text, "Kunstradmeldung"))
        return FormatKurasXml;
    if (holds(text, "Meldung"))
        return holds(text, "Wertungsblatt") ? FormatJudgementCsv : FormatXmlAny;
    return FormatUnknown;
}

int csvType(const QFileInfo &file)
{
    return holds(leadingText(file, 100), "TRAINING") ? FormatTrainingCsv : FormatCycleballCsv;
}

} // namespace

const char *fileTypeSuffix(int code)
{
    // Indexed by the FileFormat code, so the order must follow the enum; the empty text at 6 fills
    // the gap between FormatXmlAny and FormatPdf.
    static const char *const suffixes[] = {"",    "me5", "xml", "xml", "xqz", "xml", "",   "pdf",
                                           "csv", "xls", "ldb", "xls", "csv", "csv", "xml"};
    if (code < 0 || code >= int(sizeof(suffixes) / sizeof(suffixes[0])))
        return "";
    return suffixes[code];
}

// A .csv file that cannot be read still counts as FormatCycleballCsv, since only the word for
// training is looked for.
int detectFileType(const QFileInfo &file)
{
    const QString suffix = file.suffix();
    const auto is = [&suffix](const char *s) { return suffix.compare(QLatin1String(s), Qt::CaseInsensitive) == 0; };
    if (is("xqz"))
        return FormatXmlAny;
    if (is("ldb"))
        return FormatDatabase;
    if (is("xml"))
        return xmlType(file);
    if (is("me5"))
        return FormatKurasMe5;
    if (is("pdf"))
        return FormatPdf;
    if (is("xls") || is("xlsx"))
        return FormatHKG;
    if (is("csv"))
        return csvType(file);
    return FormatUnknown;
}

QString defaultDataPath()
{
    const QString path = QDir::homePath() + QStringLiteral("/Kunstrad");
    // Each call makes sure of the folder, even one that merely compares paths.
    PrivateFiles::makePath(path);
    return path + QLatin1Char('/');
}
