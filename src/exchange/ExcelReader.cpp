/*
 * Chooses the reader for a workbook by the file's first bytes and turns a failed opening into a
 * sentence for the user. The file is first opened as an OutsideFile, then the chosen reader opens
 * the path again by itself; there is no second attempt with the other reader. A separate function
 * converts serial numbers to dates.
 */
#include "exchange/ExcelReader.h"

#include "files/OutsideFile.h"
#include "files/RichText.h"
#include <QDebug>
#include "exchange/XlsCompoundFile.h"
#include "exchange/XlsReader.h"
#include "exchange/XlsxReader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>

#include <cmath>
#include <memory>

ExcelReader::~ExcelReader() = default;

namespace {

// An empty result means that the file is no workbook of this kind, which create() passes on as an
// empty refusal.
QString xlsxRefusal(const XlsxReader &reader)
{
    switch (reader.failure()) {
    case XlsxReader::Unreadable:
        return QCoreApplication::translate("ExcelReader", "Sie kann nicht gelesen werden (%1).").arg(reader.errorString());
    case XlsxReader::Damaged:
        if (!reader.failedSheet().isEmpty())
            return QCoreApplication::translate("ExcelReader", "Ihr Blatt <b>%1</b> ist beschädigt (%2).")
                .arg(richTextValue(reader.failedSheet()), richTextValue(reader.errorString()));
        return QCoreApplication::translate("ExcelReader", "Sie ist beschädigt (%1).").arg(richTextValue(reader.errorString()));
    case XlsxReader::TooLarge:
        // The limits are counted in bytes; shifting by 20 divides by 1048576 and gives whole MB.
        return QCoreApplication::translate("ExcelReader", "Entpackt wäre sie größer als %1 MB.")
            .arg(XlsxReader::inflateLimit >> 20);
    case XlsxReader::TextTooLong:
        return QCoreApplication::translate("ExcelReader", "Die Datei enthält einen Text von mehr als %1 MB; "
                                                          "so lang ist kein Wert einer Meldung.")
            .arg(XlsxReader::maxTextBytes >> 20);
    case XlsxReader::BeyondLimit:
        return reader.errorString();
    case XlsxReader::NoFailure:
    case XlsxReader::NotWorkbook:
        break;
    }
    return QString();
}

} // namespace

ExcelReader *ExcelReader::create(const QString &path, QString *refusal, bool *beyondLimit, QString *advice)
{
    // All outputs are reset first, so a caller's old values do not survive a successful opening.
    if (refusal)
        refusal->clear();
    if (advice)
        advice->clear();
    if (beyondLimit)
        *beyondLimit = false;
    bool limit = false;
    OutsideFile file(path);
    if (!file.open()) {
        if (refusal)
            *refusal = file.reason();
        if (advice)
            *advice = file.advice();
        return nullptr;
    }
    QString why;
    if (!XlsCompoundFile::hasSignature(file.peek(8))) {
        // The unique_ptr deletes the reader when opening fails; release() hands it to the caller
        // on success.
        std::unique_ptr<XlsxReader> xlsx(new XlsxReader);
        if (xlsx->open(path))
            return xlsx.release();
        why = xlsxRefusal(*xlsx);
        limit = xlsx->failure() == XlsxReader::TooLarge || xlsx->failure() == XlsxReader::TextTooLong
            || xlsx->failure() == XlsxReader::BeyondLimit;
        qWarning() << path << "not an Xlsx file:" << xlsx->errorString();
    } else {
        qInfo() << "not an Xlsx file, trying Xls...";
        std::unique_ptr<XlsReader> xls(new XlsReader);
        if (xls->open(path))
            return xls.release();
        why = xls->damage();
        limit = xls->beyondLimit();
        qWarning() << path << "neither Xlsx nor XLS" << why;
    }
    if (refusal)
        *refusal = why;
    if (beyondLimit)
        *beyondLimit = limit;
    return nullptr;
}

// The result is a QDate for a year but a QDateTime for a serial number: 2024 gives 1 January 2024,
// and 45292 gives 00:00 UTC of that same day, which is 01:00 in a zone one hour ahead. Serial
// numbers up to 2100, meaning days until September 1905, are thus read as years.
QVariant excelSerialToDate(double value)
{
    // NaN, infinity and huge values are turned away before the conversion to qint64, which is
    // undefined for values out of its range.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6)
        return QVariant();
    const qint64 days = qint64(std::trunc(value));
    if (days <= 2100)
        return QDate(int(days), 1, 1);
    const QDateTime utc(QDate(1899, 12, 30).addDays(days), QTime(0, 0), Qt::UTC);
    return utc.toLocalTime();
}
