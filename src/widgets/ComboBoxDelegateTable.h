#pragma once
// The base of the selection tables: cells chosen from per-column lists in a
// combo-box editor, one integer value per row (-1 = none), a row limit past
// which rows are shown greyed and cannot be edited, and the Delete and
// Insert keys to close or open a row. What a value means is the subclass's
// business; it fills the lists, turns a choice into a value in selected()
// and draws a row in updateRow().

#include "widgets/BaseTable.h"

#include <QList>
#include <QStringList>
#include <QVector>

class ComboBoxDelegate;

class ComboBoxDelegateTable : public BaseTable
{
    Q_OBJECT

public:
    ComboBoxDelegateTable(int rows, int columns, bool fixedRowHeight, QWidget *parent = nullptr);
    ~ComboBoxDelegateTable() override;

    // Rows from `rows` on lie beyond the limit; only rows that change sides
    // are redrawn. A limit outside 0..rowCount() is ignored.
    void setRowLimit(int rows);
    int rowLimit() const { return m_rowLimit; }

    int value(int row) const;
    QList<int> values() const;
    void setValue(int row, int value);
    void setValues(const QList<int> &list);

    const QStringList &choices(int column) const;
    using QAbstractItemView::edit;
    void setCell(int row, int column, const QString &text, int alignment) override;

public slots:
    // Redraws every row, then emits valuesChanged() once.
    virtual void updateAll();
    virtual void delRow();
    virtual void insertRow();
    virtual void selected(int row, int col, int index);

signals:
    void valuesChanged();

protected:
    virtual void updateRow(int row) = 0;
    void redrawRows();
    void setChoices(int column, const QStringList &list);

    void keyPressEvent(QKeyEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

    QVector<int> rowValues;

private:
    void setCellLook(QTableWidgetItem *cell, bool usable, bool chosen);

    QVector<QStringList> m_choiceLists;
    ComboBoxDelegate *m_delegate = nullptr;
    int m_rowLimit = 0;
};
