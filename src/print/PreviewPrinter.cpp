#include "print/PreviewPrinter.h"

#include "print/QPreviewPaintEngine.h"

#include <QPainter>
#include <QPicture>
#include <QPixmap>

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

bool PreviewPrinter::drawsPage(const QPaintDevice *device, int page)
{
    const auto *preview = dynamic_cast<const PreviewPrinter *>(device);
    return !preview || preview->m_engine->records(page);
}

QPixmap PreviewPrinter::stackedPages() const
{
    const QList<const QPicture *> recorded = pages();
    const int w = width();
    const int h = height();
    if (recorded.isEmpty() || w <= 0 || h <= 0)
        return QPixmap();
    QPixmap result(w, recorded.size() * h);
    result.fill(Qt::white);
    QPainter painter(&result);
    for (int i = 0; i < recorded.size(); ++i)
        painter.drawPicture(0, i * h, *recorded.at(i));
    return result;
}
