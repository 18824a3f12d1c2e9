/*
 * Records what a painter draws as one QPicture per page. begin and newPage go through startPage,
 * which counts the page and, inside the recorded window, opens a painter on a new picture; state
 * changes and drawing are forwarded to that painter's engine. Outside the window m_pageEngine is
 * null and the calls are dropped. The pictures outlive end, so they can be read until the next
 * begin or abort. The window and the first page are to be set before begin, which already opens a
 * page.
 */
#include "print/QPreviewPaintEngine.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>

namespace {

void copyPainterState(const QPainter &from, QPainter *to)
{
    to->setPen(from.pen());
    to->setBrush(from.brush());
    to->setBrushOrigin(from.brushOrigin());
    to->setFont(from.font());
    to->setBackground(from.background());
    to->setBackgroundMode(from.backgroundMode());
    to->setRenderHints(from.renderHints());
    to->setOpacity(from.opacity());
    to->setCompositionMode(from.compositionMode());
    to->setLayoutDirection(from.layoutDirection());
    to->setWindow(from.window());
    to->setViewport(from.viewport());
    to->setViewTransformEnabled(from.viewTransformEnabled());
    to->setWorldTransform(from.worldTransform());
    to->setWorldMatrixEnabled(from.worldMatrixEnabled());
    // The clip comes last: clipPath is in logical coordinates, and setClipPath reads it through
    // the transformations set above.
    if (from.hasClipping())
        to->setClipPath(from.clipPath());
}

} // namespace

QPreviewPaintEngine::QPreviewPaintEngine()
    : QPaintEngine(QPaintEngine::PaintEngineFeatures(QPaintEngine::AllFeatures) & ~QPaintEngine::ObjectBoundingModeGradients)
{
}

QPreviewPaintEngine::~QPreviewPaintEngine()
{
    // The painter has to go before the picture it is painting on.
    delete m_pagePainter;
    deletePages();
}

void QPreviewPaintEngine::setProxies(QPrintEngine *printEngine)
{
    m_printEngine = printEngine;
}

// Entries count from the first recorded page: with pages 41 to 80 recorded, entry 0 is page 41 if
// the document began at or before it.
QList<const QPicture *> QPreviewPaintEngine::pages() const
{
    QList<const QPicture *> result;
    for (const QPicture *page : m_pages)
        result.append(page);
    return result;
}

// The window is never empty: 0 to 0 becomes page 1 alone, and 5 to 3 becomes page 5 alone.
void QPreviewPaintEngine::setRecordedPages(int first, int last)
{
    m_firstRecorded = qMax(1, first);
    m_lastRecorded = qMax(m_firstRecorded, last);
}

// May be called with no page open. The engine pointer belongs to the page's painter, so both are
// cleared together.
void QPreviewPaintEngine::endPagePainter()
{
    delete m_pagePainter; // completes the page's picture
    m_pagePainter = nullptr;
    m_pageEngine = nullptr;
}

void QPreviewPaintEngine::startPage()
{
    endPagePainter();
    const int number = ++m_pageCount;
    if (!records(number))
        return;
    auto *page = new QPicture;
    m_pagePainter = new QPainter(page);
    m_pageEngine = m_pagePainter->paintEngine();
    m_pages.append(page);
    // When the window leaves out the document's first page, no page receives the opener's state.
    if (m_opener && number == m_firstPage)
        copyPainterState(*m_opener, m_pagePainter);
}

void QPreviewPaintEngine::deletePages()
{
    qDeleteAll(m_pages);
    m_pages.clear();
}

bool QPreviewPaintEngine::begin(QPaintDevice *)
{
    endPagePainter();
    deletePages();
    // startPage counts up before it uses the number. A document starting at page 41 sets 40 here,
    // and after three pages the count is 43, the number of its last page.
    m_pageCount = m_firstPage - 1;
    // Has to be set before startPage, which copies this painter's state onto the first page.
    m_opener = painter();
    startPage();
    m_state = QPrinter::Active;
    qDebug("QPreviewPaintEngine::begin");
    return true;
}

bool QPreviewPaintEngine::end()
{
    qDebug("QPreviewPaintEngine::end %d picturs/pages present", int(m_pages.size()));
    endPagePainter();
    // The painter may be destroyed after this, so the pointer is not kept.
    m_opener = nullptr;
    m_state = QPrinter::Idle;
    return true;
}

bool QPreviewPaintEngine::newPage()
{
    if (m_state != QPrinter::Active)
        return false;
    startPage();
    return true;
}

// end closes the page painter before the pictures are deleted. It also sets the state to Idle, so
// Aborted has to be set after it.
bool QPreviewPaintEngine::abort()
{
    end();
    deletePages();
    m_state = QPrinter::Aborted;
    return true;
}

// A change made on an unrecorded page is not replayed on a later recorded one.
void QPreviewPaintEngine::updateState(const QPaintEngineState &state)
{
    if (m_pageEngine)
        m_pageEngine->updateState(state);
}

void QPreviewPaintEngine::drawPath(const QPainterPath &path)
{
    if (m_pageEngine)
        m_pageEngine->drawPath(path);
}

void QPreviewPaintEngine::drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode)
{
    if (m_pageEngine)
        m_pageEngine->drawPolygon(points, pointCount, mode);
}

void QPreviewPaintEngine::drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source)
{
    if (m_pageEngine)
        m_pageEngine->drawPixmap(rect, pixmap, source);
}

void QPreviewPaintEngine::drawTextItem(const QPointF &point, const QTextItem &textItem)
{
    if (m_pageEngine)
        m_pageEngine->drawTextItem(point, textItem);
}

void QPreviewPaintEngine::drawTiledPixmap(const QRectF &rect, const QPixmap &pixmap, const QPointF &offset)
{
    if (m_pageEngine)
        m_pageEngine->drawTiledPixmap(rect, pixmap, offset);
}

QPaintEngine::Type QPreviewPaintEngine::type() const
{
    return QPaintEngine::Picture;
}

// Without a print engine from setProxies, a property set is dropped, one read is an invalid
// QVariant and every metric is 0.
void QPreviewPaintEngine::setProperty(PrintEnginePropertyKey key, const QVariant &value)
{
    if (m_printEngine)
        m_printEngine->setProperty(key, value);
}

QVariant QPreviewPaintEngine::property(PrintEnginePropertyKey key) const
{
    return m_printEngine ? m_printEngine->property(key) : QVariant();
}

int QPreviewPaintEngine::metric(QPaintDevice::PaintDeviceMetric metric) const
{
    return m_printEngine ? m_printEngine->metric(metric) : 0;
}

// This is the state of the recording, not of the print engine behind it, on which no job is begun
// here.
QPrinter::PrinterState QPreviewPaintEngine::printerState() const
{
    return m_state;
}
