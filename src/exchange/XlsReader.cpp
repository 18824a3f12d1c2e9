/*
 * Loads a legacy workbook from disk in stages: the file's bytes, the stream inside the container,
 * then that stream's records, which answer the sheet and cell queries. Any stage that fails ends
 * in refuse(), which drops what was loaded and keeps the reason for damage(). After a successful
 * open no sheet is current, so a caller selects one before asking for rows, columns or cells.
 */
#include "exchange/XlsReader.h"

#include "files/OutsideFile.h"
#include "files/LongWork.h"
#include "files/ProgramEnd.h"
#include "exchange/XlsCompoundFile.h"

#include <QDebug>

XlsReader::XlsReader() = default;

XlsReader::~XlsReader()
{
    close();
}

bool XlsReader::open(const QString &path)
{
    close();
    // close() leaves the last refusal's reason and limit flag standing, so a new attempt has to
    // reset both here.
    m_damage.clear();
    m_beyondLimit = false;
    OutsideFile file(path);
    if (!file.open())
        return refuse(file.reason());
    if (file.size() > MaxFileSize) {
        m_beyondLimit = true;
        return refuse(tr("Sie ist größer als %1 MB; so groß ist keine Meldung.").arg(MaxFileSize >> 20));
    }
    // As many bytes as the file holds: a read of up to the maximum would
    // take the maximum's memory for every file, however small. Read in
    // pieces, each kilobyte a step of the reading.
    constexpr qint64 PieceSize = 64 * 1024;
    QByteArray bytes;
    bytes.reserve(int(file.size()));
    while (bytes.size() < file.size()) {
        // The last piece is cut to what remains: a file of 150 KB is read as 64, 64 and 22 KB.
        const QByteArray piece = file.read(qMin(PieceSize, file.size() - bytes.size()));
        // An empty piece means an early end or a read error; leaving the loop lets the size and
        // error check below refuse the file.
        if (piece.isEmpty())
            break;
        bytes += piece;
        if (!LongWork::readOn(bytes.size()))
            return refuse(endedReading());
    }
    if (bytes.size() != file.size() || file.error() != QFileDevice::NoError) {
        qWarning().noquote() << path << "not read:" << file.errorString();
        return refuse(OutsideFile::unreadReason());
    }
    // Only the workbook stream is kept while its records are read.
    XlsCompoundFile compound;
    const XlsCompoundFile::Result opened = compound.open(bytes);
    const QByteArray stream = compound.workbook();
    bytes.clear();
    compound.clear();
    // A stopped reading breaks off a sector chain, which open() reports as DamagedTables; asking
    // for the stop first keeps an intact file from being called damaged.
    if (opened != XlsCompoundFile::Read && LongWork::stopRequested())
        return refuse(endedReading());
    switch (opened) {
    case XlsCompoundFile::Read:
        break;
    case XlsCompoundFile::NotCompound:
    case XlsCompoundFile::NoWorkbook:
        // The empty reason tells the caller that this is no legacy workbook, as opposed to a
        // damaged one.
        return refuse(QString());
    case XlsCompoundFile::DamagedTables:
        return refuse(tr("Sie ist beschädigt: Ihre Tabellen verweisen im Kreis oder über das Ende der Datei hinaus."));
    case XlsCompoundFile::DamagedDirectory:
        return refuse(tr("Sie ist beschädigt: Ihr Inhaltsverzeichnis ergibt keinen Sinn."));
    }
    switch (m_workbook.read(stream)) {
    case XlsWorkbook::Read:
        break;
    case XlsWorkbook::NotBiff8:
        return refuse(QString());
    case XlsWorkbook::Damaged:
        return refuse(tr("Sie ist beschädigt: Die Datensätze ihrer Arbeitsmappe sind abgeschnitten oder verweisen ins Leere."));
    case XlsWorkbook::Encrypted:
        return refuse(tr("Sie ist mit einem Kennwort verschlüsselt."));
    case XlsWorkbook::Ended:
        return refuse(endedReading());
    }
    m_names = m_workbook.sheetNames();
    m_open = true;
    return true;
}

QString XlsReader::endedReading()
{
    if (!ProgramEnd::requested())
        return tr("Sie wurde nicht zu Ende gelesen: das Lesen wurde abgebrochen.");
    return tr("Sie wurde nicht zu Ende gelesen: das Programm wird beendet. Importieren Sie sie beim nächsten Start "
              "erneut.");
}

bool XlsReader::refuse(const QString &damage)
{
    close();
    m_damage = damage;
    return false;
}

// Keeps m_damage and m_beyondLimit, so the reason for a refusal can still be asked for afterwards.
void XlsReader::close()
{
    m_workbook.clear();
    m_open = false;
    m_names.clear();
    m_current = -1;
}

int XlsReader::sheetCount()
{
    return m_open ? m_names.size() : -1;
}

QStringList XlsReader::sheetNames()
{
    return m_names;
}

QString XlsReader::currentSheetName()
{
    // m_current is set only by a checked selectSheet() and falls back to -1 with the names, so it
    // is a valid index here.
    return m_current >= 0 ? m_names.at(m_current) : QString();
}

bool XlsReader::selectSheet(int index)
{
    // A failed selection leaves the previous sheet current.
    if (!m_open || index < 0 || index >= m_names.size())
        return false;
    m_current = index;
    return true;
}

bool XlsReader::selectSheet(const QString &name)
{
    // The name must match exactly, including case; of equal names the first is taken.
    const int index = m_names.indexOf(name);
    return index >= 0 && selectSheet(index);
}

int XlsReader::rowCount()
{
    return m_current >= 0 ? m_workbook.rowCount(m_current) : -1;
}

int XlsReader::columnCount()
{
    return m_current >= 0 ? m_workbook.columnCount(m_current) : -1;
}

QVariant XlsReader::cellValue(int row, int column)
{
    return m_current >= 0 ? m_workbook.cellValue(m_current, row, column) : QVariant();
}
