/*
 * Supplies the icons for folders and files in a file dialog. Folders are matched by path, files by
 * the code that detectFileType() gives, and whatever has no picture of its own falls back to Qt's
 * standard icon. Two of the pictures are painted here at each request instead of being fetched by
 * number.
 */
#include "exchange/IconProvider.h"

#include "exchange/FileFormat.h"
#include "ui/IconById.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>

IconProvider::~IconProvider() = default;

QIcon IconProvider::icon(QFileIconProvider::IconType type) const
{
    return QFileIconProvider::icon(type);
}

QIcon IconProvider::icon(const QFileInfo &info) const
{
    // Folders are sorted out first, otherwise one named "old.pdf" would get the icon of a PDF
    // file.
    if (info.isDir())
        return folderIcon(info);
    // For .xml and .csv files this reads the start of the file, so an icon request can cost a file
    // access.
    switch (detectFileType(info)) {
    case FormatKurasMe5: return iconById(69);
    case FormatKurasXml: return iconById(47);
    case FormatXml:
    case FormatCompressedXml:
    case FormatXmlAny: return iconById(90);
    case FormatPdf: return iconById(51);
    case FormatJudgementCsv: return iconById(87);
    case FormatDatabase: return QIcon(databasePicture());
    case FormatHKG: return QIcon(hongKongPicture());
    case FormatTrainingCsv: return iconById(88);
    case FormatCycleballCsv:
    case FormatCycleballXml: return iconById(91);
    default: return QFileIconProvider::icon(info);
    }
}

QIcon IconProvider::folderIcon(const QFileInfo &info) const
{
    const QString path = info.absoluteFilePath();
    if (path == QDir::rootPath())
        return icon(QFileIconProvider::Computer);
    // defaultDataPath() ends in a slash and absoluteFilePath() of a folder such as
    // "/home/x/Kunstrad" does not, so one is added for the comparison.
    if ((path + QLatin1Char('/')).compare(defaultDataPath(), Qt::CaseInsensitive) == 0)
        return iconById(23);
    if (path == QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
        return iconById(54);
    return QFileIconProvider::icon(info);
}

QPixmap IconProvider::databasePicture()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(70, 70, 70), 1));
    // Painted from the bottom up, with tops at 20, 12 and 4, so that each disc covers the rear of
    // the one below. Within a disc the lighter lid comes last, over the shaded body.
    for (int disc = 2; disc >= 0; --disc) {
        const int top = 4 + disc * 8;
        QLinearGradient shade(4, 0, 28, 0);
        shade.setColorAt(0, QColor(150, 150, 150));
        shade.setColorAt(0.5, QColor(225, 225, 225));
        shade.setColorAt(1, QColor(120, 120, 120));
        painter.setBrush(shade);
        painter.drawRect(QRectF(4.5, top + 3, 23, 8));
        painter.drawEllipse(QRectF(4.5, top + 7, 23, 7));
        painter.setBrush(QColor(200, 200, 200));
        painter.drawEllipse(QRectF(4.5, top, 23, 7));
    }
    return picture;
}

QPixmap IconProvider::hongKongPicture()
{
    QPixmap picture(56, 70);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // A shield in red with a white wheel and a five-petalled flower at its hub.
    QPainterPath shield;
    // The outline is symmetrical about x = 28, which is also the centre of wheel and flower; a
    // change to one coordinate needs its counterpart on the other side.
    shield.moveTo(4, 4);
    shield.lineTo(52, 4);
    shield.lineTo(52, 40);
    shield.quadTo(52, 60, 28, 67);
    shield.quadTo(4, 60, 4, 40);
    shield.closeSubpath();
    painter.setPen(QPen(QColor(120, 0, 0), 2));
    painter.setBrush(QColor(204, 0, 17));
    painter.drawPath(shield);
    painter.setPen(QPen(Qt::white, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(28, 32), 17, 17);
    painter.setPen(QPen(Qt::white, 1));
    // Twelve steps of 30 degrees fill the circle. Saving and restoring around each spoke keeps the
    // shifts and rotations from adding up, and the length of 16 ends within the rim of radius 17.
    for (int spoke = 0; spoke < 12; ++spoke) {
        painter.save();
        painter.translate(28, 32);
        painter.rotate(spoke * 30);
        painter.drawLine(QPointF(0, 0), QPointF(0, 16));
        painter.restore();
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 215, 0));
    // Five petals at 72 degrees, each reaching 8 outwards from the centre; painted last, they
    // cover the point where the spokes meet.
    for (int petal = 0; petal < 5; ++petal) {
        painter.save();
        painter.translate(28, 32);
        painter.rotate(petal * 72);
        painter.drawEllipse(QRectF(-2.5, -8, 5, 8));
        painter.restore();
    }
    return picture;
}
