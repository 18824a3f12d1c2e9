#pragma once
// A printer at screen resolution whose pages are recorded as pictures instead
// of printed; the print preview shows them and its picture export stacks
// them. It records only the pages of its window: a document asks
// drawsPage() before it draws a page, and skips the drawing of one that
// goes nowhere, but still starts it, so that the pages are counted.

#include <QList>
#include <QPrinter>

class QPicture;
class QPixmap;
class QPreviewPaintEngine;

class PreviewPrinter : public QPrinter
{
public:
    PreviewPrinter();
    ~PreviewPrinter() override;

    QPaintEngine *paintEngine() const override;
    bool newPage() override;

    // The recorded pages, first page first; owned by the printer's engine.
    QList<const QPicture *> pages() const;
    // Records the pages from first to last (counted from 1) of the next
    // paint; all pages until this is set.
    void setRecordedPages(int first, int last);
    int firstRecordedPage() const;
    // The pages of the document painted last, recorded or not.
    int pageCount() const;
    // Whether the drawing of the page (counted from 1) goes anywhere on the
    // device: always, unless the device is a preview printer that does not
    // record it.
    static bool drawsPage(const QPaintDevice *device, int page);
    QPreviewPaintEngine *previewEngine() const { return m_engine; }
    // All recorded pages one below the other on white, each page as large as
    // the printer's page; a null pixmap when nothing was recorded.
    QPixmap stackedPages() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QPreviewPaintEngine *m_engine;
};
