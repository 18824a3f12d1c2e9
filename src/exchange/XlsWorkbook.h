#pragma once
// The records of a legacy workbook stream (BIFF8): the sheets, their cells,
// the shared strings and the number formats that tell dates from numbers.
//
// The stream comes from outside. Every record's length is checked against
// the record before anything in it is read, a text never runs past its
// record and the continuation records after it, and a cell refers only to
// shared strings that exist; a stream that breaks one of these is damaged.
// What is kept costs a few bytes per cell the stream holds, never what a
// sheet's declared extent would: a cell is its place in the stream, and
// its value is read from there when it is asked for. Each sheet's records
// are read once, however often the workbook lists the sheet.

#include "exchange/SpreadsheetNumbers.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <vector>

class XlsWorkbook
{
public:
    enum Result {
        Read,
        NotBiff8,   // no workbook stream of the BIFF8 format
        Damaged,    // records cut short or pointing nowhere
        Encrypted,  // protected by a password
        Ended,      // not read whole: the reading was stopped
    };

    // Reads the sheets of the workbook stream, which the workbook keeps.
    Result read(const QByteArray &stream);
    void clear();

    QStringList sheetNames() const { return m_names; }
    // The value of a cell of the sheet at that index: numbers as double
    // (dates and times by their number format), texts as QString, booleans
    // as bool; an invalid QVariant for a cell the sheet does not hold.
    QVariant cellValue(int sheet, int row, int column) const;
    // The extent of the cells the sheet holds.
    int rowCount(int sheet) const;
    int columnCount(int sheet) const;

private:
    // Eight bytes a cell: a stream of MULRK records holds a cell in every
    // six bytes.
    struct Cell
    {
        quint32 key;
        quint32 place;  // the cell's record (or its place in a MULRK record), then its kind in 4 bits
        qint64 at() const { return place >> 4; }
        quint8 kind() const { return quint8(place & 0x0F); }
    };
    struct CellTable
    {
        std::vector<Cell> cells;
        int rows = 0;
        int columns = 0;
    };

    Result readGlobals();
    Result readSheet(qint64 start, qint64 end, CellTable *table);
    Result readSharedStrings(qint64 data, qint64 end);
    QString sharedString(quint32 index) const;
    QString textAt(qint64 at, qint64 end) const;
    QVariant number(double value, quint16 xf) const;

    QByteArray m_stream;
    QStringList m_names;
    QVector<quint32> m_sheetStarts;
    QVector<int> m_sheetTables;
    std::vector<CellTable> m_tables;
    std::vector<quint32> m_sharedStrings;
    // Where the shared strings' record and each of its continuations end.
    std::vector<quint32> m_sharedStringEnds;
    QVector<quint16> m_xfFormats;
    NumberFormats m_numberFormats;
    bool m_date1904 = false;
};
