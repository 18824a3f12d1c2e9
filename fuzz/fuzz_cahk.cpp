// Runs the CAHK import over a workbook made from arbitrary bytes through the
// spreadsheet reader interface: the bytes name the sheets and fill cells with
// texts, numbers, dates and booleans.

#include "db/Dialogs.h"
#include "exchange/CahkImport.h"
#include "exchange/ExcelReader.h"

#include <QDateTime>
#include <QHash>
#include <QVector>

#include <cstddef>
#include <cstdint>

namespace {

class ByteReader
{
public:
    ByteReader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_pos >= m_size; }
    uint8_t byte() { return atEnd() ? 0 : m_data[m_pos++]; }
    QString text()
    {
        const int length = byte() % 24;
        QByteArray bytes;
        for (int i = 0; i < length && !atEnd(); ++i)
            bytes.append(char(byte()));
        return QString::fromUtf8(bytes);
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

class FuzzWorkbook : public ExcelReader
{
public:
    FuzzWorkbook(const uint8_t *data, size_t size)
    {
        ByteReader in(data, size);
        const int sheets = 1 + in.byte() % 4;
        for (int i = 0; i < sheets; ++i) {
            const uint8_t kind = in.byte();
            m_names << (kind % 3 == 0 ? QStringLiteral("figure") : in.text());
        }
        m_cells.resize(sheets);
        while (!in.atEnd()) {
            const int sheet = in.byte() % sheets;
            const int row = in.byte() % 48;
            const int column = in.byte() % 28;
            QVariant value;
            switch (in.byte() % 6) {
            case 0: value = in.text(); break;
            case 1: value = double(int8_t(in.byte())) * 97.0 + in.byte(); break;
            case 2: value = QDate(1900 + in.byte(), 1 + in.byte() % 12, 1 + in.byte() % 28); break;
            case 3: value = bool(in.byte() & 1); break;
            case 4: value = QString::number(in.byte() % 40); break;
            default: value = QDateTime(QDate(2000, 1, 1).addDays(in.byte() * 37), QTime(0, 0)); break;
            }
            m_cells[sheet].insert((quint64(row) << 32) | quint32(column), value);
        }
    }
    bool open(const QString &) override { return true; }
    void close() override {}
    int sheetCount() override { return m_names.size(); }
    QStringList sheetNames() override { return m_names; }
    QString currentSheetName() override { return m_current >= 0 ? m_names.at(m_current) : QString(); }
    bool selectSheet(int index) override
    {
        if (index < 0 || index >= m_names.size())
            return false;
        m_current = index;
        return true;
    }
    bool selectSheet(const QString &name) override { return selectSheet(m_names.indexOf(name)); }
    int rowCount() override { return 48; }
    int columnCount() override { return 28; }
    QVariant cellValue(int row, int column) override
    {
        if (m_current < 0 || row < 0 || column < 0)
            return QVariant();
        return m_cells.at(m_current).value((quint64(row) << 32) | quint32(column));
    }

private:
    QStringList m_names;
    QVector<QHash<quint64, QVariant>> m_cells;
    int m_current = -1;
};

class AnswerOk : public DialogHandler
{
public:
    QMessageBox::StandardButton answer(const DialogRequest &) override { return QMessageBox::Ok; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static AnswerOk answers;
    Dialogs::setHandler(&answers);
    CahkImport import(QStringLiteral("fuzz.xlsx"), new FuzzWorkbook(data, size));
    import.Import();
    Competition competition;
    import.ImportWettbewerb(competition);
    import.ReglementVersion();
    return 0;
}
