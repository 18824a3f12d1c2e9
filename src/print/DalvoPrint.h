#pragma once
// The base of every document laid out page by page with a QPainter on a
// printer: it starts the device pages, honours the printer's page range and
// says where a page's drawing area lies.

#include <QObject>
#include <QRect>
#include <QRectF>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPrinter;

class DalvoPrint : public QObject
{
public:
    DalvoPrint();
    ~DalvoPrint() override;

    // Draws the whole document onto the painter; the base draws one page
    // through paintPage. page counts the pages started in this run.
    virtual void print(QPainter *painter, int *page);
    // Opens a painter on the device and prints the document onto it.
    virtual void printPage(QPagedPaintDevice *device, int *page);
    virtual void paintPage(QRect viewport);

    // Prepares the next page and gives its drawing area. Pages outside the
    // printer's page range are laid out but not drawn.
    bool newPage(int *page, QRect *viewport);
    void finish();
    // Ends a run: the given painter gets back the state it came with, and a
    // printer of the object's own is closed.
    void finishIfOwned();

protected:
    QPainter *painter = nullptr;
    bool ownsPrinter = false;
    QPainter *givenPainter = nullptr;
    QPrinter *printer = nullptr;

private:
    void skipPage(bool skip);
    bool openOwnPrinter();
    void restorePainter();

    bool m_skipping = false;
    bool m_saved = false;
};

// Counts the next page of a run on the device and starts a device page for
// it when the page lies in the printer's page range and is not the first one
// of the range. False for a page outside the range, which must leave no
// trace, for a page whose drawing goes nowhere (a preview that does not
// record it) and for a device page the printer refused.
bool startRunPage(QPaintDevice *device, int *page);

// The drawing area of one page of a paged device, at least 5 mm from every
// paper edge, in device pixels relative to the printable area.
QRect pageViewport(QPagedPaintDevice *device);
// The drawing area of one printer page, at least 0.25 inch from every paper
// edge, in device pixels relative to the printable area.
QRectF printerPageRect(QPrinter *printer);
