/*
 * Searches the rulebook's figures, either from a window of its own or from a pane inside a
 * score-sheet editor. Each constructor creates only the inputs its form needs and leaves the other
 * pointers null; query() tests them, so one search serves both. suchen() collects the inputs into
 * a query, has the rulebook fill a hit list, takes out what is already on the sheet if asked, and
 * hands the rest to figureList. In the window, selecting a figure there shows its explanation in
 * the browser.
 */
#include "editors/ReglementViewer.h"

#include "db/DalvoHelpers.h"
#include "files/Dialogs.h"
#include "editors/ReglementBrowser.h"
#include "editors/UebungViewer.h"
#include "rulebook/ReglementDB.h"
#include "sheet/ACCompetitorSheet.h"
#include "sheet/Skarol.h"
#include "ui/DalvoTouchArea.h"
#include "ui/IconById.h"
#include "widgets/DisziplinArtSelector.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Up to two digits, a comma or a point, up to two digits; shared by every pane.
QValidator *pointsValidator()
{
    // Lives until the program ends, because a line edit does not take ownership of its validator.
    // Every part of the pattern may be missing, so an empty box passes, while the third digit of
    // "123" is refused: only a separator may follow two digits.
    static QRegExpValidator validator(QRegExp(QStringLiteral("[0-9]{0,2}([,.][0-9]{0,2})?")));
    return &validator;
}

QLineEdit *pointsEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setMaxLength(5);
    edit->setValidator(pointsValidator());
    edit->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("88,009 ")));
    return edit;
}

} // namespace

// ------------------------------------------------------------ search window

ReglementViewer::ReglementViewer(QWidget *parent, ReglementDB *rules)
    : QFrame(parent), rules(rules)
{
    auto *area = new DalvoTouchArea(this);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(5, 0, 5, 0);

    setWindowTitle(tr("%1 (Reglement - Suche)").arg(QStringLiteral("Tessro2008-Qt")));
    const bool parentIcon = parent && !parent->windowIcon().isNull();
    setWindowIcon(parentIcon ? parent->windowIcon() : iconById(90));

    createWindowInputs(layout);

    auto *splitter = new QSplitter(Qt::Vertical, content);
    figureList = new UebungViewer(splitter, true);
    browser = new ReglementBrowser(splitter);
    splitter->addWidget(figureList);
    splitter->addWidget(browser);
    layout->addWidget(splitter, 10);
    connect(figureList, &UebungViewer::uebungSelected, this, &ReglementViewer::erleuterung);

    // figureList must exist by now, because suchen() uses it without a check. The call is virtual,
    // but during construction it runs this class's version, not one of a subclass.
    suchen();
    browser->setToolTip(tr("Hier wird die Erklärung der ausgewählten Übung angezeigt"));
    area->setWidget(content);
    setMinimumWidth(640);
    adjustSize();
}

void ReglementViewer::createWindowInputs(QVBoxLayout *layout)
{
    QWidget *content = layout->parentWidget();
    // A null rulebook is allowed: the selector then gets an empty list, and suchen() stops before
    // searching.
    QList<DalvoDBString> disciplines;
    if (rules)
        disciplines = rules->getDisziplinen();
    disciplineSelector = new DisziplinArtSelector(content, disciplines, 1, false);
    connect(disciplineSelector, &DisziplinArtSelector::signalDisziChanged, this, &ReglementViewer::suchen);
    layout->addWidget(disciplineSelector);

    // The button comes first because its fixed width sizes both boxes: at 90 pixels the number box
    // is 90 wide and the text box 180.
    QPushButton *button = searchButton();
    numberEdit = new QLineEdit(content);
    numberEdit->setMaxLength(6);
    numberEdit->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
    numberEdit->setFixedWidth(button->width());
    textEdit = new QLineEdit(content);
    textEdit->setMaxLength(32);
    textEdit->setInputMethodHints(Qt::ImhNoPredictiveText);
    textEdit->setFixedWidth(2 * button->width());
    connect(numberEdit, &QLineEdit::returnPressed, this, &ReglementViewer::suchen);
    connect(textEdit, &QLineEdit::returnPressed, this, &ReglementViewer::suchen);

    auto *grid = new QGridLayout;
    grid->setSpacing(5);
    auto *numberLabel = new QLabel(Skarol::labelText(18).remove(QLatin1Char('\n')), content);
    grid->addWidget(numberLabel, 0, 1, Qt::AlignRight);
    grid->addWidget(numberEdit, 0, 2, Qt::AlignLeft);
    grid->addWidget(button, 0, 4);
    grid->addWidget(new QLabel(Skarol::labelText(19), content), 1, 1, Qt::AlignRight);
    grid->addWidget(textEdit, 1, 2, Qt::AlignLeft);
    layout->addLayout(grid);
}

// The button keeps the size it has before any layout touches it.
QPushButton *ReglementViewer::searchButton()
{
    auto *button = new QPushButton(iconById(7), tr("Suchen"), this);
    button->setDefault(true);
    button->adjustSize();
    button->setFixedSize(button->size());
    connect(button, &QPushButton::clicked, this, &ReglementViewer::suchen);
    return button;
}

// ------------------------------------------------------------ pane

ReglementViewer::ReglementViewer(QWidget *parent, ACCompetitorSheet *sheet, DisziplinArtSelector *selector)
    : QFrame(parent), disciplineSelector(selector), rules(sheet->reglement), sheet(sheet)
{
    // The initializer list takes the rulebook pointer from the parameter sheet, which therefore
    // must not be null; a rulebook set on the sheet later is not picked up. Unlike the window, the
    // pane runs no search while it is being built.
    setFrameStyle(QFrame::Box);
    setLineWidth(2);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);

    auto *textRow = new QHBoxLayout;
    textRow->addWidget(new QLabel(Skarol::labelText(19), this));
    textEdit = new QLineEdit(this);
    textEdit->setMaxLength(32);
    textEdit->setInputMethodHints(Qt::ImhNoPredictiveText);
    connect(textEdit, &QLineEdit::returnPressed, this, &ReglementViewer::suchen);
    textRow->addWidget(textEdit);
    layout->addLayout(textRow);

    figureList = new UebungViewer(this, true);
    layout->addWidget(figureList);
    layout->addWidget(createPointsFilter());
    // Nothing is connected to the two boxes here; suchen() reads them the next time it runs.
    notOnSheetBox = new QCheckBox(tr("Übung nicht im Skarol"), this);
    groupNotOnSheetBox = new QCheckBox(tr("Übungsgruppe nicht im Skarol"), this);
    layout->addWidget(notOnSheetBox);
    layout->addWidget(groupNotOnSheetBox);
    layout->addWidget(searchButton());
}

QWidget *ReglementViewer::createPointsFilter()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    minPointsEdit = pointsEdit(row);
    maxPointsEdit = pointsEdit(row);
    layout->addWidget(minPointsEdit);
    layout->addWidget(new QLabel(tr("< Punkte <"), row));
    layout->addWidget(maxPointsEdit);
    layout->addStretch();
    return row;
}

// ------------------------------------------------------------ search

FigureQuery ReglementViewer::query() const
{
    FigureQuery query;
    if (numberEdit)
        query.number = numberEdit->text();
    if (disciplineSelector)
        query.discipline = disciplineSelector->diszi();
    if (textEdit)
        query.text = textEdit->text();
    // The window has neither edit and leaves the range as FigureQuery sets it. The parsed value is
    // divided by 100, so 250 becomes 2.5.
    if (minPointsEdit && maxPointsEdit) {
        query.pointsFrom = pointsFromString(minPointsEdit->text()) / 100.0;
        query.pointsTo = pointsFromString(maxPointsEdit->text()) / 100.0;
    }
    return query;
}

void ReglementViewer::removeSheetFigures(ACFigureList &hits, const ACCompetitorSheet &sheet, bool groups)
{
    // Unset positions are skipped rather than ending the loop, so figures behind a gap count too.
    // Hits that do not match keep their order. With groups set only number() is compared, so a hit
    // with a different text goes as well if it shares the number.
    for (int position = 0; position < 30; ++position) {
        const FigureNumber figure = sheet.data.figure(position);
        if (!figure.isSet())
            continue;
        const int group = figure.number();
        hits.erase(std::remove_if(hits.begin(), hits.end(),
                                  [&](const ACFigure &hit) {
                                      return groups ? hit.number.number() == group
                                                    : hit.number.text() == figure.text();
                                  }),
                   hits.end());
    }
}

void ReglementViewer::suchen()
{
    const FigureQuery filter = query();
    qDebug().noquote() << "ReglementViewer::suchen:" << filter.number << filter.discipline << filter.text
                       << filter.pointsFrom << filter.pointsTo;
    ACFigureList hits;
    // A missing rulebook and a failed read both end here, before the list is touched. If the
    // rulebook is null, or neither open nor held, only the log mentions it.
    if (!rules || !rules->getUebungen(&hits, &filter)) {
        qDebug().noquote() << "ERROR selecting Übungen: " + (rules ? rules->lastError() : QString());
        // The hits of the search before stay; the user learns that this
        // search found nothing because the rulebook could not be read.
        if (rules && (rules->isOpen() || rules->isHeld()))
            Dialogs::critical(windowTitle(), tr("Im Reglement konnte nicht gesucht werden.<br><br>")
                                                 + rules->readFailure(), this);
        return;
    }
    const bool hideFigures = notOnSheetBox && notOnSheetBox->isChecked();
    const bool hideGroups = groupNotOnSheetBox && groupNotOnSheetBox->isChecked();
    // With both boxes ticked only the group rule is applied, as it is the wider of the two.
    if (sheet && (hideFigures || hideGroups))
        removeSheetFigures(hits, *sheet, hideGroups);
    figureList->ListChanged(hits);
}

void ReglementViewer::erleuterung(QString uebung)
{
    // The pane has no browser, so there the call does nothing.
    if (browser)
        browser->showUebung(uebung);
}
