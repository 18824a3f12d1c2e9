/*
 * Asks for the details of a team registration and writes the selected teams to an XML file. The
 * constructor builds either a hint or the form, and the form's widgets then hold the choices that
 * the export reads back directly. Accepting the dialog runs done(), which checks the required
 * fields and calls doExport(); that builds the whole document in memory, team by team, and only
 * then lets writeFile() touch the disk. Every step returns false on failure after reporting
 * through fail() or stopped(), and a false result keeps the dialog open.
 */
#include "exchange/TeamExport.h"

#include "files/Clock.h"
#include "db/DalvoHelpers.h"
#include "files/Dialogs.h"
#include "files/DraftFile.h"
#include "files/LongWork.h"
#include "files/ProgramEnd.h"
#include "files/RichText.h"
#include "exchange/BdrDisziplinTable.h"
#include "exchange/BdrFormat.h"
#include "exchange/DateiDialog.h"
#include "exchange/FileFormat.h"
#include "registration/ACTeam.h"
#include "registration/MeldeListeDB.h"
#include "ui/BaseText.h"
#include "ui/IconById.h"
#include "ui/MenuText.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

#include <limits>

// The empty first entry is what the box shows at the start, so a Landesverband has to be chosen:
// done() refuses an empty text. The chosen name itself goes into the file, so changing a spelling
// here changes the exported value.
const char *const TeamExport::landesverbandNames[19] = {
    "",           "Baden",       "Bayern",     "Berlin",  "Brandenburg", "Bremen", "Hamburg",
    "Hessen",     "Mecklenburg-Vorpommern", "Niedersachsen", "Nordrhein-Westfalen", "Rheinland-Pfalz",
    "Saarland",   "Sachsen",     "Sachsen-Anhalt", "Schleswig-Holstein", "Thüringen", "Württemberg", "Sonstige",
};

namespace {

// Returns the new element, so that a call with an empty text can open a container such as Team or
// Sportler for further children.
QDomElement appendText(QDomDocument &doc, QDomElement &parent, const QString &tag, const QString &text)
{
    return bdrAppend(doc, parent, tag, text);
}

} // namespace

TeamExport::TeamExport(QWidget *parent, MeldeListeDB *db, ReglementDB *rules, const QList<int> &teamIds, int clubId)
    : QDialog(parent), db(db), rules(rules), teamIds(teamIds), clubId(clubId)
{
    setWindowTitle(QStringLiteral("Teamexport"));
    // This becomes the dialog's own layout. The build methods fetch it again through layout() and
    // cast it to QVBoxLayout, so it must exist before them and keep this type.
    new QVBoxLayout(this);
    if (teamIds.isEmpty())
        buildHint();
    else
        buildForm();
}

TeamExport::~TeamExport() = default;

// Offers nothing but a cancel button. The form's widgets are not created on this path, and done()
// reads them when the dialog is accepted, so an accepting button must not be added here.
void TeamExport::buildHint()
{
    layout()->addWidget(new QLabel(tr("<html>Bitte wählen Sie vorher die zu exportierenden Teams aus!"), this));
    auto *row = new QHBoxLayout;
    row->addStretch(10);
    auto *cancel = new QPushButton(baseText(4), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    row->addStretch(10);
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
}

void TeamExport::buildForm()
{
    auto *box = static_cast<QVBoxLayout *>(layout());
    box->addWidget(new QLabel(tr("<html>Bitte wählen Sie noch die nötigen Informationen aus<br>"
                                  "und führen dann den Export durch.<br>"),
                              this));
    auto *form = new QFormLayout;
    addFormRows(form);
    box->addLayout(form);
    box->addSpacing(10);
    box->addWidget(new QLabel(QStringLiteral(" "), this));
    addButtons();
}

void TeamExport::addFormRows(QFormLayout *form)
{
    artGroup = new QButtonGroup(this);
    auto *artRow = new QHBoxLayout;
    // These labels are data as well: art() reads the text of the checked button, and appendTeam()
    // writes it as the Art element. Translating or rewording them would change the file.
    for (const char *text : {"Anmeldung", "Abmeldung"}) {
        auto *radio = new QRadioButton(QString::fromUtf8(text), this);
        artGroup->addButton(radio);
        artRow->addWidget(radio);
    }
    // One button is checked from the start, and the exclusive group keeps it so; without this
    // art() would return an empty text until the user clicks.
    artGroup->buttons().first()->setChecked(true);
    form->addRow(new QLabel(this), artRow);

    landesverbandBox = new QComboBox(this);
    for (const char *name : landesverbandNames)
        landesverbandBox->addItem(QString::fromUtf8(name));
    form->addRow(tr("Landesverband:"), landesverbandBox);

    bezirkEdit = new QLineEdit(this);
    bezirkEdit->setToolTip(tr("Der Bezirk ist bei Startgemeinschaften erforderlich"));
    form->addRow(tr("Bezirk:"), bezirkEdit);

    yearBox = new QComboBox(this);
    const int thisYear = Clock::today().year();
    // year() converts the chosen text back to a number, so the items must stay plain years. The
    // choice sets both the Kalenderjahr in the file and the reference date of the team check.
    yearBox->addItems({QString::number(thisYear), QString::number(thisYear + 1)});
    form->addRow(tr("Wettkampfjahr:"), yearBox);

    auto *fileRow = new QHBoxLayout;
    fileRow->setContentsMargins(0, 0, 0, 0);
    fileEdit = new QLineEdit(this);
    auto *browse = new QPushButton(baseText(17), this);
    connect(browse, &QPushButton::clicked, this, &TeamExport::BrowseFile);
    fileRow->addWidget(fileEdit);
    fileRow->addWidget(browse);
    form->addRow(menuText(0) + QLatin1Char(':'), fileRow);

    // The names make the widgets reachable through findChild, so a renamed one is no longer found
    // under its old name.
    landesverbandBox->setObjectName(QStringLiteral("landesverbandBox"));
    bezirkEdit->setObjectName(QStringLiteral("bezirkEdit"));
    yearBox->setObjectName(QStringLiteral("yearBox"));
    fileEdit->setObjectName(QStringLiteral("fileEdit"));
}

void TeamExport::addButtons()
{
    auto *row = new QHBoxLayout;
    auto *previewButton = new QPushButton(iconById(27), baseText(15), this);
    connect(previewButton, &QPushButton::clicked, this, &TeamExport::preview);
    row->addWidget(previewButton);
    row->addStretch(10);
    auto *ok = new QPushButton(baseText(9), this);
    ok->setDefault(true);
    // accept() ends in the overridden done(), so this button starts the export and closes the
    // dialog only when that succeeds.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(ok);
    auto *cancel = new QPushButton(baseText(4), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
}

void TeamExport::BrowseFile()
{
    QFileDialog dialog(this, tr("Auswahl der Exportdatei"), QDir::current().absoluteFilePath(fileEdit->text()),
                       QStringLiteral("BDR Teammeldung (*.XML *.xml);;") + DateiDialog::allFilesFilter());
    // The sidebar entries set below show only in Qt's own dialog, not in a native one. The option
    // comes first because it decides which kind of dialog the later settings apply to.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Completes a name chosen without a suffix: teams becomes teams.xml. A name typed straight
    // into the line edit does not pass through here and is used as it stands.
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.setViewMode(QFileDialog::List);
    dialog.setSidebarUrls({QUrl::fromLocalFile(QFileInfo(fileEdit->text()).absolutePath()),
                           QUrl::fromLocalFile(defaultDataPath()), QUrl(QStringLiteral("file:"))});
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        fileEdit->setText(dialog.selectedFiles().first());
}

// Both accept() and reject() arrive here. Leaving without calling QDialog::done() keeps the dialog
// open with its values, which is how a missing field or a failed export lets the user correct and
// retry. A rejection skips the checks and the export.
void TeamExport::done(int r)
{
    if (r == QDialog::Accepted) {
        QString message;
        // The missing fields are collected first, so one message names them both. The Bezirk is
        // not asked for here, because whether it is needed shows only once the teams are loaded.
        if (fileEdit->text().isEmpty())
            message += tr("keine Datei ausgewählt") + QStringLiteral("<br>");
        if (landesverbandBox->currentText().isEmpty())
            message += tr("kein Landesverband ausgewählt") + QStringLiteral("<br>");
        if (!message.isEmpty()) {
            DialogRequest request;
            request.title = QStringLiteral("Teamexport");
            request.text = message + QStringLiteral("<br>") + tr("Bitte tragen Sie die Werte noch ein!");
            request.icon = QMessageBox::Warning;
            Dialogs::show(request, this);
            return;
        }
        // False also stands for an export the user cancelled. The reason has been reported by
        // then, so nothing more is shown here.
        if (!doExport())
            return;
    }
    qDebug() << "QDialog::done(r)";
    QDialog::done(r);
    qDebug() << "QDialog::done(r)";
}

QString TeamExport::art() const
{
    return artGroup->checkedButton() ? artGroup->checkedButton()->text() : QString();
}

int TeamExport::year() const
{
    return yearBox->currentText().toInt();
}

// The first day of the chosen year: 2025 gives 1 January 2025, whatever today's date is.
QDate TeamExport::referenceDate() const
{
    return QDate(year(), 1, 1);
}

// Always returns false, so that a caller can report and leave in one statement. With m_failure
// set, the text goes there and no message box opens.
bool TeamExport::fail(const QString &text)
{
    if (m_failure) {
        *m_failure = text;
        return false;
    }
    Dialogs::critical(QStringLiteral("Teamexport"), text, this);
    return false;
}

// The club and its contact are checked before the first team is loaded, so a gap there ends the
// export early. The document lives in memory until writeFile(), so a team that fails halfway
// through the list leaves an existing file untouched.
bool TeamExport::doExport()
{
    qDebug() << "doExport";
    const QString landesverband = landesverbandBox->currentText();
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Teammeldung"));
    doc.appendChild(root);
    appendText(doc, root, QStringLiteral("Hauptversion"), QStringLiteral("1"));
    appendText(doc, root, QStringLiteral("Nebenversion"), QStringLiteral("1"));
    Club club;
    const RecordRead read = db->getVerein(club, clubId);
    // A failed read and a club that is not there are told apart: the first reports the database's
    // own reason.
    if (!read.found())
        return fail(read.failed() ? db->readFailure() : QStringLiteral("failed to get verein"));
    appendText(doc, root, QStringLiteral("VereinMeldung"), club.Name.left(40));
    appendText(doc, root, QStringLiteral("LandesverbandMeldung"), landesverband.left(40));
    if (!appendContact(doc, root, club))
        return false;
    // One object serves all the ids; loadValidTeam() loads the next team into it on each turn, so
    // nothing may hold on to its data beyond that turn.
    ACTeam team(db, rules, 0);
    LongWork work(tr("Team %1 von %2 wird exportiert ..."), teamIds.size(), this);
    for (int id : qAsConst(teamIds)) {
        // The user's cancel, or the session ends: no file is written by
        // halves.
        if (!work.step())
            return stopped(work);
        if (!loadValidTeam(team, id))
            return false;
        // Teams of discipline 1 get no Team element, yet they are loaded and checked like the
        // others, so an invalid one still ends the export.
        if (team.teamData().discipline != 1 && !appendTeam(doc, root, team))
            return false;
    }
    work.phase(tr("Die Teammeldung wird geschrieben ..."), 0);
    // The last look for a stop before the target file is involved.
    if (!work.turn())
        return stopped(work);
    return writeFile(doc, work);
}

// Returns false in both cases, so callers can return its result as their own failure.
bool TeamExport::stopped(const LongWork &work)
{
    // At the program's end nobody is told anything.
    if (!work.cancelledByUser())
        return false;
    return fail(tr("Der Teamexport wurde abgebrochen, es wurde keine Datei geschrieben."));
}

// The checks come before anything is appended. Both names and the email address are required, and
// the first gap found is the one reported.
bool TeamExport::appendContact(QDomDocument &doc, QDomElement &root, const Club &club)
{
    const Athlete &contact = club.contact;
    if (contact.Nachname.isEmpty() || contact.Vorname.isEmpty())
        return fail(tr("Das <b>BDR/Kuras XML</b> Meldungsformat verlangt <b>Vor- und Nachname</b> des "
                       "<b>Ansprechpartners</b>.<br>"));
    if (contact.Email.isEmpty())
        return fail(tr("Das <b>BDR/Kuras XML</b> Meldungsformat verlangt die <b>email Adresse</b> des "
                       "<b>Ansprechpartners</b>.<br>"));
    bdrAppendContact(doc, root, contact);
    return true;
}

bool TeamExport::loadValidTeam(ACTeam &team, int id)
{
    // The result is only kept here and judged after readFailure(), so that a read error is not
    // reported as a team that does not exist.
    const bool found = team.loadTeam(id);
    // The members are read before the team is judged: a team whose stored
    // record or members could not be read is neither missing nor invalid.
    team.load();
    if (!team.readFailure().isEmpty())
        return fail(richTextValue(team.readFailure()));
    if (!found)
        return fail(tr("Das Team konnte nicht in der Datenbank gefunden werden!"));
    // Judged for the chosen Wettkampfjahr, not for today; another year in the box means another
    // reference date.
    if (!team.isValid(referenceDate(), 2))
        return fail(team.messages());
    return true;
}

bool TeamExport::appendTeam(QDomDocument &doc, QDomElement &root, ACTeam &team)
{
    // The element hangs in the document before the checks below have passed. A failure therefore
    // leaves an incomplete Team behind, which goes no further because doExport() returns and drops
    // the document.
    QDomElement element = appendText(doc, root, QStringLiteral("Team"), QString());
    appendText(doc, element, QStringLiteral("Art"), art());
    bool multiClub = false;
    QString disziplin;
    QStringList clubs;
    // The three calls fill their results by reference and return false on a read error. The chain
    // stops at the first failure, so readFailure() is asked right after the call that failed.
    if (!team.isStartgemeinschaft(multiClub) || !bdrDisziplinName(disziplin, team)
        || !team.clubNames(clubs, TeamMembers::AllMembers))
        return fail(richTextValue(team.readFailure()));
    appendText(doc, element, QStringLiteral("Sportgemeinschaft"), multiClub ? QStringLiteral("ja") : QStringLiteral("nein"));
    if (multiClub) {
        if (bezirkEdit->text().isEmpty())
            return fail(tr("Für Startgemeinschaften ist der <b>Bezirk</b> erforderlich!<br><br>"
                           "Bitte tragen Sie diesen noch ein.<br>"));
        appendText(doc, element, QStringLiteral("Bezirk"), bezirkEdit->text());
    }
    // This word is the mark for a team without a usable discipline, not a value for the file, so
    // it must be caught before the Disziplin element is written.
    if (disziplin == QLatin1String("unbekannt"))
        return fail(tr("Dem Team <b>%1</b> ist noch keine Altersklasse zugiewesen!<br>Bitte ergänzen Sie die Daten.")
                        .arg(richTextValue(team.teamData().name)));
    appendText(doc, element, QStringLiteral("Disziplin"), disziplin);
    appendText(doc, element, QStringLiteral("TeamName"), team.teamData().name.left(70));
    // The cut applies to the joined text, not to each name: three names of 18 characters make 56
    // with their slashes, and the 40 kept end two characters into the third.
    appendText(doc, element, QStringLiteral("VereinTeam"), clubs.join(QLatin1Char('/')).left(40));
    appendText(doc, element, QStringLiteral("Kalenderjahr"), QString::number(year()));
    appendText(doc, element, QStringLiteral("Landesverband"), landesverbandBox->currentText().left(40));
    return appendMembers(doc, element, team);
}

bool TeamExport::appendMembers(QDomDocument &doc, QDomElement &element, ACTeam &team)
{
    DalvoDBList<ExpandedAthlete> members;
    if (!team.expandedAthletes(members, TeamMembers::AllMembers, false))
        return fail(richTextValue(team.readFailure()));
    const int athleteCount = team.teamData().athletes.size();
    for (int i = 0; i < members.size(); ++i) {
        const ExpandedAthlete &member = members.at(i);
        QDomElement sportler = appendText(doc, element, QStringLiteral("Sportler"), QString());
        // Relies on the expanded list starting with the team's athletes in full: with 4 athletes
        // and 2 further members, indexes 0 to 3 get ja, 4 and 5 get nein. A changed order or a
        // left-out athlete would shift the mark to the wrong person.
        appendText(doc, sportler, QStringLiteral("Stammsportler"), i < athleteCount ? QStringLiteral("ja") : QStringLiteral("nein"));
        appendText(doc, sportler, QStringLiteral("Vorname"), member.Vorname.left(30));
        appendText(doc, sportler, QStringLiteral("Nachname"), member.Nachname.left(30));
        appendText(doc, sportler, QStringLiteral("UCIId"), member.uciId);
        // An invalid birth date turns into an empty text here, not into an error.
        appendText(doc, sportler, QStringLiteral("Gebdat"), member.birthDate.toString(QStringLiteral("yyyy-MM-dd")));
        appendText(doc, sportler, QStringLiteral("Nation"), member.Nation);
        appendText(doc, sportler, QStringLiteral("Verein"), member.clubName.left(40));
    }
    return true;
}

// A team per step into a draft that takes the file's place only when it is
// whole.
bool TeamExport::writeFile(const QDomDocument &doc, const LongWork &work)
{
    // The writing goes to the draft, and the named file is replaced only by commit(). Each return
    // before that leaves the file as it was.
    DraftFile draft(fileEdit->text());
    QString reason;
    if (!draft.open(&reason))
        return fail(tr("Die Datei kann nicht angelegt werden: ") + reason);
    const BdrWrite written = bdrWriteFile(doc, QStringLiteral("Teammeldung"), QStringLiteral("teammeldung.xsd"),
                                          draft.draft(), std::numeric_limits<qint64>::max(), fileEdit->text(),
                                          &reason);
    if (written == BdrWrite::Stopped)
        return stopped(work);
    // commit() runs only after a complete write. The same reason text is handed to opening,
    // writing and committing, so the message at the end can serve whichever step failed.
    if (written == BdrWrite::Written && draft.commit(DraftFile::AsUsual, &reason))
        return true;
    // A stop that arrived by now takes precedence over the file error, so a cancelled export is
    // reported as cancelled.
    if (work.stopped())
        return stopped(work);
    return fail(tr("Die Datei kann nicht angelegt werden: ") + reason);
}
