#pragma once
// Reads legacy BIFF workbooks (.xls) through FreeXL. FreeXL decides the type
// of a cell itself (it reads the number formats), so date-formatted cells
// arrive as dates. The texts of text cells come whole from the workbook's
// own records (XlsTextRecords), since FreeXL's end at a NUL; characters that
// an entry file cannot carry are dropped from them, as the XML readers do.

#include "exchange/ExcelReader.h"
#include "exchange/XlsTextRecords.h"

class XlsReader : public ExcelReader
{
public:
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

    // Why the last open refused a damaged file (empty when it did not).
    QString damage() const { return m_damage; }

private:
    QString cellText(int row, int column, const char *freexlText) const;

    XlsTextRecords m_texts;
    const void *m_handle = nullptr;
    QStringList m_names;
    int m_current = -1;
    quint32 m_rows = 0;
    quint16 m_columns = 0;
    QString m_damage;
};
