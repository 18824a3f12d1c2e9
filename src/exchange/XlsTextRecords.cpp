#include "exchange/XlsTextRecords.h"

#include <QFile>
#include <QSet>
#include <QtEndian>

#include <algorithm>

namespace {

// Entry workbooks are small; a larger file is refused unread.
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

// The streams of a compound file (the container of a legacy workbook). Its
// tables are checked against the file before anything is read through them:
// a FAT or DIFAT sector is listed once, a chain visits a sector once and
// stays in the file, and a stream is no longer than its chain. A file that
// breaks one of these is damaged (or built to exhaust memory with tables
// that link to themselves) and is refused, so nothing read from a file is
// larger than the file itself.
class CompoundFile
{
public:
    enum Result { Read, NotCompound, Damaged };

    Result open(const QByteArray &file);
    // The stream of that name; false when its chain or size is damaged. A
    // missing stream is empty.
    bool stream(const QString &name, QByteArray *out) const;

private:
    bool chain(const QVector<quint32> &table, quint32 start, QVector<quint32> *sectors) const;
    bool regular(quint32 start, qint64 size, QByteArray *out) const;
    bool fatSectorIds(QVector<quint32> *ids) const;
    QVector<quint32> numbers(const QByteArray &bytes) const;

    QByteArray m_file;
    int m_sectorSize = 512;
    int m_miniSectorSize = 64;
    quint32 m_miniCutoff = 4096;
    qint64 m_sectors = 0;
    QVector<quint32> m_fat;
    QVector<quint32> m_miniFat;
    QByteArray m_miniStream;
    QByteArray m_directory;
};

CompoundFile::Result CompoundFile::open(const QByteArray &file)
{
    static const char magic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (!file.startsWith(QByteArray(magic, 8)))
        return NotCompound;
    if (file.size() < 512)
        return Damaged;
    m_file = file;
    const quint16 sectorShift = u16(file, 0x1E);
    const quint16 miniShift = u16(file, 0x20);
    if ((sectorShift != 9 && sectorShift != 12) || miniShift != 6)
        return Damaged;
    m_sectorSize = 1 << sectorShift;
    m_miniSectorSize = 1 << miniShift;
    m_miniCutoff = u32(file, 0x38);
    // The sectors after the header; a last one cut short still counts.
    m_sectors = qMax<qint64>(0, (qint64(file.size()) - 1) / m_sectorSize);
    QVector<quint32> ids;
    if (!fatSectorIds(&ids))
        return Damaged;
    for (quint32 sector : qAsConst(ids))
        m_fat += numbers(file.mid((qint64(sector) + 1) * m_sectorSize, m_sectorSize));
    // Entries beyond the file's last sector lead nowhere.
    if (m_fat.size() > m_sectors)
        m_fat.resize(int(m_sectors));
    if (!regular(u32(file, 0x30), -1, &m_directory) || m_directory.size() < 128
        || quint8(m_directory.at(0x42)) != 5)
        return Damaged;
    QByteArray miniFat;
    if (!regular(u32(m_directory, 0x74), u32(m_directory, 0x78), &m_miniStream)
        || !regular(u32(file, 0x3C), -1, &miniFat))
        return Damaged;
    m_miniFat = numbers(miniFat);
    const int miniSectors = int((qint64(m_miniStream.size()) + m_miniSectorSize - 1) / m_miniSectorSize);
    if (m_miniFat.size() > miniSectors)
        m_miniFat.resize(miniSectors);
    return Read;
}

// The FAT's sectors as the header and the DIFAT chain list them: each
// sector of either once, and each whole inside the file.
bool CompoundFile::fatSectorIds(QVector<quint32> *ids) const
{
    const quint32 count = u32(m_file, 0x2C);
    if (count > m_sectors)
        return false;
    QVector<bool> listed(int(m_sectors), false);
    const auto list = [&](quint32 sector) {
        if (sector >= m_sectors || listed.at(int(sector)) || (qint64(sector) + 2) * m_sectorSize > m_file.size())
            return false;
        listed[int(sector)] = true;
        return true;
    };
    for (int i = 0; i < 109 && quint32(ids->size()) < count; ++i) {
        const quint32 sector = u32(m_file, 0x4C + 4 * i);
        if (!list(sector))
            return false;
        *ids << sector;
    }
    const int perSector = m_sectorSize / 4 - 1;
    for (quint32 difat = u32(m_file, 0x44); difat <= LastRegularSector && quint32(ids->size()) < count;) {
        if (!list(difat))
            return false;
        const qint64 at = (qint64(difat) + 1) * m_sectorSize;
        for (int i = 0; i < perSector && quint32(ids->size()) < count; ++i) {
            const quint32 sector = u32(m_file, at + 4 * i);
            if (!list(sector))
                return false;
            *ids << sector;
        }
        difat = u32(m_file, at + 4 * perSector);
    }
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

// The sectors of a chain, each once: a chain that comes back to a sector
// or leaves the table is damaged. A chain ends at its end mark (or any
// other mark that is no sector).
bool CompoundFile::chain(const QVector<quint32> &table, quint32 start, QVector<quint32> *sectors) const
{
    sectors->clear();
    QVector<bool> visited(table.size(), false);
    for (quint32 sector = start; sector <= LastRegularSector; sector = table.at(int(sector))) {
        if (sector >= quint32(table.size()) || visited.at(int(sector)))
            return false;
        visited[int(sector)] = true;
        *sectors << sector;
    }
    return true;
}

// A stream in the file's own sectors; a size of -1 takes the whole chain.
bool CompoundFile::regular(quint32 start, qint64 size, QByteArray *out) const
{
    out->clear();
    QVector<quint32> sectors;
    if (!chain(m_fat, start, &sectors) || size > qint64(sectors.size()) * m_sectorSize)
        return false;
    for (quint32 sector : qAsConst(sectors))
        out->append(m_file.mid((qint64(sector) + 1) * m_sectorSize, m_sectorSize));
    if (size >= 0)
        out->truncate(int(size));
    return size < 0 || out->size() == size;
}

bool CompoundFile::stream(const QString &name, QByteArray *out) const
{
    out->clear();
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
            return regular(start, size, out);
        QVector<quint32> sectors;
        if (!chain(m_miniFat, start, &sectors) || size > quint32(sectors.size()) * quint32(m_miniSectorSize))
            return false;
        for (quint32 sector : qAsConst(sectors))
            out->append(m_miniStream.mid(int(sector) * m_miniSectorSize, m_miniSectorSize));
        out->truncate(int(size));
        return out->size() == int(size);
    }
    return true;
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

// The records from the offset up to the end (the end of the stream when
// not given).
class BiffRecords
{
public:
    BiffRecords(const QByteArray &stream, qint64 offset, qint64 end = -1)
        : m_stream(stream), m_at(offset), m_end(end < 0 ? stream.size() : qMin<qint64>(end, stream.size()))
    {
    }

    bool next(BiffRecord *out)
    {
        if (m_at < 0 || m_at + 4 > m_end)
            return false;
        out->id = u16(m_stream, m_at);
        const quint16 length = u16(m_stream, m_at + 2);
        if (m_at + 4 + length > m_end)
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
    qint64 m_end;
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
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > MaxFileSize) {
        m_damage = tr("Sie ist größer als %1 MB.").arg(MaxFileSize >> 20);
        return false;
    }
    CompoundFile compound;
    const CompoundFile::Result container = compound.open(file.readAll());
    QByteArray workbook;
    QByteArray book;
    // FreeXL reads either stream, so both are checked.
    if (container == CompoundFile::Damaged || (container == CompoundFile::Read
        && (!compound.stream(QStringLiteral("Workbook"), &workbook) || !compound.stream(QStringLiteral("Book"), &book)))) {
        m_damage = tr("Ihre Tabellen verweisen im Kreis oder über das Ende der Datei hinaus.");
        return false;
    }
    const auto startsWithBof = [](const QByteArray &stream) { return u16(stream, 0) == RecordBof; };
    m_holdsWorkbook = container == CompoundFile::Read && (startsWithBof(workbook) || startsWithBof(book));
    return container == CompoundFile::Read && readWorkbook(workbook);
}

void XlsTextRecords::clear()
{
    m_sheets.clear();
    m_damage.clear();
    m_holdsWorkbook = false;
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
    // Each sheet's records are read once, up to where the next sheet
    // begins: sheets listed twice or inside each other are not read again.
    QVector<quint32> starts;
    for (const auto &sheet : qAsConst(sheets))
        starts << sheet.second;
    std::sort(starts.begin(), starts.end());
    QSet<quint32> read;
    for (const auto &sheet : qAsConst(sheets)) {
        if (read.contains(sheet.second))
            continue;
        read.insert(sheet.second);
        const auto next = std::upper_bound(starts.cbegin(), starts.cend(), sheet.second);
        QHash<quint32, QString> &cells = m_sheets[sheet.first];
        BiffRecords records(stream, sheet.second, next == starts.cend() ? -1 : qint64(*next));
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
