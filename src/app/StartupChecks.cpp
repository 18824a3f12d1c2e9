#include "app/StartupChecks.h"

#include "app/ModalEditor.h"
#include "files/Clock.h"
#include "db/DalvoHelpers.h"
#include "db/DalvoProps.h"
#include "files/Dialogs.h"
#include "files/LongWork.h"
#include "files/ProgramEnd.h"
#include "files/RichText.h"
#include "editors/StartgemeinschaftEdit.h"
#include "editors/VereinEdit.h"
#include "net/HttpUpdateChecker.h"
#include "net/NetConfig.h"
#include "registration/MeldeListeDB.h"
#include "registration/MemberRecords.h"
#include "rulebook/ReglementDB.h"
#include "sheet/ACCompetitorSheet.h"
#include "ui/DalvoTouchArea.h"
#include "ui/MenuText.h"
#include "widgets/DalvoDialog.h"
#include "widgets/EditorOpeners.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

#include <limits>

namespace {

// The start-up checks speak as the product window.
struct WindowText
{
    Q_DECLARE_TR_FUNCTIONS(TessroAppWindow)
};

// A link that shows its own address.
QString rulebookLink(const QString &page)
{
    const QString address = richTextValue(NetConfig::rulebookPagesUrl() + page);
    return QStringLiteral("<a href=\"%1\">%1</a>").arg(address);
}

QString rulebookLinks()
{
    return WindowText::tr("%1 (Reglement Kunstradsport) und %2 (Reglement Einradsport)<br><br>")
        .arg(rulebookLink(QStringLiteral("kunstradsport")), rulebookLink(QStringLiteral("einrad")));
}

} // namespace

StartupChecks::StartupChecks(QWidget *window, MeldeListeDB *db, ReglementDB *rules)
    : QObject(window), window(window), db(db), rules(rules)
{
    autoUpdateEnabled = [] { return HttpUpdateChecker::isAutoCheckEnabled(); };
}

bool StartupChecks::ask(const QString &title, const QString &text, int icon)
{
    return Dialogs::show({title, text, QMessageBox::Icon(icon), QMessageBox::Yes | QMessageBox::No,
                          QMessageBox::Yes},
                         window)
        == QMessageBox::Yes;
}

void StartupChecks::inform(const QString &text)
{
    Dialogs::show({window ? window->windowTitle() : QString(), text, QMessageBox::Information, QMessageBox::Ok,
                   QMessageBox::Ok},
                  window);
}

int StartupChecks::exec(QDialog *dialog)
{
    return runModal ? runModal(dialog) : dialog->exec();
}

// A marker of a step that has run. One that cannot be stored brings its
// step back at the next start; the user is told once in a run of the checks.
// Once the program is to end, its questions and windows were closed unseen:
// no step is marked, each comes again at the next start.
void StartupChecks::mark(const char *key, const QString &value)
{
    if (ProgramEnd::requested())
        return;
    DalvoProps *props = DalvoProps::instance();
    const StoredSetting stored = props->read(key);
    if (stored.isStored() && stored.text() == value)
        return;
    if (props->setString(key, value) || told)
        return;
    told = true;
    DalvoProps::tellNotStored(window);
}

// What could not be read decides nothing: the steps that depend on it wait
// for the next start, and the user hears once why.
void StartupChecks::tellUnread(const QString &reason)
{
    if (told)
        return;
    told = true;
    Dialogs::show({window ? window->windowTitle() : QString(),
                   reason + QStringLiteral("<br><br>")
                       + WindowText::tr("Die Schritte des Programmstarts (z.B. der Hinweis auf ein neues Reglement) "
                                        "folgen beim nächsten Start."),
                   QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok},
                  window);
}

// A marker read as it is stored, or the default where none is; false when
// it could not be read.
bool StartupChecks::readMarker(const char *key, const char *defaultValue, QString &value)
{
    const StoredSetting stored = DalvoProps::instance()->read(key);
    if (!stored.isRead()) {
        tellUnread(stored.reason());
        return false;
    }
    value = stored.textOr(QString::fromLatin1(defaultValue));
    return true;
}

// A one-time step not yet done ("0", the default).
bool StartupChecks::stepDue(const char *key)
{
    QString value;
    return readMarker(key, "0", value) && stringToInt(value) == 0;
}

void StartupChecks::startupChecks(const QStringList &arguments)
{
    // A database that the user was told cannot be written needs no word on
    // each marker that is not stored or read.
    told = checkDatabaseUsable && !checkDatabaseUsable();
    // Without the data database nothing below could be read, and no marker
    // could be stored: the steps would come back at every start.
    if (db->isOpen())
        databaseSteps(arguments);
    // The end of the last run showed nothing: why its update was not
    // installed is told now.
    HttpUpdateChecker::tellHeldInstallRefusal(window);
    if (updateCheck)
        updateCheck();
}

// Without a rulebook there is no version to acknowledge, announce or judge
// by its age: storing "" would announce the next rulebook as if it were new,
// and a re-check would hold every sheet against nothing.
void StartupChecks::databaseSteps(const QStringList &arguments)
{
    // A rulebook held at start may be free by now.
    rules->takeHeldFile();
    const bool rulebook = rules->isOpen();
    // Clubs that could not be read are no empty database: a new one's
    // markers and help wait for the next start, as does every step. One
    // club tells whether there is any.
    DalvoDBList<Club> clubs;
    const bool read = db->getVereineAfter(clubs, std::numeric_limits<int>::min(), 1);
    if (read)
        oneTimeSteps(clubs.isEmpty(), rulebook);
    else
        tellUnread(db->readFailure());
    if (rulebook && !(autoUpdateEnabled && autoUpdateEnabled()))
        warnIfRulebookExpires();
    if (read && clubs.isEmpty() && openHelp)
        openHelp();
    QStringList files = arguments.mid(1);
    files.removeDuplicates();
    if (!files.isEmpty() && importFiles)
        importFiles(files);
}

void StartupChecks::oneTimeSteps(bool newDatabase, bool rulebook)
{
    if (newDatabase) {
        mark("newLizense", QStringLiteral("1"));
        mark("Einrad2012", QStringLiteral("1"));
        if (rulebook)
            mark("Reglement", rules->ruleVersion());
    }
    if (stepDue("newLizense"))
        newLizense();
    if (stepDue("Einrad2012"))
        Einrad2012();
    if (stepDue("Startgemeinschaften"))
        Startgemeinschaften();
    QString announced;
    if (rulebook && readMarker("Reglement", "01.01.2012", announced) && announced != rules->ruleVersion())
        newReglement();
}

bool StartupChecks::rulebookExpires(const QString &version, int validityYears, const QDate &today)
{
    char buffer[64];
    const QDate first = parseDate(toCString(buffer, version, sizeof buffer));
    return first.year() + validityYears <= today.addDays(30).year();
}

void StartupChecks::warnIfRulebookExpires()
{
    const QDate day = today.isValid() ? today : Clock::today();
    if (!rulebookExpires(rules->ruleVersion(), rules->validityYears(), day))
        return;
    Dialogs::show({window ? window->windowTitle() : QString(),
                   WindowText::tr("Zum Jahreswechsel ist das <b><font color=#FF0000>Reglement wahrscheinlich nicht mehr "
                      "gültig!</font><br><br>Bitte aktualisieren Sie Tessro!</b>"),
                   QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok},
                  window);
}

void StartupChecks::newLizense()
{
    const QString title = window ? window->windowTitle() : QString();
    if (ask(title,
            WindowText::tr("<html><b>Ab 2009</b> sind die <b>UCI-Lizenzen</b> zu verwenden.<br><br>Wollen Sie jetzt alle Vereine "
               "und Sportler auf diese neue Regelung umstellen?"),
            QMessageBox::Question)) {
        if (openEveryClub()) {
            inform(WindowText::tr("Prüfen Sie bitte die Lizenzen auf Richtigkeit - speziell bei unvollständigem Geburtsdatum "
                      "sind die errechneten Lizenzen falsch!<br><br><b>HINWEIS:</b><br>Für Sportler mit "
                      "ausländischer Lizenz (abweichend von der Nationalität des Vereins) muß die Nationalität "
                      "manuell korrigiert werden.<br>Für Sportler ohne offizielle UCI-Lizenz (<b>SchüKa</b>) wählen "
                      "Sie bitte <b>XXX</b> als Nationalität."));
            mark("newLizense", QStringLiteral("1"));
        }
    }
    Einrad2012();
}

// Each club in its editor, one after the other, as the steps of one work:
// the runner counts them, each editor shows the count in its title and
// offers to leave the series, and the program's end stops it at the next
// club. The ids are read a page at a time and each club when its editor
// opens, so that no club is read long before the user comes to it. True
// only when every club's editor has run; false when the series was left
// (the user is told) or a page or a club could not be read (the user is
// told why).
bool StartupChecks::openEveryClub()
{
    const int total = db->countVereine();
    if (total < 0) {
        tellUnread(db->readFailure());
        return false;
    }
    inform(WindowText::tr("Nachfolgend werden die Eingabefenster aller Vereine geöffnet.<br><br>Führen Sie folgende "
                          "Eingaben aus:<br><b>1)</b> wählen Sie die Nationalität<br><b>2)</b> speichern Sie die "
                          "Änderung ab<br><b>3)</b> lassen Sie die Nationalität aller Sportler ändern<br><b>4)</b> "
                          "schließen Sie das Eingabefenster<br>"));
    const QString label = WindowText::tr("Verein %1 von %2");
    LongWork work(label, total, window);
    // The clubs whose editors have run (or that were gone by then).
    int seen = 0;
    for (int after = std::numeric_limits<int>::min();;) {
        QList<DalvoDBString> page;
        if (!db->getClubNamesAfter(page, after, LongWork::MaxStepsPerTurn)) {
            tellUnread(db->readFailure());
            return false;
        }
        for (const DalvoDBString &name : qAsConst(page)) {
            // A club stored since the count is one more of the series. An
            // editor's own work (its persons' nation changed) is a phase of
            // this one: the series goes on under its own label.
            if (work.label() != label || seen >= work.total())
                work.phase(label, qMax<qint64>(work.total(), seen + 1), seen);
            if (!work.stepTo(seen)) {
                tellLeft(work, seen);
                return false;
            }
            ++seen;
            // A club gone meanwhile has no editor to open.
            Club club;
            const RecordRead read = db->getVerein(club, name.ID);
            if (read.missing())
                continue;
            if (read.failed()) {
                tellUnread(db->readFailure());
                return false;
            }
            if (!editClub(club, work)) {
                work.cancel();
                tellLeft(work, seen);
                return false;
            }
        }
        if (page.size() < LongWork::MaxStepsPerTurn)
            break;
        after = page.last().ID;
    }
    // The last editor may have been closed by the program's end.
    return work.stepTo(seen);
}

// One club of the series in its editor, run modally as a step of the work;
// false when the user left the series there.
bool StartupChecks::editClub(Club &club, const LongWork &work)
{
    constexpr int LeavesSeries = 2;
    VereinEdit *editor = openClubEditorFor(db, &club);
    if (editor) {
        editor->setWindowTitle(editor->windowTitle() + QStringLiteral(" – ") + work.text());
        offerSeriesEnd(editor, WindowText::tr("Umstellung beenden"),
                       WindowText::tr("Die übrigen Vereine werden nicht geöffnet; die Umstellung wird beim nächsten "
                                      "Start wieder angeboten."),
                       LeavesSeries);
    }
    int result = QDialog::Rejected;
    // Each editor is gone when its run returns, before the copy it writes
    // the saved club into.
    runEditorModally(editor, [this, &result](QDialog *dialog) { return result = exec(dialog); });
    return result != LeavesSeries;
}

// The series ended before its last club: by the user, who hears how far it
// came and that it comes again, or by the program's end, which asks nobody.
void StartupChecks::tellLeft(const LongWork &work, int seen)
{
    if (!work.cancelledByUser() || ProgramEnd::requested())
        return;
    inform(WindowText::tr("Die Umstellung wurde nach %1 von %2 Vereinen beendet. Sie wird beim nächsten Start "
                          "wieder angeboten.")
               .arg(seen)
               .arg(work.total()));
}

void StartupChecks::Einrad2012()
{
    mark("Einrad2012", QStringLiteral("1"));
    Startgemeinschaften();
}

void StartupChecks::Startgemeinschaften()
{
    QDialog dialog(window);
    // The area lays itself out in the dialog.
    auto *area = new DalvoTouchArea(&dialog);
    auto *inner = new QWidget;
    auto *box = new QVBoxLayout(inner);
    box->addWidget(new StartgemeinschaftEdit(nullptr, rules));
    auto *row = new QHBoxLayout;
    row->addStretch(10);
    auto *ok = new QPushButton(QStringLiteral("OK"));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    row->addWidget(ok);
    row->addStretch(10);
    box->addLayout(row);
    area->setWidget(inner);
    dialog.setWindowTitle(menuText(150));
    exec(&dialog);
    mark("Startgemeinschaften", QStringLiteral("1"));
}

bool StartupChecks::MannschaftenU13(bool on)
{
    if (on) {
        on = ask(menuText(151),
                 WindowText::tr("Die Altersklasse <b>U13/U11</b> sind für <b>Mannschaften</b> z.Z. nur vom <b>Bayrischen "
                    "Radsportverband</b> freigegeben!<br><br>In einer <b>4er</b> Mannschaft:<ul><li>U13 darf ein "
                    "Sportler U15 starten</li>    <li>U11 darf ein Sportler U13 starten</li></ul>In einer <b>6er</b> "
                    "Mannschaft:<ul><li>U13 dürfen zwei Sportler U15 starten</li>    <li>U11 dürfen zwei Sportler "
                    "U13 starten</li></ul><br>Nicht bei allen Wettkämpfen werden diese Altersklassen "
                    "untertstützt!<br><b>Wollen Sie die Alterklassen trotzdem verwenden?</b>"),
                 QMessageBox::Warning);
    }
    // What cannot be stored, or read to know whether it must be, is not
    // taken: the entry shows, and the rulebook keeps, the rule in force.
    DalvoProps *props = DalvoProps::instance();
    const StoredSetting stored = props->read("BRV_EXTENTION");
    if (!stored.isRead()
        || ((!stored.isStored() || on != stored.boolOr(false)) && !props->setInt("BRV_EXTENTION", on ? 1 : 0))) {
        DalvoProps::tellNotStored(window);
        return rules->allowU13U11Teams;
    }
    rules->allowU13U11Teams = on;
    return on;
}

void StartupChecks::newReglement()
{
    // The version fills its placeholder before the links join the text.
    const QString text =
        WindowText::tr("Das Reglement wurde auf die Version <b>%1</b> aktualisiert.<br><b>Bitte prüfen und korrigieren sie die "
            "betroffenen Skarol!</b><br><br>Nähere Informationen zu den Reglementänderungen finden Sie im Internet "
            "unter:<br>")
            .arg(richTextValue(rules->ruleVersion()))
        + rulebookLinks() + WindowText::tr("Wollen Sie alle Skarol jetzt prüfen?");
    // Sheets that could not be read were not checked, nor adapted when they
    // could not be stored, and a re-check left before its end did not reach
    // every sheet: the notice comes again.
    if (ask(QStringLiteral("Reglement"), text, QMessageBox::Information)) {
        const RecheckCounts counts = checkAllStarter();
        if (!counts.readFailure.isEmpty() || !counts.storeFailure.isEmpty() || counts.cancelled)
            return;
    }
    mark("Reglement", rules->ruleVersion());
}

StartupChecks::RecheckCounts StartupChecks::recheckAll(const std::function<bool(int, int)> &progress)
{
    RecheckCounts counts;
    // One transaction for the whole run: SQLite then locks the file once,
    // not once per statement, and the sheets read are the sheets checked.
    // Without one (SQLite refused it) each adapted sheet is stored alone.
    const bool ownTransaction = db->beginTransaction();
    if (!ownTransaction)
        qDebug().noquote() << "recheckAll: no transaction:" << db->lastError();
    const int total = db->countACCompetitors();
    if (total < 0) {
        counts.readFailure = db->readFailure();
        if (ownTransaction)
            db->rollbackTransaction();
        return counts;
    }
    ACCompetitorSheet checker(db, rules, Competition());
    // Nothing writes persons during the run: each one is read once.
    MemberRecords members(db);
    checker.team.setMemberRecords(&members);
    // The sheets are read a piece at a time between the progress's turns,
    // by ascending id: an adapted sheet stored behind the walk is not read
    // again.
    DalvoDBList<ACCompetitorData> sheets;
    int lastId = 0;
    while (!counts.cancelled) {
        if (!db->getACCompetitorsAfter(sheets, lastId, LongWork::MaxStepsPerTurn)) {
            // Not every sheet was checked: nothing of the run is stored
            // (what was stored without a transaction stays).
            counts.readFailure = db->readFailure();
            if (ownTransaction) {
                counts.adapted = 0;
                db->rollbackTransaction();
            }
            return counts;
        }
        if (sheets.isEmpty())
            break;
        for (const ACCompetitorData &stored : qAsConst(sheets)) {
            if ((progress && !progress(counts.read, qMax(total, counts.read + 1))) || ProgramEnd::requested()) {
                counts.cancelled = true;
                break;
            }
            ++counts.read;
            lastId = stored.ID;
            checker.setCompetitor(stored);
            if (!checker.testAll(false)) {
                counts.failing << stored.ID;
                if (counts.failingNames.size() < NamedSheets)
                    counts.failingNames << stored.name;
            } else if (checker.data != stored) {
                // A sheet that could not be stored is not adapted; the
                // summary tells the first reason.
                if (!checker.testAndSave()) {
                    if (counts.storeFailure.isEmpty())
                        counts.storeFailure = db->userError();
                    continue;
                }
                // A new rulebook may adapt every sheet: the log shows the
                // first few in full and counts the rest.
                if (++counts.adapted <= LoggedAdaptations) {
                    qDebug() << "TessroAppWindow::checkAllStarter modified";
                    stored.debugPrint();
                    checker.data.debugPrint();
                }
            }
        }
    }
    if (counts.adapted > LoggedAdaptations)
        qDebug() << "TessroAppWindow::checkAllStarter modified" << counts.adapted << "sheets in all";
    members.letGo();
    // A sheet the database failed to store fails the whole run's
    // transaction: then no adaptation is stored, and the summary says so.
    if (ownTransaction && !db->commitTransaction() && (counts.adapted > 0 || !counts.storeFailure.isEmpty())) {
        counts.adapted = 0;
        counts.storeFailure = db->userError();
    }
    return counts;
}

QString StartupChecks::summaryText(const RecheckCounts &counts)
{
    // More failing sheets than editors opened: the count says so.
    QString text = counts.editorsOpened < counts.failing.size()
        ? WindowText::tr("Die Prüfung aller Skarol ist abgeschlossen.<br><br>Es wurden:<br>&nbsp;&nbsp; %1 Skarol "
                         "geprüft.<br>&nbsp;&nbsp; %2 Skarol angepaßt.<br>&nbsp;&nbsp; %3 fehlerhafte Skarol "
                         "gefunden, die ersten %4 davon zur Bearbeitung geöffnet.<br>")
              .arg(counts.read)
              .arg(counts.adapted)
              .arg(counts.failing.size())
              .arg(counts.editorsOpened)
        : WindowText::tr("Die Prüfung aller Skarol ist abgeschlossen.<br><br>Es wurden:<br>&nbsp;&nbsp; %1 Skarol "
                         "geprüft.<br>&nbsp;&nbsp; %2 Skarol angepaßt.<br>&nbsp;&nbsp; %3 fehlerhafte Skarol zur "
                         "Bearbeitung geöffnet.<br>")
              .arg(counts.read)
              .arg(counts.adapted)
              .arg(counts.failing.size());
    if (counts.marked)
        text += WindowText::tr("<br>Alle fehlerhaften Skarol sind in der Skarol-Liste markiert.<br>");
    if (counts.editorsOpened < counts.failing.size())
        text += failingSheetsText(counts);
    if (counts.adapted > 0)
        text += WindowText::tr("<br>angepaßt wurden: <ul><li> Altersklasse</li><li> aufgestellte Punkte</li></ul><br>");
    if (counts.cancelled)
        text += WindowText::tr("<br><b>Die Prüfung wurde abgebrochen.</b>");
    if (!counts.storeFailure.isEmpty())
        text += WindowText::tr("<br><b>Die angepaßten Skarol konnten nicht gespeichert werden:</b> %1<br>Beheben "
                               "Sie die Ursache und prüfen Sie alle Skarol erneut.")
                    .arg(richTextValue(counts.storeFailure));
    if (!counts.readFailure.isEmpty())
        text += QStringLiteral("<br><br>") + counts.readFailure;
    return text;
}

// The failing sheets are more than the editors: the first of them by name,
// and how to find one in the list.
QString StartupChecks::failingSheetsText(const RecheckCounts &counts)
{
    QStringList names;
    for (const QString &name : counts.failingNames)
        names << richTextValue(name);
    const int others = counts.failing.size() - names.size();
    QString text = others > 0 ? WindowText::tr("<br>Die ersten %1 fehlerhaften Skarol:").arg(names.size())
                              : WindowText::tr("<br>Die fehlerhaften Skarol:");
    text += QStringLiteral("<ul><li>") + names.join(QStringLiteral("</li><li>")) + QStringLiteral("</li></ul>");
    if (others > 0)
        text += WindowText::tr("und %1 weitere.<br>").arg(others);
    return text + WindowText::tr("Einen Skarol finden Sie in der Skarol-Liste, indem Sie seinen Namen in das Feld "
                                 "<b>Suchtext</b> unter der Liste eingeben.<br>");
}

StartupChecks::RecheckCounts StartupChecks::checkAllStarter()
{
    RecheckCounts counts;
    {
        LongWork work(WindowText::tr("Alle Skarol werden gelesen ..."), 0, window);
        counts = recheckAll([&work](int done, int total) {
            if (done == 0)
                work.phase(WindowText::tr("Skarol %1 von %2 wird geprüft ..."), total);
            return work.stepTo(done);
        });
    }
    // The session ends: what was checked is kept, as on a cancel, and no
    // editor or summary waits for a user who is gone.
    if (ProgramEnd::requested())
        return counts;
    // The editors open after the run, side by side; each costs a window's
    // memory, so the others are reached through the ticks in the list.
    QList<QPointer<DalvoDialog>> editors;
    if (EditorOpeners *openers = EditorOpeners::instance()) {
        for (int i = 0; i < counts.failing.size() && i < MaxOpenedEditors; ++i) {
            // A sheet that could not be read opens no editor; the user was told why.
            if (DalvoDialog *editor = openers->openSheetEditor(db, rules, counts.failing.at(i), false, false)) {
                editors << editor;
                ++counts.editorsOpened;
            }
        }
    }
    if (markSheets && !counts.failing.isEmpty()) {
        markSheets(counts.failing);
        counts.marked = true;
    }
    inform(summaryText(counts));
    // The summary belongs to the main window, which comes to the front with
    // it and stays there when it closes: the editors come back on top, in
    // the order they opened.
    for (const QPointer<DalvoDialog> &editor : qAsConst(editors)) {
        if (editor)
            DalvoDialog::showRaise(editor);
    }
    return counts;
}
