#pragma once
// The paint engine of the picture export's printer: it records every page as
// a picture in memory instead of printing it, and answers questions about
// properties and metrics with the printer's own print engine, so the document
// is laid out for the real page size. The first page starts with the state of
// the painter that opened the engine, every later page with a default state.
//
// It records only the pages of its window: the others are counted and their
// drawing goes nowhere, so that a recording costs memory by the pages it
// keeps, whatever the length of the document.

#include <QList>

#include <climits>
#include <QPaintEngine>
#include <QPrintEngine>

class QPainter;
class QPicture;

class QPreviewPaintEngine : public QPaintEngine, public QPrintEngine
{
public:
    QPreviewPaintEngine();
    ~QPreviewPaintEngine() override;

    // The engine that properties and metrics are passed to; borrowed.
    void setProxies(QPrintEngine *printEngine);
    // The recorded pages, first page first; owned by the engine and valid
    // until the next begin(), abort() or the engine's end.
    QList<const QPicture *> pages() const;
    // The pages from first to last (counted from 1) are recorded, the others
    // only counted; all of them until this is set.
    void setRecordedPages(int first, int last);
    // The number of the first recorded page, and of the last.
    int firstRecordedPage() const { return m_firstRecorded; }
    int lastRecordedPage() const { return m_lastRecorded; }
    // The page the next document begins with (1 unless it starts later).
    void setFirstPage(int page) { m_firstPage = qMax(1, page); }
    int firstPage() const { return m_firstPage; }
    // The pages of the last document painted, recorded or not.
    int pageCount() const { return m_pageCount; }
    // Whether the page (counted from 1) is recorded.
    bool records(int page) const { return page >= m_firstRecorded && page <= m_lastRecorded; }

    bool begin(QPaintDevice *device) override;
    bool end() override;
    void updateState(const QPaintEngineState &state) override;
    void drawPath(const QPainterPath &path) override;
    using QPaintEngine::drawPolygon;
    void drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source) override;
    void drawTextItem(const QPointF &point, const QTextItem &textItem) override;
    void drawTiledPixmap(const QRectF &rect, const QPixmap &pixmap, const QPointF &offset) override;
    Type type() const override;

    void setProperty(PrintEnginePropertyKey key, const QVariant &value) override;
    QVariant property(PrintEnginePropertyKey key) const override;
    bool newPage() override;
    bool abort() override;
    int metric(QPaintDevice::PaintDeviceMetric metric) const override;
    QPrinter::PrinterState printerState() const override;

private:
    // Starts the next page: recorded, or drawn into nothing.
    void startPage();
    void endPagePainter();
    void deletePages();

    QList<QPicture *> m_pages;
    QPaintEngine *m_pageEngine = nullptr;
    QPainter *m_pagePainter = nullptr;
    // The painter that opened the engine, while it is open.
    const QPainter *m_opener = nullptr;
    QPrinter::PrinterState m_state = QPrinter::Idle;
    QPrintEngine *m_printEngine = nullptr;
    int m_firstRecorded = 1;
    int m_lastRecorded = INT_MAX;
    int m_pageCount = 0;
    int m_firstPage = 1;
};
