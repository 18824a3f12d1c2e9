#pragma once
// Reads legacy BIFF workbooks (.xls) through FreeXL. FreeXL decides the type
// of a cell itself (it reads the number formats), so date-formatted cells
// arrive as dates; the raw records behind a cell are not visible here.

#include "exchange/ExcelReader.h"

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

private:
    const void *m_handle = nullptr;
    QStringList m_names;
    int m_current = -1;
    quint32 m_rows = 0;
    quint16 m_columns = 0;
};
