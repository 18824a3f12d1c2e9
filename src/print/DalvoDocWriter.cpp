/*
 * Drives the hooks through a recursive descent. write() brackets the walk with begin() and end();
 * writeFrame() sends tables to writeTable() and plain blocks to writeBlock(), and cells lead back
 * to writeFrame() for whatever frames they contain. Hooks find the document in m_document, which
 * is set only during a walk.
 */
#include "print/DalvoDocWriter.h"

#include <QDebug>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>

DalvoDocWriter::DalvoDocWriter() = default;

bool DalvoDocWriter::write(const QString &name, QTextDocument *document)
{
    if (!document)
        return false;
    qDebug() << "document size:" << document->pageSize();
    m_document = document;
    // Taken before begin(), so formats that the hooks add later are not in this list.
    m_formats = document->allFormats();
    m_tableFormat.setObjectType(QTextFormat::NoObject);
    m_name = name;

    // When begin() refuses, neither the walk nor end() runs.
    bool ok = begin();
    if (ok) {
        writeFrame(document->rootFrame());
        ok = end();
    }
    if (!ok)
        qWarning("creting the document failed");
    m_document = nullptr;
    return ok;
}

void DalvoDocWriter::writeFrame(QTextFrame *frame)
{
    if (auto *table = qobject_cast<QTextTable *>(frame)) {
        writeTable(table);
        return;
    }
    // The parameter hides the hook of the same name, hence this->.
    this->frame(frame);
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            writeFrame(child);
            continue;
        }
        const QTextBlock block = it.currentBlock();
        // Compared for equality: a block asking for both breaks gets none.
        const int policy = block.blockFormat().intProperty(QTextFormat::PageBreakPolicy);
        if (policy == QTextFormat::PageBreak_AlwaysBefore)
            pageBreak();
        // A block without fragments calls no block hooks, yet its page breaks are still reported.
        writeBlock(block);
        if (policy == QTextFormat::PageBreak_AlwaysAfter)
            pageBreak();
    }
}

void DalvoDocWriter::writeTable(QTextTable *table)
{
    // Copied before tableBegin(), so changes that the hook makes to the table do not show up here.
    m_tableFormat = table->format();
    tableBegin(table);
    for (int row = 0; row < table->rows(); ++row) {
        rowBegin(table, row);
        const bool header = isHeaderRow(table, row);
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            // cellAt() returns the spanning cell for every position it covers. If the cell at (0,
            // 0) spans two columns, position (0, 1) yields column 0 and goes to spannedCell(). The
            // header flag belongs to the row being visited, not to the row where the cell starts.
            if (cell.row() == row && cell.column() == column)
                writeCell(cell, header);
            else
                spannedCell(cell, header);
        }
        rowEnd(table, row);
    }
    tableEnd();
    m_tableFormat.setObjectType(QTextFormat::NoObject);
}

void DalvoDocWriter::writeCell(const QTextTableCell &cell, bool header)
{
    if (!cell.isValid())
        return;
    cellBegin(cell, header);
    // Page break policies of blocks directly in a cell are not reported; only writeFrame() looks
    // at them.
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame())
            writeFrame(child);
        else
            writeBlock(it.currentBlock());
    }
    cellEnd(header);
}

void DalvoDocWriter::writeBlock(const QTextBlock &block)
{
    QTextBlock::iterator it = block.begin();
    if (it.atEnd())
        return;
    blockBegin(block);
    while (!it.atEnd()) {
        const QTextFragment current = it.fragment();
        // Advanced before the hook runs, so that atEnd() tells whether this fragment is the last.
        // Text followed by an image is not.
        ++it;
        if (!current.isValid())
            continue;
        const QTextImageFormat format = current.charFormat().toImageFormat();
        if (format.isImageFormat())
            image(format);
        else
            fragment(current, it.atEnd());
    }
    blockEnd(block);
}

bool DalvoDocWriter::isHeaderRow(const QTextTable *table, int row)
{
    return table && row < table->format().headerRowCount();
}

bool DalvoDocWriter::begin() { return true; }
bool DalvoDocWriter::end() { return true; }
void DalvoDocWriter::tableBegin(QTextTable *) {}
void DalvoDocWriter::tableEnd() {}
// Forwards to the simpler form; an override of this one that does not call it silences
// rowBegin(bool).
void DalvoDocWriter::rowBegin(QTextTable *table, int row) { rowBegin(isHeaderRow(table, row)); }
void DalvoDocWriter::rowBegin(bool) {}
void DalvoDocWriter::rowEnd(QTextTable *table, int row) { rowEnd(isHeaderRow(table, row)); }
void DalvoDocWriter::rowEnd(bool) {}
void DalvoDocWriter::cellBegin(const QTextTableCell &, bool) {}
void DalvoDocWriter::cellEnd(bool) {}
void DalvoDocWriter::spannedCell(const QTextTableCell &, bool) {}
void DalvoDocWriter::frame(QTextFrame *) {}
void DalvoDocWriter::blockBegin(const QTextBlock &) {}
void DalvoDocWriter::blockEnd(const QTextBlock &) {}
void DalvoDocWriter::pageBreak() {}
void DalvoDocWriter::image(const QTextImageFormat &) {}
void DalvoDocWriter::fragment(const QTextFragment &, bool) {}
