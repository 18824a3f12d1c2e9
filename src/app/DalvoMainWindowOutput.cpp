// The entry output of the main panel: collecting the chosen score sheets
// with their checks, printing, preview, export and e-mail.

#include "app/DalvoMainWindow.h"

#include "files/Clock.h"
#include "db/DalvoHelpers.h"
#include "files/Dialogs.h"
#include "files/ProgramEnd.h"
#include "files/RichText.h"
#include "editors/WettkampfEdit.h"
#include "exchange/DateiDialog.h"
#include "exchange/FileFormat.h"
#include "exchange/KurasXmlExporter.h"
#include "exchange/XmlExporter.h"
#include "net/SendMailMenu.h"
#include "platform/HandOver.h"
#include "print/PreviewPrinter.h"
#include "print/PrintPreview.h"
#include "files/LongWork.h"
#include "print/PrinterDialog.h"
#include "print/WholePdf.h"
#include "registration/ACTeam.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "sheet/MeldePrint.h"
#include "ui/IconById.h"
#include "widgets/ACSheetListing.h"
#include "widgets/TeamListing.h"

#include <QButtonGroup>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <QSet>

#include <memory>
#include <optional>

// Most texts here carry tags such as <b>, so rich text is the default format. A text with line
// breaks as "\n" or with unescaped names has to ask for plain text, as addStarter() does for a
// sheet's errors.
int DalvoMainWindow::ask(const QString &text, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                         QMessageBox::StandardButton defaultButton, Qt::TextFormat format)
{
    DialogRequest request;
    request.title = windowTitle();
    request.text = text;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    request.textFormat = format;
    return Dialogs::show(request, this);
}

int DalvoMainWindow::checkedChoice() const
{
    return printChoice->checkedId();
}

// ------------------------------------------------------------ collecting

EntryOutput DalvoMainWindow::beginOutput() const
{
    // Collecting and painting take the choice, the competition and the club from this object, not
    // from the widgets, so that all steps of one output agree on them.
    return EntryOutput(checkedChoice(), wettkampfEdit->competition(), meldeVerein);
}

bool DalvoMainWindow::collectStarters(EntryOutput &output, bool withChecks)
{
    // The total is 0 because the number of sheets is not known before the selection is read; the
    // phase in the other overload sets it.
    LongWork work(collectingLabel(false), 0, this);
    return collectStarters(output, work, withChecks, false);
}

// Works in a fixed order: the competition is checked first, so that nobody answers questions about
// sheets for a date that is refused; then the ids are chosen, each sheet is read and checked, and
// last comes the question about the own club, which needs the result of the whole loop.
bool DalvoMainWindow::collectStarters(EntryOutput &output, LongWork &work, bool withChecks, bool preview)
{
    if (withChecks && !checkCompetitionData(output.competition))
        return false;
    // One sheet object serves the whole run. Its competition is set once, and addStarter() loads
    // each id into it.
    ACCompetitorSheet sheet(db, reglement, Competition());
    sheet.setCompetition(output.competition);
    bool ownClub = false;
    QList<int> ids;
    if (!chooseSheetIds(work, &ids))
        return false;
    work.phase(collectingLabel(preview), ids.size());
    for (int id : ids) {
        // The user's cancel, or the session ends: nothing is put out, and
        // the caller says so.
        if (!work.step()) {
            LongWork::letGo(output.entries);
            return false;
        }
        if (!addStarter(output, sheet, id, withChecks, &ownClub)) {
            // A sheet that could not be read is no sheet left out: nothing
            // is put out without it.
            LongWork::letGo(output.entries);
            ask(sheet.readFailure(), QMessageBox::Critical, QMessageBox::Abort, QMessageBox::Abort);
            return false;
        }
    }
    // This can happen although ids were chosen: addStarter() also returns true for a sheet it
    // leaves out, because it was not found or is faulty.
    if (output.entries.isEmpty()) {
        ask(tr("Kein Skarol ausgewählt"), QMessageBox::Information, QMessageBox::Abort, QMessageBox::Abort);
        return false;
    }
    // ownClub was raised by addStarter() if at least one accepted sheet has a member of the
    // registering club.
    if (!confirmOwnClub(ownClub)) {
        LongWork::letGo(output.entries);
        return false;
    }
    return true;
}

QString DalvoMainWindow::collectingLabel(bool preview)
{
    // The %1 and %2 of this and the other progress labels are left unfilled here; the runner
    // receives the text together with the total.
    return preview ? tr("Die Vorschau wird vorbereitet: Skarol %1 von %2 wird gelesen ...")
                   : tr("Skarol %1 von %2 wird gelesen und geprüft ...");
}

QString DalvoMainWindow::printingLabel(bool preview)
{
    return preview ? tr("Die Vorschau wird vorbereitet: Skarol %1 von %2 ...")
                   : tr("Skarol %1 von %2 wird gedruckt ...");
}

QString DalvoMainWindow::formLabel(bool preview)
{
    return preview ? tr("Die Vorschau wird vorbereitet: Meldebogen, Eintrag %1 von %2 ...")
                   : tr("Meldebogen: Eintrag %1 von %2 wird gedruckt ...");
}

// Joins the selections of two tabs into one list of sheet ids. True with an empty list is possible
// and means that nothing was chosen, which collectStarters() tells the user; false means that a
// selection could not be determined.
bool DalvoMainWindow::chooseSheetIds(LongWork &work, QList<int> *chosen)
{
    const std::optional<QList<int>> sheetIds = sheetListing->selectedIds(true, work);
    if (!sheetIds)
        return false;
    QList<int> ids = *sheetIds;
    QList<int> teamIds;
    if (!teamListing->selectedSheetIds(work, &teamIds))
        return false;
    // If just one of the two tabs has a selection, it is taken without a question. Only two
    // selections at once need the user's decision.
    if (ids.isEmpty()) {
        ids = teamIds;
    } else if (!teamIds.isEmpty()) {
        DialogRequest request;
        request.title = windowTitle();
        request.icon = QMessageBox::Information;
        request.buttons = QMessageBox::NoButton;
        request.text = tr("Sie haben im Reiter <b>Skarol %1 Starter</b> und im Reiter <b>Teams %2 Starter</b> "
                          "ausgewählt.<br><br>Welche Starter sollen exportiert werden?")
                           .arg(ids.size())
                           .arg(teamIds.size());
        const QStringList actions = {sheetListing->title(), teamListing->title(), QStringLiteral("All")};
        // The case numbers are the positions in actions: 0 keeps the sheets' selection already in
        // ids, 1 replaces it with the teams', 2 joins both. Actions and icons have to stay in the
        // same order.
        switch (Dialogs::choose(request, actions, this, {iconById(81), iconById(82), QIcon()})) {
        case 0:
            break;
        case 1:
            ids = teamIds;
            break;
        case 2: {
            // Keeps an id found in both tabs from being output twice: sheets 3 and 5 with team
            // sheets 5 and 8 give 3, 5, 8. This local set hides the parameter of the same name, so
            // the result is stored after the switch.
            const QSet<int> chosen(ids.cbegin(), ids.cend());
            for (int id : qAsConst(teamIds))
                if (!chosen.contains(id))
                    ids.append(id);
            break;
        }
        // Any other answer empties the choice. The current row may still be added below; otherwise
        // the output ends with the message that no sheet is selected.
        default:
            ids.clear();
        }
    }
    // The highlighted row is not necessarily a selected one, so it is offered separately. With
    // nothing selected and row 7 current, Yes gives the list 7 and No leaves it empty. An id of 0
    // or less counts as no current row.
    const int current = sheetListing->currentId();
    if (current > 0 && !ids.contains(current)) {
        const int answer = ask(tr("Der aktuell <b>ausgewählte</b> (farblich markierte) Starter wird z.Z. "
                                  "<b>nicht</b> exportiert!<br><br>Soll er noch in die Liste aufgenommen werden?"),
                               QMessageBox::Information, QMessageBox::No | QMessageBox::Yes, QMessageBox::No);
        if (answer == QMessageBox::Yes)
            ids.append(current);
    }
    *chosen = ids;
    return true;
}

// False is kept for failed reads, which end the whole output. A sheet that is missing or faulty is
// left out with true, and the loop goes on to the next one. ownClub is only ever raised here, so
// it gathers its answer over the calls.
bool DalvoMainWindow::addStarter(EntryOutput &output, ACCompetitorSheet &sheet, int id, bool withChecks,
                                 bool *ownClub)
{
    switch (sheet.loadCompetitor(id)) {
    case ACCompetitorSheet::Load::NotRead:
        return false;
    case ACCompetitorSheet::Load::NotFound:
        qDebug("Starter '%d' not found\n", id);
        return true;
    case ACCompetitorSheet::Load::Loaded:
        break;
    }
    // The message is plain text because it separates its parts with "\n" and inserts the name and
    // the error text unescaped.
    if (!sheet.testAll(false)) {
        ask(tr("Skarol '%1' ist fehlerhaft und kann deshalb nicht exportiert werden!\n\n%2")
                .arg(sheet.data.name, sheet.errorText),
            QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, Qt::PlainText);
        return true;
    }
    // Has to come before the append below, since it may rename sheet.data and the entry should
    // carry the new name. Without a valid competition, or without checks, the sheet keeps its own
    // name.
    if (output.competition.isValid() && withChecks && !checkEntryTeamNames(sheet))
        return false;
    QList<int> clubs;
    // Counts the clubs of all members, not just of the athletes. It is read before the append, so
    // a failed read adds no entry.
    if (!sheet.team.clubIDs(clubs, TeamMembers::AllMembers))
        return false;
    output.entries.append(sheet.data);
    if (clubs.contains(output.club.ID))
        *ownClub = true;
    return true;
}

bool DalvoMainWindow::confirmOwnClub(bool ownClub)
{
    // The question comes only when no entry belongs to the registering club, and No is preset, so
    // that Enter does not send such an entry by mistake.
    if (ownClub)
        return true;
    return ask(tr("Die Meldung enthält keinen Starter des meldenden Vereins.<br><br> Wollen Sie wirklich nur "
                  "<b>Starter anderer Vereine</b> melden?"),
               QMessageBox::Information, QMessageBox::No | QMessageBox::Yes, QMessageBox::No)
        == QMessageBox::Yes;
}

bool DalvoMainWindow::checkCompetitionData()
{
    return checkCompetitionData(wettkampfEdit->competition());
}

// Mixes questions and refusals: incomplete data and a rulebook not yet valid can be accepted by
// the user, while a past date and an expired rulebook end the output. A missing date or a missing
// rulebook skips the comparisons that would need it.
bool DalvoMainWindow::checkCompetitionData(const Competition &competition)
{
    if (!competition.isValid()
        && ask(tr("Die Wettkampfdaten sind nicht vollständig!<br>Für das <b>BDR/Kuras</b> Format ist der Wettkampf "
                  "<b>zwingend</b> erforderlich!<br><br>Wollen Sie trotzdem fortfahren?"),
               QMessageBox::Information, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
        return false;
    // Without a day there is nothing to compare; the user has already agreed
    // to go on with incomplete data.
    const QDate day = competition.Datum;
    if (!day.isValid())
        return true;
    // Strictly less, so a competition held today passes.
    if (day < Clock::today()) {
        ask(tr("Das Wettkampfdatum liegt in der Vergangenheit!"), QMessageBox::Information, QMessageBox::Abort,
            QMessageBox::Abort);
        return false;
    }
    if (!reglement)
        return true;
    // The cut is made at 63 bytes of UTF-8, not at 63 characters, before the date is parsed from
    // the version text.
    const QDate validFrom = parseDate(QString::fromUtf8(reglement->ruleVersion().toUtf8().left(63)));
    if (day < validFrom
        && ask(tr("Zum angegebenen Wettkampfdatum ist ihr <b><font color=#FF0000>Reglement noch nicht "
                  "gültig</font></b>!<br><br>Wollen Sie trotzdem fortfahren?"),
               QMessageBox::Information, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
        return false;
    // Only years are compared. With a rulebook valid from 2024 for 2 years, any day in 2025
    // passes, while 1 January 2026 is refused because 2024 + 2 <= 2026.
    if (validFrom.year() + reglement->validityYears() <= day.year()) {
        ask(tr("Zum angegebenen Wettkampfdatum ist ihr <b><font color=#FF0000>Reglement wahrscheinlich nicht mehr "
               "gültig!</font><br><br>Bitte aktualisieren Sie Tessro!</b>"),
            QMessageBox::Warning, QMessageBox::Abort, QMessageBox::Abort);
        return false;
    }
    return true;
}

bool DalvoMainWindow::checkEntryTeamNames(ACCompetitorSheet &entrySheet)
{
    // A reference into the sheet: setName() below changes the very data that addStarter() then
    // appends to the output.
    ACCompetitorData &entry = entrySheet.data;
    // An entry that belongs to a stored team takes that team's name, with no proposal and no
    // question.
    if (entry.team.ID != 0) {
        entry.setName(entry.team.name);
        return true;
    }
    bool carried = false;
    QString proposed;
    if (!entrySheet.teamName(proposed, entry, false, &carried))
        return false;
    // These entries take the proposed name as it is; the others go on to be numbered.
    if (entry.getDisci() <= 2 || carried) {
        entry.setName(proposed);
        return true;
    }
    // Read only to show the user which sheet is meant. A failed read still ends the output, before
    // any name is changed.
    QStringList athletes;
    if (!entrySheet.team.displayNames(athletes, TeamMembers::Athletes))
        return false;
    // Names and athletes pass through richTextValue() because they stand between tags in the
    // label.
    const QString label =
        tr("Bei einer Wettkampfmeldung muß der Mannschaftsname den Verein enthalten.<br>Außerdem müssen die "
           "Mannschaften eines Vereins eindeutig durchnummeriert sein.<br>Deshalb muß folgender Skarol umbenannt "
           "werden!<br><br><b>%1 --> %2</b><br>Disziplin: %3<br>Sportler: %4<br><br><b>Bitte weisen Sie noch die "
           "entsprechende Nummerierung zu.")
            .arg(richTextValue(entry.name), richTextValue(proposed), richTextValue(entrySheet.team.disciplineName()),
                 richTextValue(athletes.join(QStringLiteral(", "))));
    int number = 1;
    // A proposed "RV Muster" with number 2 becomes "RV Muster 2". After a cancel the entry keeps
    // its old name and the result is still true, so the sheet stays in the output.
    if (askTeamNumber(label, &number))
        entry.setName(QStringLiteral("%1 %2").arg(proposed, QString::number(number)));
    return true;
}

bool DalvoMainWindow::askTeamNumber(const QString &label, int *number)
{
    QInputDialog prompt(this);
    prompt.setWindowTitle(QStringLiteral("Mannschaftsname"));
    prompt.setInputMode(QInputDialog::IntInput);
    prompt.setLabelText(label);
    prompt.setIntRange(1, 40);
    prompt.setIntStep(1);
    prompt.setIntValue(1);
    // A cancelled prompt leaves *number untouched; the caller must not take its preset 1 for an
    // answer.
    if (Dialogs::run(&prompt) != QDialog::Accepted)
        return false;
    *number = prompt.intValue();
    return true;
}

// ------------------------------------------------------------ printing

bool DalvoMainWindow::composeEntryPrint(const EntryOutput &output, QPainter *painter, int *page, int choice,
                                        QString *unread, LongWork *work)
{
    // A choice other than 0 overrides the radio buttons: exportPdf() passes 5, that is 4 + 1, for
    // the form followed by the sheets.
    if (choice == 0)
        choice = output.choice;
    const DalvoDBList<ACCompetitorData> &starters = output.entries;
    if (starters.isEmpty())
        return true;
    // Decides only the wording of the progress labels; which pages are drawn is asked of
    // PreviewPrinter separately.
    const bool preview = dynamic_cast<PreviewPrinter *>(painter->device()) != nullptr;
    const Competition &competition = output.competition;
    // The records of the document: the entry form's entries and its footer,
    // then the score sheets. A preview may start at any of them.
    const int formRecords = (choice & 4) ? starters.size() + 1 : 0;
    int pagesBefore = 0;
    // When a preview starts further on, the pages before its first record are counted in, so the
    // page numbers go on from there instead of beginning again. *page is only raised by this,
    // never lowered.
    const int first = PreviewPrinter::firstRecord(painter->device(), &pagesBefore);
    *page = qMax(*page, pagesBefore);
    if ((choice & 4) && first < formRecords) {
        if (work)
            work->phase(formLabel(preview), starters.size(), first);
        MeldePrint form(db, reglement, competition, &starters, output.club);
        const bool printed = form.print(painter, page, first, work);
        // The read failure is tested before the result of print(): looked at the other way round,
        // a failed read would pass for a cancel and its reason would be lost.
        if (!form.readFailure().isEmpty()) {
            *unread = form.readFailure();
            return false;
        }
        // The user's cancel, or the session ends: the print is given up as
        // a whole, and the caller says so.
        if (!printed) {
            // False with an empty reason is the sign for a stopped run, so text left from before
            // must go.
            unread->clear();
            return false;
        }
    }
    if (choice & 3) {
        // Turns the record number into a sheet index. Three entries with choice 5 give 4 form
        // records, numbers 0 to 3, and the sheets are 4 to 6: starting at record 5 gives index 1,
        // starting at record 2 gives -2 and so index 0, all sheets after the rest of the form.
        const int firstSheet = qMax(0, first - formRecords);
        if (work)
            work->phase(printingLabel(preview), starters.size(), firstSheet);
        ACCompetitorSheet printed(db, reglement, Competition());
        printed.setCompetition(competition);
        for (int i = firstSheet; i < starters.size(); ++i) {
            // The next sheet would begin on page *page + 1. If the wanted pages end before it, the
            // remaining sheets are not needed, and stopping here is a success.
            if (PreviewPrinter::endsBefore(painter->device(), *page + 1))
                return true;
            // stepTo() gets the position itself, counted from 1, so a run that starts in the
            // middle still shows the right number. Without a runner there is no cancel, and only
            // the program's end stops the loop.
            if (work ? !work->stepTo(i + 1) : ProgramEnd::requested()) {
                unread->clear();
                return false;
            }
            // Notes which record begins on which page, in the same numbering that firstRecord()
            // answers with. It has to precede print(), which is handed the page counter.
            PreviewPrinter::noteStart(painter->device(), *page + 1, formRecords + i);
            printed.setCompetitor(starters.at(i));
            if (!printed.print(painter, page)) {
                *unread = printed.readFailure();
                return false;
            }
        }
    }
    return true;
}

// A printer's run whose reads fail is given up; a PDF file's draft is
// dropped by the caller. The run shows its progress, sheet by sheet, and
// stops at the next sheet after a cancel.
bool DalvoMainWindow::printEntries(EntryOutput &output, QPrinter *printer, QString *unread, bool lastUse)
{
    // Without a printer nothing is drawn and nothing has failed.
    if (!printer)
        return true;
    // Set before the painting begins, so that it holds from the first page on.
    printer->setPageOrientation((output.choice & 2) ? QPageLayout::Landscape : QPageLayout::Portrait);
    const bool preview = dynamic_cast<PreviewPrinter *>(printer) != nullptr;
    LongWork work((output.choice & 4) ? formLabel(preview) : printingLabel(preview), output.entries.size(), this);
    // The entries go in steps of the work that used them last.
    const auto letGo = qScopeGuard([&output, lastUse] {
        // The preview passes false because it may paint the same entries again for other pages;
        // the printing run passes true. The guard is declared after the runner and so fires before
        // it is destroyed, on each way out.
        if (lastUse)
            LongWork::letGo(output.entries);
    });
    // What came before (a printer's choice, the sheets' collecting) is
    // behind a turn.
    if (!work.turn()) {
        // A stop has two sources, the user and the program's end. Only the first is recorded, as
        // only that one is told later.
        output.cancelled = work.cancelledByUser();
        unread->clear();
        return false;
    }
    const bool printed = WholePdf::paintPages(
        printer,
        [this, &output, &work](QPainter *painter, QString *why) {
            // The count starts afresh with each painting run; composeEntryPrint() raises it when
            // the run begins at a later page.
            int page = 0;
            return composeEntryPrint(output, painter, &page, 0, why, &work);
        },
        unread);
    output.cancelled = work.cancelledByUser();
    return printed;
}

bool DalvoMainWindow::collectUnderRunner(EntryOutput &output, bool withChecks, const std::function<bool()> &then,
                                         bool preview)
{
    output.cancelled = false;
    // The result outlives the inner block, whose end removes the runner before the callers go on
    // to the printer choice or the preview window.
    bool done = false;
    {
        LongWork work(collectingLabel(preview), 0, this);
        // then runs only after a successful collecting, and its false counts like a failed one.
        done = collectStarters(output, work, withChecks, preview) && (!then || then());
        // Joined with "or" because then may itself have painted through printEntries(), which
        // records a cancel from its own runner; a plain assignment would overwrite that.
        output.cancelled = output.cancelled || work.cancelledByUser();
        if (!done)
            LongWork::letGo(output.entries);
    }
    return done;
}

void DalvoMainWindow::tellCancelled(EntryOutput &output, const QString &text)
{
    // At the program's end nobody is asked anything; the user who stopped
    // the work hears what became of it.
    if (output.cancelled && !ProgramEnd::requested())
        ask(text, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
    // Cleared so that one cancel is told once. Callers may call this without testing the flag
    // first.
    output.cancelled = false;
}

void DalvoMainWindow::runPreview(PrintPreview &preview)
{
    preview.exec();
}

bool DalvoMainWindow::choosePrinter(QPrinter *printer)
{
    PrinterDialog dialog(printer, nullptr);
    // 1 is the value of QDialog::Accepted.
    return dialog.exec() == 1;
}

// The sheets are collected, the preview window built and its first pages
// painted under one runner, made at the click; the preview's paging runs
// its own.
void DalvoMainWindow::previewAll()
{
    // The preview paints its pages from the output for as long as it is open.
    EntryOutput output = beginOutput();
    // Declared after output, and so destroyed before it: the preview's paint function holds a
    // reference to output.
    std::unique_ptr<PrintPreview> preview;
    // The competition and team name checks run only for choice 4, the entry form; a preview of
    // score sheets alone goes without them.
    const bool ready = collectUnderRunner(
        output, output.choice == 4,
        [this, &output, &preview] {
            preview = std::make_unique<PrintPreview>(
                [this, &output](QPrinter *printer, QString *unread) { return printEntries(output, printer, unread, false); });
            // The result of prepare() becomes the result of the whole run, so the window opens
            // only if its first pages are ready.
            return preview->prepare();
        },
        true);
    tellCancelled(output, tr("Die Vorschau wurde abgebrochen."));
    if (ready)
        runPreview(*preview);
}

void DalvoMainWindow::printAll()
{
    const QString cancelled = tr("Der Druck wurde abgebrochen, es wurde nichts gedruckt.");
    EntryOutput output = beginOutput();
    if (!collectUnderRunner(output, output.choice == 4)) {
        tellCancelled(output, cancelled);
        return;
    }
    // The printer is chosen after the collecting, so nobody picks one for an output that turns out
    // to be empty or refused.
    QPrinter printer(QPrinter::HighResolution);
    if (!choosePrinter(&printer))
        return;
    WholePdf::printOrTell(
        &printer, [this, &output, &printer](QString *unread) { return printEntries(output, &printer, unread, true); },
        this);
    tellCancelled(output, cancelled);
}

// ------------------------------------------------------------ export and e-mail

bool DalvoMainWindow::chooseExportFile(QString *fileName, int *format)
{
    // The panel asks for the own XML format first: the list lacks the
    // "any own format" code, so its first entry is chosen.
    DateiDialog dialog(this, false, nullptr, FormatXmlAny, nullptr);
    if (Dialogs::run(&dialog) != QDialog::Accepted)
        return false;
    *fileName = dialog.getFilename();
    *format = dialog.getFormat(true);
    // An accepted dialog without a file name counts as cancelled.
    return !fileName->isEmpty();
}

void DalvoMainWindow::exportFailed(const QString &reason)
{
    // The reason is joined on as rich text, so names and paths in it have to be passed through
    // richTextValue() beforehand, as writeFromCopy() does.
    ask(tr("Der Export ist fehlgeschlagen!<br><br>") + reason, QMessageBox::Critical, QMessageBox::Abort,
        QMessageBox::Abort);
}

namespace {

// The chosen file of an entry handed to another program is written from the
// copy handed over: both hold the same.
bool writeFromCopy(const QString &copy, const QString &chosen, QString *reason)
{
    QFile exported(copy);
    QByteArray bytes;
    if (exported.open(QIODevice::ReadOnly))
        bytes = exported.readAll();
    // Three ways to fail: the copy did not open, reading reported an error, or fewer bytes came
    // than the file holds. Without the last test a shortened file could be written under the
    // chosen name.
    if (!exported.isOpen() || exported.error() != QFileDevice::NoError || bytes.size() != exported.size()) {
        *reason = DalvoMainWindow::tr("Die Meldedatei kann nicht aus ihrer Kopie <b>%1</b> gelesen werden. "
                                      "Versuchen Sie es bitte noch einmal.")
                      .arg(richTextValue(QDir::toNativeSeparators(copy)));
        return false;
    }
    return writeWholeFile(bytes, chosen, reason);
}

} // namespace

void DalvoMainWindow::slotExport()
{
    exportEntry();
}

QString DalvoMainWindow::exportEntry(QString *handed, QString *notHanded)
{
    // Emptied first, so that after a failed or cancelled export no earlier file name is left
    // standing.
    exportFile.clear();
    const QString cancelled = tr("Der Export wurde abgebrochen, es wurde keine Datei geschrieben.");
    EntryOutput output = beginOutput();
    // An export runs the checks whatever the radio buttons say, unlike print and preview.
    if (!collectUnderRunner(output, true)) {
        tellCancelled(output, cancelled);
        return QString();
    }
    QString chosen;
    int format = 3;
    if (!chooseExportFile(&chosen, &format))
        return QString();
    QString reason;
    QString noCopy;
    // Empty when the caller wants no copy or when no place was found for one; in the second case
    // noCopy holds the reason.
    const QString copy = handed ? HandOver::newPlace(chosen, &noCopy) : QString();
    if (notHanded)
        *notHanded = noCopy;
    bool written = false;
    if (copy.isEmpty()) {
        written = writeEntry(output, chosen, format, &reason);
    } else {
        // The order matters: the chosen file is not touched unless the copy was written. *handed
        // is filled only once both exist, so a caller that finds it set has a complete pair.
        written = writeEntry(output, copy, format, &reason) && writeFromCopy(copy, chosen, &reason);
        if (written)
            *handed = copy;
    }
    // Three endings: a stopped run gets the notice of the cancel, a failure with a reason gets an
    // error box, and a failure without a reason stays silent.
    if (!written) {
        // A run stopped at its progress is no failure to tell.
        if (output.cancelled || ProgramEnd::requested())
            tellCancelled(output, cancelled);
        else if (!reason.isEmpty())
            exportFailed(reason);
        return QString();
    }
    exportFile = chosen;
    return chosen;
}

bool DalvoMainWindow::writeEntry(EntryOutput &output, const QString &fileName, int format, QString *reason)
{
    output.cancelled = false;
    LongWork work(format == 7 ? formLabel(false) : exportingLabel(), output.entries.size(), this);
    // The entries are gone after this call, whether it succeeds or not, so an output can be
    // written only once. That is why exportEntry() makes its second file from the bytes of the
    // first.
    const auto letGo = qScopeGuard([&output] { LongWork::letGo(output.entries); });
    // The file's choice and what came before it are behind a turn.
    if (!work.turn()) {
        output.cancelled = work.cancelledByUser();
        reason->clear();
        return false;
    }
    // Format 7 is painted as a PDF; the other formats go through a MeldeExporter.
    const bool written = format == 7 ? exportPdf(output, fileName, reason, work)
                                     : exportWithWriter(output, fileName, format, reason, work);
    output.cancelled = work.cancelledByUser();
    return written;
}

QString DalvoMainWindow::exportingLabel()
{
    return tr("Skarol %1 von %2 wird exportiert ...");
}

bool DalvoMainWindow::exportPdf(const EntryOutput &output, const QString &fileName, QString *reason, LongWork &work)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(fileName);
    printer.setPageOrientation(QPageLayout::Portrait);
    bool painted = true;
    return WholePdf::printChecked(
        &printer,
        [this, &output, &printer, &work](QString *unread) {
            return WholePdf::paintPages(
                &printer,
                [this, &output, &work](QPainter *painter, QString *why) {
                    int page = 0;
                    // The 5 draws the form and the sheets whatever the radio buttons say. Its bit
                    // 2 is not set, which matches the portrait pages chosen above.
                    return composeEntryPrint(output, painter, &page, 5, why, &work);
                },
                unread);
        },
        reason, &painted);
}

bool DalvoMainWindow::exportWithWriter(const EntryOutput &output, const QString &fileName, int format,
                                       QString *reason, LongWork &work)
{
    // createWriter() returns a new object, and this pointer owns it. The guard below is declared
    // later and so runs while the writer still exists.
    std::unique_ptr<MeldeExporter> writer(createWriter(format, fileName, output.entries.size(), output.club.ID));
    // Written or discarded, what the writer holds goes in steps of the work.
    const auto letGoWriter = qScopeGuard([&writer] { writer->letGo(); });
    ACCompetitorSheet exported(db, reglement, Competition());
    exported.setCompetition(output.competition);
    for (const ACCompetitorData &entry : output.entries) {
        // The user's cancel, or the session ends: no file is written by
        // halves, and the caller says so.
        if (!work.step()) {
            reason->clear();
            writer->discard();
            return false;
        }
        // The sheet object is reused for each entry, so membersRead() and readFailure() below
        // speak of the entry just set.
        exported.setCompetitor(entry);
        // An entry without its riders is never written, whatever the format.
        if (!exported.membersRead()) {
            *reason = exported.readFailure();
            writer->discard();
            return false;
        }
        if (!writer->addStarter(exported)) {
            *reason = writer->error;
            writer->discard();
            return false;
        }
    }
    work.phase(tr("Die Meldedatei wird geschrieben ..."), 0);
    // The last chance to cancel. Up to here each early return discards the writer; from finish()
    // on the run is no longer stopped by this method.
    if (!work.turn()) {
        reason->clear();
        writer->discard();
        return false;
    }
    if (!writer->finish()) {
        *reason = writer->error;
        return false;
    }
    return true;
}

MeldeExporter *DalvoMainWindow::createWriter(int format, const QString &fileName, int count, int clubId)
{
    // Every format other than the two XML ones ends in the Kuras writer. 7 does not arrive from
    // writeEntry(), which sends it to exportPdf(). The caller takes ownership of the result.
    if (format == FormatXml || format == FormatCompressedXml)
        return new XmlExporter(fileName, count, clubId, format == FormatCompressedXml);
    return new KurasXmlExporter(fileName, count, clubId);
}

void DalvoMainWindow::slotEmail()
{
    // Competition and club are copied before exportEntry() runs its dialogs, so the letter names
    // the same ones the export started with.
    const Competition competition = wettkampfEdit->competition();
    const Club club = meldeVerein;
    QString attached;
    QString notHanded;
    const QString written = exportEntry(&attached, &notHanded);
    if (written.isEmpty())
        return;
    const QString path = QFileInfo(written).absoluteFilePath();
    // The file exists, but there is no copy to hand over. The mail program is then not opened, and
    // the user is told to attach the file.
    if (attached.isEmpty()) {
        tellNotAttached(path, notHanded);
        return;
    }
    showMailNotice(QMessageBox::Information,
                   tr("Es wird jetzt Ihr email-Programm mit den benötigten Daten geöffnet. Leider wird das "
                      "automatische Anhängen von Dateien nicht von allen Programmen unterstützt.<br><br>Prüfen Sie "
                      "bitte, ob die Datei <b>%1</b> angehängt ist.")
                       .arg(richTextValue(path)));
    // A mail body is plain text, so the names go in without richTextValue(). Giving arg() all
    // values at once keeps a "%2" inside a club's name from being replaced as a placeholder.
    const QString body = tr("Sehr geehrte Damen und Herren,\n\nDer %1 meldet für %2 .\nIm Anhang finden Sie die "
                            "Meldedatei.\n\nMit sportlichem Gruss\n%3\n\n")
                             .arg(club.Name, competition.Name, club.contact.displayName());
    const QString subject = tr("email Meldung") + competition.Name + club.Name;
    QString refusal;
    // The copy is attached, while the messages name the file the user chose. The list of
    // recipients is empty and left to the user.
    if (SendMailMenu::send(QStringList(), subject, body, {attached}, &refusal))
        return;
    // A refusal text means that the attachment was not handed over; false without one is taken to
    // mean that no mail program could be opened.
    if (!refusal.isEmpty()) {
        tellNotAttached(path, refusal);
        return;
    }
    showMailNotice(QMessageBox::Warning,
                   tr("Es konnte <b>kein email-Programm geöffnet</b> werden (auf diesem Computer ist keines "
                      "eingerichtet).<br><br>Die Meldedatei liegt unter <b>%1</b>. Senden Sie sie bitte selbst als "
                      "Anhang, oder richten Sie ein email-Programm ein und versuchen Sie es noch einmal.")
                       .arg(richTextValue(path)));
}

void DalvoMainWindow::tellNotAttached(const QString &path, const QString &reason)
{
    // The path is escaped here, the reason is not: it is inserted as rich text and has to arrive
    // in that form.
    showMailNotice(QMessageBox::Warning,
                   tr("Die Meldedatei <b>%1</b> wurde geschrieben, aber Ihrem email-Programm <b>nicht</b> übergeben: "
                      "es liest eine Datei erst später, und bis dahin darf niemand anderes sie austauschen können. "
                      "%2<br><br>Hängen Sie die Datei bitte selbst an Ihre email an.")
                       .arg(richTextValue(path), reason));
}

void DalvoMainWindow::showMailNotice(QMessageBox::Icon icon, const QString &text)
{
    Dialogs::show({tr("email Anhang"), text, icon}, this);
}
