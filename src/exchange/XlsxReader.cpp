#include "exchange/XlsxReader.h"

#include "db/OutsideFile.h"
#include "exchange/SpreadsheetNumbers.h"
#include "exchange/XmlTokenGuard.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <algorithm>
#include <cmath>

namespace {

const int maxRows = 1048576;
// A shared string longer than this is kept on its own.
const int longSharedString = 64;
const int maxColumns = 16384;

bool inSheetOrder(const XlsxCell &a, const XlsxCell &b)
{
    return a.row != b.row ? a.row < b.row : a.column < b.column;
}

// "B12" -> row 12, column 2 (1-based); false for anything else.
bool parseReference(QStringView ref, int &row, int &column)
{
    int i = 0;
    column = 0;
    while (i < ref.size() && ref[i] >= QLatin1Char('A') && ref[i] <= QLatin1Char('Z') && i < 3)
        column = column * 26 + (ref[i++].unicode() - 'A' + 1);
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    row = ref.mid(i).toInt(&ok);
    return ok && row >= 1 && row <= maxRows && column <= maxColumns;
}

QString attribute(const QXmlStreamReader &xml, const char *name)
{
    return xml.attributes().value(QLatin1String(name)).toString();
}

// The relationship id of an element ("r:id"), whatever the namespace's prefix.
QString relationId(const QXmlStreamReader &xml)
{
    for (const QXmlStreamAttribute &a : xml.attributes()) {
        if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
            return a.value().toString();
    }
    return QString();
}

// Resolves a relationship target against the folder of the part that owns it.
QString resolveTarget(const QString &partPath, const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    const int slash = partPath.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : partPath.left(slash + 1);
    return QDir::cleanPath(folder + target);
}

// An entry of the container read as it inflates, so that a part is parsed
// without being held whole; reading fails once the workbook has inflated
// beyond the limit, or once a token (a text, even blanks between elements,
// a comment, a tag) grows beyond 16 MB: the stream reader holds a token
// whole, at two bytes a character, and no cell holds that much. The bytes
// of a token are handed on once it has ended, so that the reader scans
// each token once and never holds a part of a refused one.
class InflatingEntry : public QIODevice
{
public:

    InflatingEntry(QuaZip *zip, qint64 *inflated) : m_entry(zip), m_inflated(inflated) {}

    bool openEntry() { return m_entry.open(QIODevice::ReadOnly) && open(QIODevice::ReadOnly); }
    bool beyondLimit() const { return m_beyondLimit; }
    XmlTokenGuard::Refusal refusal() const { return m_guard.refusal(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        while (m_readyAt == m_ready.size()) {
            if (m_beyondLimit || m_guard.refusal() != XmlTokenGuard::Refusal::None)
                return -1;
            if (!inflateMore())
                return 0;
        }
        const qint64 size = qMin(maxSize, qint64(m_ready.size() - m_readyAt));
        memcpy(data, m_ready.constData() + m_readyAt, size_t(size));
        m_readyAt += int(size);
        return size;
    }

    qint64 writeData(const char *, qint64) override { return -1; }

private:
    // Inflates the next piece into the bytes held back, and makes ready
    // those of the tokens that have ended: all of them at the end of the
    // entry. False at the end of the entry with nothing left.
    bool inflateMore()
    {
        char chunk[65536];
        const qint64 got = m_entry.read(chunk, sizeof chunk);
        if (got <= 0) {
            m_ready = m_held;
            m_readyAt = 0;
            m_held.clear();
            return !m_ready.isEmpty();
        }
        *m_inflated += got;
        m_beyondLimit = *m_inflated > XlsxReader::inflateLimit;
        if (m_beyondLimit || !m_guard.take(chunk, got))
            return true;
        m_held.append(chunk, int(got));
        const int ended = qMax(0, m_held.size() - int(m_guard.unfinishedBytes()));
        m_ready = m_held.left(ended);
        m_readyAt = 0;
        m_held.remove(0, ended);
        return true;
    }

    QuaZipFile m_entry;
    qint64 *m_inflated;
    XmlTokenGuard m_guard{XlsxReader::guardLimits()};
    QByteArray m_held;
    QByteArray m_ready;
    int m_readyAt = 0;
    bool m_beyondLimit = false;
};

} // namespace

XlsxReader::XlsxReader() = default;

XlsxReader::~XlsxReader()
{
    close();
}

bool XlsxReader::open(const QString &path)
{
    close();
    auto file = std::make_unique<OutsideFile>(path);
    if (!file->open()) {
        m_error = file->reason();
        m_failure = Unreadable;
        return false;
    }
    m_file = std::move(file);
    return openZip(new QuaZip(m_file.get()));
}

bool XlsxReader::open(QIODevice *device)
{
    close();
    return openZip(new QuaZip(device));
}

bool XlsxReader::openZip(QuaZip *zip)
{
    m_zip.reset(zip);
    if (!m_zip->open(QuaZip::mdUnzip)) {
        m_error = QStringLiteral("not a zip container");
        m_failure = NotWorkbook;
        return false;
    }
    const QString workbook = workbookPath();
    if (!readWorkbook(workbook))
        return false;
    if (m_sheets.isEmpty()) {
        m_error = QStringLiteral("the workbook has no sheets");
        m_failure = NotWorkbook;
        return false;
    }
    if (!selectSheet(m_activeSheet < m_sheets.size() ? m_activeSheet : 0))
        selectSheet(0);
    return m_error.isEmpty();
}

void XlsxReader::close()
{
    if (m_zip)
        m_zip->close();
    m_zip.reset();
    m_file.reset();
    m_sheets.clear();
    m_sharedText.clear();
    m_sharedEnds.clear();
    m_sharedEnds.shrink_to_fit();
    m_longShared.clear();
    m_longShared.shrink_to_fit();
    m_styleKinds.clear();
    m_date1904 = false;
    m_activeSheet = 0;
    m_inflated = 0;
    m_error.clear();
    m_failure = NoFailure;
    m_current = -1;
    m_cells.clear();
    m_cellText.clear();
    m_cellTextEnds.clear();
    m_rows = m_columns = 0;
}

bool XlsxReader::readEntry(const QString &path, QByteArray &data)
{
    data.clear();
    if (!m_zip || !m_zip->setCurrentFile(path, QuaZip::csInsensitive))
        return false;
    QuaZipFile entry(m_zip.get());
    if (!entry.open(QIODevice::ReadOnly))
        return false;
    XmlTokenGuard guard(guardLimits());
    char chunk[65536];
    for (;;) {
        const qint64 got = entry.read(chunk, sizeof chunk);
        if (got <= 0)
            break;
        m_inflated += got;
        if (m_inflated > inflateLimit) {
            m_error = QStringLiteral("the workbook inflates beyond %1 MB").arg(inflateLimit >> 20);
            m_failure = TooLarge;
            data.clear();
            return false;
        }
        if (!guard.take(chunk, got)) {
            failGuard(guard.refusal());
            data.clear();
            return false;
        }
        data.append(chunk, int(got));
    }
    return true;
}

bool XlsxReader::parseEntry(const QString &path, const std::function<void(QXmlStreamReader &)> &parse)
{
    if (!m_zip || !m_zip->setCurrentFile(path, QuaZip::csInsensitive))
        return false;
    InflatingEntry entry(m_zip.get(), &m_inflated);
    if (!entry.openEntry())
        return false;
    QXmlStreamReader xml(&entry);
    m_valueTooLong = false;
    parse(xml);
    if (entry.beyondLimit()) {
        m_error = QStringLiteral("the workbook inflates beyond %1 MB").arg(inflateLimit >> 20);
        m_failure = TooLarge;
        return false;
    }
    if (entry.refusal() != XmlTokenGuard::Refusal::None) {
        failGuard(entry.refusal());
        return false;
    }
    if (m_valueTooLong) {
        m_error = QCoreApplication::translate("XlsxReader",
                                              "Eine Zelle der Arbeitsmappe enthält mehr als %1 Zeichen; so viele "
                                              "fasst keine Zelle.")
                      .arg(maxValueCharacters);
        m_failure = BeyondLimit;
        return false;
    }
    return true;
}

QString XlsxReader::textTooLongError()
{
    return QStringLiteral("the workbook holds a text of more than %1 MB").arg(maxTextBytes >> 20);
}

void XlsxReader::failTooManySheets()
{
    m_error = QCoreApplication::translate("XlsxReader",
                                          "Die Arbeitsmappe hat mehr als %1 Blätter oder Verweise zwischen ihren "
                                          "Teilen; so viele hat keine echte Arbeitsmappe.")
                  .arg(maxSheets);
    m_failure = BeyondLimit;
}

void XlsxReader::failGuard(XmlTokenGuard::Refusal refusal)
{
    if (refusal == XmlTokenGuard::Refusal::TokenTooLong) {
        m_error = textTooLongError();
        m_failure = TextTooLong;
    } else {
        m_error = XmlTokenGuard::reason(refusal, guardLimits());
        m_failure = BeyondLimit;
    }
}

QString XlsxReader::workbookPath()
{
    const auto rels = readRelations(QString());
    for (const auto &rel : rels) {
        if (rel.first.endsWith(QLatin1String("/officeDocument")))
            return rel.second;
    }
    return QStringLiteral("xl/workbook.xml");
}

// Relationship id -> (type, resolved target) of a part ("" = the package).
QHash<QString, QPair<QString, QString>> XlsxReader::readRelations(const QString &partPath)
{
    QHash<QString, QPair<QString, QString>> result;
    const int slash = partPath.lastIndexOf(QLatin1Char('/'));
    const QString relsPath = (slash < 0 ? QString() : partPath.left(slash + 1)) + QStringLiteral("_rels/")
                             + partPath.mid(slash + 1) + QStringLiteral(".rels");
    QByteArray data;
    if (!readEntry(relsPath, data))
        return result;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&buffer);
    int count = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Relationship")) {
            if (++count > maxSheets) {
                failTooManySheets();
                return {};
            }
            result.insert(attribute(xml, "Id"),
                          qMakePair(attribute(xml, "Type"), resolveTarget(partPath, attribute(xml, "Target"))));
        }
    }
    return result;
}

bool XlsxReader::readWorkbook(const QString &path)
{
    QByteArray data;
    if (!readEntry(path, data)) {
        if (m_error.isEmpty()) {
            m_error = QStringLiteral("no workbook in the container");
            m_failure = NotWorkbook;
        }
        return false;
    }
    const auto rels = readRelations(path);
    for (const auto &rel : rels) {
        if (rel.first.endsWith(QLatin1String("/sharedStrings")))
            readSharedStrings(rel.second);
        else if (rel.first.endsWith(QLatin1String("/styles")))
            readStyles(rel.second);
    }
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&buffer);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("workbookPr")) {
            const QString flag = attribute(xml, "date1904");
            m_date1904 = flag == QLatin1String("1") || flag == QLatin1String("true");
        } else if (xml.name() == QLatin1String("workbookView") && xml.attributes().hasAttribute("activeTab")) {
            m_activeSheet = qMax(0, attribute(xml, "activeTab").toInt());
        } else if (xml.name() == QLatin1String("sheet")) {
            if (m_sheets.size() == maxSheets) {
                failTooManySheets();
                return false;
            }
            const auto rel = rels.value(relationId(xml));
            m_sheets.append({attribute(xml, "name"), rel.second, rel.first.endsWith(QLatin1String("/worksheet"))});
        }
    }
    if (xml.hasError()) {
        m_error = QStringLiteral("damaged workbook: %1").arg(xml.errorString());
        m_failure = Damaged;
        return false;
    }
    return m_error.isEmpty();
}

// All text of an element and its children except phonetic runs (<rPh>).
// A text longer than any cell holds ends the part's reading, however many
// pieces carry it.
QString XlsxReader::readText(QXmlStreamReader &xml)
{
    QString text;
    int depth = 1;
    int phonetic = 0;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (xml.name() == QLatin1String("rPh"))
                phonetic = depth;
            break;
        case QXmlStreamReader::EndElement:
            if (depth == phonetic)
                phonetic = 0;
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (phonetic)
                break;
            if (text.size() + xml.text().size() > maxValueCharacters) {
                m_valueTooLong = true;
                xml.raiseError(QStringLiteral("a value of more than %1 characters").arg(maxValueCharacters));
                return QString();
            }
            text += xml.text();
            break;
        default:
            break;
        }
    }
    return text;
}

void XlsxReader::readSharedStrings(const QString &path)
{
    parseEntry(path, [this](QXmlStreamReader &xml) {
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("sst")) {
                // Each string takes at least the five bytes of "<si/>".
                const qint64 count = attribute(xml, "uniqueCount").toLongLong();
                if (count > 0)
                    m_sharedEnds.reserve(size_t(qMin<qint64>(count, inflateLimit / 5)));
            } else if (xml.name() == QLatin1String("si")) {
                const QString text = readText(xml);
                if (text.size() > longSharedString)
                    m_longShared.emplace_back(quint32(m_sharedEnds.size()), text);
                else
                    m_sharedText += text;
                m_sharedEnds.push_back(quint32(m_sharedText.size()));
            }
        }
    });
    m_sharedText.squeeze();
}

QString XlsxReader::sharedString(quint32 index) const
{
    if (size_t(index) >= m_sharedEnds.size())
        return QString();
    const quint32 start = index > 0 ? m_sharedEnds[index - 1] : 0;
    if (m_sharedEnds[index] > start)
        return m_sharedText.mid(int(start), int(m_sharedEnds[index] - start));
    const auto kept = std::lower_bound(m_longShared.begin(), m_longShared.end(), index,
                                       [](const std::pair<quint32, QString> &shared, quint32 wanted) {
                                           return shared.first < wanted;
                                       });
    return kept != m_longShared.end() && kept->first == index ? kept->second : QString();
}

void XlsxReader::readStyles(const QString &path)
{
    QByteArray data;
    if (!readEntry(path, data))
        return;
    // Each format is read once, however many styles use it.
    QHash<int, NumberKind> custom;
    bool inCellXfs = false;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&buffer);
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("numFmt")) {
            custom.insert(attribute(xml, "numFmtId").toInt(), customNumberKind(attribute(xml, "formatCode")));
        } else if (xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = true;
        } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
            const int id = attribute(xml, "numFmtId").toInt();
            const auto found = custom.constFind(id);
            m_styleKinds.append(found != custom.constEnd() ? *found : builtinNumberKind(id));
        }
    }
}

int XlsxReader::sheetCount()
{
    return m_zip ? m_sheets.size() : -1;
}

QStringList XlsxReader::sheetNames()
{
    QStringList names;
    for (const Sheet &sheet : qAsConst(m_sheets))
        names << sheet.name;
    return names;
}

QString XlsxReader::currentSheetName()
{
    return m_current >= 0 ? m_sheets.at(m_current).name : QString();
}

bool XlsxReader::selectSheet(int index)
{
    if (index < 0 || index >= m_sheets.size())
        return false;
    return selectSheet(m_sheets.at(index).name);
}

bool XlsxReader::selectSheet(const QString &name)
{
    for (int i = 0; i < m_sheets.size(); ++i) {
        if (m_sheets.at(i).name == name)
            return i == m_current || loadSheet(i);
    }
    return false;
}

int XlsxReader::rowCount()
{
    return m_current >= 0 ? m_rows : -1;
}

int XlsxReader::columnCount()
{
    return m_current >= 0 ? m_columns : -1;
}

QVariant XlsxReader::cellValue(int row, int column)
{
    if (m_current < 0 || row < 0 || column < 0 || column > maxColumns)
        return QVariant();
    XlsxCell wanted{};
    wanted.row = quint32(row);
    wanted.column = quint16(column);
    // A cell given twice counts as written last.
    const auto after = std::upper_bound(m_cells.begin(), m_cells.end(), wanted, inSheetOrder);
    if (after == m_cells.begin())
        return QVariant();
    const XlsxCell &cell = *std::prev(after);
    return cell.row == wanted.row && cell.column == wanted.column ? valueOf(cell) : QVariant();
}

QVariant XlsxReader::valueOf(const XlsxCell &cell) const
{
    switch (cell.kind) {
    case XlsxCell::Number:
    case XlsxCell::Date:
    case XlsxCell::DateTime:
    case XlsxCell::Time:
        return numberOfKind(cell.number, NumberKind(cell.kind), m_date1904);
    case XlsxCell::SharedText:
        return sharedString(cell.index);
    case XlsxCell::Boolean:
        return cell.number != 0;
    case XlsxCell::Text:
    case XlsxCell::IsoDate:
        break;
    }
    const quint32 start = cell.index > 0 ? m_cellTextEnds[cell.index - 1] : 0;
    const QString text = m_cellText.mid(int(start), int(m_cellTextEnds[cell.index] - start));
    if (cell.kind == XlsxCell::Text)
        return text;
    return text.contains(QLatin1Char('T')) ? QVariant(QDateTime::fromString(text, Qt::ISODate))
                                           : QVariant(QDate::fromString(text, Qt::ISODate));
}

quint32 XlsxReader::keepText(const QString &text)
{
    m_cellText += text;
    m_cellTextEnds.push_back(quint32(m_cellText.size()));
    return quint32(m_cellTextEnds.size() - 1);
}

// The sheet's cells replace those of the selected sheet only once the whole
// sheet is read.
bool XlsxReader::loadSheet(int index)
{
    if (!m_sheets.at(index).isWorksheet)
        return false;
    std::deque<XlsxCell> cells;
    QString cellText;
    std::vector<quint32> cellTextEnds;
    int rows = 0;
    int columns = 0;
    cells.swap(m_cells);
    cellText.swap(m_cellText);
    cellTextEnds.swap(m_cellTextEnds);
    std::swap(rows, m_rows);
    std::swap(columns, m_columns);
    const bool read = parseEntry(m_sheets.at(index).path, [this](QXmlStreamReader &xml) {
        int rowNumber = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("row"))
                readRow(xml, rowNumber);
        }
    });
    if (!read) {
        m_cells.swap(cells);
        m_cellText.swap(cellText);
        m_cellTextEnds.swap(cellTextEnds);
        m_rows = rows;
        m_columns = columns;
        return false;
    }
    if (!std::is_sorted(m_cells.begin(), m_cells.end(), inSheetOrder))
        std::stable_sort(m_cells.begin(), m_cells.end(), inSheetOrder);
    m_cellText.squeeze();
    m_current = index;
    return true;
}

void XlsxReader::readRow(QXmlStreamReader &xml, int &rowNumber)
{
    const int given = attribute(xml, "r").toInt();
    rowNumber = given >= 1 && given <= maxRows ? given : rowNumber + 1;
    int columnNumber = 0;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("c"))
            readCell(xml, rowNumber, columnNumber);
        else
            xml.skipCurrentElement();
    }
}

void XlsxReader::readCell(QXmlStreamReader &xml, int rowNumber, int &columnNumber)
{
    int row = rowNumber;
    int column = columnNumber + 1;
    const QString ref = attribute(xml, "r");
    if (!ref.isEmpty() && !parseReference(ref, row, column)) {
        xml.skipCurrentElement();
        return;
    }
    columnNumber = column;
    const QString type = attribute(xml, "t");
    const int style = attribute(xml, "s").toInt();
    QString value;
    QString inlineText;
    bool hasValue = false;
    bool hasInline = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("v")) {
            value = readText(xml);
            hasValue = true;
        } else if (xml.name() == QLatin1String("is")) {
            inlineText = readText(xml);
            hasInline = true;
        } else {
            xml.skipCurrentElement();  // the formula itself; its cached value is <v>
        }
    }
    m_rows = qMax(m_rows, row);
    m_columns = qMax(m_columns, column);
    // A cell without a value holds nothing to read: it is not kept, so that
    // millions of empty cells cost nothing.
    const bool isInline = type == QLatin1String("inlineStr");
    if (isInline ? !hasInline || inlineText.isEmpty() : !hasValue)
        return;
    XlsxCell cell{};
    cell.row = quint32(row - 1);
    cell.column = quint16(column - 1);
    if (isInline) {
        cell.kind = XlsxCell::Text;
        cell.index = keepText(inlineText);
    } else if (type == QLatin1String("s")) {
        cell.kind = XlsxCell::SharedText;
        const int index = value.toInt();
        cell.index = index >= 0 && size_t(index) < m_sharedEnds.size() ? quint32(index) : quint32(m_sharedEnds.size());
    } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
        cell.kind = XlsxCell::Text;
        cell.index = keepText(value);
    } else if (type == QLatin1String("b")) {
        cell.kind = XlsxCell::Boolean;
        cell.number = value.trimmed() == QLatin1String("1") || value.trimmed() == QLatin1String("true") ? 1 : 0;
    } else if (type == QLatin1String("d")) {
        cell.kind = XlsxCell::IsoDate;
        cell.index = keepText(value);
    } else {
        bool isNumber = false;
        cell.number = value.trimmed().toDouble(&isNumber);
        if (isNumber) {
            cell.kind = XlsxCell::Kind(m_styleKinds.value(style, NumberKind::Number));
        } else {
            cell.kind = XlsxCell::Text;
            cell.index = keepText(value);
        }
    }
    m_cells.push_back(cell);
}

