#pragma once
// The hits of a figure search: number, text and points, one row a figure.
// A left-button move over a row drags its figure number as plain text, which
// the score sheet's figure table accepts.

#include "rulebook/ACFigure.h"

#include <QTreeWidget>

class QMimeData;

class UebungViewer : public QTreeWidget
{
    Q_OBJECT

public:
    UebungViewer(QWidget *parent, bool sorting);

    QSize sizeHint() const override;
    // What a drag of the row carries, and the picture shown while dragging.
    QMimeData *figureMimeData(const QTreeWidgetItem *item) const;
    QPixmap dragPixmap(const QTreeWidgetItem *item) const;

signals:
    void uebungSelected(QString uebung);

public slots:
    void ListChanged(ACFigureList liste);
    void uebungClicked(QTreeWidgetItem *item, int col);

protected:
    bool event(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void resizeColumns();
};
