#pragma once
// The picture field of a club: shows the logo scaled into a small square,
// takes a new one from a file dialog (a click on the picture), a drop
// (picture data, a local picture file or a URL of one) or the clipboard,
// gives it away by dragging it out as PNG or copying it, and can remove it.
// Every change of the picture is announced once by logoChanged().

#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QWidget>

class QLabel;
class QMenu;
class QMimeData;

class LogoInput : public QWidget
{
    Q_OBJECT

public:
    LogoInput(QWidget *parent, const QSize &size, bool buttons);

    void setDisplaySize(const QSize &size);
    // Largest logo kept; larger pictures are scaled down when they come in.
    void setMaxSize(const QSize &size);
    void setPixmap(const QPixmap &pixmap);
    void loadFromData(const QByteArray &bytes);
    // The logo in that format (PNG when none is given); empty without a logo.
    QByteArray data(const char *format = nullptr) const;
    const QPixmap &pixmap() const { return m_logo; }
    const QLabel *view() const { return m_view; }

    // What a drag may bring: a picture, or a local file that exists.
    static bool acceptsMime(const QMimeData *mime);
    // Takes the first picture the mime data yields; false when none loads.
    bool takeMime(const QMimeData *mime);
    // Fills the context menu: copy, paste and, with a logo, delete.
    void fillContextMenu(QMenu *menu);
    void copyToClipboard();
    void pasteFromClipboard();

signals:
    void logoChanged(QPixmap pixmap);

public slots:
    void removeLogo();
    void loadLogo();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createView();
    void createButtons();
    void updateView();
    bool takeImageData(const QMimeData *mime);
    bool takeFile(const QString &path);
    bool takeFormats(const QMimeData *mime);
    void startLogoDrag();

    QSize m_displaySize;
    QSize m_maxSize{-1, -1};
    QPixmap m_logo;
    QLabel *m_view = nullptr;
    QPoint m_dragStart;
};
