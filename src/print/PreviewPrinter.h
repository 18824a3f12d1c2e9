#pragma once
// A printer whose pages are recorded as pictures instead of printed; the
// print preview shows them and its picture export stacks them. It records
// only the pages of its window: a document asks drawsPage() before it draws
// a page, and skips the drawing of one that goes nowhere, but still starts
// it, so that the pages are counted.
//
// A document that can start at any of its records (a score sheet, an entry
// of the entry form) notes, as it begins a page with one, which record that
// is (PageStarts). Once the preview knows them, a window of pages is painted
// from the record that begins its first page and ends after its last page:
// paging costs the pages looked at, not the document.

#include <QList>
#include <QPrinter>
#include <QVector>

class LongWork;
class QImage;
class QPicture;
class QPreviewPaintEngine;

// The records that begin the pages of a document, page by page.
class PageStarts
{
public:
    // The record begins the page (counted from 1); pages are noted in
    // their order, a page noted again keeps its first record.
    void note(int page, int record);
    // The last noted page at or before page and its record; false when no
    // page up to there was noted.
    bool before(int page, int *startPage, int *record) const;
    bool isEmpty() const { return m_pages.isEmpty(); }
    void clear();

private:
    QVector<int> m_pages;
    QVector<int> m_records;
};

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
    // The pages of the document painted last, recorded or not; a paint that
    // started at a later page counts from there.
    int pageCount() const;
    // The next paint starts at page with record (a document that does not
    // ask where to start must not be given one), and may end after the last
    // recorded page; the records that begin pages are noted into starts
    // (borrowed; none when null).
    void resumeAt(int page, int record);
    void endAfterRecorded();
    void setPageStarts(PageStarts *starts) { m_starts = starts; }

    // The record a paint on device starts with, and the pages before it:
    // 0 and 0 unless the device is a preview printer told where to start.
    static int firstRecord(const QPaintDevice *device, int *pagesBefore);
    // The page of a paint on device that its painter began: a later page
    // is started with newPage().
    static int firstPage(const QPaintDevice *device);
    // Notes on a preview printer that the record begins the page.
    static void noteStart(const QPaintDevice *device, int page, int record);
    // Whether a paint on device may stop before the page: it is a preview
    // printer that records no page from there on and need not count them.
    static bool endsBefore(const QPaintDevice *device, int page);
    // Whether the drawing of the page (counted from 1) goes anywhere on the
    // device: always, unless the device is a preview printer that does not
    // record it.
    static bool drawsPage(const QPaintDevice *device, int page);
    QPreviewPaintEngine *previewEngine() const { return m_engine; }
    // All recorded pages one below the other on white, each page as large as
    // the printer's page, a page a step of work (when given); a null image
    // when nothing was recorded or the work was stopped.
    QImage stackedPages(LongWork *work = nullptr) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QPreviewPaintEngine *m_engine;
    PageStarts *m_starts = nullptr;
    int m_firstRecord = 0;
    bool m_endsAfterRecorded = false;
};
