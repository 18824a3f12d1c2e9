/*
 * Runs the base tree's layout first and emits laidOut() afterwards, so listeners find the rows
 * already placed.
 */
#include "widgets/ListTree.h"

ListTree::ListTree(QWidget *parent) : QTreeWidget(parent)
{
}

void ListTree::doItemsLayout()
{
    QTreeWidget::doItemsLayout();
    emit laidOut();
}
