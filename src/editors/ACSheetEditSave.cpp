// The score-sheet editor's check report, saving with its questions, the
// choice of the printed form and printing.

#include "editors/ACSheetEdit.h"

#include "db/AddressDB.h"
#include "files/Dialogs.h"
#include "files/RichText.h"
#include "registration/MeldeListeDB.h"
#include "sheet/SheetCheck.h"
#include "sheet/Skarol.h"

#include <QLineEdit>
#include <QPrinter>

namespace {

// The number is the bit position and the error-line prefix that checkReport() uses, so a new check
// needs the same number in all three places. In that loop the default case is reached by check 5
// alone.
QString checkTitle(int check)
{
    switch (check) {
    case 0: return AddressDB::fieldLabel(14);
    case 1: return AddressDB::fieldLabel(15);
    case 2: return ACSheetEdit::tr("Übungen");
    case 3: return ACSheetEdit::tr("Übergänge");
    case 4: return ACSheetEdit::tr("Standdrehungen");
    default: return ACSheetEdit::tr("Einzeln");
    }
}

} // namespace

QMessageBox::StandardButton ACSheetEdit::ask(QMessageBox::Icon icon, const QString &text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    DialogRequest request;
    request.title = windowTitle();
    request.icon = icon;
    request.text = text;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return Dialogs::show(request, this);
}

// ------------------------------------------------------------ check report

QString ACSheetEdit::checkReport(const ACCompetitorSheet &sheet)
{
    // Each line of errorText is matched to its check by a two-digit number and a colon at its
    // start; a line without such a prefix does not appear in the report.
    const QStringList lines = sheet.errorText.split(QLatin1Char('\n'));
    QString report = QStringLiteral("<HTML><BODY>");
    for (int check = 0; check <= 5; ++check) {
        report += QStringLiteral("<br><b>") + checkTitle(check) + QStringLiteral("</b>");
        const int bit = 1 << check;
        // The tested bit is looked at first, because a clear error bit alone does not mean that a
        // check passed. With testedFlags 15 and errorFlags 8, checks 0 to 2 show OK, check 3 (bit
        // 8) shows the error and checks 4 and 5 show as not tested.
        if (!(sheet.testedFlags & bit))
            report += QStringLiteral("  .....  <b>") + tr("nicht getestet") + QStringLiteral("</b><br>");
        else if (!(sheet.errorFlags & bit))
            report += QStringLiteral("  .....  <font color=\"#00FF00\"><b>OK</b></font><br>");
        else
            report += QStringLiteral("  .....  <font color=\"#FF0000\"><b>") + tr("FEHLER")
                + QStringLiteral("</b></font><br>");
        const QString prefix = QString::asprintf("%02d:", check);
        for (const QString &line : lines) {
            if (line.startsWith(prefix))
                report += line + QStringLiteral("<br>");
        }
    }
    return report + QStringLiteral("</BODY></HTML>");
}

void ACSheetEdit::test()
{
    // The check runs on sheet, so it has to receive the edited record first. The result of
    // testAll() is not needed here, as the report reads the flags and texts that the run leaves in
    // sheet.
    takeCurrent();
    sheet.testAll(handwertung);
    DialogRequest request;
    request.title = tr("Testergebnis");
    request.text = checkReport(sheet);
    request.defaultButton = QMessageBox::Ok;
    Dialogs::show(request, this);
}

// ------------------------------------------------------------ saving

bool ACSheetEdit::save()
{
    takeCurrent();
    if (!sheet.testAll(handwertung)) {
        ask(QMessageBox::Critical,
            tr("Die Daten konnten nicht gespeichert werden, weil der Skarol Fehler enthält!"));
        test();
        return false;
    }
    // store() writes currentData and not sheet.data, so the club id has to be carried over before
    // it runs.
    currentData.clubID = sheet.data.clubID;
    // Both questions return true to stop the save. The one about the name is asked only when the
    // one about the points lets the save go on, and sheets without a start number skip both.
    if (sheet.data.startNumber > 0 && (asksAboutRaisedPoints() || asksAboutSheetName()))
        return false;
    // An ID of 0 makes store() insert a new record instead of updating the existing one.
    if (asksToSaveAsNew())
        currentData.ID = 0;
    if (!store())
        return false;
    // Reached only after a successful store, so a failed or cancelled save leaves savedData as the
    // state that undoAll() returns to.
    savedData = currentData;
    updateAll();
    // Taken after updateAll(), since showing the record may still fill in derived values that
    // would otherwise count as the user's changes.
    shownData = currentData;
    return true;
}

// True when the save stops: the submitted points of an imported sheet rose
// and the user did not confirm the change.
bool ACSheetEdit::asksAboutRaisedPoints()
{
    // Only a rise from a known value is questioned: 240 to 250 asks, while 250 to 240 or 0 to 250
    // passes silently.
    if (savedData.given <= 0 || savedData.given >= currentData.given)
        return false;
    const QString text = tr("Die aufgestellten Punkte wurden von <b>%1</b> auf <b>%2 erhöht!</b><br><br>Für <b>Welt- "
                            "und Europameisterschaften</b> ist dies nicht zulässig!<br>In einigen Ländern (z.B. "
                            "Deutschland) ist dies lt. <b>nationaler Regelungen</b> für Meisterschaften ebenfalls "
                            "nicht zulässig!<br><br>Wollen Sie den Skarol ändern?<br>")
                                .arg(QString::fromLatin1(pointsText(savedData.given)),
                                     QString::fromLatin1(pointsText(currentData.given)));
    return ask(QMessageBox::Critical, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes;
}

// True when the save stops because the user takes the composed name over,
// or because the members the name is composed of could not be read.
bool ACSheetEdit::asksAboutSheetName()
{
    QString composed;
    if (!sheet.teamName(composed, sheet.data, false)) {
        Dialogs::critical(windowTitle(), sheet.db->readFailure(), this);
        return true;
    }
    // The composed name only has to occur somewhere in the sheet's name, in the same upper and
    // lower case: with "Nord" composed, "Nord 2" passes and "nord 2" is questioned.
    if (sheet.data.name.contains(composed))
        return false;
    const QString text = tr("Der Name des Skarols sollte <b>%1</b> enthalten<br><br>Wollen Sie den Namen des Skarol "
                            "anpassen?")
                                .arg(sheet.data.getDisci() > 2 ? tr("den Vereinsnamen") : tr("den/die Sportlernamen"));
    // Yes stops the save here, unlike in asksAboutRaisedPoints(): the user gets the adapted name
    // to look at and has to save again. Any other answer saves under the present name.
    if (ask(QMessageBox::Critical, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
        return false;
    nameEdit->setText(composed);
    return true;
}

bool ACSheetEdit::asksToSaveAsNew()
{
    // There is nothing to ask for a new sheet, for one that had no name before, or when the name
    // is unchanged. Answering No to the question does not stop the save; the existing record is
    // then updated under its new name.
    if (sheet.data.ID == 0 || savedData.name.isEmpty() || currentData.name == savedData.name)
        return false;
    const QString text = tr("Sie haben den Namen des Skarols '%1' geändert.<br><br>Wollen Sie die Änderungen <b>als "
                            "neuen Bogen speichern?</b>")
                                .arg(richTextValue(savedData.name));
    return ask(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

bool ACSheetEdit::store()
{
    // Without a registration database nothing is written, stored stays false and the save ends in
    // the error message like a failed write.
    MeldeListeDB *melde = meldeDb();
    bool stored = false;
    if (melde)
        stored = currentData.ID <= 0 ? melde->insertACCompetitor(currentData) > 0
                                     : melde->updateACCompetitor(currentData);
    if (stored)
        return true;
    ask(QMessageBox::Critical, db ? richTextValue(db->userError()) : QString());
    return false;
}

// ------------------------------------------------------------ printing

void ACSheetEdit::chooseForm()
{
    DialogRequest request;
    request.title = windowTitle();
    request.icon = QMessageBox::Question;
    request.text = tr("Welches Formular ?");
    request.buttons = QMessageBox::NoButton;
    const int chosen = Dialogs::choose(request, {Skarol::labelText(0), Skarol::labelText(1)}, this);
    // Index 0 is the first label and gives the normal form; any other result selects the training
    // form, which printPreview() sets in landscape.
    trainingForm = chosen != 0;
}

void ACSheetEdit::print()
{
    // The form has to be chosen before the base class takes over, because printPreview() reads
    // trainingForm.
    chooseForm();
    DalvoDialog::print();
}

void ACSheetEdit::preview()
{
    chooseForm();
    DalvoDialog::preview();
}

// The riders are read anew for every run. Without them the sheet starts
// no page, so no job is begun.
bool ACSheetEdit::printPreview(QPrinter *printer, QString *unread)
{
    // The orientation must be set before sheet.print() starts the first page.
    printer->setPageOrientation(trainingForm ? QPageLayout::Landscape : QPageLayout::Portrait);
    takeCurrent();
    return sheet.print(printer, unread);
}
