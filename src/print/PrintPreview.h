#pragma once
// The modal print preview: shows a document page by page and prints it, or
// exports it as a PDF file or as one picture of all pages. It holds no
// document: whenever it needs pages it runs the paint it was built with,
// which paints the whole document onto the printer it is given. A paint
// whose reads fail says so; then nothing is printed, no file is written (an
// existing one stays as it was), the user is told why in one box, and a
// preview that cannot show its pages closes.
//
// The preview keeps only a window of the document's pages: it paints the
// document with the pages around the one looked at recorded and the others
// only counted, and paints it again when the user goes beyond the window.
// Its memory grows with the pages in the window, not with the document. A
// document that notes the records beginning its pages (PreviewPrinter) is
// painted again from the window's first page to its last only.
//
// The pages are laid out at the resolution of the printer the preview
// prints on, so that it shows the pages that will be printed.

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPicture;
class QPrinter;
class PreviewPageView;
class PageStarts;
class PreviewPrinter;
class QToolBar;
class PrinterDialog;

class PrintPreview : public QDialog
{
    Q_OBJECT

public:
    // Paints the whole document onto printer; false with the reason when a
    // read the pages depend on failed (a job on a real printer is aborted
    // before the painter ends).
    using Paint = std::function<bool(QPrinter *printer, QString *reason)>;

    explicit PrintPreview(const Paint &paint, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~PrintPreview() override;

    QPrinter *printer() const { return m_printer; }
    PreviewPageView *previewWidget() const { return m_preview; }
    // The pages kept at the moment.
    int recordedPages() const;

    void setVisible(bool visible) override;
    // Paints the first pages now rather than when first shown; false when
    // the preview has nothing to show (a read failed, which is told, or the
    // paint was stopped at its progress). Once only.
    bool prepare();

    // The pages a preview keeps at most, and those one picture holds.
    static constexpr int WindowPages = 40;
    static constexpr int MaxPicturePages = 50;

    // A picture name without suffix takes the one of the selected name
    // filter ("PNG ( *.png )" gives ".png").
    static QString pictureFileName(const QString &selected, const QString &nameFilter);

public slots:
    void previewChanged();
    void pageNumEdited();
    void navigate(QAction *action);
    void fit(QAction *action);
    void zoomIn();
    void zoomOut();
    void zoomFactorChanged();
    void selectPrinter();
    void pdf();
    void print();
    void picture();

protected:
    // The user's file choices, one function each, so that they can be
    // answered without a modal window (the printer is chosen through
    // PrinterDialog and its own runner).
    // The PDF file to write; empty when cancelled.
    virtual QString askPdfFileName(const QString &startPath);
    // The picture file chosen and the name filter selected with it; false
    // when cancelled.
    virtual bool askPictureFileName(QString *fileName, QString *nameFilter);

private:
    void buildUi();
    QToolBar *createToolBar();
    void addOutputActions(QToolBar *bar);
    void addNavigation(QToolBar *bar);
    void addZoom(QToolBar *bar);
    void addFitting(QToolBar *bar);
    void setUpPrinter();
    void createPreviewWidget();
    void setInitialSize();
    void updateNavigation();
    void updatePageCount();
    void updateZoomText();
    void uncheckFitting();
    // The page from the window, painting the window around it first when it
    // is not there; null when it could not be painted.
    const QPicture *pageAt(int page);
    // Paints the document with the window around the page recorded; false
    // with the reason (empty when the paint was stopped at its progress).
    bool recordWindow(int page, QString *reason);
    bool showFirstPages();
    // False with the reason when the pages could not be painted (painted
    // false) or the file not written; with an empty reason when the work
    // was stopped.
    bool writePicture(const QString &fileName, QString *error, bool *painted);

    Paint m_paint;
    bool m_closing = false;
    bool m_prepared = false;
    bool m_shows = false;
    bool m_painting = false;
    std::unique_ptr<PreviewPrinter> m_window;
    // The document's pages, known after the first paint, and the records
    // beginning them; the resolution they were laid out at.
    int m_pageTotal = 0;
    std::unique_ptr<PageStarts> m_starts;
    int m_laidOutAt = 0;
    bool m_ownsPrinter = false;
    QPrinter *m_printer = nullptr;
    PreviewPageView *m_preview = nullptr;
    PrinterDialog *m_printerDialog = nullptr;
    QLineEdit *m_pageNumber = nullptr;
    QLabel *m_pageCount = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QActionGroup *m_navigationGroup = nullptr;
    QAction *m_nextPage = nullptr;
    QAction *m_previousPage = nullptr;
    QActionGroup *m_fitGroup = nullptr;
    QAction *m_fitWidth = nullptr;
    QAction *m_fitPage = nullptr;
    QActionGroup *m_zoomGroup = nullptr;
    QAction *m_zoomIn = nullptr;
    QAction *m_zoomOut = nullptr;
};
