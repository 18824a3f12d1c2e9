#pragma once
// The page view of the print preview: one page at a time on grey, at a zoom
// factor (1 shows the page as large as it is on paper) or fitted to the
// view's width or to the whole view. It holds no pages: it asks its source
// for the page it is to show, so that only the pages looked at need to be
// painted and kept.

#include <QAbstractScrollArea>
#include <QRect>
#include <QSize>

#include <functional>

class QPicture;

class PreviewPageView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // The recorded page (counted from 1), painted when it has to be; null
    // when it cannot be shown. It stays valid until the source is asked
    // for another page.
    using PageSource = std::function<const QPicture *(int page)>;

    explicit PreviewPageView(QWidget *parent = nullptr);

    void setPageSource(const PageSource &source) { m_source = source; }
    // The number of pages, the paper and the printable area on it in the
    // pages' pixels, and their resolution; the current page goes back to 1.
    void setPages(int count, const QRect &paper, const QRect &printable, int resolution);

    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_currentPage; }
    // Goes to the page when its source can show it; false otherwise.
    bool setCurrentPage(int page);

    double zoomFactor() const { return m_zoom; }
    void setZoomFactor(double factor);
    void zoomIn(double step);
    void zoomOut(double step);
    // The page's width fills the view, and keeps filling it as the view
    // changes size; likewise the whole page with fitInView.
    void fitToWidth();
    void fitInView();

signals:
    void previewChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum Fitting { NoFitting, FitWidth, FitPage };
    // Screen pixels per pixel of the pages.
    double scale() const;
    QSize shownSize() const;
    void applyFitting();
    void updateScrollBars();

    PageSource m_source;
    const QPicture *m_shown = nullptr;
    int m_pageCount = 0;
    int m_currentPage = 1;
    QRect m_paper;
    QRect m_printable;
    int m_resolution = 96;
    double m_zoom = 1.0;
    Fitting m_fitting = NoFitting;
};
