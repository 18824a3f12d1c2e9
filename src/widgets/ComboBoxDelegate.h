#pragma once
// The cell editor of the selection tables: an editable combo box over the
// column's choice list with case-insensitive completion. Every finished
// edit is reported as the position of the choice in the column's list.

#include <QItemDelegate>
#include <QStringList>
#include <QVector>

class ComboBoxDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    // lists: one choice list per column, owned by the table.
    ComboBoxDelegate(QObject *parent, QVector<QStringList> *lists);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

signals:
    void valueChanged(int row, int col, int index) const;

private:
    const QStringList *columnList(int column) const;

    QVector<QStringList> *m_lists;
};
