#include "exchange/XlsxReader.h"

#include "files/LongWork.h"
#include "files/OutsideFile.h"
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
#include <quazip/unzip.h>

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

// Whether the bytes begin as a zip container does: a local file header, or
// the end record of an empty container.
bool hasZipSignature(QIODevice *device)
{
    const QByteArray start = device->peek(4);
    return start == QByteArray("PK\x03\x04", 4) || start == QByteArray("PK\x05\x06", 4);
}

// Reads the rest of an open entry and closes it; false when the entry cannot
// be inflated or its checksum fails.
bool finishEntry(QuaZipFile &entry)
{
    entry.close();
    return entry.getZipError() == UNZ_OK;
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

// A part inflates a kilobyte at a time: each is a step of the reading's
// long work (LongWork::readOn), so that the event loop turns within a
// bounded number of them.
constexpr int InflatedPiece = 1024;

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
    // The entry could not be inflated, or its checksum failed.
    bool damaged() const { return m_damaged; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        while (m_readyAt == m_ready.size()) {
            if (m_beyondLimit || m_guard.refusal() != XmlTokenGuard::Refusal::None || m_damaged)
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
        if (m_finished)
            return false;
        char chunk[InflatedPiece];
        const qint64 got = m_entry.read(chunk, sizeof chunk);
        if (got < 0 || (got == 0 && !finishEntry(m_entry))) {
            m_damaged = true;
            return true;
        }
        if (got == 0) {
            m_finished = true;
            m_ready = m_held;
            m_readyAt = 0;
            m_held.clear();
            return !m_ready.isEmpty();
        }
        *m_inflated += got;
        m_beyondLimit = *m_inflated > XlsxReader::inflateLimit;
        if (!LongWork::readOn(*m_inflated))
            m_guard.stop();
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
    bool m_damaged = false;
    bool m_finished = false;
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
    // Unbuffered: the container's directory is looked up by small reads
    // after seeks, each of which would fill a buffer anew, many times the
    // file's bytes for a workbook of many parts.
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_error = file->reason();
        m_failure = Unreadable;
        return false;
    }
    m_file = std::move(file);
    return openZip(m_file.get());
}

bool XlsxReader::open(QIODevice *device)
{
    close();
    return openZip(device);
}

bool XlsxReader::openZip(QIODevice *device)
{
    // A file that begins as a zip container and cannot be opened as one is
    // a damaged workbook, not some other kind of file.
    const bool looksLikeZip = hasZipSignature(device);
    m_zip.reset(new QuaZip(device));
    if (!m_zip->open(QuaZip::mdUnzip)) {
        if (looksLikeZip)
            return refuse(Damaged, QCoreApplication::translate("XlsxReader", "ihr Zip-Container lässt sich nicht öffnen, etwa weil sie abgeschnitten ist"));
        return refuse(NotWorkbook, QCoreApplication::translate("XlsxReader", "sie ist kein Zip-Container"));
    }
    const QString workbook = workbookPath();
    if (!m_error.isEmpty() || !readWorkbook(workbook))
        return false;
    if (m_sheets.isEmpty())
        return refuse(NotWorkbook, QCoreApplication::translate("XlsxReader", "die Arbeitsmappe hat keine Blätter"));
    if (!loadSheets())
        return false;
    return selectSheet(m_activeSheet < m_sheets.size() ? m_activeSheet : 0);
}

bool XlsxReader::refuse(Failure failure, const QString &error)
{
    m_failure = failure;
    m_error = error;
    return false;
}

bool XlsxReader::refuseMissingPart(const QString &path)
{
    return refuse(Damaged, QCoreApplication::translate("XlsxReader", "der Teil %1 der Arbeitsmappe fehlt").arg(path));
}

// Every sheet is read once, in workbook order; the first that cannot be
// read refuses the workbook, named.
bool XlsxReader::loadSheets()
{
    m_parked.resize(size_t(m_sheets.size()));
    for (int i = 0; i < m_sheets.size(); ++i) {
        if (!loadSheet(i)) {
            m_failedSheet = m_sheets.at(i).name;
            return false;
        }
        swapSelected(m_parked[size_t(i)]);
    }
    return true;
}

void XlsxReader::swapSelected(SheetCells &other)
{
    m_cells.swap(other.cells);
    m_cellText.swap(other.text);
    m_cellTextEnds.swap(other.textEnds);
    std::swap(m_rows, other.rows);
    std::swap(m_columns, other.columns);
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
    m_numberFormats.clear();
    m_date1904 = false;
    m_activeSheet = 0;
    m_inflated = 0;
    m_error.clear();
    m_failure = NoFailure;
    m_failedSheet.clear();
    m_current = -1;
    m_parked.clear();
    m_cells.clear();
    m_cellText.clear();
    m_cellTextEnds.clear();
    m_rows = m_columns = 0;
}

// Missing: the container holds no such part (m_error stays as it was);
// Failed: the part could not be read whole, and m_error says why.
XlsxReader::EntryRead XlsxReader::readEntry(const QString &path, QByteArray &data)
{
    data.clear();
    if (!m_zip || !m_zip->setCurrentFile(path, QuaZip::csInsensitive))
        return EntryRead::Missing;
    QuaZipFile entry(m_zip.get());
    if (!entry.open(QIODevice::ReadOnly)) {
        refuse(Damaged, QCoreApplication::translate("XlsxReader", "der Teil %1 der Arbeitsmappe lässt sich nicht entpacken").arg(path));
        return EntryRead::Failed;
    }
    XmlTokenGuard guard(guardLimits());
    char chunk[InflatedPiece];
    for (;;) {
        const qint64 got = entry.read(chunk, sizeof chunk);
        if (got < 0 || (got == 0 && !finishEntry(entry))) {
            refuse(Damaged, QCoreApplication::translate("XlsxReader", "der Teil %1 der Arbeitsmappe lässt sich nicht entpacken").arg(path));
            data.clear();
            return EntryRead::Failed;
        }
        if (got == 0)
            return EntryRead::Read;
        m_inflated += got;
        if (m_inflated > inflateLimit) {
            refuse(TooLarge, QCoreApplication::translate("XlsxReader", "entpackt wäre die Arbeitsmappe größer als %1 MB").arg(inflateLimit >> 20));
            data.clear();
            return EntryRead::Failed;
        }
        if (!LongWork::readOn(m_inflated))
            guard.stop();
        if (!guard.take(chunk, got)) {
            failGuard(guard.refusal());
            data.clear();
            return EntryRead::Failed;
        }
        data.append(chunk, int(got));
    }
}

// Parses the part as it inflates. A part that is no well-formed XML, or
// that parse found outside what a workbook can hold (raiseError), fails.
XlsxReader::EntryRead XlsxReader::parseEntry(const QString &path,
                                             const std::function<void(QXmlStreamReader &)> &parse)
{
    if (!m_zip || !m_zip->setCurrentFile(path, QuaZip::csInsensitive))
        return EntryRead::Missing;
    InflatingEntry entry(m_zip.get(), &m_inflated);
    if (!entry.openEntry()) {
        refuse(Damaged, QCoreApplication::translate("XlsxReader", "der Teil %1 der Arbeitsmappe lässt sich nicht entpacken").arg(path));
        return EntryRead::Failed;
    }
    QXmlStreamReader xml(&entry);
    m_valueTooLong = false;
    parse(xml);
    if (entry.beyondLimit())
        refuse(TooLarge, QCoreApplication::translate("XlsxReader", "entpackt wäre die Arbeitsmappe größer als %1 MB").arg(inflateLimit >> 20));
    else if (entry.refusal() != XmlTokenGuard::Refusal::None)
        failGuard(entry.refusal());
    else if (entry.damaged())
        refuse(Damaged, QCoreApplication::translate("XlsxReader", "der Teil %1 der Arbeitsmappe lässt sich nicht entpacken").arg(path));
    else if (m_valueTooLong)
        refuse(BeyondLimit, QCoreApplication::translate("XlsxReader",
                                                        "Eine Zelle der Arbeitsmappe enthält mehr als %1 Zeichen; so "
                                                        "viele fasst keine Zelle.")
                                .arg(maxValueCharacters));
    else if (xml.hasError())
        refuse(Damaged, QCoreApplication::translate("XlsxReader", "der Teil %1 der Arbeitsmappe: %2 (Zeile %3, Spalte %4)")
                            .arg(path, xml.errorString(), QString::number(xml.lineNumber()),
                                 QString::number(xml.columnNumber())));
    else
        return EntryRead::Read;
    return EntryRead::Failed;
}

QString XlsxReader::textTooLongError()
{
    return QCoreApplication::translate("XlsxReader", "die Arbeitsmappe enthält einen Text von mehr als %1 MB").arg(maxTextBytes >> 20);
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
    } else if (refusal == XmlTokenGuard::Refusal::Stopped) {
        // Not read to its end: no fault of the file, and no limit.
        m_error = XmlTokenGuard::reason(refusal, guardLimits());
        m_failure = Unreadable;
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
    // A part without relations has no relations part.
    QByteArray data;
    if (readEntry(relsPath, data) != EntryRead::Read)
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
    if (xml.hasError()) {
        refuse(Damaged, QCoreApplication::translate("XlsxReader", "der Teil %1 der Arbeitsmappe: %2").arg(relsPath, xml.errorString()));
        result.clear();
    }
    return result;
}

bool XlsxReader::readWorkbook(const QString &path)
{
    QByteArray data;
    const EntryRead read = readEntry(path, data);
    if (read == EntryRead::Missing)
        return refuse(NotWorkbook, QCoreApplication::translate("XlsxReader", "der Zip-Container enthält keine Arbeitsmappe"));
    if (read == EntryRead::Failed)
        return false;
    const auto rels = readRelations(path);
    if (!m_error.isEmpty())
        return false;
    for (const auto &rel : rels) {
        if (rel.first.endsWith(QLatin1String("/sharedStrings")) && !readSharedStrings(rel.second))
            return false;
        if (rel.first.endsWith(QLatin1String("/styles")) && !readStyles(rel.second))
            return false;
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
    if (xml.hasError())
        return refuse(Damaged, QCoreApplication::translate("XlsxReader", "die Arbeitsmappe ist beschädigt: %1").arg(xml.errorString()));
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
                xml.raiseError(QCoreApplication::translate("XlsxReader", "ein Wert hat mehr als %1 Zeichen").arg(maxValueCharacters));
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

bool XlsxReader::readSharedStrings(const QString &path)
{
    const EntryRead read = parseEntry(path, [this](QXmlStreamReader &xml) {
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
    return read == EntryRead::Read || (read == EntryRead::Missing && refuseMissingPart(path));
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

bool XlsxReader::readStyles(const QString &path)
{
    QByteArray data;
    const EntryRead read = readEntry(path, data);
    if (read != EntryRead::Read)
        return read == EntryRead::Missing && refuseMissingPart(path);
    m_numberFormats.clear();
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
            m_numberFormats.declare(attribute(xml, "numFmtId").toInt(), attribute(xml, "formatCode"));
        } else if (xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = true;
        } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
            m_styleKinds.append(m_numberFormats.kindOf(attribute(xml, "numFmtId").toInt()));
        }
    }
    if (xml.hasError())
        return refuse(Damaged, QCoreApplication::translate("XlsxReader", "der Teil %1 der Arbeitsmappe: %2").arg(path, xml.errorString()));
    return true;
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
        if (m_sheets.at(i).name != name)
            continue;
        if (i != m_current) {
            if (m_current >= 0)
                swapSelected(m_parked[size_t(m_current)]);
            swapSelected(m_parked[size_t(i)]);
            m_current = i;
        }
        return true;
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

// Reads the sheet's cells into the selected ones, which are empty. A sheet
// of another kind (a chart, a dialog) holds no cells; a sheet without a
// part of its own is damaged.
bool XlsxReader::loadSheet(int index)
{
    const Sheet &sheet = m_sheets.at(index);
    if (sheet.path.isEmpty())
        return refuse(Damaged, QCoreApplication::translate("XlsxReader", "das Blatt hat keinen Teil in der Arbeitsmappe"));
    if (!sheet.isWorksheet)
        return true;
    const EntryRead read = parseEntry(sheet.path, [this](QXmlStreamReader &xml) {
        int rowNumber = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("row"))
                readRow(xml, rowNumber);
        }
    });
    if (read == EntryRead::Missing)
        return refuseMissingPart(sheet.path);
    if (read == EntryRead::Failed)
        return false;
    if (!std::is_sorted(m_cells.begin(), m_cells.end(), inSheetOrder))
        std::stable_sort(m_cells.begin(), m_cells.end(), inSheetOrder);
    m_cellText.squeeze();
    return true;
}

// A row or cell without a reference follows the one before it; one beyond
// the last row or column a sheet has ends the sheet as damaged instead of
// wrapping round onto another cell.
void XlsxReader::readRow(QXmlStreamReader &xml, int &rowNumber)
{
    const QString given = attribute(xml, "r");
    bool isNumber = true;
    rowNumber = given.isEmpty() ? rowNumber + 1 : given.toInt(&isNumber);
    if (!isNumber || rowNumber < 1 || rowNumber > maxRows) {
        xml.raiseError(QCoreApplication::translate("XlsxReader", "die Zeile %1 liegt außerhalb des Blattes").arg(given.isEmpty() ? QString::number(rowNumber) : given));
        return;
    }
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
        xml.raiseError(QCoreApplication::translate("XlsxReader", "der Zellbezug %1 liegt außerhalb des Blattes").arg(ref));
        return;
    }
    if (column > maxColumns) {
        xml.raiseError(QCoreApplication::translate("XlsxReader", "die Zeile %1 hat mehr als %2 Zellen").arg(row).arg(maxColumns));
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
        bool isIndex = false;
        const int index = value.toInt(&isIndex);
        if (!isIndex || index < 0 || size_t(index) >= m_sharedEnds.size()) {
            xml.raiseError(QCoreApplication::translate("XlsxReader", "die Zelle %1 verweist auf den gemeinsamen Text %2, den es nicht gibt").arg(ref, value));
            return;
        }
        cell.index = quint32(index);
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

