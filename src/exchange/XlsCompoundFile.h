#pragma once
// The container of a legacy workbook (.xls): a compound file of sectors,
// chained through its FAT, with a directory of named streams and a mini
// stream for the small ones. It hands out the one stream that holds the
// workbook.
//
// The container comes from outside: its tables are checked against the
// file before anything is read through them. A FAT or DIFAT sector is
// listed once, a chain visits a sector once and stays inside its table and
// the file, a stream is no longer than its chain, the root is the
// directory's first entry and the workbook is the one stream of that name.
// A file that breaks one of these is damaged (or built to exhaust memory
// with tables that link to themselves) and is refused, so nothing read from
// a file is larger than the file.

#include <QByteArray>
#include <QVector>

class XlsCompoundFile
{
public:
    enum Result {
        Read,
        NotCompound,       // no compound file at all
        NoWorkbook,        // a sound container without a workbook stream
        DamagedTables,     // a table or chain loops or leaves the file
        DamagedDirectory,  // the directory's entries make no sense
    };

    // Streams larger than this are not read (entry workbooks are small).
    static constexpr qint64 MaxStreamSize = 64 * 1024 * 1024;

    // Reads the container and finds the workbook stream in it.
    // Whether the bytes begin as a compound file does.
    static bool hasSignature(const QByteArray &start);
    Result open(const QByteArray &file);
    // Lets go of the file and of everything read from it.
    void clear();
    // The workbook stream after a successful open.
    const QByteArray &workbook() const { return m_workbook; }

private:
    bool readFat();
    bool fatSectorIds(QVector<quint32> *ids) const;
    bool chain(const QVector<quint32> &table, quint32 start, QVector<quint32> *sectors) const;
    bool regular(quint32 start, qint64 size, QByteArray *out) const;
    bool mini(quint32 start, qint64 size, QByteArray *out) const;
    Result findWorkbook(qint64 *start, qint64 *size) const;

    QByteArray m_file;
    int m_sectorSize = 512;
    int m_version = 3;
    qint64 m_sectors = 0;
    QVector<quint32> m_fat;
    QByteArray m_directory;
    QByteArray m_workbook;
};
