#pragma once
// A table with rows of one fixed height (or Qt's own), cells created on
// demand, and a size hint that covers the whole table up to a bound.

#include <QTableWidget>

class BaseTable : public QTableWidget
{
    Q_OBJECT

public:
    BaseTable(int rows, int columns, bool fixedRowHeight, QWidget *parent = nullptr);

    void setFixedRowHeight(bool fixed);
    int fixedRowHeight() const { return m_fixedRowHeight; }
    // Bounds of the size hint; 0 or less means no bound.
    void setSizeHintBound(int width, int height);
    QSize sizeHint() const override;

    // The item of a cell, made when missing (rows are added as needed);
    // null for a cell outside the columns or at a negative position.
    QTableWidgetItem *cellItem(int row, int column);
    virtual void setCell(int row, int column, const QString &text, int alignment);

private:
    Qt::ItemFlags newItemFlags() const;

    int m_fixedRowHeight = -1;
    int m_maxHeight = 480;
    int m_maxWidth = 640;
};
