/*
 * Builds the panel's widgets once, in the constructor, and passes the buttons below the lists on
 * to the listing whose tab is current. The registering club in meldeVerein is shared state: the
 * club view and the contact view both get its address, and editCurVerein() opens the editor for
 * its ID. Help, rulebook and import buttons go to slots of the owner window, looked up by name at
 * run time; export, mail, print and preview go to slots of this class. Titles that depend on the
 * language are set again through languageChanged() when Qt reports a new translation.
 */
#include "app/DalvoMainWindow.h"
#include "files/RichText.h"
#include "editors/AnsprechpartnerView.h"
#include "editors/VereinView.h"
#include "editors/WettkampfEdit.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "sheet/Skarol.h"
#include "ui/BaseText.h"
#include "ui/IconById.h"
#include "ui/MenuText.h"
#include "widgets/ACSheetListing.h"
#include "widgets/DalvoDialog.h"
#include "widgets/EditorOpeners.h"
#include "widgets/SportlerListing.h"
#include "widgets/TeamListing.h"
#include "widgets/VereinListing.h"

#include <QButtonGroup>
#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Connects a button to the owner's slot when the owner has it.
void connectToOwner(QPushButton *button, QWidget *owner, const char *slot)
{
    // indexOfSlot() wants the normalized signature, such as "help()". The "1" put before it below
    // is the code Qt's SLOT() macro adds, so a name held in a variable works with the string form
    // of connect(). A null owner, or one without the slot, leaves the button unconnected.
    if (owner && owner->metaObject()->indexOfSlot(slot) >= 0)
        QObject::connect(button, SIGNAL(clicked()), owner, QByteArray("1").append(slot).constData());
}

} // namespace

// The owner is not handed to the base as parent; it only serves to find the slots for its buttons.
DalvoMainWindow::DalvoMainWindow(QWidget *owner, MeldeListeDB *db, ReglementDB *reglement)
    : DalvoTouchArea(nullptr), db(db), reglement(reglement)
{
    auto *inner = new QWidget;
    auto *outer = new QVBoxLayout(inner);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    setWindowTitle(QStringLiteral("Tessro2008-Qt"));
    // The order counts: createEntryBox() connects to the listings made here, and languageChanged()
    // needs these tabs and the label from createOutputColumn().
    createTabs(grid);
    createOutputColumn(grid, owner);
    createListButtons(grid);
    createHelpRow(grid, owner);
    createEntryBox(outer);
    languageChanged();
    inner->adjustSize();
    inner->show();
    setWidget(inner);
}

DalvoMainWindow::~DalvoMainWindow() = default;

QPushButton *DalvoMainWindow::addButton(int icon, const QString &text, QWidget *parent)
{
    return new QPushButton(iconById(icon), text, parent);
}

void DalvoMainWindow::createTabs(QGridLayout *grid)
{
    tabs = new QTabWidget;
    grid->addWidget(tabs, 0, 0);
    // The right column keeps stretch 0, so extra width goes to the lists.
    grid->setColumnStretch(0, 10);
    sheetListing = new ACSheetListing(tabs, db, reglement, false, true);
    teamListing = new TeamListing(tabs, db, reglement);
    sportlerListing = new SportlerListing(tabs, db);
    // Not kept in a member: the club list is reached through the tab widget, by index or as the
    // current tab.
    auto *clubs = new VereinListing(tabs, db);
    tabs->addTab(sheetListing, iconById(81), sheetListing->title());
    tabs->addTab(teamListing, iconById(82), teamListing->title());
    tabs->addTab(sportlerListing, iconById(77), sportlerListing->title());
    tabs->addTab(clubs, iconById(76), clubs->title());
    tabs->setToolTip(
        tr("<b>Bearbeiten von Einträgen</b><br>Sie können einen Datensatz, durch <b>'Doppelklick'</b> mit der "
           "<b> linken Maustaste</b> zum Bearbeiten öffnen.<br>Ein Doppelklick in der <b>'sort'-Spalte</b> "
           "setzt/entfernt die Favoritenmarke.<p>Mit der <b>rechten Maustaste</b> stehen die Funktionen "
           "Duplizieren und Löschen zur Verfügung.</p><p>Mit den Knöpfen unter dieser Liste können die "
           "ausgewählten Einträge gleichzeitig bearbeitet werden"));
    // The lists ask for the width of their longest names; on a small screen
    // they take less and scroll inside, so that the panel's right column
    // and the entry box stay whole.
    tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
}

void DalvoMainWindow::createOutputColumn(QGridLayout *grid, QWidget *owner)
{
    auto *column = new QVBoxLayout;
    grid->addLayout(column, 0, 1);
    reglementLabel = new QLabel;
    reglementLabel->setAlignment(Qt::AlignRight);
    column->addWidget(reglementLabel);
    column->addStretch();
    auto *centred = new QHBoxLayout;
    centred->addStretch();
    centred->addWidget(createOutputBox());
    centred->addStretch();
    column->addLayout(centred);
    column->addStretch();

    auto *exchangeRow = new QHBoxLayout;
    exchangeRow->addStretch();
    QPushButton *import = addButton(23, menuText(10), nullptr);
    connectToOwner(import, owner, "Import()");
    QPushButton *exportButton = addButton(22, menuText(16), nullptr);
    // Export stays in this panel, while the import beside it belongs to the owner window.
    connect(exportButton, &QPushButton::clicked, this, &DalvoMainWindow::slotExport);
    exchangeRow->addWidget(import);
    exchangeRow->addWidget(exportButton);
    exchangeRow->addStretch();
    column->addLayout(exchangeRow);

    auto *mailRow = new QHBoxLayout;
    mailRow->addStretch();
    QPushButton *mail = addButton(50, tr("email Meldung"), nullptr);
    connect(mail, &QPushButton::clicked, this, &DalvoMainWindow::slotEmail);
    mailRow->addWidget(mail);
    mailRow->addStretch();
    column->addLayout(mailRow);
}

QWidget *DalvoMainWindow::createOutputBox()
{
    auto *box = new QGroupBox(baseText(13));
    auto *layout = new QVBoxLayout(box);
    auto *choice = new QGroupBox(tr("Auswahl"), box);
    auto *choiceLayout = new QVBoxLayout(choice);
    printChoice = new QButtonGroup(this);
    // The numbers are bits that the painting tests: 4 draws the entry form, 1 or 2 the score
    // sheets, and 2 turns the pages to landscape. The PDF export combines them as 5, form and
    // sheets together.
    const QList<QPair<QString, int>> choices = {
        {Skarol::labelText(0), 1}, {Skarol::labelText(1), 2}, {tr("Meldung"), 4}};
    for (const auto &one : choices) {
        auto *radio = new QRadioButton(one.first, choice);
        printChoice->addButton(radio, one.second);
        choiceLayout->addWidget(radio);
    }
    // With no button checked, checkedId() would give -1, in which each of these bits is set.
    printChoice->button(1)->setChecked(true);
    layout->addWidget(choice);

    auto *frame = new QFrame(box);
    auto *row = new QHBoxLayout(frame);
    QPushButton *print = addButton(26, baseText(13), frame);
    QPushButton *preview = addButton(27, baseText(15), frame);
    connect(print, &QPushButton::clicked, this, &DalvoMainWindow::printAll);
    connect(preview, &QPushButton::clicked, this, &DalvoMainWindow::previewAll);
    row->addWidget(print);
    row->addWidget(preview);
    layout->addWidget(frame);
    return box;
}

void DalvoMainWindow::createListButtons(QGridLayout *grid)
{
    auto *row = new QHBoxLayout;
    const QString tip = tr("<p>Mit den Knöpfen unter dieser Liste können die ausgewählten Einträge gleichzeitig "
                           "bearbeitet / gelöscht / dupliziert, bzw. ein neuer Datensatz angelegt werden");
    QPushButton *edit = addButton(19, baseText(11), nullptr);
    QPushButton *remove = addButton(5, baseText(3), nullptr);
    QPushButton *neu = addButton(20, menuText(1), nullptr);
    QPushButton *duplicate = addButton(1, baseText(10), nullptr);
    for (QPushButton *button : {edit, remove, neu, duplicate})
        button->setToolTip(tip);
    // qOverload<>() picks the slot without an argument. Connected to openSelected(bool), the
    // button's checked state would arrive as copy.
    connect(edit, &QPushButton::clicked, this, qOverload<>(&DalvoMainWindow::openSelected));
    connect(remove, &QPushButton::clicked, this, &DalvoMainWindow::delSelected);
    connect(neu, &QPushButton::clicked, this, &DalvoMainWindow::openNew);
    connect(duplicate, &QPushButton::clicked, this, &DalvoMainWindow::copySelected);
    row->addWidget(edit);
    row->addWidget(remove);
    row->addStretch();
    row->addSpacing(20);
    row->addWidget(neu);
    row->addWidget(duplicate);
    grid->addLayout(row, 1, 0);
}

void DalvoMainWindow::createHelpRow(QGridLayout *grid, QWidget *owner)
{
    auto *row = new QHBoxLayout;
    QPushButton *help = addButton(28, baseText(12), nullptr);
    QPushButton *rules = addButton(75, baseText(16), nullptr);
    connectToOwner(help, owner, "help()");
    connectToOwner(rules, owner, "showReglement()");
    row->addWidget(help);
    row->addWidget(rules);
    grid->addLayout(row, 1, 1);
}

void DalvoMainWindow::createEntryBox(QVBoxLayout *outer)
{
    auto *box = new QGroupBox(tr("Meldedaten"));
    meldeBox = box;
    auto *row = new QHBoxLayout(box);
    // Nothing in this class assigns meldeVerein; the views work on it through the pointer given
    // here, and beginOutput() reads it when an output starts.
    vereinView = new VereinView(box, db, &meldeVerein, true);
    wettkampfEdit = new WettkampfEdit(box, db, true, false);
    auto *contact = new AnsprechpartnerView(box, &meldeVerein, true);
    row->addWidget(vereinView);
    row->addWidget(wettkampfEdit);
    row->addWidget(contact);
    outer->addWidget(box);

    // The contact view shares the club object and does not notice by itself that another club was
    // chosen, so it is told to read it again.
    connect(vereinView, qOverload<>(&VereinView::vereinSelected), contact, &AnsprechpartnerView::updateAll);
    connect(vereinView, &VereinView::singleVerein, sheetListing, &ACSheetListing::setSingleVerein);
    connect(vereinView, &VereinView::singleVerein, sportlerListing, &SportlerListing::setSingleVerein);
    // Focus in either view opens the club's editor, as the contact person is part of the club.
    connect(vereinView, &VereinView::focused, this, &DalvoMainWindow::editCurVerein);
    connect(contact, &AnsprechpartnerView::focused, this, &DalvoMainWindow::editCurVerein);
}

void DalvoMainWindow::languageChanged()
{
    // Without an open rulebook the label keeps the text it has, which is none after construction.
    if (reglement && reglement->isOpen())
        reglementLabel->setText(baseText(16) + QStringLiteral(":<b> ") + richTextValue(reglement->validityText())
                                + QStringLiteral("&nbsp;&nbsp;</b>"));
    // A tab whose widget is no DalvoDBListing makes the cast null and keeps its title.
    for (int index = 0; index < 4 && index < tabs->count(); ++index) {
        if (auto *listing = qobject_cast<DalvoDBListing *>(tabs->widget(index)))
            tabs->setTabText(index, listing->title());
    }
}

void DalvoMainWindow::changeEvent(QEvent *event)
{
    // The event still goes on to the base class after the titles are renewed.
    if (event->type() == QEvent::LanguageChange)
        languageChanged();
    DalvoTouchArea::changeEvent(event);
}

std::optional<QList<int>> DalvoMainWindow::selectedTeams()
{
    QList<int> ids;
    // An empty list is a valid answer, no team selected; nullopt stands for a list that could not
    // be walked, and callers have to tell the two apart.
    if (!teamListing->selectedTeamIds(&ids))
        return std::nullopt;
    qDebug("DalvoMainWindow::selectedTeams: %d teams", int(ids.size()));
    return ids;
}

// Null when no tab is current or its widget is no listing; each caller tests for that and then
// does nothing.
DalvoDBListing *DalvoMainWindow::currentListing() const
{
    return qobject_cast<DalvoDBListing *>(tabs->currentWidget());
}

// One path for opening and duplicating: copy is handed to the listing, which does the work on its
// own selection.
void DalvoMainWindow::openSelected(bool copy)
{
    if (DalvoDBListing *listing = currentListing())
        listing->openSelected(copy);
}

void DalvoMainWindow::openSelected()
{
    openSelected(false);
}

void DalvoMainWindow::copySelected()
{
    openSelected(true);
}

void DalvoMainWindow::openNew()
{
    if (DalvoDBListing *listing = currentListing())
        listing->neu();
}

void DalvoMainWindow::delSelected()
{
    if (DalvoDBListing *listing = currentListing())
        listing->delSelected();
}

void DalvoMainWindow::editCurVerein()
{
    // Both the openers and the editor may be null, and then the focus has no effect. The ID is
    // read at the moment of the focus, so the editor shows the club chosen by then.
    EditorOpeners *openers = EditorOpeners::instance();
    if (!openers)
        return;
    if (DalvoDialog *editor = openers->openClubEditor(db, nullptr, meldeVerein.ID, false))
        editor->show();
}
