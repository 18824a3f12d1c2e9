#pragma once
// Prints a rich-text document on a printer page by page. A print job works on
// a clone: a first walk scales fonts, frames, tables and images from screen to
// printer resolution, a second walk, once the page size is known, moves
// tables that would start at the very end of a page or break within their
// first rows. Every page gets its part of the document at the top and a
// footer band with the date, the title and "page / pages" at the bottom.

#include "print/DalvoDocWriter.h"

#include <QCoreApplication>
#include <QList>
#include <QRect>
#include <QTextBlock>
#include <QTextFormat>

class QPagedPaintDevice;

class DalvoDocPrinter : public DalvoDocWriter
{
    Q_DECLARE_TR_FUNCTIONS(DalvoDocPrinter)

public:
    DalvoDocPrinter();
    ~DalvoDocPrinter() override;

    // Prints document on device (a QPrinter; its print range chooses the
    // pages, "selection" and "current page" print all). extra is not printed;
    // a non-empty title replaces the document's title in the footer. False,
    // with errorString(), when nothing could be printed.
    bool print(QPagedPaintDevice *device, const QTextDocument *document,
               const QTextDocument *extra = nullptr, const QString &title = QString());
    void clear();

    QString errorString() const { return m_errorString; }
    double scale() const { return m_scale; }
    QRect pageRect() const { return m_pageRect; }

protected:
    bool paintPages(QPagedPaintDevice *device);

    bool begin() override;
    bool end() override;
    void tableBegin(QTextTable *table) override;
    void frame(QTextFrame *frame) override;
    void image(const QTextImageFormat &format) override;
    void blockBegin(const QTextBlock &block) override;

    double m_scale = 1.0;
    QRect m_pageRect;
    QTextDocument *m_bodyDocument = nullptr;
    QTextDocument *m_footerDocument = nullptr;
    bool m_scalePass = false;

private:
    struct InlineImage
    {
        int blockPosition;
        QTextImageFormat original;
        QTextImageFormat scaled;
    };

    void computeScale(const QPagedPaintDevice *device);
    void computePageRect(const QPagedPaintDevice *device);
    QString footerHtml(const QString &title) const;
    void moveTableOffPageEnd(QTextTable *table);
    QTextImageFormat scaledImage(const QTextImageFormat &format) const;
    void replaceFloatingImage(QTextFrame *anchor, const QTextImageFormat &format);
    void applyInlineImages();

    QString m_errorString;
    QTextBlock m_currentBlock;
    QList<InlineImage> m_inlineImages;
};
