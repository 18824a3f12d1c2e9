#pragma once
// The 30 figure rows of a score sheet: number, text and points of each
// position. Figures are chosen or typed from the catalogue of the sheet's
// discipline, dropped in as "text/plain" figure numbers (from the rulebook
// pane or another sheet), moved by drag and drop, the Insert and Delete keys
// and the context menu. The table keeps no figures of its own: every change
// is made on a copy of the sheet's entry and handed back to the sheet, and
// every row is drawn from what the sheet gives back.

#include "widgets/ComboBoxDelegateTable.h"
#include "rulebook/ACFigure.h"

#include <QMenu>

class ACCompetitorData;
class ACCompetitorSheet;
class QMimeData;

class ACFigureSelectionTable : public ComboBoxDelegateTable
{
    Q_OBJECT

public:
    static constexpr int Rows = 30;
    // Position numbers of the context menu's entries.
    enum MenuEntry { MenuDelete = 1, MenuDeleteMarked, MenuMoveDown, MenuCut, MenuPaste };

    explicit ACFigureSelectionTable(ACCompetitorSheet *sheet, QWidget *parent = nullptr);

    // Closes the position: the figures below move up. Stores the entry in the
    // sheet but neither redraws nor signals; the callers do.
    void deleteFigure(int row);
    // Deletes the positions, the lowest last, so none has moved before its turn.
    void deleteRows(const QList<int> &rows);
    void deleteMarked();
    // The two positions exchange their figures; redraws both rows, no signal.
    void swapFigures(int from, int to);

    // True when a figure number dropped with this text may enter the sheet:
    // the program has no discipline yet, or the figure is of its discipline.
    bool acceptsFigure(const QString &text) const;
    // A drop on a row: from this table the figure of the current row and the
    // one of the drop row change places; from elsewhere the drop row takes the
    // figure. False when refused.
    bool dropFigure(const QString &text, int row, bool fromThisTable);
    // What a drag of the row carries: its figure number as plain text.
    QMimeData *figureMimeData(int row) const;

    // Runs the context menu's entry of that position number.
    void runMenuEntry(int position);
    const QMenu &menu() const { return m_menu; }

public slots:
    void updateAll() override;
    void delRow() override;
    void insertRow() override;
    virtual void readFromDB();
    void selected(int row, int col, int index) override;

protected:
    void updateRow(int row) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void setUpColumns();
    void setUpMenu();
    void redraw();
    void applyRowLimit();
    bool store(const ACCompetitorData &entry);
    void changed();
    void paste();
    QPixmap dragPixmap(int row) const;

    ACCompetitorSheet *m_sheet;
    QStringList m_figureNumbers;
    QStringList m_figureTexts;
    int m_listDiscipline = -1;
    QMenu m_menu;
    int m_cutRow = -1;
    // The sheet's figures of the redraw in progress, so that a redraw asks the
    // sheet for them once instead of once per row.
    ACFigureList m_shown;
    bool m_shownCurrent = false;
};
