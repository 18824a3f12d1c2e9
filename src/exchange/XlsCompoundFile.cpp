#include "exchange/XlsCompoundFile.h"

#include "files/LongWork.h"

#include <QString>
#include <QtEndian>

namespace {

const quint32 LastRegularSector = 0xFFFFFFFA;
const int EntrySize = 128;
const quint32 MiniStreamCutoff = 4096;
const int MiniSectorSize = 64;

enum EntryType : quint8 { Unused = 0, Storage = 1, Stream = 2, Root = 5 };

quint16 u16(const QByteArray &bytes, qint64 at)
{
    return at >= 0 && at + 2 <= bytes.size() ? qFromLittleEndian<quint16>(bytes.constData() + at) : 0;
}

quint32 u32(const QByteArray &bytes, qint64 at)
{
    return at >= 0 && at + 4 <= bytes.size() ? qFromLittleEndian<quint32>(bytes.constData() + at) : 0;
}

QVector<quint32> numbers(const QByteArray &bytes)
{
    QVector<quint32> out;
    out.reserve(bytes.size() / 4);
    for (int at = 0; at + 4 <= bytes.size(); at += 4)
        out << u32(bytes, at);
    return out;
}

// An entry's name: its length counts the bytes of the name with its
// closing NUL, at most the 64 bytes the entry has room for.
bool entryName(const QByteArray &entry, QString *name)
{
    const quint16 bytes = u16(entry, 0x40);
    if (bytes < 2 || bytes > 64 || bytes % 2 != 0)
        return false;
    name->clear();
    for (int at = 0; at + 2 < bytes; at += 2)
        *name += QChar(u16(entry, at));
    return true;
}

} // namespace

bool XlsCompoundFile::hasSignature(const QByteArray &start)
{
    static const char magic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    return start.startsWith(QByteArray(magic, 8));
}

void XlsCompoundFile::clear()
{
    m_file.clear();
    m_fat.clear();
    m_directory.clear();
    m_workbook.clear();
}

XlsCompoundFile::Result XlsCompoundFile::open(const QByteArray &file)
{
    m_workbook.clear();
    if (!hasSignature(file))
        return NotCompound;
    m_file = file;
    const Result result = [this] {
        if (m_file.size() < 512 || u16(m_file, 0x1C) != 0xFFFE)
            return DamagedTables;
        m_version = u16(m_file, 0x1A);
        const quint16 sectorShift = u16(m_file, 0x1E);
        if (!((m_version == 3 && sectorShift == 9) || (m_version == 4 && sectorShift == 12)) || u16(m_file, 0x20) != 6
            || u32(m_file, 0x38) != MiniStreamCutoff)
            return DamagedTables;
        m_sectorSize = 1 << sectorShift;
        // The sectors after the header; a last one cut short still counts.
        m_sectors = qMax<qint64>(0, (qint64(m_file.size()) - 1) / m_sectorSize);
        if (!readFat() || !regular(u32(m_file, 0x30), -1, &m_directory))
            return DamagedTables;
        if (m_directory.size() < EntrySize)
            return DamagedDirectory;
        qint64 start = 0;
        qint64 size = 0;
        const Result found = findWorkbook(&start, &size);
        if (found != Read)
            return found;
        if (size >= MiniStreamCutoff)
            return regular(quint32(start), size, &m_workbook) ? Read : DamagedTables;
        return mini(quint32(start), size, &m_workbook) ? Read : DamagedTables;
    }();
    m_file.clear();
    m_fat.clear();
    m_directory.clear();
    if (result != Read)
        m_workbook.clear();
    return result;
}

bool XlsCompoundFile::readFat()
{
    QVector<quint32> ids;
    if (!fatSectorIds(&ids))
        return false;
    m_fat.clear();
    for (quint32 sector : qAsConst(ids))
        m_fat += numbers(m_file.mid((qint64(sector) + 1) * m_sectorSize, m_sectorSize));
    // Entries beyond the file's last sector lead nowhere.
    if (m_fat.size() > m_sectors)
        m_fat.resize(int(m_sectors));
    return true;
}

// The FAT's sectors as the header and the DIFAT chain list them: each
// sector of either once, and each whole inside the file.
bool XlsCompoundFile::fatSectorIds(QVector<quint32> *ids) const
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
    return quint32(ids->size()) == count;
}

// The sectors of a chain, each once: a chain that comes back to a sector
// or leaves the table is damaged. A chain ends at its end mark (or any
// other mark that is no sector). Every stream is gathered along its chain,
// a step of the reading's long work: once the reading is stopped (the
// user's cancel, the program's end), none is followed further.
bool XlsCompoundFile::chain(const QVector<quint32> &table, quint32 start, QVector<quint32> *sectors) const
{
    sectors->clear();
    QVector<bool> visited(table.size(), false);
    for (quint32 sector = start; sector <= LastRegularSector; sector = table.at(int(sector))) {
        if (sector >= quint32(table.size()) || visited.at(int(sector))
            || !LongWork::readOn(qint64(sectors->size()) * m_sectorSize))
            return false;
        visited[int(sector)] = true;
        *sectors << sector;
    }
    return true;
}

// A stream in the file's own sectors; a size of -1 takes the whole chain.
// A stream larger than the file could hold is damaged, whatever its chain.
bool XlsCompoundFile::regular(quint32 start, qint64 size, QByteArray *out) const
{
    out->clear();
    QVector<quint32> sectors;
    if (size > MaxStreamSize || !chain(m_fat, start, &sectors) || size > qint64(sectors.size()) * m_sectorSize)
        return false;
    out->reserve(sectors.size() * m_sectorSize);
    for (quint32 sector : qAsConst(sectors))
        out->append(m_file.constData() + qMin<qint64>((qint64(sector) + 1) * m_sectorSize, m_file.size()),
                    int(qBound<qint64>(0, m_file.size() - (qint64(sector) + 1) * m_sectorSize, m_sectorSize)));
    if (size >= 0)
        out->truncate(int(size));
    return size < 0 || out->size() == size;
}

// A small stream in the mini stream, which the root's chain holds and the
// mini FAT divides into 64-byte sectors.
bool XlsCompoundFile::mini(quint32 start, qint64 size, QByteArray *out) const
{
    out->clear();
    if (size == 0)
        return true;
    const QByteArray root = m_directory.left(EntrySize);
    QByteArray miniStream;
    QByteArray miniFatBytes;
    if (!regular(u32(root, 0x74), u32(root, 0x78), &miniStream) || !regular(u32(m_file, 0x3C), -1, &miniFatBytes))
        return false;
    QVector<quint32> miniFat = numbers(miniFatBytes);
    // Entries beyond the mini stream's last sector lead nowhere.
    const int miniSectors = int((qint64(miniStream.size()) + MiniSectorSize - 1) / MiniSectorSize);
    if (miniFat.size() > miniSectors)
        miniFat.resize(miniSectors);
    QVector<quint32> sectors;
    if (!chain(miniFat, start, &sectors) || size > qint64(sectors.size()) * MiniSectorSize)
        return false;
    for (quint32 sector : qAsConst(sectors))
        out->append(miniStream.mid(int(sector) * MiniSectorSize, MiniSectorSize));
    out->truncate(int(size));
    return out->size() == size;
}

// The root is the directory's first entry and the only one of its kind;
// the workbook is the one stream named "Workbook" (in any case). Every
// entry in use has a name that fits it.
XlsCompoundFile::Result XlsCompoundFile::findWorkbook(qint64 *start, qint64 *size) const
{
    int workbooks = 0;
    for (int at = 0; at + EntrySize <= m_directory.size(); at += EntrySize) {
        const QByteArray entry = m_directory.mid(at, EntrySize);
        const quint8 type = quint8(entry.at(0x42));
        if (type == Unused)
            continue;
        QString name;
        if ((type == Root) != (at == 0) || (type != Storage && type != Stream && type != Root)
            || !entryName(entry, &name))
            return DamagedDirectory;
        if (type != Stream || name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) != 0)
            continue;
        if (++workbooks > 1)
            return DamagedDirectory;
        *start = u32(entry, 0x74);
        // Version 3 files keep only the low half of a stream's size; some
        // writers leave the high half uninitialised.
        *size = m_version == 4 ? qint64(qFromLittleEndian<quint64>(entry.constData() + 0x78) & 0x7FFFFFFFFFFFFFFFULL)
                               : qint64(u32(entry, 0x78));
    }
    if (quint8(m_directory.at(0x42)) != Root)
        return DamagedDirectory;
    return workbooks == 1 ? Read : NoWorkbook;
}
