#pragma once
// Walks a rich-text document in document order (frames, tables with their
// rows and cells, blocks with their fragments and images) and calls one hook
// per element. The hooks do nothing here: a subclass overrides those it needs
// and starts a walk with write(). Hooks may change the document while it is
// walked; the walk reads row and column counts anew and uses the document's
// own iterators.

#include <QString>
#include <QTextFormat>
#include <QVector>

class QTextBlock;
class QTextDocument;
class QTextFragment;
class QTextFrame;
class QTextTable;
class QTextTableCell;

class DalvoDocWriter
{
public:
    DalvoDocWriter();
    virtual ~DalvoDocWriter() = default;

    // Walks the whole document: begin(), the root frame, end(). True when
    // both begin() and end() returned true; false for a null document.
    bool write(const QString &name, QTextDocument *document);

protected:
    virtual void writeBlock(const QTextBlock &block);
    virtual bool begin();
    virtual bool end();
    virtual void tableBegin(QTextTable *table);
    virtual void tableEnd();
    virtual void rowBegin(QTextTable *table, int row);
    virtual void rowBegin(bool header);
    virtual void rowEnd(QTextTable *table, int row);
    virtual void rowEnd(bool header);
    virtual void cellBegin(const QTextTableCell &cell, bool header);
    virtual void cellEnd(bool header);
    // A grid position covered by another cell's span, with that cell.
    virtual void spannedCell(const QTextTableCell &cell, bool header);
    // Every frame that is not a table, the root frame first.
    virtual void frame(QTextFrame *frame);
    virtual void blockBegin(const QTextBlock &block);
    virtual void blockEnd(const QTextBlock &block);
    virtual void pageBreak();
    // A copy of the image's format; changing it does not change the document.
    virtual void image(const QTextImageFormat &format);
    virtual void fragment(const QTextFragment &fragment, bool last);

    void writeFrame(QTextFrame *frame);
    void writeTable(QTextTable *table);
    void writeCell(const QTextTableCell &cell, bool header);

    QString m_name;
    QVector<QTextFormat> m_formats;
    QTextTableFormat m_tableFormat;
    QTextDocument *m_document = nullptr;

private:
    static bool isHeaderRow(const QTextTable *table, int row);
};
