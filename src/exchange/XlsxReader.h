#pragma once
// Reads Office Open XML workbooks (.xlsx): the zip container through QuaZip,
// the workbook, its relations, shared strings and styles through
// QXmlStreamReader. Every sheet's cells are read once, when the workbook is
// opened: a workbook is read whole or refused whole, however often its
// sheets are selected afterwards.
//
// The container is untrusted: every entry is inflated in pieces and the
// whole workbook may not inflate beyond inflateLimit bytes in total, so a
// small zip that expands to gigabytes is refused instead of filling memory;
// no token of a part may grow beyond maxTextBytes (XmlTokenGuard). A part
// that the workbook names but that is missing, cannot be unpacked or is no
// well-formed XML refuses the workbook; so does a cell outside the sheet's
// bounds.

#include "exchange/ExcelReader.h"
#include "exchange/SpreadsheetNumbers.h"
#include "exchange/XmlTokenGuard.h"

#include <QHash>
#include <QVector>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QuaZip;
class QXmlStreamReader;

// One cell of a sheet as read: a number with its kind, a shared string's or
// a cell text's index, or a boolean.
struct XlsxCell
{
    enum Kind : quint8 { Number, Date, DateTime, Time, SharedText, Text, IsoDate, Boolean };
    quint32 row;
    quint16 column;
    Kind kind;
    union {
        double number;
        quint32 index;
    };
};

class XlsxReader : public ExcelReader
{
public:
    static constexpr qint64 inflateLimit = 100 * 1024 * 1024;
    // The longest token of a part (a text, blanks between elements, a
    // comment, a tag): no cell holds that much.
    static constexpr qint64 maxTextBytes = 16 * 1024 * 1024;
    // What a part may spend beyond that, with room to spare over what real
    // workbooks hold. The tag with the most attributes a spreadsheet program
    // writes (a sheet's protection, a sheet view, the page setup) has about
    // twenty, namespace declarations included: 64 keep the stream reader's
    // comparison of each attribute with those before it cheap. Parts are
    // about ten levels deep; 256 is the default of a widely used XML parser.
    // A cell holds at most 32,767 characters in the programs that write
    // workbooks, however many runs of rich text carry them. The spreadsheet
    // programs that limit a workbook's sheets allow 10,000 at most, and a
    // part relates to its sheets and a few parts besides: 10,000 sheets, and
    // as many relationships of one part. Parts declare
    // no entities (the container's rules forbid a DOCTYPE); all references
    // to those of a part may stand for no more than its longest token. A
    // workbook beyond any of these is refused (BeyondLimit).
    static constexpr int maxAttributes = 64;
    static constexpr int maxDepth = 256;
    static constexpr int maxValueCharacters = 32767;
    static constexpr int maxSheets = 10000;
    static constexpr qint64 maxEntityCharacters = maxTextBytes;
    static XmlTokenGuard::Limits guardLimits() { return {maxTextBytes, maxAttributes, maxDepth, maxEntityCharacters}; }

    XlsxReader();
    ~XlsxReader() override;

    bool open(const QString &path) override;
    // Reads the workbook from a device that stays open while the reader is.
    bool open(QIODevice *device);
    void close() override;
    int sheetCount() override;
    QStringList sheetNames() override;
    QString currentSheetName() override;
    bool selectSheet(int index) override;
    bool selectSheet(const QString &name) override;
    int rowCount() override;
    int columnCount() override;
    QVariant cellValue(int row, int column) override;

    // What kept the last open from reading the workbook.
    enum Failure { NoFailure, Unreadable, NotWorkbook, Damaged, TooLarge, TextTooLong, BeyondLimit };

    // Of a workbook BeyondLimit, the reason in a sentence for its user.
    QString errorString() const { return m_error; }
    Failure failure() const { return m_failure; }
    // The sheet whose part refused the workbook; empty when another part did.
    QString failedSheet() const { return m_failedSheet; }
    bool isDate1904() const { return m_date1904; }
    // The custom number formats the workbook declares, each read once.
    const NumberFormats &numberFormats() const { return m_numberFormats; }

private:
    struct Sheet
    {
        QString name;
        QString path;
        bool isWorksheet = false;
    };
    // The cells of a sheet as loadSheet reads them (see m_cells).
    struct SheetCells
    {
        std::deque<XlsxCell> cells;
        QString text;
        std::vector<quint32> textEnds;
        int rows = 0;
        int columns = 0;
    };
    enum class EntryRead { Read, Missing, Failed };

    bool openZip(QIODevice *device);
    EntryRead readEntry(const QString &path, QByteArray &data);
    EntryRead parseEntry(const QString &path, const std::function<void(QXmlStreamReader &)> &parse);
    bool refuse(Failure failure, const QString &error);
    bool refuseMissingPart(const QString &path);
    bool loadSheets();
    void swapSelected(SheetCells &other);
    QString workbookPath();
    static QString textTooLongError();
    void failGuard(XmlTokenGuard::Refusal refusal);
    void failTooManySheets();
    bool readWorkbook(const QString &path);
    QHash<QString, QPair<QString, QString>> readRelations(const QString &partPath);
    bool readSharedStrings(const QString &path);
    QString sharedString(quint32 index) const;
    bool readStyles(const QString &path);
    bool loadSheet(int index);
    void readRow(QXmlStreamReader &xml, int &rowNumber);
    void readCell(QXmlStreamReader &xml, int rowNumber, int &columnNumber);
    QVariant valueOf(const struct XlsxCell &cell) const;
    quint32 keepText(const QString &text);
    QString readText(QXmlStreamReader &xml);

    std::unique_ptr<QIODevice> m_file;
    std::unique_ptr<QuaZip> m_zip;
    QVector<Sheet> m_sheets;
    // The short shared strings one after another, and where each ends:
    // millions of empty ones cost four bytes each. A longer one is kept on
    // its own (with its index, in order) and ends where the one before it
    // ended: a cell gives it without a copy, however often it is read.
    QString m_sharedText;
    std::vector<quint32> m_sharedEnds;
    std::vector<std::pair<quint32, QString>> m_longShared;
    NumberFormats m_numberFormats;
    QVector<NumberKind> m_styleKinds;
    bool m_date1904 = false;
    int m_activeSheet = 0;
    qint64 m_inflated = 0;
    // The part being parsed held a value longer than maxValueCharacters.
    bool m_valueTooLong = false;
    QString m_error;
    Failure m_failure = NoFailure;
    QString m_failedSheet;

    int m_current = -1;
    // The cells of every sheet but the selected one, by the sheet's index.
    std::vector<SheetCells> m_parked;
    // The selected sheet's cells in sheet order, 16 bytes each: a value
    // becomes a QVariant only when it is asked for. Texts of the cells
    // (inline strings, formula texts, errors) lie one after another in
    // m_cellText, each ending where m_cellTextEnds says.
    std::deque<XlsxCell> m_cells;
    QString m_cellText;
    std::vector<quint32> m_cellTextEnds;
    int m_rows = 0;
    int m_columns = 0;
};
