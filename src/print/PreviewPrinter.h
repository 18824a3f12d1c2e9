#pragma once
// A printer at screen resolution whose pages are recorded as pictures instead
// of printed; the picture export of the print preview paints on it.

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
    QPreviewPaintEngine *previewEngine() const { return m_engine; }
    // All recorded pages one below the other on white, each page as large as
    // the printer's page; a null pixmap when nothing was recorded.
    QPixmap stackedPages() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QPreviewPaintEngine *m_engine;
};
