#include "exchange/XlsReader.h"

#include "exchange/XmlText.h"

#include <QDateTime>
#include <QFile>

#include <freexl.h>

XlsReader::XlsReader() = default;

XlsReader::~XlsReader()
{
    close();
}

bool XlsReader::open(const QString &path)
{
    close();
    m_damage.clear();
    // The texts come first: their reader checks the file's container, and
    // only a sound one that holds a workbook stream reaches FreeXL, which
    // follows tables that link to themselves for as long as memory lasts
    // and reads past its buffers on a directory it makes its own sense of.
    m_texts.read(path);
    if (!m_texts.holdsWorkbook()) {
        m_damage = m_texts.damage();
        close();
        return false;
    }
    if (freexl_open(QFile::encodeName(path).constData(), &m_handle) != FREEXL_OK) {
        close();
        return false;
    }
    unsigned int count = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
        close();
        return false;
    }
    for (unsigned int i = 0; i < count; ++i) {
        const char *name = nullptr;
        freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name);
        m_names << QString::fromUtf8(name ? name : "");
    }
    return true;
}

void XlsReader::close()
{
    if (m_handle)
        freexl_close(m_handle);
    m_handle = nullptr;
    m_texts.clear();
    m_names.clear();
    m_current = -1;
    m_rows = 0;
    m_columns = 0;
}

int XlsReader::sheetCount()
{
    return m_handle ? m_names.size() : -1;
}

QStringList XlsReader::sheetNames()
{
    return m_names;
}

QString XlsReader::currentSheetName()
{
    return m_current >= 0 ? m_names.at(m_current) : QString();
}

bool XlsReader::selectSheet(int index)
{
    if (!m_handle || index < 0 || index >= m_names.size())
        return false;
    if (freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) != FREEXL_OK)
        return false;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK) {
        if (m_current >= 0)
            freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(m_current));
        return false;
    }
    m_current = index;
    m_rows = rows;
    m_columns = columns;
    return true;
}

bool XlsReader::selectSheet(const QString &name)
{
    const int index = m_names.indexOf(name);
    return index >= 0 && selectSheet(index);
}

int XlsReader::rowCount()
{
    return m_current >= 0 ? int(m_rows) : -1;
}

int XlsReader::columnCount()
{
    return m_current >= 0 ? int(m_columns) : -1;
}

QVariant XlsReader::cellValue(int row, int column)
{
    if (m_current < 0 || row < 0 || column < 0 || quint32(row) >= m_rows || column >= int(m_columns))
        return QVariant();
    FreeXL_CellValue cell;
    if (freexl_get_cell_value(m_handle, unsigned(row), static_cast<unsigned short>(column), &cell) != FREEXL_OK)
        return QVariant();
    const auto text = [&cell] { return QString::fromUtf8(cell.value.text_value ? cell.value.text_value : ""); };
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return double(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return cellText(row, column, cell.value.text_value);
    case FREEXL_CELL_DATE:
        return QDate::fromString(text(), Qt::ISODate);
    case FREEXL_CELL_DATETIME:
        return QDateTime::fromString(text(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FREEXL_CELL_TIME:
        return QTime::fromString(text(), QStringLiteral("HH:mm:ss"));
    default:
        return QVariant();  // FreeXL does not tell a blank cell from a missing one
    }
}

QString XlsReader::cellText(int row, int column, const char *freexlText) const
{
    QString whole = m_texts.text(m_names.at(m_current), row, column);
    if (whole.isNull())
        whole = QString::fromUtf8(freexlText ? freexlText : "");
    return xmlCarriedValue(whole);
}
