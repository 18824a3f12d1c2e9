/*
 * Paints a table of text cells straight onto a painter, keeping only a cursor: x, y, the current
 * column and the row height. The column widths are set first, then newRow opens a row and drawCell
 * fills it from left to right. Each drawCell takes its width from spanWidth, which also moves the
 * column on, then fills, writes and borders the cell. newRow has to come before the first cell,
 * because the row height is 0 until then and a cell without height paints nothing.
 */
#include "print/PrintTable.h"

#include <QFontMetricsF>
#include <QLine>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// A text that does not fit first drops to the small size of the printed
// forms, two points less, then a point at a time; below four points it
// could no longer be read, so it stops there.
constexpr double firstStep = 2;
constexpr double smallestSize = 4;

// Measures with the device's own metrics, so the answer holds for the printer's resolution rather
// than the screen's.
bool fits(const QFont &font, QPaintDevice *device, const QRectF &rect, int alignFlags, const QString &text)
{
    const QRectF needed = QFontMetricsF(font, device).boundingRect(rect, alignFlags, text);
    return needed.width() <= rect.width() && needed.height() <= rect.height();
}

QFont fittingFont(QFont font, QPaintDevice *device, const QRectF &rect, int alignFlags, const QString &text)
{
    const double size = font.pointSizeF();
    // pointSizeF is -1 for a font set in pixels; such a font is returned unchanged.
    if (text.isEmpty() || size <= 0 || fits(font, device, rect, alignFlags, text))
        return font;
    // A 12 point font is tried at 10, 9, 8, 7, 6 and 5 points.
    for (double smaller = size - firstStep; smaller > smallestSize; smaller -= 1) {
        font.setPointSizeF(smaller);
        if (fits(font, device, rect, alignFlags, text))
            return font;
    }
    // The last resort is not measured again. qMin keeps a font already below four points from
    // growing: 3 stays 3.
    font.setPointSizeF(qMin(smallestSize, size));
    return font;
}

// A negative width means "not given"; 0 is a given width that asks for no line.
bool allSet(const int widths[4])
{
    return std::all_of(widths, widths + 4, [](int w) { return w >= 0; });
}

} // namespace

PrintTable::PrintTable(QPainter *painter, const QRectF &area, const double *percents, int count,
                       const int borders[4])
    : PrintTable(painter, area, borders)
{
    setColumns(percents, count);
}

PrintTable::PrintTable(QPainter *painter, const QRectF &area, const QVector<double> &percents, const int borders[4])
    : PrintTable(painter, area, borders)
{
    setColumns(percents);
}

PrintTable::PrintTable(QPainter *painter, const QRectF &area, const int borders[4])
    : painter(painter), area(area), x(area.left()), y(area.top())
{
    std::copy(borders, borders + 4, this->borders);
}

void PrintTable::setColumns(const double *percents, int count)
{
    // Replaces earlier widths but leaves the cursor alone. 25 percent of an area 200 wide gives
    // 50.
    columnWidths.clear();
    for (int i = 0; i < count; ++i)
        columnWidths.append(area.width() * percents[i] / 100.0);
}

void PrintTable::setColumns(const QVector<double> &percents)
{
    setColumns(percents.constData(), percents.size());
}

void PrintTable::newRow(double height)
{
    x = area.left();
    column = 0;
    // Moves down by the height of the row just finished, before the new height replaces it. Rows
    // of 20 and 30 start at the top and at top + 20.
    y += rowHeight;
    rowHeight = height;
}

// Consumes the columns it adds up, so it may run only once per cell. A span past the last column
// ends there, and gives 0 when no column is left.
double PrintTable::spanWidth(int span)
{
    double width = 0;
    for (int i = 0; i < span && column < columnWidths.size(); ++i)
        width += columnWidths.at(column++);
    return width;
}

void PrintTable::drawCell(const QString &text, int alignFlags, int span, int rows, const int borders[4],
                          const QBrush &brush, QRectF *out)
{
    const double width = spanWidth(span);
    double height = rows * rowHeight;
    // A cell reaching below the area is cut at its bottom edge; one starting below it gets height
    // 0.
    if (y + height > area.bottom())
        height = qMax(0.0, area.bottom() - y);
    const QRectF cell(x, y, width, height);
    // Moves on before the early return, so that the cells after a skipped one keep their places. A
    // skipped cell leaves out untouched.
    x += width;
    if (width < 1 || height < 1)
        return;
    if (brush.style() != Qt::NoBrush)
        painter->fillRect(cell, brush);
    drawFittedText(painter, cell, alignFlags, text);
    if (out)
        *out = cell;
    if (const int *widths = effectiveBorders(borders))
        drawBorders(cell, widths);
}

void PrintTable::drawFittedText(QPainter *painter, const QRectF &rect, int alignFlags, const QString &text)
{
    const QFont font = painter->font();
    painter->setFont(fittingFont(font, painter->device(), rect, alignFlags, text));
    painter->drawText(rect, alignFlags, text);
    painter->setFont(font);
}

// The four widths count as one set: a single negative value in the cell's set hands all four over
// to the table's, and null means no borders.
const int *PrintTable::effectiveBorders(const int cellBorders[4]) const
{
    if (allSet(cellBorders))
        return cellBorders;
    if (allSet(borders))
        return borders;
    return nullptr;
}

// Widths come in the order left, top, right, bottom. Neighbours in a row truncate the same
// coordinate, so an edge at 33.7 is drawn at 33 by both.
void PrintTable::drawBorders(const QRectF &cell, const int widths[4])
{
    const int left = int(cell.x());
    const int top = int(cell.y());
    const int right = int(cell.x() + cell.width());
    const int bottom = int(cell.y() + cell.height());
    const QLine edges[4] = {QLine(left, top, left, bottom), QLine(left, top, right, top),
                            QLine(right, top, right, bottom), QLine(left, bottom, right, bottom)};
    const QPen saved = painter->pen();
    for (int i = 0; i < 4; ++i) {
        // A pen of width 0 would still draw a one-pixel line, so 0 has to be skipped.
        if (widths[i] == 0)
            continue;
        QPen pen = saved;
        pen.setWidth(widths[i]);
        painter->setPen(pen);
        painter->drawLine(edges[i]);
    }
    painter->setPen(saved);
}
