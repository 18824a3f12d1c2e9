#pragma once
// A grid of text cells inside a rectangle: column widths in percent of the
// rectangle's width, rows started one after the other with their own height,
// cells that span columns and rows with their own alignment, fill and four
// border widths. Each cell is drawn at once; nothing is kept. A text too big
// for its cell is drawn in a smaller font rather than cut: a printed
// header or label reads whole in every language.

#include <QBrush>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

class PrintTable
{
public:
    PrintTable(QPainter *painter, const QRectF &area, const double *percents, int count, const int borders[4]);
    PrintTable(QPainter *painter, const QRectF &area, const QVector<double> &percents, const int borders[4]);
    PrintTable(QPainter *painter, const QRectF &area, const int borders[4]);

    void setColumns(const double *percents, int count);
    void setColumns(const QVector<double> &percents);
    void newRow(double height);
    void drawCell(const QString &text, int alignFlags, int span, int rows, const int borders[4],
                  const QBrush &brush = QBrush(), QRectF *out = nullptr);

    const QVector<double> &widths() const { return columnWidths; }

    // Draws the text into the rectangle in the painter's font, or in the
    // largest smaller one it fits; the painter's font stays as it was.
    static void drawFittedText(QPainter *painter, const QRectF &rect, int alignFlags, const QString &text);

private:
    double spanWidth(int span);
    const int *effectiveBorders(const int cellBorders[4]) const;
    void drawBorders(const QRectF &cell, const int widths[4]);

    QPainter *painter;
    QVector<double> columnWidths;
    QRectF area;
    double x;
    double y;
    double rowHeight = 0;
    int column = 0;
    int borders[4];
};
