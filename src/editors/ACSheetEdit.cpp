/*
 * Builds and fills the window in which a competitor's sheet is edited. A constructor sets
 * savedData, then init() copies it to currentData, builds the widgets and lets updateAll() put the
 * data into them; shownData keeps the state that isModified() compares with. The figure table, the
 * rule viewer and the dialog work on one shared sheet, which takeCurrent() supplies with the
 * edited data. With handwertung a single points field stands in place of the figure table, so the
 * widgets of the other mode are null and have to be checked before use.
 */
#include "editors/ACSheetEdit.h"

#include "editors/RecordEditorSteps.h"
#include "editors/ReglementViewer.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "sheet/Skarol.h"
#include "ui/BaseText.h"
#include "ui/DalvoTouchArea.h"
#include "ui/IconById.h"
#include "ui/ProgramCalendar.h"
#include "widgets/ACAthleteSelectionTable.h"
#include "widgets/ACFigureSelectionTable.h"
#include "widgets/ACTeamSelector.h"
#include "widgets/DalvoDBSelector.h"
#include "widgets/DisziplinArtSelector.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopWidget>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Up to three digits, a comma or a point, up to two digits; the stored
// value's own limit is checked when the text is taken over.
QValidator *bestValidator()
{
    // One validator serves the fields of each editor; a line edit does not take ownership of its
    // validator, so closing a window leaves it in place.
    static QRegExpValidator validator(QRegExp(QStringLiteral("[0-9]{0,3}([,.][0-9]{0,2})?")));
    return &validator;
}

QLabel *rightLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// An editor already open for the id is raised as it stands; the other arguments, handwertung among
// them, have no effect on it.
ACSheetEdit *openSheetEditor(AddressDB *db, ReglementDB *rules, int id, bool copy, bool handwertung)
{
    ACSheetEdit *editor = nullptr;
    // A new sheet (id 0) and a copy have no stored id of their own to be found by, so each gets a
    // new window.
    if (id != 0 && !copy)
        editor = static_cast<ACSheetEdit *>(DalvoDialog::findOpenEditor("ACSheetEdit", id));
    if (editor) {
        DalvoDialog::showRaise(editor);
        return editor;
    }
    // A sheet that could not be read would show empty and be stored as a
    // new one.
    return showNewEditor(new ACSheetEdit(db, rules, id, copy, handwertung));
}

ACSheetEdit::ACSheetEdit(AddressDB *db, ReglementDB *rules, int id, bool copy, bool handwertung)
    : DalvoDialog(nullptr, db, rules),
      sheet(qobject_cast<MeldeListeDB *>(db), rules, Competition()),
      handwertung(handwertung)
{
    // An id below 1, or a database that is no MeldeListeDB, counts as a missing record and leads
    // to an empty sheet, not to a failure.
    const RecordRead read = id >= 1 && meldeDb() ? meldeDb()->getACCompetitor(savedData, id) : RecordRead::Missing;
    // Not built for a sheet that could not be read: each of its parts would
    // wait for the file in vain, and its opener throws it away.
    if (read.failed()) {
        // A failure can come only from a read that was made, so meldeDb() is not null here.
        // Returning before init() leaves the widget pointers without widgets.
        unread = meldeDb()->readFailure();
        return;
    }
    if (!read.found())
        savedData = ACCompetitorData();
    if (copy) {
        // With its id set to 0 the copy no longer stands for the row it was read from, and id()
        // does not report the original's number.
        savedData.ID = 0;
        savedData.setName(QStringLiteral("Kopie ") + savedData.name);
    }
    init();
}

// Opens a sheet that is already in memory: database and rulebook come from the imported sheet, and
// its data is copied, so later edits here do not reach the imported object. The parent is not
// handed on to the dialog.
ACSheetEdit::ACSheetEdit(QWidget *parent, ACCompetitorSheet *imported)
    : DalvoDialog(nullptr, imported->db, imported->reglement),
      sheet(imported->db, imported->reglement, Competition())
{
    Q_UNUSED(parent)
    savedData = imported->data;
    init();
}

ACSheetEdit::~ACSheetEdit() = default;

// Null when the dialog was opened on a database of another type; callers have to check for that.
MeldeListeDB *ACSheetEdit::meldeDb() const
{
    return qobject_cast<MeldeListeDB *>(db);
}

ReglementDB *ACSheetEdit::rules() const
{
    // An unchecked cast: it holds because both constructors hand the rulebook to the base class. A
    // null rulebook stays null, and the selectors are then left out.
    return static_cast<ReglementDB *>(data);
}

int ACSheetEdit::id()
{
    return savedData.ID;
}

bool ACSheetEdit::isModified()
{
    // The comparison is with shownData and not with savedData, because filling the fields can
    // itself change currentData before the user has touched anything.
    return currentData != shownData;
}

void ACSheetEdit::takeCurrent()
{
    // The figure table and the rule viewer hold a pointer to this sheet, so it has to be given
    // currentData again before they are refreshed.
    sheet.setCompetitor(currentData);
}

// ------------------------------------------------------------ construction

void ACSheetEdit::init()
{
    // The sheet gets its data before the widgets are made: the tables and selectors created below
    // are set up from currentData and the sheet.
    currentData = savedData;
    takeCurrent();
    setWindowTitle(tr("Skarol"));
    // Figures already entered win over scoring by hand: such a sheet opens with its figure table
    // even if handwertung was asked for. This must be settled before the rows are built.
    if (handwertung && !currentData.figuresEmpty())
        handwertung = false;

    auto *area = new DalvoTouchArea(this);
    auto *content = new QWidget;
    auto *main = new QVBoxLayout(content);
    main->setAlignment(Qt::AlignTop);

    // The top row comes first in both modes: the figure part uses the discipline selector made
    // here, and fitWindow() the athlete table.
    createTopRow(main);
    if (handwertung) {
        createHandScoringRow(main);
        addButtons(main, TestButton | UndoButton | SaveButton);
    } else {
        main->addSpacing(10);
        main->addWidget(createFigureTable(), 10);
        addButtons(main, PrintButton | PreviewButton | TestButton | UndoButton | SaveButton);
    }
    nameWidgets();
    // This sets off slots that can write to currentData, so shownData may be taken only
    // afterwards.
    updateAll();
    // A new sheet was given its discipline and counts as changed from the
    // start; a stored or imported one is unchanged as first shown.
    shownData = savedData == ACCompetitorData() ? savedData : currentData;
    area->setWidget(content);
    adjustSize();
    fitWindow(area);
    // The database is connected last, when the widgets its signals act on, such as teamSelector,
    // exist.
    connectDatabase();
}

// Names by which scripts and tests find the inputs.
void ACSheetEdit::nameWidgets()
{
    const QList<QPair<QObject *, const char *>> named = {
        {athleteTable, "athleteTable"}, {figureTable, "figureTable"},   {bestEdit, "bestEdit"},
        {placeEdit, "placeEdit"},       {nameEdit, "nameEdit"},         {dateEdit, "dateEdit"},
        {sgBox, "sgBox"},               {clubLabel, "clubLabel"},       {disciplineSelector, "disciplineSelector"},
        {ageSelector, "ageSelector"},   {teamSelector, "teamSelector"}, {givenBox, "givenBox"},
        {checksumLabel, "checksumLabel"}, {pointsLabel, "pointsLabel"}, {figureSearch, "figureSearch"},
    };
    for (const auto &entry : named) {
        // Null entries are widgets this window does not have: givenBox beside a figure table, the
        // figure widgets when scoring by hand, the discipline and age selectors without a
        // rulebook.
        if (entry.first)
            entry.first->setObjectName(QLatin1String(entry.second));
    }
}

void ACSheetEdit::createTopRow(QVBoxLayout *main)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    main->addLayout(row);

    auto *column = new QVBoxLayout;
    athleteTable = new ACAthleteSelectionTable(db, 6, this);
    athleteTable->setFixedRowHeight(true);
    // The number of rows follows the sheet's discipline as it is at construction.
    athleteTable->setRowLimit(ReglementDB::athleteCount(currentData.getDisci()));
    connect(athleteTable, &ComboBoxDelegateTable::valuesChanged, this, &ACSheetEdit::slotAhleteSelected);
    column->addWidget(athleteTable);
    column->addStretch(10);
    row->addLayout(column);
    row->addSpacing(20);
    row->addStretch(10);
    row->addWidget(createHeader());
}

QWidget *ACSheetEdit::createHeader()
{
    auto *header = new QWidget(this);
    auto *grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    // Fields and selectors have to exist before the grid places them. They are made as children of
    // the dialog and become the header's children when added to the grid.
    createBestFields();
    createSelectors(rules());

    grid->addWidget(rightLabel(Skarol::labelText(6), header), 0, 1);
    grid->addWidget(bestEdit, 0, 2, Qt::AlignLeft);
    grid->addWidget(rightLabel(Skarol::labelText(8) + QLatin1Char(' '), header), 0, 3);
    grid->addWidget(dateEdit, 0, 4, 1, 2);
    grid->addWidget(rightLabel(Skarol::labelText(9), header), 1, 1);
    grid->addWidget(placeEdit, 1, 2, 1, 4);
    grid->addWidget(rightLabel(Skarol::labelText(11), header), 2, 1);
    grid->addWidget(clubLabel, 2, 2, 1, 3);
    grid->addWidget(sgBox, 2, 5, Qt::AlignRight);
    grid->addWidget(rightLabel(Skarol::labelText(15), header), 3, 1);
    // Both selectors are made together, so one check covers them; without a rulebook the row keeps
    // just its label.
    if (disciplineSelector) {
        grid->addWidget(disciplineSelector, 3, 2);
        grid->addWidget(ageSelector, 3, 3, 1, 3);
    }
    grid->addWidget(rightLabel(QStringLiteral("Team:"), header), 4, 1);
    grid->addWidget(teamSelector, 4, 2, 1, 4);
    grid->addWidget(rightLabel(Skarol::labelText(44), header), 5, 1);
    grid->addWidget(nameEdit, 5, 2, 1, 4);
    return header;
}

void ACSheetEdit::createBestFields()
{
    bestEdit = new QLineEdit(this);
    // Six characters are the longest text the validator lets through: three digits, a separator
    // and two digits, as in "204,40".
    bestEdit->setMaxLength(6);
    bestEdit->setValidator(bestValidator());
    bestEdit->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
    // textEdited comes from the user's typing alone, so the setText() in updateAll() is not taken
    // for an edit. The same holds for the place field.
    connect(bestEdit, &QLineEdit::textEdited, this, &ACSheetEdit::slotPbBest);

    dateEdit = new QDateEdit(this);
    dateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    ProgramCalendar::attachTo(dateEdit);
    dateEdit->setMinimumWidth(dateEdit->sizeHint().width() + 20);
    // Unlike textEdited, dateChanged also fires when updateAll() sets a different date, so
    // slotPbDate() runs during filling too.
    connect(dateEdit, &QDateEdit::dateChanged, this, &ACSheetEdit::slotPbDate);

    placeEdit = new QLineEdit(this);
    placeEdit->setInputMethodHints(Qt::ImhNoPredictiveText);
    connect(placeEdit, &QLineEdit::textEdited, this, &ACSheetEdit::slotPbPlace);

    clubLabel = new QLabel(this);
    // Club names are the users' own texts, never markup.
    clubLabel->setTextFormat(Qt::PlainText);
    clubLabel->setWordWrap(true);
    sgBox = new QCheckBox(QStringLiteral("SG"), this);
    sgBox->setToolTip(tr("Startgemeinschaft.\n Dies erlaubt, Mannschaften mit Sportlern verschiedener Vereine."));
    // clicked comes from the user's action and not from setChecked(), so setting the box in code
    // does not start this update.
    connect(sgBox, &QCheckBox::clicked, this, &ACSheetEdit::updateAgeClassesAndGender);

    nameEdit = new QLineEdit(this);
    nameEdit->setInputMethodHints(Qt::ImhNoPredictiveText);
    // textChanged also fires for setText(), so slotName() runs when updateAll() puts in a new
    // name, not just when the user types.
    connect(nameEdit, &QLineEdit::textChanged, this, &ACSheetEdit::slotName);
}

void ACSheetEdit::createSelectors(ReglementDB *rules)
{
    if (rules) {
        disciplineSelector = new DisziplinArtSelector(this, rules->getDisziplinen(), currentData.getDisci(), true);
        if (QLayout *own = disciplineSelector->layout()) {
            own->setSpacing(0);
            own->setContentsMargins(0, 0, 0, 0);
        }
        // Connected after construction, so the selector's first discipline is not announced;
        // updateAll() calls slotDisziChanged() itself to make up for it.
        connect(disciplineSelector, &DisziplinArtSelector::signalDisziChanged, this, &ACSheetEdit::slotDisziChanged);
        ageSelector = new DalvoDBSelector(this, 0, -1);
        connect(ageSelector, &DalvoDBSelector::entrySelected, this, &ACSheetEdit::slotAgeSelected);
    }
    teamSelector = new ACTeamSelector(this, meldeDb(), currentData.getDisci(), false);
    // The sheet's team is chosen before the signal is connected, so that this first choice does
    // not arrive in slotTeamSelected() as one of the user's.
    teamSelector->setTeam(currentData.team.ID);
    connect(teamSelector, &DalvoDBSelector::entrySelected, this, &ACSheetEdit::slotTeamSelected);
}

QWidget *ACSheetEdit::createFigureTable()
{
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setHandleWidth(10);
    splitter->setStyleSheet(QStringLiteral(
        "QSplitter::handle:horizontal { background: solid #ccc;  border: 1px solid #777;  margin-bottom: 170px;  "
        "margin-top:    150px;  border-radius: 4px; } "));

    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    // The table gets the address of the dialog's own sheet, so it sees what takeCurrent() hands
    // over.
    figureTable = new ACFigureSelectionTable(&sheet, left);
    leftLayout->addWidget(figureTable, 10);
    connect(figureTable, &ComboBoxDelegateTable::valuesChanged, this, &ACSheetEdit::slotFiguresChanged);
    auto *sums = new QHBoxLayout;
    sums->addWidget(new QLabel(Skarol::labelText(45), left));
    checksumLabel = new QLabel(left);
    sums->addWidget(checksumLabel);
    sums->addStretch();
    sums->addWidget(new QLabel(Skarol::labelText(43), left));
    pointsLabel = new QLabel(QStringLiteral(" 204,40 "), left);
    sums->addWidget(pointsLabel);
    leftLayout->addLayout(sums);

    splitter->addWidget(left);
    // This has to follow the creation of figureTable, because the buttons are connected straight
    // to it.
    splitter->addWidget(createFigureButtons(splitter));
    return splitter;
}

QWidget *ACSheetEdit::createFigureButtons(QWidget *parent)
{
    auto *right = new QWidget(parent);
    auto *row = new QHBoxLayout(right);

    auto *moves = new QVBoxLayout;
    moves->addStretch();
    auto *insert = new QPushButton(iconById(31), QString(), right);
    insert->setToolTip(tr("Fügt eine Leerzeile über der aktuellen Übung ein und verschiebt alle Übungen nach "
                          "unten.<br>Das gleiche erfolgt mit der <b>Taste &lt;Einfg&gt;</b>"));
    // pressed fires as the button goes down, without waiting for its release; the remove button
    // works the same way.
    connect(insert, &QPushButton::pressed, figureTable, &ACFigureSelectionTable::insertRow);
    moves->addWidget(insert);
    moves->addSpacing(20);
    auto *remove = new QPushButton(iconById(32), QString(), right);
    remove->setToolTip(tr("Löscht die aktuelle Übung und verschiebt alle Übungen nach oben.<br>Das gleiche "
                          "erfolgt mit der <b>Taste &lt;Entf&gt;</b>"));
    connect(remove, &QPushButton::pressed, figureTable, &ACFigureSelectionTable::delRow);
    moves->addWidget(remove);
    moves->addStretch();
    row->addLayout(moves);

    auto *search = new QVBoxLayout;
    search->addSpacing(10);
    search->addWidget(new QLabel(QStringLiteral("<b>") + baseText(16) + QStringLiteral(":</b>"), right));
    // The viewer shares the sheet with the figure table; the selector it is given is null when
    // there is no rulebook.
    figureSearch = new ReglementViewer(right, &sheet, disciplineSelector);
    search->addWidget(figureSearch);
    search->addSpacing(10);
    auto *help = new QPushButton(iconById(28), baseText(12), right);
    connect(help, &QPushButton::clicked, this, &DalvoDialog::help);
    search->addWidget(help, 0, Qt::AlignHCenter);
    row->addLayout(search);
    return right;
}

void ACSheetEdit::createHandScoringRow(QVBoxLayout *main)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(Skarol::labelText(43), this));
    givenBox = new QDoubleSpinBox(this);
    givenBox->setSingleStep(0.1);
    // The box starts at 0 and is moved to 0.1 by this range. As the signal is connected further
    // down, that move does not reach slotGiven().
    givenBox->setRange(0.1, 250.0);
    givenBox->setDecimals(2);
    // valueChanged is overloaded in Qt 5, for the number and for its text, so the wanted version
    // has to be named.
    connect(givenBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ACSheetEdit::slotGiven);
    row->addWidget(givenBox);
    row->addStretch(10);
    main->addLayout(row);
}

// The window leaves room below it where the sheet allows, but never hides
// the button row for it: a window taller than the screen is cut to the
// screen, frame included, as it shows.
void ACSheetEdit::fitWindow(DalvoTouchArea *area)
{
    if (figureTable) {
        figureTable->setMinimumWidth(athleteTable->sizeHint().width());
        // With Ignored the layout may shrink the table below its size hint, while the maximum
        // height keeps it from growing past its rows into empty space.
        figureTable->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        figureTable->setMaximumHeight(figureTable->sizeHint().height());
    }
    const int width = area->sizeHint().width();
    // The wanted height is cut to the screen's free height less 100, but not below what the area
    // needs. With 1040 free, a sheet of 1200 gets 940, or 980 if neededHeight() asks for that.
    // Without a screen nothing is cut.
    int height = area->sizeHint().height();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        height = qMin(height, screen->availableGeometry().height() - 100);
    resize(width, qMax(height, area->neededHeight(width)));
}

void ACSheetEdit::connectDatabase()
{
    MeldeListeDB *melde = meldeDb();
    // A database that is no MeldeListeDB has none of these signals, so the window then stays
    // unconnected.
    if (!melde)
        return;
    connect(melde, &MeldeListeDB::signalStarterChanged, this, &ACSheetEdit::slotSheetChanged);
    connect(melde, &MeldeListeDB::signalStarterRemoved, this, &ACSheetEdit::slotSheetRemoved);
    connect(melde, &MeldeListeDB::signalTeamChanged, this, &ACSheetEdit::slotTeamChanged);
    // A team deleted elsewhere leaves the chooser; when it was the sheet's,
    // the chooser falls back to no team, and the sheet no longer names it.
    connect(melde, &MeldeListeDB::signalTeamRemoved, teamSelector, &ACTeamSelector::removeTeams);
}

// ------------------------------------------------------------ refresh

void ACSheetEdit::updateAll()
{
    // The sheet is brought up to date first, since the figure table below reads from it. A
    // personal best of 0 is shown as an empty field.
    takeCurrent();
    // The fields shown here are the entry's own and need no read: whether
    // its members could be read, the sheet's check tells.
    bestEdit->setText(currentData.team.pbBest ? QString::fromLatin1(pointsText(currentData.team.pbBest)) : QString());
    placeEdit->setText(currentData.team.pbPlace);
    // An invalid date is not passed on, so the field then keeps the date it shows.
    if (currentData.team.pbDate.isValid())
        dateEdit->setDate(currentData.team.pbDate);
    nameEdit->setText(currentData.name);

    athleteTable->setValues(currentData.team.athletes);
    // Called directly so that whatever depends on the discipline is set up even when the selector
    // itself reports no change.
    slotDisziChanged(currentData.getDisci());

    if (givenBox) {
        // given is held in hundredths of a point: 20440 shows as 204.40. A value outside the box's
        // range is shown as the nearest limit, so 0 appears as 0.10.
        givenBox->setValue(currentData.given / 100.0);
    } else if (figureTable) {
        // The table reads its data before it is redrawn; the other way round it would show the
        // earlier state.
        figureTable->readFromDB();
        figureTable->updateAll();
    }
}
