#pragma once
// The touch appearance: controls at least 5 mm in each direction, a larger
// font, the Fusion style where there is one and a style sheet sized to the
// controls. The arithmetic is in plain functions; applyTouchStyle puts it
// together for the whole application.

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

// 5 mm at the given dots per inch, cut toward zero.
QSize touchStrut(qreal dpiX, qreal dpiY);
// The first style name containing "fusion" (any case), or empty.
QString touchStyleName(const QStringList &styleNames);
// The font grown one point at a time (at most 10) until its line height
// plus 3 reaches the strut height.
QFont touchFont(QFont font, int strutHeight);
// The style sheet for the strut, with the down arrow taken from the file.
QString touchStyleSheet(const QSize &strut, const QString &arrowFile);
// Where the down-arrow picture goes: the per-user cache folder, since the
// program folder may be read-only.
QString arrowPicturePath();
// Paints the down arrow for the strut into arrowPicturePath(); false when
// it cannot be written.
bool writeArrowPicture(const QSize &strut);

// Applies all of the above to the application; `window` gives the font to
// start from.
void applyTouchStyle(QWidget *window);
