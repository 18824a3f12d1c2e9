/*
 * Shows a sheet's figures in a table and turns typing, menu entries and drops into changes of the
 * sheet's entry. An edit goes through a modified copy to store(), which hands it to the sheet and
 * rebuilds the choice lists if the discipline changed; after that the affected rows are drawn
 * again from the sheet. Drawing and announcing are separate steps: store(), deleteFigure() and
 * swapFigures() do not emit valuesChanged(), so their callers do it once the entry is complete.
 */
#include "widgets/ACFigureSelectionTable.h"
#include "db/DalvoHelpers.h"
#include "rulebook/ReglementDB.h"
#include "sheet/ACCompetitorSheet.h"
#include "sheet/Skarol.h"
#include "ui/BaseText.h"
#include "ui/DalvoAction.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>

namespace {

const int numberAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
const int textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
const int pointsAlignment = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

ACFigureSelectionTable::ACFigureSelectionTable(ACCompetitorSheet *sheet, QWidget *parent)
    : ComboBoxDelegateTable(Rows, 3, true, parent), m_sheet(sheet)
{
    setSizeHintBound(0, 0);
    setUpColumns();
    setToolTip(tr("<b>Eingabe der Übungen</b><br>Sie können die Übungen direkt eingeben, oder durch "
                  "'Doppelklick' mit der <b> linken Maustaste</b> die Auswahl öffnen.<p>Mit der <b>linken "
                  "Maustaste</b> können Sie Übungen per Drag&Drop verschieben, oder aus dem Reglement (oder "
                  "anderen Skarols) einfügen<p>Mit der <b>rechten Maustaste</b> stehen zusätzliche Funktionen "
                  "wie: verschieben, löschen ... zur Verfügung.</p>"));
    resizeColumnsToContents();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
    setAcceptDrops(true);
    setDragEnabled(true);
    setUpMenu();
    // Virtual calls made in a constructor reach this class's versions, not those of a class
    // derived from it.
    readFromDB();
    updateAll();
}

void ACFigureSelectionTable::setUpColumns()
{
    setHorizontalHeaderLabels({Skarol::labelText(18).remove(QLatin1Char('\n')), Skarol::labelText(19),
                               Skarol::labelText(42)});
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void ACFigureSelectionTable::setUpMenu()
{
    new DalvoAction(&m_menu, tr("löschen und aufrücken"), MenuDelete);
    new DalvoAction(&m_menu, tr("markierte Übungen löschen und aufrücken"), MenuDeleteMarked);
    new DalvoAction(&m_menu, tr("Übunge(n) nach unten verschieben"), MenuMoveDown);
    m_menu.addSeparator();
    new DalvoAction(&m_menu, baseText(6), MenuCut);
    new DalvoAction(&m_menu, baseText(7), MenuPaste);
}

void ACFigureSelectionTable::readFromDB()
{
    const ACFigureList &catalogue = m_sheet->disciplineFigures();
    // Both lists begin with an empty entry, so a choice index is the catalogue position plus one:
    // the third figure has index 3, and index 0 stands for no figure. selected() relies on this
    // when it looks up the number.
    m_figureNumbers = QStringList(QString());
    m_figureTexts = QStringList(QString());
    m_figureNumbers.reserve(catalogue.size() + 1);
    m_figureTexts.reserve(catalogue.size() + 1);
    for (const ACFigure &figure : catalogue) {
        m_figureNumbers.append(figure.number.text());
        m_figureTexts.append(figure.text);
    }
    setChoices(0, m_figureNumbers);
    setChoices(1, m_figureTexts);
    // Remembers which discipline the lists were built for; store() compares against it.
    m_listDiscipline = m_sheet->data.getDisci();
}

void ACFigureSelectionTable::updateAll()
{
    redraw();
    emit valuesChanged();
}

void ACFigureSelectionTable::redraw()
{
    m_sheet->getFigures(&m_shown);
    // While this is set, updateRow() uses the list just fetched. It is cleared again at the end,
    // so that a later update of a single row asks the sheet afresh.
    m_shownCurrent = true;
    applyRowLimit();
    redrawRows();
    m_shownCurrent = false;
}

// A discipline without a maximum has every row usable.
void ACFigureSelectionTable::applyRowLimit()
{
    const int maximum = m_sheet->maxFigures();
    if (!ReglementDB::hasFigureLimit(maximum)) {
        setRowLimit(Rows);
        return;
    }
    // The gap adds rows to the permitted figures: a maximum of 10 with a gap of 1 gives 11 usable
    // rows. A sum outside 0 to Rows leaves the earlier limit in force.
    const int limit = maximum + m_sheet->blockGap();
    if (limit >= 0 && limit <= Rows)
        setRowLimit(limit);
}

void ACFigureSelectionTable::updateRow(int row)
{
    if (!m_shownCurrent)
        m_sheet->getFigures(&m_shown);
    const ACFigure figure = m_shown.value(row);
    QString number = figure.number.text();
    QString text = figure.text;
    QString points;
    if (!text.isEmpty()) {
        // The trailing space keeps the right-aligned points off the edge of the cell.
        points = QString::fromUtf8(pointsTextFromDouble(figure.points)) + QLatin1Char(' ');
    } else {
        // A stored figure the catalogue lacks stays visible, so that it is
        // neither hidden from the user nor overwritten unnoticed.
        const FigureNumber stored = m_sheet->data.figure(row);
        if (stored.isSet()) {
            number = stored.text();
            text = tr("nicht im Reglement");
        }
    }
    setCell(row, 0, number, numberAlignment);
    setCell(row, 1, text, textAlignment);
    setCell(row, 2, points, pointsAlignment);
}

// Returns true when the program changed its discipline; the choice lists
// then follow it.
bool ACFigureSelectionTable::store(const ACCompetitorData &entry)
{
    m_sheet->setCompetitor(entry);
    // The discipline is read back from the sheet after the change, since it belongs to the whole
    // program and not to the one figure that was edited.
    if (m_sheet->data.getDisci() == m_listDiscipline)
        return false;
    readFromDB();
    return true;
}

void ACFigureSelectionTable::changed()
{
    redraw();
    emit valuesChanged();
}

void ACFigureSelectionTable::selected(int row, int col, int index)
{
    if (row < 0 || row >= Rows)
        return;
    // The editor reports the empty entry also for a typed text that names no
    // figure (or for the shown number of a figure the catalogue lacks): only
    // an emptied cell empties the position.
    const QTableWidgetItem *cell = item(row, col);
    if (index <= 0 && cell && !cell->text().isEmpty()) {
        // Drawing the row from the sheet puts the stored figure back in place of the rejected
        // text.
        updateRow(row);
        return;
    }
    ACCompetitorData copy = m_sheet->data;
    // An index of -1 yields an empty number just as index 0 does, so both clear the position.
    copy.setFigure(row, m_figureNumbers.value(index));
    store(copy);
    changed();
}

void ACFigureSelectionTable::insertRow()
{
    const int current = currentRow();
    if (current < 0 || current >= Rows)
        return;
    ACCompetitorData copy = m_sheet->data;
    // Runs from the bottom up so that a figure is copied on before its row is overwritten. With
    // row 27 current, 28 moves to 29 and 27 to 28, then 27 is cleared; what stood in 29 drops out.
    for (int position = Rows - 1; position > current; --position)
        copy.setFigure(position, copy.figure(position - 1).text());
    copy.setFigure(current, QString());
    store(copy);
    changed();
}

void ACFigureSelectionTable::deleteFigure(int row)
{
    if (row < 0 || row >= Rows)
        return;
    ACCompetitorData copy = m_sheet->data;
    // Runs downwards, the reverse of insertRow(), for the same reason. Deleting row 27 moves 28 to
    // 27 and 29 to 28; the last row is then cleared, as it would otherwise keep a second copy of
    // its figure.
    for (int position = row + 1; position < Rows; ++position)
        copy.setFigure(position - 1, copy.figure(position).text());
    copy.setFigure(Rows - 1, QString());
    store(copy);
}

void ACFigureSelectionTable::delRow()
{
    deleteFigure(currentRow());
    clearSelection();
    changed();
}

void ACFigureSelectionTable::deleteRows(const QList<int> &rows)
{
    // Walking the positions instead of the list makes order and duplicates harmless.
    // deleteMarked() passes one entry per selected cell, so {2, 2, 5} deletes row 5 once and then
    // row 2 once.
    for (int position = Rows - 1; position >= 0; --position) {
        if (rows.contains(position))
            deleteFigure(position);
    }
    changed();
}

void ACFigureSelectionTable::deleteMarked()
{
    QList<int> rows;
    for (const QModelIndex &index : selectedIndexes())
        rows.append(index.row());
    deleteRows(rows);
    clearSelection();
}

void ACFigureSelectionTable::swapFigures(int from, int to)
{
    if (from == to || from < 0 || from >= Rows || to < 0 || to >= Rows)
        return;
    ACCompetitorData copy = m_sheet->data;
    // Both numbers are taken before either row is written, so the first write cannot spoil the
    // second.
    const QString first = copy.figure(from).text();
    const QString second = copy.figure(to).text();
    copy.setFigure(from, second);
    copy.setFigure(to, first);
    // A new discipline can change the row limit and the texts of other rows too, so drawing the
    // two exchanged rows would not be enough.
    if (store(copy)) {
        redraw();
        return;
    }
    updateRow(from);
    updateRow(to);
}

void ACFigureSelectionTable::runMenuEntry(int position)
{
    switch (position) {
    case MenuDelete:
        delRow();
        break;
    case MenuDeleteMarked:
        deleteMarked();
        break;
    case MenuMoveDown:
        insertRow();
        break;
    case MenuCut:
        // Only the position is noted; the figure stays in its row until paste() runs.
        m_cutRow = currentRow();
        break;
    case MenuPaste:
        paste();
        break;
    default:
        break;
    }
}

// Cut and paste exchange two rows; the system clipboard is not involved.
void ACFigureSelectionTable::paste()
{
    const int target = currentRow();
    if (m_cutRow >= 0 && m_cutRow < Rows && m_cutRow != target && target >= 0) {
        swapFigures(m_cutRow, target);
        emit valuesChanged();
    }
    // Forgotten even when nothing was exchanged, so a cut serves one paste at most.
    m_cutRow = -1;
}

void ACFigureSelectionTable::contextMenuEvent(QContextMenuEvent *event)
{
    // With nothing selected, the cell under the pointer becomes current, because the menu entries
    // work on the current row or the selection. An existing selection is kept wherever the pointer
    // is. indexAt() expects viewport coordinates, hence the mapping.
    if (selectedIndexes().isEmpty() || currentRow() < 0) {
        const QModelIndex under = indexAt(viewport()->mapFromGlobal(event->globalPos()));
        if (under.isValid())
            setCurrentCell(under.row(), under.column());
    }
    // exec() returns null when the menu is closed without a choice.
    if (const QAction *chosen = m_menu.exec(event->globalPos()))
        runMenuEntry(chosen->data().toInt());
}

bool ACFigureSelectionTable::acceptsFigure(const QString &text) const
{
    return m_sheet->data.figures.fitsDiscipline(FigureNumber(text));
}

bool ACFigureSelectionTable::dropFigure(const QString &text, int row, bool fromThisTable)
{
    if (row < 0 || row >= Rows || (fromThisTable && row == currentRow()) || !acceptsFigure(text))
        return false;
    if (fromThisTable) {
        // The source is the current row because startDrag() takes its figure from there.
        swapFigures(currentRow(), row);
    } else {
        ACCompetitorData copy = m_sheet->data;
        copy.setFigure(row, text);
        if (store(copy))
            redraw();
        else
            updateRow(row);
    }
    // One signal covers both branches, as neither has sent one.
    emit valuesChanged();
    return true;
}

void ACFigureSelectionTable::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime && mime->hasFormat(QStringLiteral("text/plain")) && acceptsFigure(mime->text())) {
        event->acceptProposedAction();
        // The base handler is not called here, so the view's state is set by hand; dropEvent()
        // resets it.
        setState(DraggingState);
    } else {
        event->ignore();
    }
}

void ACFigureSelectionTable::dragMoveEvent(QDragMoveEvent *event)
{
    QAbstractItemView::dragMoveEvent(event);
    // The base handler is called for scrolling and the drop indicator, but its verdict on the cell
    // is replaced: dropFigure() decides whether the row takes the figure.
    event->accept();
}

void ACFigureSelectionTable::dropEvent(QDropEvent *event)
{
    const QString text = event->mimeData() ? event->mimeData()->text() : QString();
    // A drop beside the rows gives an invalid index whose row is -1, which dropFigure() refuses.
    const int row = indexAt(event->pos()).row();
    // The base handler would end the drag in the view; as it is not called, scrolling, state and
    // indicator are cleared here, for refused drops too.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    if (dropFigure(text, row, event->source() == this))
        event->accept();
    else
        event->ignore();
}

QMimeData *ACFigureSelectionTable::figureMimeData(int row) const
{
    // Belongs to the caller until a QDrag takes it over. A row without a number cell gives data
    // without text.
    auto *mime = new QMimeData;
    if (const QTableWidgetItem *cell = item(row, 0))
        mime->setText(cell->text());
    return mime;
}

QPixmap ACFigureSelectionTable::dragPixmap(int row) const
{
    QPixmap pixmap(columnWidth(1), rowHeight(row));
    pixmap.fill(QColor(QStringLiteral("lightgray")));
    QPainter painter(&pixmap);
    const QTableWidgetItem *text = item(row, 1);
    // The number cell must exist, which startDrag() checks beforehand; the text cell may be
    // missing.
    painter.drawText(pixmap.rect(), Qt::AlignVCenter,
                     item(row, 0)->text() + QStringLiteral(" | ") + (text ? text->text() : QString()));
    return pixmap;
}

// The source row keeps its figure whatever the target did: a drop inside
// this table swaps through dropEvent, a drop elsewhere copies.
void ACFigureSelectionTable::startDrag(Qt::DropActions)
{
    const int row = currentRow();
    if (row < 0 || row >= Rows || !item(row, 0))
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(figureMimeData(row));
    drag->setPixmap(dragPixmap(row));
    // Blocks until the drag ends. The result is left unused: Qt's own startDrag() would remove or
    // clear the dragged cells after a move.
    drag->exec(Qt::MoveAction);
}
