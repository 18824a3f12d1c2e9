#pragma once
// The tree of a record list. Laying out its rows costs all of them, however
// few changed: it says each time it does, so that a long list's work can be
// held to a fixed number of layouts, whatever the rows.

#include <QTreeWidget>

class ListTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit ListTree(QWidget *parent = nullptr);

    void doItemsLayout() override;

signals:
    void laidOut();
};
