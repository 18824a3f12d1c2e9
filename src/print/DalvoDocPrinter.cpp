/*
 * Turns a screen-sized document into printer pages in two walks. print() settles scale and page
 * rectangle first, because the hooks of the first walk read both; paintPages() then lays out the
 * footer, gives the body the height that is left and starts the second walk. The hooks serve both
 * walks and tell them apart by m_scalePass: sizes change only while it is set, tables move only
 * while it is not. They reach the document through m_document, which write() sets for the length
 * of one walk.
 */
#include "print/DalvoDocPrinter.h"

#include "print/PreviewPrinter.h"

#include "files/Clock.h"
#include "files/RichText.h"

#include <QAbstractTextDocumentLayout>
#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

namespace {

const double MinimumMarginPt = 28.346456692913385; // 1 cm
const double TableRoomPercent = 10.0;
// A break in rows 0 to 2 moves the table; from row 3 on only the row moves.
const int RowsMovingTheTable = 3;

// Pages count from 0, and a y exactly on a page end belongs to the next page: 1000 at a height of
// 1000 gives 1. The height must not be zero.
int pageOf(double y, double pageHeight)
{
    return int(y / pageHeight);
}

void mergePageBreakAfter(QTextCursor cursor)
{
    QTextBlockFormat format;
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
    cursor.mergeBlockFormat(format);
}

// The pages to print: 0 means no limit on that side. Only a page range
// limits; every other range prints the whole document.
void printedRange(const QPagedPaintDevice *device, int *first, int *last)
{
    *first = *last = 0;
    const auto *printer = dynamic_cast<const QPrinter *>(device);
    if (printer && printer->printRange() == QPrinter::PageRange) {
        *first = printer->fromPage();
        *last = printer->toPage();
    }
}

} // namespace

DalvoDocPrinter::DalvoDocPrinter() = default;

DalvoDocPrinter::~DalvoDocPrinter()
{
    clear();
}

// Runs before every job and when one ends; the reset pointers make a repeated call harmless.
void DalvoDocPrinter::clear()
{
    delete m_bodyDocument;
    m_bodyDocument = nullptr;
    delete m_footerDocument;
    m_footerDocument = nullptr;
}

bool DalvoDocPrinter::print(QPagedPaintDevice *device, const QTextDocument *document,
                            const QTextDocument *extra, const QString &title)
{
    Q_UNUSED(extra)
    clear();
    m_errorString.clear();
    if (!device || !document) {
        m_errorString = tr("Es gibt nichts zu drucken.");
        return false;
    }
    computeScale(device);
    computePageRect(device);

    m_scalePass = true;
    // The hooks rewrite formats and images, so they get a clone and the caller's document stays
    // unchanged.
    m_bodyDocument = document->clone();
    m_bodyDocument->setBaseUrl(document->baseUrl());
    write(QStringLiteral("dummy"), m_bodyDocument);

    m_footerDocument = new QTextDocument;
    // A default style sheet affects only HTML set after it, so it comes before setHtml().
    m_footerDocument->setDefaultStyleSheet(QStringLiteral("a { text-decoration: none}"));
    // Needs the body clone to exist already: with an empty title the footer takes the one stored
    // in m_bodyDocument.
    m_footerDocument->setHtml(footerHtml(title));
    write(QStringLiteral("dummy"), m_footerDocument);

    return paintPages(device);
}

void DalvoDocPrinter::computeScale(const QPagedPaintDevice *device)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen 96 dpi is assumed; a 1200 dpi printer then gets a scale of 12.5.
    const double screenDpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    m_scale = device->logicalDpiX() / screenDpi;
    qDebug() << "scale:" << m_scale;
    qDebug() << "resolutions: " << screenDpi << device->logicalDpiX();
}

// The paper less at least 1 cm on every side, or less the printer's own
// margins where they are wider; relative to the paintable area.
void DalvoDocPrinter::computePageRect(const QPagedPaintDevice *device)
{
    const QPageLayout layout = device->pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Point);
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    const double left = std::max(paint.x(), MinimumMarginPt);
    const double top = std::max(paint.y(), MinimumMarginPt);
    const double right = std::max(full.width() - paint.x() - paint.width(), MinimumMarginPt);
    const double bottom = std::max(full.height() - paint.y() - paint.height(), MinimumMarginPt);
    const double dpi = device->logicalDpiX();
    // The painter's origin is the corner of the paintable area, so only the part of a margin
    // beyond the printer's own is an offset. With 10 pt kept by the printer at 600 dpi, x is
    // (28.35 - 10) / 72 * 600, cut to 152; with 40 pt kept it is 0.
    m_pageRect = QRect(int((left - paint.x()) / 72 * dpi), int((top - paint.y()) / 72 * dpi),
                       int((full.width() - left - right) / 72 * dpi),
                       int((full.height() - top - bottom) / 72 * dpi));
}

QString DalvoDocPrinter::footerHtml(const QString &title) const
{
    const QString text = title.isEmpty()
        ? m_bodyDocument->metaInformation(QTextDocument::DocumentTitle) : title;
    // The last cell stays empty because paintPages() paints the page number over the right end of
    // this band.
    return QStringLiteral("<table width=\"100%\" boder=\"0\"><tr><td width=\"9%\" valign=\"bottom\" style=\"white-space:nowrap\">")
        + Clock::today().toString(QStringLiteral("dd.MM.yyyy"))
        + QStringLiteral("</td><td align=\"center\" valign=\"bottom\">") + richTextValue(text)
        + QStringLiteral("</td><td width=\"7%\"></td></tr></table");
}

bool DalvoDocPrinter::paintPages(QPagedPaintDevice *device)
{
    int first = 0;
    int last = 0;
    printedRange(device, &first, &last);

    const double width = m_pageRect.width();
    double height = m_pageRect.height();
    // The footer is laid out at the full page size only to learn its height, which is then taken
    // from the body: a 9000 pixel page with a 150 pixel footer leaves 8850.
    m_footerDocument->setPageSize(QSizeF(width, height));
    const QSizeF footerSize = m_footerDocument->size();
    const QRect footerRect(0, 0, qRound(footerSize.width()), qRound(footerSize.height()));
    height -= footerSize.height();
    // Below one device pixel per page the page loop would never get through
    // the document.
    if (width < 1 || height < 1) {
        m_errorString = tr("Die Fußzeile lässt auf der Seite keinen Platz für den Text.");
        qWarning() << "DalvoDocPrinter: no room for the body, page" << m_pageRect << "footer" << footerSize;
        clear();
        return false;
    }

    // The page size has to be set before the second walk, since moveTableOffPageEnd() works with
    // the positions that this layout yields.
    m_bodyDocument->setPageSize(QSizeF(width, height));
    m_scalePass = false;
    write(QString(), m_bodyDocument);
    // Size and page count are read after the walk, because moved tables can make the document
    // longer.
    const QRectF documentRect(QPointF(0, 0), m_bodyDocument->size());
    const int pageCount = m_bodyDocument->pageCount();

    QPainter painter(device);
    if (!painter.isActive()) {
        m_errorString = tr("Der Drucker konnte nicht geöffnet werden.");
        clear();
        return false;
    }
    QRectF view(0, 0, width, height);
    int index = 0;
    for (int number = 1; view.intersects(documentRect); ++number) {
        ++index;
        const bool printed = (last == 0 || index <= last) && (first == 0 || index >= first);
        // drawsPage() only suppresses the drawing. The device page is still used up, because the
        // newPage() below depends on the range alone.
        const bool drawn = printed && PreviewPrinter::drawsPage(device, index);
        // The translations below add up, so each page starts from a fresh transform.
        painter.resetTransform();
        painter.translate(m_pageRect.x(), m_pageRect.y());
        painter.translate(0, height);
        if (drawn) {
            m_footerDocument->drawContents(&painter, footerRect);
            // The number is the page's place in the whole document: a range of 3 to 5 out of 10
            // starts with "3 / 10".
            painter.drawText(footerRect, Qt::AlignRight | Qt::AlignBottom,
                             QStringLiteral("%1 / %2").arg(number).arg(pageCount));
        }
        painter.translate(0, -height);
        // Shifts the document up until the part in view lies at the top of the page; on page 3
        // with a height of 8850 that is by 17700.
        painter.translate(0, -view.top());
        if (drawn)
            m_bodyDocument->drawContents(&painter, view);
        view.translate(0, height);
        // Asked after view has moved on, so no empty sheet follows the last page, even when the
        // range ends beyond the document. Pages before the range start no sheet either: with a
        // range from 3, page 3 goes on the sheet that the painter opened.
        if (printed && (index < last || last == 0) && view.intersects(documentRect))
            device->newPage();
    }
    clear();
    return true;
}

bool DalvoDocPrinter::begin()
{
    if (!m_scalePass)
        return true;
    QFont font = m_document->defaultFont();
    // A font set in pixels reports a point size of -1, so its pixel size is scaled instead.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * m_scale);
    else
        font.setPixelSize(qRound(font.pixelSize() * m_scale));
    m_document->setDefaultFont(font);
    m_document->setIndentWidth(m_document->indentWidth() * m_scale);

    QTextCursor cursor(m_document);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat noBottomMargin;
    noBottomMargin.setBottomMargin(0);
    cursor.mergeBlockFormat(noBottomMargin);
    m_inlineImages.clear();
    return true;
}

bool DalvoDocPrinter::end()
{
    // The last moment for the collected images: write() clears m_document right after end().
    if (m_scalePass)
        applyInlineImages();
    return true;
}

void DalvoDocPrinter::blockBegin(const QTextBlock &block)
{
    m_currentBlock = block;
}

// Handles tables too, called from tableBegin(). Percentage and variable lengths stay as they are,
// since they follow the page width by themselves.
void DalvoDocPrinter::frame(QTextFrame *frame)
{
    if (!m_scalePass)
        return;
    QTextFrameFormat format = frame->frameFormat();
    if (format.height().type() == QTextLength::FixedLength)
        format.setHeight(QTextLength(QTextLength::FixedLength, format.height().rawValue() * m_scale));
    if (format.width().type() == QTextLength::FixedLength)
        format.setWidth(QTextLength(QTextLength::FixedLength, format.width().rawValue() * m_scale));
    // Borders grow by a third of the scale only: a width of 1 becomes about 4.2 at 12.5.
    format.setBorder(format.border() * m_scale / 3);
    format.setLeftMargin(format.leftMargin() * m_scale);
    format.setRightMargin(format.rightMargin() * m_scale);
    format.setTopMargin(format.topMargin() * m_scale);
    format.setBottomMargin(format.bottomMargin() * m_scale);
    format.setPadding(format.padding() * m_scale);
    frame->setFrameFormat(format);
}

void DalvoDocPrinter::tableBegin(QTextTable *table)
{
    if (!m_scalePass) {
        moveTableOffPageEnd(table);
        return;
    }
    QTextTableFormat format = table->format();
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QBrush(QColor(QStringLiteral("black")), Qt::SolidPattern));
    format.setCellPadding(format.cellPadding() * m_scale);
    table->setFormat(format);
    // Has to follow setFormat(): frame() reads the table's format anew, while the copy above still
    // holds the unscaled lengths and would overwrite the scaled ones.
    frame(table);
}

// A table that starts in the last tenth of a page starts on the next one; a
// table broken by a page end within its first rows moves to the next page
// whole, a later break starts its row on a new page.
void DalvoDocPrinter::moveTableOffPageEnd(QTextTable *table)
{
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    const double pageHeight = m_document->pageSize().height();
    if (pageHeight <= 0)
        return;
    const QRectF bounds = layout->frameBoundingRect(table);
    const int startPage = pageOf(bounds.top(), pageHeight);
    if (startPage == pageOf(bounds.top() + bounds.height(), pageHeight))
        return;
    // At a page height of 1000, a table starting at 1930 is on page 1 with 70 left, which is 7
    // percent, so it gets a break before it.
    const double room = (startPage + 1) * pageHeight - bounds.top();
    if (room * 100 / pageHeight < TableRoomPercent) {
        QTextTableFormat format = table->format();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        table->setFormat(format);
    }
    // Each child's place is asked from the layout again, so breaks set above or in an earlier
    // round are already taken into account.
    for (QTextFrame::iterator it = table->begin(); !it.atEnd(); ++it) {
        QRectF child;
        int position;
        if (QTextFrame *childFrame = it.currentFrame()) {
            qDebug("is a frame");
            child = layout->frameBoundingRect(childFrame);
            position = childFrame->firstPosition();
        } else {
            child = layout->blockBoundingRect(it.currentBlock());
            position = it.currentBlock().position();
        }
        const int endPage = pageOf(child.top() + child.height(), pageHeight);
        if (pageOf(child.top(), pageHeight) == endPage)
            continue;
        QTextCursor cursor(m_document);
        cursor.setPosition(position);
        const int row = table->cellAt(cursor).row();
        qDebug("break inside: %5.3f / %5.3f \t\t %5.3f / %5.3f \tbottom: %5.3f  page: %d row: %d",
               child.x(), child.y(), child.width(), child.height(), pageHeight, endPage, row);
        if (row < RowsMovingTheTable) {
            qDebug("insert pagebreak before table");
            // The break goes to the block in front of the table: one step back from the first cell
            // leaves the table.
            QTextCursor before = table->firstCursorPosition();
            before.movePosition(QTextCursor::PreviousBlock, QTextCursor::MoveAnchor, 1);
            mergePageBreakAfter(before);
        } else {
            qDebug("add pagebreak to block");
            // Set at the start of the row and not at the child found, so that the cells of the row
            // stay together.
            mergePageBreakAfter(table->rowStart(cursor));
        }
    }
}

void DalvoDocPrinter::image(const QTextImageFormat &format)
{
    if (!m_scalePass)
        return;
    // A floating image is anchored in a frame of its own; an inline one has no such frame, and the
    // cast then gives null.
    QTextObject *anchor = m_document->objectForFormat(format);
    const QTextImageFormat scaled = scaledImage(format);
    if (auto *floating = qobject_cast<QTextFrame *>(anchor))
        replaceFloatingImage(floating, scaled);
    else
        m_inlineImages.append({m_currentBlock.position(), format, scaled});
}

QTextImageFormat DalvoDocPrinter::scaledImage(const QTextImageFormat &format) const
{
    QTextImageFormat result = format;
    const QString basePath = m_bodyDocument ? m_bodyDocument->baseUrl().toLocalFile() : QString();
    if (!basePath.isEmpty() && QDir::isRelativePath(result.name())) {
        // canonicalPath() is empty for a path that does not exist; the name then stays as it was.
        const QString canonical = QDir(basePath + QLatin1Char('/') + result.name()).canonicalPath();
        if (!canonical.isEmpty())
            result.setName(canonical);
    }

    double width = result.width();
    double height = result.height();
    if (width > 0 && height > 0) {
        width *= m_scale;
        height *= m_scale;
    } else {
        QImage picture;
        if (picture.load(result.name()) && !picture.isNull()) {
            qDebug("height: %f / %d  width: %f / %d", height, picture.height(), width, picture.width());
            // With one side given, the other follows the picture's proportions: a 400 x 200
            // picture with height 100 at scale 12.5 has k = 6.25 and becomes 2500 x 1250. With
            // neither given, the picture's own size is scaled.
            double k = m_scale;
            if (height > 0)
                k = m_scale * height / picture.height();
            else if (width > 0)
                k = m_scale * width / picture.width();
            height = picture.height() * k;
            width = picture.width() * k;
        }
    }
    if (height > m_pageRect.height() || width > m_pageRect.width()) {
        // The smaller factor makes both sides fit and keeps the proportions: 5000 x 3000 on a 4000
        // x 6000 page has k = 0.8 and becomes 4000 x 2400.
        const double k = std::min(m_pageRect.height() / height, m_pageRect.width() / width);
        height *= k;
        width *= k;
    }
    if (width > 0)
        result.setWidth(width);
    if (height > 0)
        result.setHeight(height);
    return result;
}

void DalvoDocPrinter::replaceFloatingImage(QTextFrame *anchor, const QTextImageFormat &format)
{
    // Read before the deletion below, which removes the character that the anchor belongs to.
    const auto position = QTextFrameFormat::Position(anchor->frameFormat().intProperty(QTextFormat::CssFloat));
    QTextCursor cursor = anchor->firstCursorPosition();
    cursor.deletePreviousChar();
    cursor.insertImage(format, position);
}

// Inline images are resized after the walk, so that the walk's own block
// iterator never sees its fragments change.
void DalvoDocPrinter::applyInlineImages()
{
    for (const InlineImage &change : qAsConst(m_inlineImages)) {
        const QTextBlock block = m_document->findBlock(change.blockPosition);
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat() != change.original)
                continue;
            QTextCursor cursor(m_document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(change.scaled);
            // One fragment per entry. Where a block holds the same image twice with text between,
            // there are two entries; once the first fragment carries its scaled format it no
            // longer matches, and the second entry finds the next one. Leaving the loop also keeps
            // the iterator from being used after the change.
            break;
        }
    }
    m_inlineImages.clear();
}
