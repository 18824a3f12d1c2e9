// Feeds arbitrary bytes to the .xlsx reader as a workbook and reads every
// sheet's cells.

#include "exchange/XlsxReader.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    // QBuffer works on bytes in place, so bytes is declared first and outlives both the buffer and
    // the reader.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    XlsxReader reader;
    if (!reader.open(&buffer))
        return 0;
    for (int sheet = 0; sheet < reader.sheetCount(); ++sheet) {
        if (!reader.selectSheet(sheet))
            continue;
        // The counts come from the input, so at most 64 rows and 32 columns are read: 2048 cells a
        // sheet, however large it claims to be.
        const int rows = qMin(reader.rowCount(), 64);
        const int columns = qMin(reader.columnCount(), 32);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column)
                reader.cellValue(row, column).toString();
        }
    }
    return 0;
}
