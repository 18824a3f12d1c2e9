/*
 * Lists figures in three columns and passes on the number of the one chosen, as a signal on a
 * press or as plain text in a drag. Both read it from column 0, so that text is the link between a
 * row and its figure.
 */
#include "editors/UebungViewer.h"

#include "sheet/Skarol.h"

#include <QDrag>
#include <QEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

UebungViewer::UebungViewer(QWidget *parent, bool sorting)
    : QTreeWidget(parent)
{
    setColumnCount(3);
    setHeaderLabels({Skarol::labelText(18).remove(QLatin1Char('\n')), Skarol::labelText(19),
                     Skarol::labelText(42)});
    setRootIsDecorated(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(sorting);
    sortByColumn(0, Qt::AscendingOrder);
    setFrameShape(QFrame::NoFrame);
    // The points column keeps its own width, so the spare room goes to the figure text.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(1, QHeaderView::Stretch);
    resizeColumns();
    // A press reports the figure at once, even if a drag follows.
    connect(this, &QTreeWidget::itemPressed, this, &UebungViewer::uebungClicked);
}

QSize UebungViewer::sizeHint() const
{
    return QAbstractScrollArea::sizeHint();
}

void UebungViewer::resizeColumns()
{
    for (int column = 0; column < columnCount(); ++column)
        resizeColumnToContents(column);
}

void UebungViewer::ListChanged(ACFigureList liste)
{
    // Deletes the old rows, so no item pointer may be kept across a new list.
    clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(liste.size());
    for (const ACFigure &figure : qAsConst(liste)) {
        // Padded to five characters, 2.3 becomes " 2.30" beside "10.00", so that values below 100
        // also sort rightly as text.
        rows << new QTreeWidgetItem(QStringList{figure.number.text(), figure.text,
                                                QString::asprintf("%5.2f", figure.points)});
    }
    addTopLevelItems(rows);
    resizeColumns();
    updateGeometry();
}

void UebungViewer::uebungClicked(QTreeWidgetItem *item, int col)
{
    Q_UNUSED(col)
    if (item)
        emit uebungSelected(item->text(0));
}

bool UebungViewer::event(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        resizeColumns();
    return QTreeWidget::event(event);
}

QMimeData *UebungViewer::figureMimeData(const QTreeWidgetItem *item) const
{
    auto *mime = new QMimeData;
    mime->setText(item->text(0));
    return mime;
}

QPixmap UebungViewer::dragPixmap(const QTreeWidgetItem *item) const
{
    // A row that is not laid out has an empty rectangle; at least one pixel each way keeps the
    // pixmap paintable.
    const int height = qMax(1, visualItemRect(item).height());
    QPixmap pixmap(qMax(1, columnWidth(0) + columnWidth(1)), height);
    pixmap.fill(QColor(QStringLiteral("lightgray")));
    QPainter painter(&pixmap);
    painter.setFont(font());
    painter.drawText(pixmap.rect(), Qt::AlignLeft | Qt::AlignVCenter,
                     item->text(0) + QStringLiteral(" | ") + item->text(1));
    return pixmap;
}

// Every left-button move starts a drag at once: a figure is meant to be
// pulled straight onto the sheet.
void UebungViewer::mouseMoveEvent(QMouseEvent *event)
{
    QTreeWidgetItem *item = currentItem();
    // The left button must be the only one held.
    if (!item || event->buttons() != Qt::LeftButton)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(figureMimeData(item));
    drag->setPixmap(dragPixmap(item));
    // Blocks until the drop; the row stays in the list, whatever the result.
    drag->exec(Qt::MoveAction);
}
