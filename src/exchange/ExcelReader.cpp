#include "exchange/ExcelReader.h"

#include <QDebug>
#include "exchange/XlsReader.h"
#include "exchange/XlsxReader.h"

#include <QDateTime>
#include <QFileInfo>

#include <cmath>
#include <memory>

ExcelReader::~ExcelReader() = default;

ExcelReader *ExcelReader::create(const QString &path, QString *damage)
{
    if (!QFileInfo::exists(path))
        return nullptr;
    std::unique_ptr<ExcelReader> xlsx(new XlsxReader);
    if (xlsx->open(path))
        return xlsx.release();
    qInfo() << "not an Xlsx file, trying Xls...";
    std::unique_ptr<XlsReader> xls(new XlsReader);
    if (xls->open(path))
        return xls.release();
    if (damage)
        *damage = xls->damage();
    qWarning() << path << "neither Xlsx nor XLS" << xls->damage();
    return nullptr;
}

QVariant excelSerialToDate(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6)
        return QVariant();
    const qint64 days = qint64(std::trunc(value));
    if (days <= 2100)
        return QDate(int(days), 1, 1);
    const QDateTime utc(QDate(1899, 12, 30).addDays(days), QTime(0, 0), Qt::UTC);
    return utc.toLocalTime();
}
