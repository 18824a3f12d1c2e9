/*
 * Prints single pages on a painter that the caller supplies, or on a printer of its own when that
 * painter has no device yet. print() lets newPage() count the page, start it on the device and
 * save the painter's state, has paintPage() draw, and then undoes all of it through
 * finishIfOwned(). Pages outside the range are painted as well, under an empty clip. The functions
 * at the end work without the class: one decides about a page, two compute the area to draw in.
 */
#include "print/DalvoPrint.h"

#include "print/PreviewPrinter.h"

#include <QDebug>
#include <QPageLayout>
#include <QPainter>
#include <QPaintEngine>
#include <QPrinter>

namespace {

// In points, as pageViewport() calculates; quarterInch is in inches, as printerPageRect() does.
constexpr double fiveMillimetres = 14.173228346456693;
constexpr double quarterInch = 0.25;

// Guards the casts to QPrinter below; a null device gives false.
bool isPrinter(QPaintDevice *device)
{
    return device && device->devType() == QInternal::Printer;
}

} // namespace

DalvoPrint::DalvoPrint()
    : QObject(nullptr)
{
}

DalvoPrint::~DalvoPrint()
{
    finishIfOwned();
}

// page must not be null: it holds the number of the last page and is raised by one for each page
// started.
void DalvoPrint::print(QPainter *painter, int *page)
{
    givenPainter = painter;
    QRect viewport;
    if (newPage(page, &viewport))
        paintPage(viewport);
    finishIfOwned();
}

void DalvoPrint::printPage(QPagedPaintDevice *device, int *page)
{
    QPainter painter;
    if (!painter.begin(device)) {
        qWarning("DalvoPrint::printPage: the device cannot be painted on");
        return;
    }
    print(&painter, page);
    if (painter.isActive())
        painter.end();
}

void DalvoPrint::paintPage(QRect viewport)
{
    Q_UNUSED(viewport)
}

bool DalvoPrint::newPage(int *page, QRect *viewport)
{
    QPaintEngine *engine = givenPainter ? givenPainter->paintEngine() : nullptr;
    qDebug("DalvoPrint::newPage( page=%d device=%p PaintEngine=%p type=%d)", *page,
           static_cast<void *>(givenPainter ? givenPainter->device() : nullptr), static_cast<void *>(engine),
           engine ? int(engine->type()) : -1);
    painter = givenPainter;
    // A painter that has not been started has no device; only then is a printer opened here.
    if (!painter->device() && !openOwnPrinter())
        return false;
    // Saved once, however many pages follow, and before skipPage() can save on top of it.
    if (!m_saved) {
        painter->save();
        m_saved = true;
    }
    QPaintDevice *device = painter->device();
    // An own printer must stay in this field, because finish() deletes it from there.
    if (!ownsPrinter)
        printer = isPrinter(device) ? static_cast<QPrinter *>(device) : nullptr;
    auto *paged = dynamic_cast<QPagedPaintDevice *>(device);
    skipPage(!startRunPage(device, page));
    *viewport = paged ? pageViewport(paged) : QRect(0, 0, device->width(), device->height());
    return true;
}

// An empty clip keeps everything of a page outside the range off the device
// page that the next page in the range is drawn on.
void DalvoPrint::skipPage(bool skip)
{
    // Several skipped pages in a row share one save(), and the first page drawn again takes it
    // back, so the calls stay balanced.
    if (skip == m_skipping)
        return;
    m_skipping = skip;
    if (skip) {
        painter->save();
        painter->setClipRect(QRect());
    } else {
        painter->restore();
    }
}

void DalvoPrint::restorePainter()
{
    if (!m_saved)
        return;
    if (givenPainter->isActive()) {
        // The state saved for skipping lies on top of the one saved by newPage(), so it takes a
        // second restore() to get back to the caller's.
        if (m_skipping)
            givenPainter->restore();
        givenPainter->restore();
    }
    m_skipping = false;
    m_saved = false;
}

bool DalvoPrint::openOwnPrinter()
{
    printer = new QPrinter(QPrinter::HighResolution);
    ownsPrinter = true;
    if (givenPainter->begin(printer))
        return true;
    qWarning("DalvoPrint: the printer cannot be painted on");
    finish();
    return false;
}

// Deletes the printer, so it may run only while ownsPrinter is set. The painter has to end first,
// as its device must outlive it.
void DalvoPrint::finish()
{
    restorePainter();
    if (givenPainter && givenPainter->isActive())
        givenPainter->end();
    delete printer;
    printer = nullptr;
    ownsPrinter = false;
}

void DalvoPrint::finishIfOwned()
{
    if (ownsPrinter)
        finish();
    else
        restorePainter();
}

bool startRunPage(QPaintDevice *device, int *page)
{
    QPrinter *printer = isPrinter(device) ? static_cast<QPrinter *>(device) : nullptr;
    const int number = ++*page;
    const int from = printer ? printer->fromPage() : 0;
    const int to = printer ? printer->toPage() : 0;
    const bool inRange = (from <= 0 || number >= from) && (to <= 0 || number <= to);
    auto *paged = dynamic_cast<QPagedPaintDevice *>(device);
    // The first page of a run uses the page the device already offers. With a range of 3 to 5,
    // pages 1 and 2 are out of range, 3 is not above from, and 4 is the first that can call
    // newPage(). If that call fails, the page is skipped.
    if (paged && inRange && number > PreviewPrinter::firstPage(device) && number > from && !paged->newPage())
        return false;
    return inRange && PreviewPrinter::drawsPage(device, number);
}

QRect pageViewport(QPagedPaintDevice *device)
{
    const double dpi = device->logicalDpiX();
    const QPageLayout layout = device->pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Point);
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    const double left = qMax(paint.left(), fiveMillimetres);
    const double top = qMax(paint.top(), fiveMillimetres);
    const double right = qMax(full.width() - (paint.left() + paint.width()), fiveMillimetres);
    const double bottom = qMax(full.height() - (paint.top() + paint.height()), fiveMillimetres);
    // Relative to the paintable area: a printer margin of 10 pt at 300 dpi gives x = 4.17 / 72 *
    // 300, cut to 17, and a margin of 20 pt gives 0.
    return QRect(int((left - paint.left()) / 72.0 * dpi), int((top - paint.top()) / 72.0 * dpi),
                 int((full.width() - left - right) / 72.0 * dpi), int((full.height() - top - bottom) / 72.0 * dpi));
}

QRectF printerPageRect(QPrinter *printer)
{
    const int res = printer->resolution();
    const QPageLayout layout = printer->pageLayout();
    QRectF rect = layout.paintRectPixels(res);
    QRectF paper = layout.fullRect(QPageLayout::Inch);
    const QRectF paint = layout.paintRect(QPageLayout::Inch);
    // Turns the paper to match a printable area in landscape; the margins below would otherwise be
    // measured against the wrong sides.
    if (paint.width() > paint.height() && paper.height() > paper.width())
        paper = QRectF(paper.left(), paper.top(), paper.height(), paper.width());
    // The painter's origin is the corner of the printable area, so a margin
    // the printer already keeps moves nothing.
    rect.moveTopLeft(QPointF(0, 0));
    const double rightMargin = (paper.left() + paper.width()) - (paint.left() + paint.width());
    // Only what the printer's margin lacks is taken off: 0.1 inch at 600 dpi costs (0.25 - 0.1) *
    // 600 = 90 pixels.
    if (rightMargin < quarterInch)
        rect.setWidth(rect.width() - (quarterInch - rightMargin) * res);
    if (paint.left() < quarterInch) {
        rect.moveLeft((quarterInch - paint.left()) * res);
        // moveLeft() keeps the width, so without this the right edge would shift by the same
        // amount.
        rect.setWidth(rect.width() - (quarterInch - paint.left()) * res);
    }
    const double bottomMargin = (paper.top() + paper.height()) - (paint.top() + paint.height());
    if (bottomMargin < quarterInch)
        rect.setHeight(rect.height() - (quarterInch - bottomMargin) * res);
    if (paint.top() < quarterInch) {
        rect.moveTop((quarterInch - paint.top()) * res);
        // As with the left side, moveTop() keeps the height, so the bottom edge has to be drawn
        // back.
        rect.setHeight(rect.height() - (quarterInch - paint.top()) * res);
    }
    qDebug() << "printPreview" << rect << paint << paper;
    return rect;
}
