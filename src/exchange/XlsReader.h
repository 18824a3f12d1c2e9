#pragma once
// Reads legacy BIFF8 workbooks (.xls): the compound file around the
// workbook (XlsCompoundFile) and the workbook's own records (XlsWorkbook),
// both checked against the file before anything is read through them.
// Number cells whose format shows a date or time arrive as dates and
// times; texts come whole (also with a NUL inside), with the characters
// an entry file cannot carry dropped, as the XML readers do.

#include "exchange/ExcelReader.h"
#include "exchange/XlsWorkbook.h"

#include <QCoreApplication>

class XlsReader : public ExcelReader
{
    Q_DECLARE_TR_FUNCTIONS(XlsReader)

public:
    // Entry workbooks are small; a larger file is refused unread.
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

    XlsReader();
    ~XlsReader() override;

    bool open(const QString &path) override;
    void close() override;
    int sheetCount() override;
    QStringList sheetNames() override;
    QString currentSheetName() override;
    bool selectSheet(int index) override;
    bool selectSheet(const QString &name) override;
    int rowCount() override;
    int columnCount() override;
    QVariant cellValue(int row, int column) override;

    // Why the last open refused the file, for its user; empty when it read
    // the file or the file is no legacy workbook at all.
    QString damage() const { return m_damage; }
    // The last open refused the file for a limit of the program.
    bool beyondLimit() const { return m_beyondLimit; }

private:
    bool refuse(const QString &damage);
    static QString endedReading();

    XlsWorkbook m_workbook;
    bool m_open = false;
    QStringList m_names;
    int m_current = -1;
    QString m_damage;
    bool m_beyondLimit = false;
};
