/*
 * Enlarges the whole application for finger use, with every size derived from one measure, the
 * strut, which stands for 5 mm on the screen. applyTouchStyle() sets the style, computes the
 * strut, grows the font to suit it, writes the arrow picture and finally installs the style sheet
 * that refers to that picture. The small functions only calculate or build text and can be called
 * without changing the application.
 */
#include "ui/TouchStyle.h"

#include "db/DalvoHelpers.h"
#include "files/PrivateFiles.h"

#include <QApplication>
#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {

const char *const selectedColour = "#308cc6";

// The numbers are filled by QString::arg, which replaces the lowest one left at each call, so a
// new placeholder shifts the values unless touchStyleSheet() changes with it.
const char *const styleSheetTemplate =
    "QRadioButton::indicator { width: %1px; height: %2px; } "
    "QCheckBox::indicator { width: %1px; height: %2px; } "
    "QMenuBar::item { padding: 7px 10px 7px 10px; border: 1px solid transparent; } "
    "QMenuBar::item:selected {     background: %5;     } "
    "QMenu::item { padding: 2px 10px 2px 30px;              border: 1px solid transparent;               height: %2px;             } "
    "QMenu::item:selected { background: %5; } "
    "QMenu::icon { position: absolute; top: 0px; left: 5px;              width: %3px; height: %4px;        } "
    "QTreeWidget::indicator { width: %3px; height: %4px; } "
    "QTreeWidget::item { height: %2px; } "
    "QTreeWidget::scroller { height: %4px; } "
    "QComboBox::drop-down {     subcontrol-origin: padding;     subcontrol-position: top right;     width: %1px;     border-left-width: 1px;     border-left-color: darkgray;     border-left-style: solid;        border-top-right-radius: 3px;     border-bottom-right-radius: 3px;     } "
    "QComboBox::down-arrow {     image: url(\"%9\");     } "
    "QComboBox {     subcontrol-origin: padding;     subcontrol-position: top right;     selection-background-color: #111;     border: 1px solid #1e1e1e;     border-radius: 3px;     padding: 1px %3px 1px 5px;     } "
    "QScrollBar:horizontal  {     border: %7px solid #eeeeee;     background: #cccccc;     height: %1px;     } "
    "QScrollBar:vertical  {     border: %8px solid #eeeeee;     background: #cccccc;     width: %2px;     } ";

QSize strutFor(const QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return touchStrut(screen->physicalDotsPerInchX(), screen->physicalDotsPerInchY());
    // With no screen to measure, the strut is a square a little higher than a line of the window's
    // font.
    const int side = QFontMetrics(window->font()).height() + 4;
    return QSize(side, side);
}

void applyStyle()
{
    const QString name = touchStyleName(QStyleFactory::keys());
    // No Fusion style: the current one stays.
    if (name.isEmpty())
        return;
    qDebug() << "prefered style found ..." << name;
    QApplication::setStyle(QStyleFactory::create(name));
}

} // namespace

// There are 25.4 mm to the inch, so 96 dpi gives 96 * 5 / 25.4 = 18.9, cut to 18 pixels. The
// directions are computed apart because their densities may differ.
QSize touchStrut(qreal dpiX, qreal dpiY)
{
    return QSize(int(dpiX * 5 / 25.4), int(dpiY * 5 / 25.4));
}

QString touchStyleName(const QStringList &styleNames)
{
    for (const QString &name : styleNames) {
        if (name.contains(QLatin1String("fusion"), Qt::CaseInsensitive))
            return name;
    }
    return QString();
}

// For a strut of 18 a line height of 15 is enough and the font stays as it is. The limit of ten
// steps ends the loop when a strut is out of reach.
QFont touchFont(QFont font, int strutHeight)
{
    for (int step = 0; step < 10; ++step) {
        if (QFontMetrics(font).height() + 3 >= strutHeight)
            break;
        font.setPointSizeF(font.pointSizeF() + 1);
    }
    return font;
}

// A strut of 18 by 18 gives 13 for the icon sizes (18 * 3 / 4) and 6 for the scroll bar borders
// (18 / 3). The multiplication comes first because 3 / 4 alone is 0 in whole numbers. The file
// path is filled in last, so a percent sign in it cannot be taken for a placeholder.
QString touchStyleSheet(const QSize &strut, const QString &arrowFile)
{
    // Filled in order of the placeholders; the template has no %6.
    return QString::fromLatin1(styleSheetTemplate)
        .arg(strut.width())
        .arg(strut.height())
        .arg(strut.width() * 3 / 4)
        .arg(strut.height() * 3 / 4)
        .arg(QLatin1String(selectedColour))
        .arg(strut.width() / 3)
        .arg(strut.height() / 3)
        .arg(arrowFile);
}

QString arrowPicturePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
        + QStringLiteral("/arrowDown.png");
}

bool writeArrowPicture(const QSize &strut)
{
    // Taken from the style in force, so the touch style must be set before this runs.
    const QIcon fallback = QApplication::style()->standardIcon(QStyle::SP_ArrowDown);
    const QIcon arrow = QIcon::fromTheme(QStringLiteral("go-down"), fallback);
    const QString path = arrowPicturePath();
    PrivateFiles::makePath(QFileInfo(path).absolutePath());
    // The picture is encoded in memory first, so the file is touched only once the PNG is
    // complete. The size asked for is the icon size of the style sheet.
    QBuffer picture;
    QString reason;
    if (picture.open(QIODevice::WriteOnly)
        && arrow.pixmap(strut.width() * 3 / 4, strut.height() * 3 / 4).save(&picture, "png")
        && writeWholeFile(picture.data(), path, &reason))
        return true;
    qDebug() << "touch style:" << reason;
    return false;
}

void applyTouchStyle(QWidget *window)
{
    // Comes first because setting a style can change the palette and the standard icons used
    // below.
    applyStyle();
    const QSize strut = strutFor(window);
    QApplication::setGlobalStrut(strut);
    QApplication::setFont(touchFont(window->font(), strut.height()));
    // A failure is only logged; the sheet is applied all the same and still names the file.
    if (!writeArrowPicture(strut))
        qDebug() << "touch style: cannot write" << arrowPicturePath();
    const QString sheet = touchStyleSheet(strut, arrowPicturePath());
    qDebug() << sheet;
    // Set last, when the arrow file it names has been written.
    qApp->setStyleSheet(sheet);
}
