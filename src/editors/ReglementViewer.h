#pragma once
// The figure search over the rulebook's catalogue, in two forms: the search
// window (number prefix, discipline and text, with the explanation browser)
// and the pane beside a score sheet's figure table (text and points range,
// optionally hiding figures or figure groups already on the sheet).

#include "rulebook/ACFigure.h"

#include <QFrame>

class ACCompetitorSheet;
class DisziplinArtSelector;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ReglementBrowser;
class ReglementDB;
class UebungViewer;

class ReglementViewer : public QFrame
{
    Q_OBJECT

public:
    // The search window.
    ReglementViewer(QWidget *parent, ReglementDB *rules);
    // The pane of a score-sheet editor; it reads the editor's discipline
    // selector but never connects to it.
    ReglementViewer(QWidget *parent, ACCompetitorSheet *sheet, DisziplinArtSelector *disciplineSelector);

    // The query the current inputs stand for.
    FigureQuery query() const;
    // Removes from the hits what is on the sheet: its figures, or with
    // groups set, every figure of their groups.
    static void removeSheetFigures(ACFigureList &hits, const ACCompetitorSheet &sheet, bool groups);

    UebungViewer *figureList = nullptr;
    ReglementBrowser *browser = nullptr;
    QLineEdit *numberEdit = nullptr;
    QLineEdit *textEdit = nullptr;
    DisziplinArtSelector *disciplineSelector = nullptr;
    QCheckBox *notOnSheetBox = nullptr;
    QCheckBox *groupNotOnSheetBox = nullptr;
    QLineEdit *minPointsEdit = nullptr;
    QLineEdit *maxPointsEdit = nullptr;

public slots:
    virtual void suchen();
    virtual void erleuterung(QString uebung);

private:
    void createWindowInputs(QVBoxLayout *layout);
    QWidget *createPointsFilter();
    QPushButton *searchButton();

    ReglementDB *rules = nullptr;
    ACCompetitorSheet *sheet = nullptr;
};
