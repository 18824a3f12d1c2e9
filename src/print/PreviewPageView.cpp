/*
 * Shows one recorded page at a time, scaled from the page's own pixels to the screen's, with a
 * grey margin around it. Each change of page, zoom or fitting settles its state first, then asks
 * for a repaint and emits previewChanged(), from which a listener can read the new values. The
 * picture drawn is borrowed from the page source, so it is fetched when the page changes and not
 * in paintEvent(). A fitting stays in force over resizes until a zoom factor is set.
 */
#include "print/PreviewPageView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPicture>
#include <QScrollBar>

#include <algorithm>

namespace {

// Grey around the page, as much on every side.
constexpr int Margin = 10;
constexpr double MinimumZoom = 0.01;
constexpr double MaximumZoom = 10.0;

} // namespace

PreviewPageView::PreviewPageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PreviewPageView::setPages(int count, const QRect &paper, const QRect &printable, int resolution)
{
    m_pageCount = count;
    m_currentPage = 1;
    m_paper = paper;
    m_printable = printable;
    // At least 1, since scale() and applyFitting() divide by it.
    m_resolution = qMax(1, resolution);
    m_shown = m_source && count > 0 ? m_source(1) : nullptr;
    applyFitting();
    viewport()->update();
    emit previewChanged();
}

bool PreviewPageView::setCurrentPage(int page)
{
    // The current page counts as reached and is not fetched again; a page outside 1 to the page
    // count is refused.
    if (page < 1 || page > m_pageCount || page == m_currentPage)
        return page == m_currentPage;
    // The source is asked before anything changes, so a page it cannot give leaves the current
    // number and picture in place.
    const QPicture *shown = m_source ? m_source(page) : nullptr;
    if (!shown)
        return false;
    m_shown = shown;
    m_currentPage = page;
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit previewChanged();
    return true;
}

double PreviewPageView::scale() const
{
    // At zoom 1, 96 screen dots per inch and pages of 1200, the scale is 0.08: paper 9921 pixels
    // wide takes 794 on the screen.
    return m_zoom * logicalDpiX() / m_resolution;
}

QSize PreviewPageView::shownSize() const
{
    return QSize(qRound(m_paper.width() * scale()), qRound(m_paper.height() * scale()));
}

void PreviewPageView::setZoomFactor(double factor)
{
    // Without this the next resize would fit the page again and undo the chosen zoom.
    m_fitting = NoFitting;
    m_zoom = std::clamp(factor, MinimumZoom, MaximumZoom);
    updateScrollBars();
    viewport()->update();
    emit previewChanged();
}

void PreviewPageView::zoomIn(double step)
{
    setZoomFactor(m_zoom * step);
}

void PreviewPageView::zoomOut(double step)
{
    setZoomFactor(m_zoom / step);
}

void PreviewPageView::fitToWidth()
{
    m_fitting = FitWidth;
    applyFitting();
}

void PreviewPageView::fitInView()
{
    m_fitting = FitPage;
    applyFitting();
}

void PreviewPageView::applyFitting()
{
    if (m_fitting != NoFitting && !m_paper.isEmpty()) {
        const double perPixel = double(logicalDpiX()) / m_resolution;
        // The room is measured as if no scroll bars were shown. Measured with them, the fit would
        // depend on bars that it makes appear or vanish itself.
        const QSize room = maximumViewportSize() - QSize(2 * Margin, 2 * Margin);
        const double width = double(room.width()) / (m_paper.width() * perPixel);
        const double height = double(room.height()) / (m_paper.height() * perPixel);
        // The whole page needs the smaller of the two factors: with 0.98 for the width and 0.7 for
        // the height, FitPage takes 0.7 and FitWidth 0.98.
        m_zoom = std::clamp(m_fitting == FitWidth ? width : std::min(width, height), MinimumZoom, MaximumZoom);
    }
    updateScrollBars();
    viewport()->update();
    emit previewChanged();
}

void PreviewPageView::updateScrollBars()
{
    const QSize needed = shownSize() + QSize(2 * Margin, 2 * Margin);
    const QSize shown = viewport()->size();
    horizontalScrollBar()->setRange(0, qMax(0, needed.width() - shown.width()));
    horizontalScrollBar()->setPageStep(shown.width());
    verticalScrollBar()->setRange(0, qMax(0, needed.height() - shown.height()));
    verticalScrollBar()->setPageStep(shown.height());
}

void PreviewPageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_fitting != NoFitting)
        applyFitting();
    else
        updateScrollBars();
}

void PreviewPageView::paintEvent(QPaintEvent *)
{
    if (m_pageCount == 0 || m_paper.isEmpty())
        return;
    QPainter painter(viewport());
    const QSize size = shownSize();
    // A page narrower than the view is centred, a wider one starts at the margin: 794 pixels in a
    // view of 1000 start at 103, in a view of 700 at 10.
    const int left = qMax(Margin, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    const int top = Margin - verticalScrollBar()->value();
    const QRect paper(left, top, size.width(), size.height());
    painter.fillRect(paper, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(paper.adjusted(0, 0, -1, -1));
    if (!m_shown)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(paper.topLeft());
    painter.scale(scale(), scale());
    // A picture's origin is the corner of the printable area, not of the paper. The shift comes
    // after the scaling because both rectangles are in page pixels.
    painter.translate(m_printable.topLeft() - m_paper.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), m_printable.size()));
    painter.drawPicture(0, 0, *m_shown);
}

void PreviewPageView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // Paging past either end needs no check here, setCurrentPage() refuses it.
    case Qt::Key_PageDown: setCurrentPage(m_currentPage + 1); break;
    case Qt::Key_PageUp: setCurrentPage(m_currentPage - 1); break;
    case Qt::Key_Home: setCurrentPage(1); break;
    case Qt::Key_End: setCurrentPage(m_pageCount); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
}
