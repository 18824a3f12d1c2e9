#include "exchange/XlsWorkbook.h"

#include "files/LongWork.h"
#include "exchange/XlsCompoundFile.h"
#include "exchange/XmlText.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

enum Record : quint16 {
    RecordFormula = 0x0006,
    RecordEof = 0x000A,
    RecordDateMode = 0x0022,
    RecordFilePass = 0x002F,
    RecordContinue = 0x003C,
    RecordBoundSheet = 0x0085,
    RecordMulRk = 0x00BD,
    RecordXf = 0x00E0,
    RecordSst = 0x00FC,
    RecordLabelSst = 0x00FD,
    RecordNumber = 0x0203,
    RecordLabel = 0x0204,
    RecordBoolErr = 0x0205,
    RecordString = 0x0207,
    RecordRk = 0x027E,
    RecordFormat = 0x041E,
    RecordBof = 0x0809,
};

enum CellKind : quint8 {
    NumberCell,         // NUMBER: xf and double in the record
    RkCell,             // RK: xf and RK number in the record
    MulRkCell,          // one xf and RK number of a MULRK record
    SharedTextCell,     // LABELSST
    TextCell,           // LABEL
    FormulaNumberCell,  // FORMULA with a number as its value
    FormulaBoolCell,    // FORMULA with a boolean as its value
    FormulaTextCell,    // the STRING record of a FORMULA's text value
    EmptyTextCell,      // FORMULA whose value is an empty text
    BoolCell,           // BOOLERR holding a boolean
};

const quint16 Biff8 = 0x0600;
const quint16 GlobalsSubstream = 0x0005;
const int MaxSheets = 65535;
const int MaxNesting = 64;

quint8 u8(const QByteArray &bytes, qint64 at)
{
    return at >= 0 && at < bytes.size() ? quint8(bytes.at(int(at))) : 0;
}

quint16 u16(const QByteArray &bytes, qint64 at)
{
    return at >= 0 && at + 2 <= bytes.size() ? qFromLittleEndian<quint16>(bytes.constData() + at) : 0;
}

quint32 u32(const QByteArray &bytes, qint64 at)
{
    return at >= 0 && at + 4 <= bytes.size() ? qFromLittleEndian<quint32>(bytes.constData() + at) : 0;
}

double f64(const QByteArray &bytes, qint64 at)
{
    double value = 0;
    if (at >= 0 && at + 8 <= bytes.size()) {
        const quint64 bits = qFromLittleEndian<quint64>(bytes.constData() + at);
        std::memcpy(&value, &bits, sizeof value);
    }
    return value;
}

// An RK number: a 30-bit integer or the high 30 bits of a double, either
// possibly a hundredfold.
double rkNumber(quint32 rk)
{
    double value = 0;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

// A record of the stream: its id and where its data begins and ends.
struct RecordAt
{
    quint16 id = 0;
    qint64 data = 0;
    qint64 end = 0;
};

// The record at that place, false when its header or data runs past the end.
bool recordAt(const QByteArray &stream, qint64 at, qint64 end, RecordAt *record)
{
    if (at < 0 || at + 4 > end)
        return false;
    record->id = u16(stream, at);
    record->data = at + 4;
    record->end = record->data + u16(stream, at + 2);
    return record->end <= end;
}

// Reads a text of the stream that may go on in the CONTINUE records after
// its own: where a text's characters are split between records, the next
// one begins with a byte that says whether they take one byte or two.
// Every step reads at least one byte or fails, so a text cannot make it
// run on without end.
class TextReader
{
public:
    TextReader(const QByteArray &stream, qint64 at, qint64 end) : m_stream(stream), m_at(at), m_end(end) {}

    qint64 position() const { return m_at; }
    qint64 recordEnd() const { return m_end; }

    // Whether the record and its continuations are read up.
    bool atEnd()
    {
        return m_at >= m_end && !nextRecord();
    }

    // Moves past the end of a record into its continuation (where a new
    // text begins).
    bool skipToData()
    {
        return m_at < m_end || nextRecord();
    }

    // A text with a two-byte length (XLUnicodeString, also with the rich
    // runs and phonetic data of a shared string, which are skipped); null
    // out skips it.
    bool unicodeString(QString *out)
    {
        bool ok = true;
        const int length = int(number(2, &ok));
        const quint8 flags = quint8(number(1, &ok));
        const quint32 runs = (flags & 0x08) ? number(2, &ok) : 0;
        const quint32 phonetic = (flags & 0x04) ? number(4, &ok) : 0;
        return ok && characters(length, flags & 0x01, out) && skip(4 * qint64(runs)) && skip(phonetic);
    }

private:
    bool nextRecord()
    {
        RecordAt next;
        if (!recordAt(m_stream, m_end, m_stream.size(), &next) || next.id != RecordContinue)
            return false;
        m_at = next.data;
        m_end = next.end;
        return true;
    }

    bool byte(quint8 *out)
    {
        if (m_at >= m_end && !(nextRecord() && m_at < m_end))
            return false;
        *out = u8(m_stream, m_at++);
        return true;
    }

    quint32 number(int bytes, bool *ok)
    {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i) {
            quint8 b = 0;
            *ok = *ok && byte(&b);
            value |= quint32(b) << (8 * i);
        }
        return value;
    }

    bool skip(qint64 count)
    {
        while (count > 0) {
            if (m_at >= m_end && !(nextRecord() && m_at < m_end))
                return false;
            const qint64 take = qMin(count, m_end - m_at);
            m_at += take;
            count -= take;
        }
        return true;
    }

    bool characters(int count, bool wide, QString *out)
    {
        if (out)
            out->reserve(count);
        while (count > 0) {
            if (m_at >= m_end) {
                quint8 flags = 0;
                if (!nextRecord() || !byte(&flags))
                    return false;
                wide = flags & 0x01;
            }
            const int width = wide ? 2 : 1;
            const int take = int(qMin<qint64>(count, (m_end - m_at) / width));
            if (take == 0)
                return false;
            for (int i = 0; out && i < take; ++i)
                *out += QChar(wide ? u16(m_stream, m_at + 2 * i) : quint16(u8(m_stream, m_at + i)));
            m_at += qint64(take) * width;
            count -= take;
        }
        return true;
    }

    const QByteArray &m_stream;
    qint64 m_at;
    qint64 m_end;
};

quint32 cellKey(quint16 row, quint16 column)
{
    return (quint32(row) << 16) | column;
}

// A cell keeps its place in the stream in 28 bits.
static_assert(XlsCompoundFile::MaxStreamSize < (qint64(1) << 28), "a stream's places fit 28 bits");

// Walks a sheet's records from its BOF up to its EOF (or end), checking
// each, and hands every cell to add (row, column, place of its value, kind).
template <typename Add>
XlsWorkbook::Result walkSheet(const QByteArray &stream, size_t sharedStrings, qint64 start, qint64 end, const Add &add)
{
    RecordAt record;
    if (!recordAt(stream, start, end, &record) || record.id != RecordBof)
        return XlsWorkbook::Damaged;
    int depth = 1;
    bool formulaText = false;
    quint16 formulaRow = 0;
    quint16 formulaColumn = 0;
    while (depth > 0) {
        const qint64 at = record.end;
        if (!LongWork::readOn(at))
            return XlsWorkbook::Ended;
        if (!recordAt(stream, at, end, &record))
            return XlsWorkbook::Damaged;
        const qint64 length = record.end - record.data;
        if (record.id == RecordBof) {
            if (++depth > MaxNesting)
                return XlsWorkbook::Damaged;
            continue;
        }
        if (record.id == RecordEof) {
            --depth;
            continue;
        }
        if (depth > 1)
            continue;  // a chart or object inside the sheet
        const quint16 row = u16(stream, record.data);
        const quint16 column = u16(stream, record.data + 2);
        switch (record.id) {
        case RecordNumber:
            if (length < 14)
                return XlsWorkbook::Damaged;
            add(row, column, at, NumberCell);
            break;
        case RecordRk:
            if (length < 10)
                return XlsWorkbook::Damaged;
            add(row, column, at, RkCell);
            break;
        case RecordMulRk: {
            const qint64 count = (length - 6) / 6;
            if (length < 12 || (length - 6) % 6 != 0 || u16(stream, record.end - 2) != column + count - 1)
                return XlsWorkbook::Damaged;
            for (qint64 i = 0; i < count; ++i)
                add(row, quint16(column + i), record.data + 4 + 6 * i, MulRkCell);
            break;
        }
        case RecordLabelSst:
            if (length < 10 || u32(stream, record.data + 6) >= sharedStrings)
                return XlsWorkbook::Damaged;
            add(row, column, at, SharedTextCell);
            break;
        case RecordLabel:
            if (length < 9 || !TextReader(stream, record.data + 6, record.end).unicodeString(nullptr))
                return XlsWorkbook::Damaged;
            add(row, column, at, TextCell);
            break;
        case RecordBoolErr:
            if (length < 8)
                return XlsWorkbook::Damaged;
            if (u8(stream, record.data + 7) == 0)
                add(row, column, at, BoolCell);
            break;
        case RecordFormula:
            if (length < 20)
                return XlsWorkbook::Damaged;
            formulaText = false;
            if (u16(stream, record.data + 12) != 0xFFFF) {
                add(row, column, at, FormulaNumberCell);
            } else if (u8(stream, record.data + 6) == 0) {
                formulaText = true;  // the text follows in a STRING record
                formulaRow = row;
                formulaColumn = column;
            } else if (u8(stream, record.data + 6) == 1) {
                add(row, column, at, FormulaBoolCell);
            } else if (u8(stream, record.data + 6) == 3) {
                add(row, column, at, EmptyTextCell);
            }
            break;
        case RecordString:
            if (!formulaText)
                break;
            if (length < 3 || !TextReader(stream, record.data, record.end).unicodeString(nullptr))
                return XlsWorkbook::Damaged;
            add(formulaRow, formulaColumn, at, FormulaTextCell);
            formulaText = false;
            break;
        default:
            break;
        }
    }
    return XlsWorkbook::Read;
}

} // namespace

void XlsWorkbook::clear()
{
    m_stream.clear();
    m_names.clear();
    m_sheetStarts.clear();
    m_sheetTables.clear();
    m_tables.clear();
    m_sharedStrings.clear();
    m_sharedStringEnds.clear();
    m_xfFormats.clear();
    m_numberFormats.clear();
    m_date1904 = false;
}

XlsWorkbook::Result XlsWorkbook::read(const QByteArray &stream)
{
    clear();
    m_stream = stream;
    Result result = readGlobals();
    // Each sheet's records are read once, up to where the next sheet
    // begins: sheets listed twice share their cells.
    QVector<quint32> starts = m_sheetStarts;
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    m_tables.resize(size_t(starts.size()));
    for (int i = 0; result == Read && i < starts.size(); ++i)
        result = readSheet(starts.at(i), i + 1 < starts.size() ? starts.at(i + 1) : m_stream.size(), &m_tables[size_t(i)]);
    for (quint32 start : qAsConst(m_sheetStarts))
        m_sheetTables << int(std::lower_bound(starts.cbegin(), starts.cend(), start) - starts.cbegin());
    if (result != Read)
        clear();
    return result != Read && LongWork::stopRequested() ? Ended : result;
}

XlsWorkbook::Result XlsWorkbook::readGlobals()
{
    RecordAt record;
    if (!recordAt(m_stream, 0, m_stream.size(), &record) || record.id != RecordBof || record.end - record.data < 4
        || u16(m_stream, record.data) != Biff8 || u16(m_stream, record.data + 2) != GlobalsSubstream)
        return NotBiff8;
    for (;;) {
        if (!LongWork::readOn(record.end))
            return Ended;
        if (!recordAt(m_stream, record.end, m_stream.size(), &record))
            return Damaged;
        const qint64 length = record.end - record.data;
        switch (record.id) {
        case RecordEof:
            return Read;
        case RecordFilePass:
            return Encrypted;
        case RecordDateMode:
            m_date1904 = length >= 2 && u16(m_stream, record.data) == 1;
            break;
        case RecordXf:
            if (length < 4)
                return Damaged;
            m_xfFormats << u16(m_stream, record.data + 2);
            break;
        case RecordFormat: {
            QString code;
            if (length < 2 || !TextReader(m_stream, record.data + 2, record.end).unicodeString(&code))
                return Damaged;
            m_numberFormats.declare(u16(m_stream, record.data), code);
            break;
        }
        case RecordSst: {
            if (length < 8)
                return Damaged;
            const Result strings = readSharedStrings(record.data, record.end);
            if (strings != Read)
                return strings;
            break;
        }
        case RecordBoundSheet: {
            const int characters = u8(m_stream, record.data + 6);
            const bool wide = u8(m_stream, record.data + 7) & 0x01;
            if (length < 8 || length < 8 + characters * (wide ? 2 : 1) || m_names.size() >= MaxSheets)
                return Damaged;
            QString name;
            for (int i = 0; i < characters; ++i)
                name += QChar(wide ? u16(m_stream, record.data + 8 + 2 * i) : quint16(u8(m_stream, record.data + 8 + i)));
            m_names << name;
            m_sheetStarts << u32(m_stream, record.data);
            break;
        }
        default:
            break;
        }
    }
}

// The places of the shared strings: their texts are read when a cell asks
// for one, so that a stream of millions of tiny strings costs four bytes
// for each.
XlsWorkbook::Result XlsWorkbook::readSharedStrings(qint64 data, qint64 end)
{
    if (!m_sharedStrings.empty())
        return Damaged;
    const quint32 unique = u32(m_stream, data + 4);
    TextReader reader(m_stream, data + 8, end);
    m_sharedStringEnds.push_back(quint32(end));
    for (quint32 i = 0; i < unique && !reader.atEnd(); ++i) {
        if (!LongWork::readOn(reader.position()))
            return Ended;
        if (!reader.skipToData())
            return Damaged;
        if (reader.recordEnd() != qint64(m_sharedStringEnds.back()))
            m_sharedStringEnds.push_back(quint32(reader.recordEnd()));
        m_sharedStrings.push_back(quint32(reader.position()));
        if (!reader.unicodeString(nullptr))
            return Damaged;
        if (reader.recordEnd() != qint64(m_sharedStringEnds.back()))
            m_sharedStringEnds.push_back(quint32(reader.recordEnd()));
    }
    return Read;
}

// The sheet's records are walked twice: once to count its cells, so that
// they are kept without a spare half, then to keep them.
XlsWorkbook::Result XlsWorkbook::readSheet(qint64 start, qint64 end, CellTable *table)
{
    size_t count = 0;
    const Result counted = walkSheet(m_stream, m_sharedStrings.size(), start, end,
                                     [&count](quint16, quint16, qint64, CellKind) { ++count; });
    if (counted != Read)
        return counted;
    std::vector<Cell> &cells = table->cells;
    cells.reserve(count);
    const Result kept =
        walkSheet(m_stream, m_sharedStrings.size(), start, end, [&](quint16 row, quint16 column, qint64 at, CellKind kind) {
            cells.push_back({cellKey(row, column), (quint32(at) << 4) | kind});
            table->rows = qMax(table->rows, row + 1);
            table->columns = qMax(table->columns, column + 1);
        });
    if (kept != Read)
        return kept;
    // Where a cell is written twice, the later record holds it: places grow
    // in stream order, so sorting by place after key keeps the records'
    // order without the buffer of a stable sort.
    const auto inOrder = [](const Cell &a, const Cell &b) { return a.key != b.key ? a.key < b.key : a.place < b.place; };
    if (!std::is_sorted(cells.begin(), cells.end(), inOrder))
        std::sort(cells.begin(), cells.end(), inOrder);
    auto last = cells.begin();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        if (last != it && last->key == it->key)
            *last = *it;
        else if (last != it)
            *++last = *it;
    }
    if (!cells.empty())
        cells.erase(last + 1, cells.end());
    cells.shrink_to_fit();
    return Read;
}

QString XlsWorkbook::sharedString(quint32 index) const
{
    const qint64 at = m_sharedStrings.at(index);
    const auto end = std::upper_bound(m_sharedStringEnds.cbegin(), m_sharedStringEnds.cend(), quint32(at));
    return end == m_sharedStringEnds.cend() ? QString() : textAt(at, *end);
}

QString XlsWorkbook::textAt(qint64 at, qint64 end) const
{
    QString text;
    TextReader(m_stream, at, end).unicodeString(&text);
    return xmlCarriedValue(text);
}

QVariant XlsWorkbook::number(double value, quint16 xf) const
{
    if (xf >= m_xfFormats.size())
        return value;
    return numberOfKind(value, m_numberFormats.kindOf(m_xfFormats.at(xf)), m_date1904);
}

QVariant XlsWorkbook::cellValue(int sheet, int row, int column) const
{
    if (sheet < 0 || sheet >= m_sheetTables.size() || row < 0 || row > 0xFFFF || column < 0 || column > 0xFFFF)
        return QVariant();
    const std::vector<Cell> &cells = m_tables.at(size_t(m_sheetTables.at(sheet))).cells;
    const quint32 key = cellKey(quint16(row), quint16(column));
    const auto found = std::lower_bound(cells.cbegin(), cells.cend(), key, [](const Cell &cell, quint32 k) { return cell.key < k; });
    if (found == cells.cend() || found->key != key)
        return QVariant();
    const qint64 at = found->at();
    const qint64 data = at + 4;
    const qint64 end = data + u16(m_stream, at + 2);
    switch (found->kind()) {
    case NumberCell:
    case FormulaNumberCell:
        return number(f64(m_stream, data + 6), u16(m_stream, data + 4));
    case RkCell:
        return number(rkNumber(u32(m_stream, data + 6)), u16(m_stream, data + 4));
    case MulRkCell:
        return number(rkNumber(u32(m_stream, at + 2)), u16(m_stream, at));
    case SharedTextCell:
        return sharedString(u32(m_stream, data + 6));
    case TextCell:
        return textAt(data + 6, end);
    case FormulaTextCell:
        return textAt(data, end);
    case EmptyTextCell:
        return QString(QLatin1String(""));
    case BoolCell:
        return u8(m_stream, data + 6) != 0;
    case FormulaBoolCell:
        return u8(m_stream, data + 8) != 0;
    default:
        return QVariant();
    }
}

int XlsWorkbook::rowCount(int sheet) const
{
    return sheet >= 0 && sheet < m_sheetTables.size() ? m_tables.at(size_t(m_sheetTables.at(sheet))).rows : -1;
}

int XlsWorkbook::columnCount(int sheet) const
{
    return sheet >= 0 && sheet < m_sheetTables.size() ? m_tables.at(size_t(m_sheetTables.at(sheet))).columns : -1;
}
