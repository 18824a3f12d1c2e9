#include "exchange/XlsTextRecords.h"

#include <QFile>
#include <QtEndian>

namespace {

// Entry workbooks are small; a file beyond this is left to FreeXL alone.
const qint64 MaxFileSize = 64 * 1024 * 1024;
const quint32 LastRegularSector = 0xFFFFFFFA;

enum Record : quint16 {
    RecordEof = 0x000A,
    RecordContinue = 0x003C,
    RecordBoundSheet = 0x0085,
    RecordSst = 0x00FC,
    RecordLabelSst = 0x00FD,
    RecordLabel = 0x0204,
    RecordBof = 0x0809,
};

const quint16 Biff8 = 0x0600;

quint16 u16(const QByteArray &bytes, qint64 at)
{
    return at >= 0 && at + 2 <= bytes.size() ? qFromLittleEndian<quint16>(bytes.constData() + at) : 0;
}

quint32 u32(const QByteArray &bytes, qint64 at)
{
    return at >= 0 && at + 4 <= bytes.size() ? qFromLittleEndian<quint32>(bytes.constData() + at) : 0;
}

// The streams of a compound file (the container of a legacy workbook).
class CompoundFile
{
public:
    bool open(const QByteArray &file);
    QByteArray stream(const QString &name) const;

private:
    QVector<quint32> chain(const QVector<quint32> &table, quint32 start) const;
    QByteArray regular(quint32 start, qint64 size = -1) const;
    QVector<quint32> numbers(const QByteArray &bytes) const;

    QByteArray m_file;
    int m_sectorSize = 512;
    int m_miniSectorSize = 64;
    quint32 m_miniCutoff = 4096;
    QVector<quint32> m_fat;
    QVector<quint32> m_miniFat;
    QByteArray m_miniStream;
    QByteArray m_directory;
};

bool CompoundFile::open(const QByteArray &file)
{
    static const char magic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (file.size() < 512 || !file.startsWith(QByteArray(magic, 8)))
        return false;
    m_file = file;
    const quint16 sectorShift = u16(file, 0x1E);
    const quint16 miniShift = u16(file, 0x20);
    if ((sectorShift != 9 && sectorShift != 12) || miniShift != 6)
        return false;
    m_sectorSize = 1 << sectorShift;
    m_miniSectorSize = 1 << miniShift;
    m_miniCutoff = u32(file, 0x38);
    const quint32 fatSectors = u32(file, 0x2C);
    const qint64 sectorCount = file.size() / m_sectorSize;
    if (fatSectors > sectorCount)
        return false;

    QVector<quint32> fatSectorIds;
    for (int i = 0; i < 109 && quint32(fatSectorIds.size()) < fatSectors; ++i)
        fatSectorIds << u32(file, 0x4C + 4 * i);
    quint32 difat = u32(file, 0x44);
    for (qint64 hops = 0; difat <= LastRegularSector && quint32(fatSectorIds.size()) < fatSectors; ++hops) {
        if (hops > sectorCount)
            return false;
        const qint64 at = (qint64(difat) + 1) * m_sectorSize;
        const int perSector = m_sectorSize / 4 - 1;
        for (int i = 0; i < perSector && quint32(fatSectorIds.size()) < fatSectors; ++i)
            fatSectorIds << u32(file, at + 4 * i);
        difat = u32(file, at + 4 * perSector);
    }
    for (quint32 sector : qAsConst(fatSectorIds)) {
        const qint64 at = (qint64(sector) + 1) * m_sectorSize;
        if (sector > LastRegularSector || at + m_sectorSize > file.size())
            return false;
        m_fat += numbers(file.mid(at, m_sectorSize));
    }
    m_directory = regular(u32(file, 0x30));
    if (m_directory.size() < 128 || quint8(m_directory.at(0x42)) != 5)
        return false;
    m_miniStream = regular(u32(m_directory, 0x74), u32(m_directory, 0x78));
    m_miniFat = numbers(regular(u32(file, 0x3C)));
    return true;
}

QVector<quint32> CompoundFile::numbers(const QByteArray &bytes) const
{
    QVector<quint32> out;
    out.reserve(bytes.size() / 4);
    for (int at = 0; at + 4 <= bytes.size(); at += 4)
        out << u32(bytes, at);
    return out;
}

// The sectors of a chain; a chain that runs in a circle or out of the
// table ends there.
QVector<quint32> CompoundFile::chain(const QVector<quint32> &table, quint32 start) const
{
    QVector<quint32> sectors;
    for (quint32 sector = start; sector <= LastRegularSector && sector < quint32(table.size());
         sector = table.at(int(sector))) {
        if (sectors.size() >= table.size())
            break;
        sectors << sector;
    }
    return sectors;
}

QByteArray CompoundFile::regular(quint32 start, qint64 size) const
{
    QByteArray out;
    for (quint32 sector : chain(m_fat, start))
        out += m_file.mid((qint64(sector) + 1) * m_sectorSize, m_sectorSize);
    return size >= 0 ? out.left(int(qMin<qint64>(size, out.size()))) : out;
}

QByteArray CompoundFile::stream(const QString &name) const
{
    for (int entry = 0; entry + 128 <= m_directory.size(); entry += 128) {
        const QByteArray record = m_directory.mid(entry, 128);
        const int nameBytes = qMin<int>(u16(record, 0x40), 64);
        if (quint8(record.at(0x42)) != 2 || nameBytes < 2)
            continue;
        const QString entryName =
            QString::fromUtf16(reinterpret_cast<const ushort *>(record.constData()), nameBytes / 2 - 1);
        if (entryName.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const quint32 start = u32(record, 0x74);
        const quint32 size = u32(record, 0x78);
        if (size >= m_miniCutoff)
            return regular(start, size);
        QByteArray out;
        for (quint32 sector : chain(m_miniFat, start))
            out += m_miniStream.mid(int(sector) * m_miniSectorSize, m_miniSectorSize);
        return out.left(int(qMin<quint32>(size, quint32(out.size()))));
    }
    return QByteArray();
}

// The data of a record and of the continuation records after it, read as
// one: a text split between them goes on in the next one after a byte of
// its own that says whether its characters take one byte or two.
class ContinuedData
{
public:
    explicit ContinuedData(const QList<QByteArray> &parts) : m_parts(parts) {}

    bool atEnd()
    {
        return !nextIfExhausted();
    }

    bool byte(quint8 *out)
    {
        if (!nextIfExhausted())
            return false;
        *out = quint8(m_parts.at(m_part).at(m_at++));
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
        quint8 ignored = 0;
        for (; count > 0; --count) {
            if (!byte(&ignored))
                return false;
        }
        return true;
    }

    bool characters(int count, bool wide, QString *out)
    {
        out->reserve(count);
        while (count > 0) {
            if (m_at >= m_parts.at(m_part).size()) {
                quint8 flags = 0;
                if (!next() || !byte(&flags))
                    return false;
                wide = flags & 0x01;
            }
            const QByteArray &part = m_parts.at(m_part);
            const int width = wide ? 2 : 1;
            const int take = qMin(count, (part.size() - m_at) / width);
            if (take == 0)
                return false;
            for (int i = 0; i < take; ++i, m_at += width)
                *out += QChar(wide ? u16(part, m_at) : quint16(quint8(part.at(m_at))));
            count -= take;
        }
        return true;
    }

private:
    bool next()
    {
        if (m_part + 1 >= m_parts.size())
            return false;
        ++m_part;
        m_at = 0;
        return true;
    }

    bool nextIfExhausted()
    {
        while (m_part < m_parts.size() && m_at >= m_parts.at(m_part).size()) {
            if (!next())
                return false;
        }
        return m_part < m_parts.size();
    }

    QList<QByteArray> m_parts;
    int m_part = 0;
    int m_at = 0;
};

// A text with a two-byte length, as the shared strings and the LABEL cells
// hold it; rich-text runs and phonetic data after it are skipped.
bool unicodeString(ContinuedData &data, QString *out)
{
    bool ok = true;
    const int length = int(data.number(2, &ok));
    const quint8 flags = quint8(data.number(1, &ok));
    const quint32 runs = (flags & 0x08) ? data.number(2, &ok) : 0;
    const quint32 phonetic = (flags & 0x04) ? data.number(4, &ok) : 0;
    return ok && data.characters(length, flags & 0x01, out) && data.skip(4 * qint64(runs))
           && data.skip(phonetic);
}

struct BiffRecord
{
    quint16 id = 0;
    QByteArray data;
};

// The records from the offset up to the end of the stream.
class BiffRecords
{
public:
    BiffRecords(const QByteArray &stream, qint64 offset) : m_stream(stream), m_at(offset) {}

    bool next(BiffRecord *out)
    {
        if (m_at < 0 || m_at + 4 > m_stream.size())
            return false;
        out->id = u16(m_stream, m_at);
        const quint16 length = u16(m_stream, m_at + 2);
        if (m_at + 4 + length > m_stream.size())
            return false;
        out->data = m_stream.mid(int(m_at) + 4, length);
        m_at += 4 + length;
        return true;
    }

    // The data of the continuation records that follow.
    QList<QByteArray> continuations()
    {
        QList<QByteArray> parts;
        while (u16(m_stream, m_at) == RecordContinue) {
            BiffRecord record;
            if (!next(&record))
                break;
            parts << record.data;
        }
        return parts;
    }

private:
    const QByteArray &m_stream;
    qint64 m_at;
};

quint32 cellKey(int row, int column)
{
    return (quint32(row) << 16) | quint32(column);
}

} // namespace

bool XlsTextRecords::read(const QString &path)
{
    clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
        return false;
    CompoundFile compound;
    if (!compound.open(file.readAll()))
        return false;
    return readWorkbook(compound.stream(QStringLiteral("Workbook")));
}

void XlsTextRecords::clear()
{
    m_sheets.clear();
}

bool XlsTextRecords::readWorkbook(const QByteArray &stream)
{
    BiffRecords globals(stream, 0);
    BiffRecord record;
    if (!globals.next(&record) || record.id != RecordBof || u16(record.data, 0) != Biff8)
        return false;
    QVector<QString> shared;
    QList<QPair<QString, quint32>> sheets;
    while (globals.next(&record) && record.id != RecordEof) {
        if (record.id == RecordSst) {
            const quint32 unique = u32(record.data, 4);
            ContinuedData data(QList<QByteArray>{record.data.mid(8)} + globals.continuations());
            for (quint32 i = 0; i < unique && !data.atEnd(); ++i) {
                QString text;
                if (!unicodeString(data, &text))
                    break;
                shared << text;
            }
        } else if (record.id == RecordBoundSheet && record.data.size() >= 8) {
            ContinuedData data({record.data.mid(6)});
            bool ok = true;
            const int length = int(data.number(1, &ok));
            const quint8 flags = quint8(data.number(1, &ok));
            QString name;
            if (ok && data.characters(length, flags & 0x01, &name))
                sheets << qMakePair(name, u32(record.data, 0));
        }
    }
    for (const auto &sheet : qAsConst(sheets)) {
        QHash<quint32, QString> &cells = m_sheets[sheet.first];
        BiffRecords records(stream, sheet.second);
        if (!records.next(&record) || record.id != RecordBof)
            continue;
        while (records.next(&record) && record.id != RecordEof) {
            const int row = u16(record.data, 0);
            const int column = u16(record.data, 2);
            if (record.id == RecordLabelSst && record.data.size() >= 10) {
                const quint32 index = u32(record.data, 6);
                if (index < quint32(shared.size()))
                    cells.insert(cellKey(row, column), shared.at(int(index)));
            } else if (record.id == RecordLabel && record.data.size() >= 9) {
                ContinuedData data(QList<QByteArray>{record.data.mid(6)} + records.continuations());
                QString text;
                if (unicodeString(data, &text))
                    cells.insert(cellKey(row, column), text);
            }
        }
    }
    return true;
}

QString XlsTextRecords::text(const QString &sheet, int row, int column) const
{
    const auto found = m_sheets.constFind(sheet);
    if (found == m_sheets.constEnd() || row < 0 || column < 0)
        return QString();
    return found->value(cellKey(row, column));
}
