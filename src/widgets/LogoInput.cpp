/*
 * Keeps one full-size pixmap and mirrors it, scaled, in a label. Pictures from the dialog, a drop,
 * the clipboard or raw bytes all end in setPixmap(), the one place that changes m_logo: it shrinks
 * the picture to the size limit, redraws the label and emits logoChanged(). Bytes and files from
 * elsewhere are decoded by OutsidePicture before they get there. The mouse handlers share
 * m_dragStart: a press on the picture sets it, and while it is set a movement can become a drag
 * and a release opens the dialog.
 */
#include "widgets/LogoInput.h"

#include "files/OutsideFile.h"
#include "files/OutsidePicture.h"
#include "ui/BaseText.h"
#include "ui/IconById.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDebug>
#include <QDir>
#include <QDrag>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace {

QString localPath(const QUrl &url)
{
    // A URL that is not of the file scheme, such as a web address, gives an empty path here, which
    // isExistingFile() and takeFile() turn down.
    return url.toLocalFile().trimmed();
}

bool isExistingFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool namesImage(const QString &format)
{
    // Matches the word anywhere in the name, so "application/x-qt-image" counts too, which the
    // "image/" prefix test of offeredImage() passes over.
    return format.contains(QLatin1String("image"), Qt::CaseInsensitive);
}

// The picture the mime data holds. Another program offers its picture as
// the bytes of picture formats ("image/png" and the like), which Qt's own
// imageData() would decode in whatever format and size they come; they are
// read as pictures from outside. Only a picture offered without such bytes,
// one this program put there itself, is taken as it is.
QImage offeredImage(const QMimeData *mime)
{
    // Remembers that picture bytes were there even when none could be decoded; the result is then
    // a null image instead of Qt's own decoding.
    bool offered = false;
    for (const QString &format : mime->formats()) {
        if (!format.startsWith(QLatin1String("image/"), Qt::CaseInsensitive))
            continue;
        offered = true;
        // The first format that decodes wins, in the order the mime data lists them.
        const QImage image = OutsidePicture::read(mime->data(format));
        if (!image.isNull())
            return image;
    }
    return offered ? QImage() : qvariant_cast<QImage>(mime->imageData());
}

} // namespace

LogoInput::LogoInput(QWidget *parent, const QSize &size, bool buttons)
    : QWidget(parent), m_displaySize(size)
{
    // Given this widget as parent, the layout becomes the one layout() returns, which createView()
    // and createButtons() add to. The label must exist before setDisplaySize(), which resizes it.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    createView();
    setDisplaySize(size);
    if (buttons)
        createButtons();
    setAcceptDrops(true);
}

void LogoInput::createView()
{
    QPalette palette;
    const QBrush white(QColor(QStringLiteral("#FEFEFE")));
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Window, QPalette::Base})
        palette.setBrush(role, white);
    m_view = new QLabel(this);
    m_view->setPalette(palette);
    m_view->setAutoFillBackground(true);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setFrameStyle(QFrame::Panel);
    m_view->setLineWidth(1);
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setToolTip(tr("Bild per Drag&Drop oder über das Contextmenü einfügen"));
    layout()->addWidget(m_view);
}

void LogoInput::createButtons()
{
    // The cast holds because the constructor installs a QHBoxLayout before it calls this.
    auto *box = static_cast<QHBoxLayout *>(layout());
    box->addStretch(10);
    auto *open = new QPushButton(iconById(55), QString(), this);
    open->setToolTip(tr("Öffnet Dialog zur Dateiauswahl"));
    connect(open, &QPushButton::clicked, this, &LogoInput::loadLogo);
    box->addWidget(open);
    auto *remove = new QPushButton(iconById(5), QString(), this);
    remove->setToolTip(tr("Löscht as Logo"));
    connect(remove, &QPushButton::clicked, this, &LogoInput::removeLogo);
    box->addWidget(remove);
}

void LogoInput::setDisplaySize(const QSize &size)
{
    m_displaySize = size;
    m_view->setFixedSize(size);
    updateView();
}

// The limit works on pictures set from now on. A logo already held keeps its size; the redraw
// matters for the placeholder text, which names the limit.
void LogoInput::setMaxSize(const QSize &size)
{
    m_maxSize = size;
    updateView();
}

void LogoInput::updateView()
{
    if (!m_logo.isNull()) {
        // Only the copy shown is scaled; m_logo keeps its own size for data(), copying and
        // dragging. A logo of 300x100 in a field of 60x60 is shown as 60x20.
        m_view->setPixmap(m_logo.scaled(m_displaySize, Qt::KeepAspectRatio, Qt::FastTransformation));
        return;
    }
    QString text = QStringLiteral("LOGO");
    // A negative side, as in the initial -1, -1, means no limit. With a limit of 120x80 the
    // placeholder reads "LOGO" with "120x80" below it.
    if (m_maxSize.width() >= 0 && m_maxSize.height() >= 0)
        text += QString::asprintf("\n%dx%d", m_maxSize.width(), m_maxSize.height());
    m_view->setText(text);
}

void LogoInput::setPixmap(const QPixmap &pixmap)
{
    m_logo = pixmap;
    const bool limited = m_maxSize.width() >= 0 && m_maxSize.height() >= 0;
    // Pictures are only ever shrunk: with a limit of 100x100, one of 400x200 becomes 100x50 and
    // one of 40x40 stays as it is. A null pixmap passes through and so clears the logo.
    if (limited && !m_logo.isNull()
        && (m_logo.width() > m_maxSize.width() || m_logo.height() > m_maxSize.height()))
        m_logo = m_logo.scaled(m_maxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    updateView();
    // Sent after the label is up to date, with the picture as kept, not as passed in. It is sent
    // for a removal too, then with a null pixmap.
    emit logoChanged(m_logo);
}

void LogoInput::loadFromData(const QByteArray &bytes)
{
    // When the bytes yield no image the logo is cleared, unlike in takeFile(), which then leaves
    // it alone.
    setPixmap(QPixmap::fromImage(OutsidePicture::read(bytes)));
}

QByteArray LogoInput::data(const char *format) const
{
    QByteArray bytes;
    if (m_logo.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    m_logo.save(&buffer, format ? format : "PNG");
    return bytes;
}

// A chosen file that is no picture leaves the logo as it was.
void LogoInput::loadLogo()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Open File"), QDir::currentPath(),
                                                      tr("Images (*.png *.xpm *.jpg *.gif)"));
    if (file.isEmpty())
        return;
    takeFile(file);
}

void LogoInput::removeLogo()
{
    setPixmap(QPixmap());
}

void LogoInput::mousePressEvent(QMouseEvent *event)
{
    // The label is a direct child, so its geometry and the event position share this widget's
    // coordinates. A null m_dragStart stands for no press on the picture.
    const bool onPicture = event->button() == Qt::LeftButton && m_view->geometry().contains(event->pos());
    m_dragStart = onPicture ? event->pos() : QPoint();
    QWidget::mousePressEvent(event);
}

void LogoInput::mouseMoveEvent(QMouseEvent *event)
{
    // A move event reports the buttons held in buttons(); its button() is always NoButton.
    if (!(event->buttons() & Qt::LeftButton) || m_dragStart.isNull()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Small movements still count as a click. With a start distance of 10, going from (20,20) to
    // (25,23) adds up to 8 and starts nothing; m_dragStart stays set, so the release opens the
    // dialog.
    if ((event->pos() - m_dragStart).manhattanLength() < QApplication::startDragDistance())
        return;
    startLogoDrag();
    // The drag has ended by now, as exec() blocks until the drop. Without this reset a release
    // arriving later would open the file dialog.
    m_dragStart = QPoint();
    event->accept();
}

// The logo stays here whatever the target does with it.
void LogoInput::startLogoDrag()
{
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("image/png"), data("PNG"));
    auto *drag = new QDrag(this);
    // The drag takes ownership of the mime data, and Qt deletes the drag object itself once it is
    // over, so neither is deleted here.
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

// A click on the picture that did not become a drag opens the file dialog.
void LogoInput::mouseReleaseEvent(QMouseEvent *event)
{
    // Null when the press was outside the picture or with another button, or when a drag has used
    // it up.
    if (m_dragStart.isNull()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Reset before the dialog opens, since the dialog runs an event loop of its own in which
    // further mouse events can arrive.
    m_dragStart = QPoint();
    loadLogo();
    event->accept();
}

void LogoInput::fillContextMenu(QMenu *menu)
{
    QAction *copy = menu->addAction(iconById(1), baseText(5), this, &LogoInput::copyToClipboard);
    copy->setEnabled(!m_logo.isNull());
    const QMimeData *clip = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    QAction *paste = menu->addAction(iconById(2), baseText(7), this, &LogoInput::pasteFromClipboard);
    // The state is that of the moment the menu is filled. The clipboard can change while the menu
    // is open, so pasteFromClipboard() checks again.
    paste->setEnabled(clip && clip->hasImage());
    if (!m_logo.isNull())
        menu->addAction(iconById(5), baseText(3), this, &LogoInput::removeLogo);
}

void LogoInput::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_view->geometry().contains(event->pos()))
        return;
    QMenu menu(this);
    fillContextMenu(&menu);
    menu.exec(event->globalPos());
}

void LogoInput::copyToClipboard()
{
    QApplication::clipboard()->setPixmap(m_logo, QClipboard::Clipboard);
}

void LogoInput::pasteFromClipboard()
{
    const QMimeData *clip = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (clip && clip->hasImage())
        setPixmap(QPixmap::fromImage(offeredImage(clip)));
}

// Judges by what the data claims to hold, without decoding it. A drag accepted here can therefore
// still be refused by takeMime() at the drop.
bool LogoInput::acceptsMime(const QMimeData *mime)
{
    if (!mime)
        return false;
    if (mime->hasUrls() && isExistingFile(localPath(mime->urls().first())))
        return true;
    if (mime->hasText() && isExistingFile(localPath(QUrl(mime->text()))))
        return true;
    if (mime->hasImage())
        return true;
    for (const QString &format : mime->formats()) {
        if (namesImage(format))
            return true;
    }
    return false;
}

void LogoInput::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsMime(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void LogoInput::dragMoveEvent(QDragMoveEvent *event)
{
    // Entering is accepted anywhere on the widget, but a drop is possible only over the picture,
    // not over the buttons beside it.
    if (m_view->geometry().contains(event->pos()))
        event->accept();
    else
        event->ignore();
}

void LogoInput::dropEvent(QDropEvent *event)
{
    if (takeMime(event->mimeData()))
        event->accept();
    else
        event->ignore();
}

// Tries picture data, then the first URL, then the text as a URL, and last the formats by name. A
// source that is present but does not load falls through to the next one, and the first success
// ends the search, so the logo is set at most once.
bool LogoInput::takeMime(const QMimeData *mime)
{
    if (!mime)
        return false;
    if (mime->hasImage() && takeImageData(mime))
        return true;
    if (mime->hasUrls() && takeFile(localPath(mime->urls().first())))
        return true;
    if (mime->hasText()) {
        const QString path = QUrl(mime->text()).toLocalFile().remove(QStringLiteral("\r\n"));
        if (takeFile(path))
            return true;
    }
    return takeFormats(mime);
}

bool LogoInput::takeImageData(const QMimeData *mime)
{
    const QImage image = offeredImage(mime);
    qDebug() << "image rect:" << image.rect();
    const QPixmap pixmap = QPixmap::fromImage(image);
    // Checked before setPixmap(), so that a failure keeps the old logo and lets takeMime() go on
    // to the next source.
    if (pixmap.isNull())
        return false;
    setPixmap(pixmap);
    return true;
}

bool LogoInput::takeFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    // A file dropped or chosen may stand in a folder others fill: it is read
    // only when it is a regular file.
    OutsideFile file(QFileInfo(path).absoluteFilePath());
    if (!file.open())
        return false;
    const QImage image = OutsidePicture::read(&file);
    if (image.isNull())
        return false;
    setPixmap(QPixmap::fromImage(image));
    return true;
}

// Data that does not load as a picture leaves the logo as it was.
bool LogoInput::takeFormats(const QMimeData *mime)
{
    for (const QString &format : mime->formats()) {
        if (!namesImage(format))
            continue;
        const QPixmap pixmap = QPixmap::fromImage(OutsidePicture::read(mime->data(format)));
        if (!pixmap.isNull()) {
            setPixmap(pixmap);
            return true;
        }
    }
    return false;
}
