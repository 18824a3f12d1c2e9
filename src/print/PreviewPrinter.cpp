/*
 * Lets a document paint as if onto a printer while a preview engine of its own keeps the pages as
 * pictures. Before a paint the owner sets the window, the starting record and where to note page
 * starts; during it the document asks the static functions with whatever device it was given. For
 * any other device these answer as for a plain full print, so documents need no case of their own
 * for the preview.
 */
#include "print/PreviewPrinter.h"

#include "print/QPreviewPaintEngine.h"

#include "files/LongWork.h"

#include <QPainter>
#include <QPicture>
#include <QImage>

#include <algorithm>

void PageStarts::note(int page, int record)
{
    // Keeps the pages strictly rising, which the search in before() relies on. Noting page 1 with
    // record 0, page 1 with record 1 and page 3 with record 5 leaves 1 with 0 and 3 with 5.
    if (!m_pages.isEmpty() && page <= m_pages.constLast())
        return;
    m_pages.append(page);
    m_records.append(record);
}

bool PageStarts::before(int page, int *startPage, int *record) const
{
    // Finds the first noted page after the wanted one; the entry before it is the answer. With
    // pages 1, 3 and 6 noted, page 5 gives page 3.
    const auto after = std::upper_bound(m_pages.cbegin(), m_pages.cend(), page);
    if (after == m_pages.cbegin())
        return false;
    const int index = int(after - m_pages.cbegin()) - 1;
    *startPage = m_pages.at(index);
    *record = m_records.at(index);
    return true;
}

void PageStarts::clear()
{
    m_pages.clear();
    m_records.clear();
}

PreviewPrinter::PreviewPrinter()
    : QPrinter(QPrinter::ScreenResolution)
    , m_engine(new QPreviewPaintEngine)
{
    m_engine->setProxies(printEngine());
}

PreviewPrinter::~PreviewPrinter()
{
    delete m_engine;
}

QPaintEngine *PreviewPrinter::paintEngine() const
{
    return m_engine;
}

int PreviewPrinter::metric(PaintDeviceMetric metric) const
{
    return m_engine->metric(metric);
}

bool PreviewPrinter::newPage()
{
    return m_engine->newPage();
}

QList<const QPicture *> PreviewPrinter::pages() const
{
    return m_engine->pages();
}

void PreviewPrinter::setRecordedPages(int first, int last)
{
    m_engine->setRecordedPages(first, last);
}

int PreviewPrinter::firstRecordedPage() const
{
    return m_engine->firstRecordedPage();
}

int PreviewPrinter::pageCount() const
{
    return m_engine->pageCount();
}

void PreviewPrinter::resumeAt(int page, int record)
{
    m_engine->setFirstPage(page);
    m_firstRecord = record;
}

void PreviewPrinter::endAfterRecorded()
{
    m_endsAfterRecorded = true;
}

namespace {

const PreviewPrinter *previewOf(const QPaintDevice *device)
{
    // A null device is no preview and gets the answers of a plain printer.
    return device && device->devType() == QInternal::Printer ? dynamic_cast<const PreviewPrinter *>(device)
                                                             : nullptr;
}

} // namespace

int PreviewPrinter::firstRecord(const QPaintDevice *device, int *pagesBefore)
{
    const PreviewPrinter *preview = previewOf(device);
    *pagesBefore = preview ? preview->m_engine->firstPage() - 1 : 0;
    // After resumeAt(9, 40) this gives record 40 with 8 pages before it.
    return preview ? preview->m_firstRecord : 0;
}

int PreviewPrinter::firstPage(const QPaintDevice *device)
{
    const PreviewPrinter *preview = previewOf(device);
    return preview ? preview->m_engine->firstPage() : 1;
}

void PreviewPrinter::noteStart(const QPaintDevice *device, int page, int record)
{
    const PreviewPrinter *preview = previewOf(device);
    if (preview && preview->m_starts)
        preview->m_starts->note(page, record);
}

bool PreviewPrinter::endsBefore(const QPaintDevice *device, int page)
{
    const PreviewPrinter *preview = previewOf(device);
    // With page 12 the last recorded, page 13 may be dropped but not page 12, and only once
    // endAfterRecorded() was called. Until then the document runs to its end and pageCount()
    // covers all of it.
    return preview && preview->m_endsAfterRecorded && page > preview->m_engine->lastRecordedPage();
}

bool PreviewPrinter::drawsPage(const QPaintDevice *device, int page)
{
    const auto *preview = dynamic_cast<const PreviewPrinter *>(device);
    return !preview || preview->m_engine->records(page);
}

QImage PreviewPrinter::stackedPages(LongWork *work) const
{
    const QList<const QPicture *> recorded = pages();
    const int w = width();
    const int h = height();
    // Without pages or a page size there is nothing to stack.
    if (recorded.isEmpty() || w <= 0 || h <= 0)
        return QImage();
    QImage result(w, recorded.size() * h, QImage::Format_RGB32);
    if (result.isNull())
        return QImage();
    QPainter painter(&result);
    // Each page's white in its own step: the memory of all pages is touched
    // first by the fill, which takes seconds for the largest picture.
    for (int i = 0; i < recorded.size(); ++i) {
        // A stop drops the partly filled image, so the caller gets a null image rather than
        // missing pages.
        if (work && !work->step())
            return QImage();
        painter.fillRect(0, i * h, w, h, Qt::white);
        painter.drawPicture(0, i * h, *recorded.at(i));
    }
    return result;
}
