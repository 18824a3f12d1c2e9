#pragma once
// The text cells of a legacy workbook (.xls, BIFF8), read whole from the
// workbook's own records. FreeXL hands a cell's text out as a C string,
// which ends at the first NUL the text holds ("Tsuen\0Wan Wheels" would be
// "Tsuen"); the records give every text with its length. Only the texts are
// read here; numbers, dates and the sheets themselves stay FreeXL's.

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QVector>

class XlsTextRecords
{
    Q_DECLARE_TR_FUNCTIONS(XlsTextRecords)

public:
    // False when the file is no BIFF8 workbook this reader understands; the
    // texts are then empty, and FreeXL's stand. Also false when the file is
    // damaged (its container's tables link to themselves or beyond the
    // file) or too large for an entry workbook: damage() then says why,
    // and the file is to be read no further.
    bool read(const QString &path);
    void clear();
    QString damage() const { return m_damage; }
    // Whether the file's container is sound and holds a workbook stream
    // (BIFF8 or older) that begins as one does.
    bool holdsWorkbook() const { return m_holdsWorkbook; }

    // The text of the cell in the sheet of that name, a null text when the
    // records hold no text there.
    QString text(const QString &sheet, int row, int column) const;

private:
    bool readWorkbook(const QByteArray &stream);

    QHash<QString, QHash<quint32, QString>> m_sheets;
    QString m_damage;
    bool m_holdsWorkbook = false;
};
