#pragma once
// The one interface through which the program reads spreadsheet workbooks:
// open a file, list and select its sheets, read single cells by 0-based row
// and column. XlsxReader reads Office Open XML workbooks (.xlsx), XlsReader
// legacy BIFF workbooks (.xls); create() picks the one that opens the file.
//
// Cell values: numbers as double, texts as QString, booleans as bool,
// date-formatted cells as QDate (whole days) or QDateTime, times as QTime;
// an empty cell that exists gives an empty QString, a missing cell an
// invalid QVariant.

#include <QString>
#include <QStringList>
#include <QVariant>

class ExcelReader
{
public:
    virtual ~ExcelReader();

    virtual bool open(const QString &path) = 0;
    virtual void close() = 0;
    virtual int sheetCount() = 0;
    virtual QStringList sheetNames() = 0;
    virtual QString currentSheetName() = 0;
    virtual bool selectSheet(int index) = 0;
    virtual bool selectSheet(const QString &name) = 0;
    virtual int rowCount() = 0;
    virtual int columnCount() = 0;
    virtual QVariant cellValue(int row, int column) = 0;

    // The reader that opens the file, or null for a missing file or one that
    // neither reader opens. The caller owns it. A legacy workbook (a
    // compound file) goes to the .xls reader only, anything else to the
    // .xlsx reader only. When the file is a workbook that is refused (cannot
    // be read, damaged, too large, inflates beyond the limit), `refusal`
    // (when given) says why in a sentence for its user; it stays empty for
    // a file that is no workbook at all; `beyondLimit` (when given) tells
    // whether it was refused for a limit of the program; `advice` (when
    // given) says what the user can do where the file could not be opened
    // at all, and stays empty otherwise.
    static ExcelReader *create(const QString &path, QString *refusal = nullptr, bool *beyondLimit = nullptr,
                               QString *advice = nullptr);
};

// A spreadsheet serial number as a date: a bare year (2100 or less) gives
// 1 January of that year; larger numbers count days from 1899-12-30 and give
// the QDateTime of 00:00 UTC of that day in local time (the fraction of the
// day is dropped).
QVariant excelSerialToDate(double value);
