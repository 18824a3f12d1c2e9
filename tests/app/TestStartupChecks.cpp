#include "StoredValues.h"
#include "app/StartupChecks.h"

#include "db/DalvoProps.h"
#include "files/LongWork.h"
#include "net/NetConfig.h"
#include "sheet/ACCompetitorSheet.h"
#include "widgets/DalvoDialog.h"
#include "HeldDatabaseFixture.h"
#include "RecheckSheets.h"
#include "../widgets/ListFixture.h"

#include <QDialog>
#include <QPushButton>
#include <QWidget>
#include <QtTest>

using namespace ListFixture;

class TestStartupChecks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        home.reset(new TestSupport::TempDir);
        qputenv("HOME", home->path().toUtf8());
    }
    void init()
    {
        dialogs = new TestSupport::ScriptedDialogs;
        databases = new Databases;
        QVERIFY(databases->ok);
        window = new QWidget;
        window->setWindowTitle(QStringLiteral("Tessro"));
        checks = recordingChecks(&databases->rules);
        events.clear();
    }
    void cleanup()
    {
        delete window;
        delete databases;
        delete dialogs;
    }

    void freshDatabase();
    void manyClubsAreNotReadAtTheStart();
    void licenceQuestionAnsweredNoComesBack();
    void licenceStepReadsClubsAsItOpensThem();
    void licenceSeriesCountsAndCanBeLeft_data();
    void licenceSeriesCountsAndCanBeLeft();
    void everyStepOverRecordsRunsUnderTheRunner();
    void markersNotStoredToldOnce_data();
    void markersNotStoredToldOnce();
    void newRulebookIsAnnouncedOnce_data();
    void newRulebookIsAnnouncedOnce();
    void heldRulebookIsAnnouncedByItsVersion();
    void closedRulebookSkipsItsSteps_data();
    void closedRulebookSkipsItsSteps();
    void expiryWarningDay_data();
    void expiryWarningDay();
    void u13NeedsConsent_data();
    void u13NeedsConsent();
    void recheckCountsAndOpensFailingSheets();
    void recheckOfNothing();
    void recheckCanBeCancelled();
    void recheckThatCannotStoreSaysSo_data();
    void recheckThatCannotStoreSaysSo();

private:
    // Start-up checks on the test's window and data database whose hooks
    // and dialogs write what they were asked into `events`.
    StartupChecks *recordingChecks(ReglementDB *rules)
    {
        auto *recording = new StartupChecks(window, &databases->db, rules);
        recording->autoUpdateEnabled = [] { return false; };
        recording->runModal = [this](QDialog *dialog) {
            events << dialog->windowTitle();
            return int(QDialog::Accepted);
        };
        recording->openHelp = [this] { events << QStringLiteral("help"); };
        recording->importFiles = [this](const QStringList &files) { events << "import " + files.join(','); };
        recording->updateCheck = [this] { events << QStringLiteral("update"); };
        recording->today = QDate(2017, 6, 1);
        return recording;
    }
    int marker(const char *key) { return StoredValues::settingInt(key, 0); }
    void addClubs(int count);
    // What a start showed of its runners: each runner's label with the last
    // question asked before it first ran, the record editors that ran
    // without a runner or without showing its count, and the most rows read
    // between two turns.
    struct SeenRunners
    {
        QMap<QString, QString> askedBefore;
        QStringList uncounted;
        qint64 mostRows = 0;
    };
    SeenRunners runStart(const std::function<void(LongWork &work)> &atTurn);
    QStringList questionsOfNextStart();
    QScopedPointer<TestSupport::TempDir> home;
    TestSupport::ScriptedDialogs *dialogs = nullptr;
    Databases *databases = nullptr;
    QWidget *window = nullptr;
    StartupChecks *checks = nullptr;
    QStringList events;
};

void TestStartupChecks::freshDatabase()
{
    checks->startupChecks({QStringLiteral("tessro"), QStringLiteral("a.xml"), QStringLiteral("a.xml")});
    QCOMPARE(marker("newLizense"), 1);
    QCOMPARE(marker("Einrad2012"), 1);
    QCOMPARE(marker("Startgemeinschaften"), 1);
    QCOMPARE(StoredValues::setting("Reglement", ""), databases->rules.ruleVersion());
    QCOMPARE(events, QStringList({"Startgemeinschaften ...", "help", "import a.xml", "update"}));
    QCOMPARE(dialogs->count(), 0);
    events.clear();
    checks->startupChecks({QStringLiteral("tessro")});
    QCOMPARE(events, QStringList({"help", "update"}));
}

// Whether the database is new is told by one club: a start over thousands
// of them (logos and all) does not read them between two turns.
void TestStartupChecks::manyClubsAreNotReadAtTheStart()
{
    checks->startupChecks({QStringLiteral("tessro")});
    const int clubs = 4 * LongWork::MaxStepsPerTurn;
    QVERIFY(databases->db.beginTransaction());
    for (int i = 0; i < clubs; ++i) {
        Club club;
        club.setName(QStringLiteral("Verein %1").arg(i));
        QVERIFY(databases->db.insertVerein(club) > 0);
    }
    QVERIFY(databases->db.commitTransaction());
    events.clear();
    LongWork::resetCounters();
    checks->startupChecks({QStringLiteral("tessro")});
    QCOMPARE(events, QStringList({"update"}));
    const qint64 rows = LongWork::closedCounters().mostUnitsBetweenTurns;
    QVERIFY2(rows < clubs, qPrintable(QString::number(rows)));
}

// Clubs as their editors show them unchanged (a nation chosen).
void TestStartupChecks::addClubs(int count)
{
    QVERIFY(databases->db.beginTransaction());
    for (int i = 1; i <= count; ++i) {
        Club club;
        club.ID = i;
        club.setName(QStringLiteral("Verein %1").arg(i));
        club.Nation = QStringLiteral("GER");
        QVERIFY(club.update(&databases->db));
    }
    QVERIFY(databases->db.commitTransaction());
}

// The start's checks answered as the user who says "Ja" to each question
// and closes each window; atTurn sees each turn of a runner.
TestStartupChecks::SeenRunners TestStartupChecks::runStart(const std::function<void(LongWork &)> &atTurn)
{
    delete dialogs;
    dialogs = new TestSupport::ScriptedDialogs;
    SeenRunners seen;
    const auto lastQuestion = [this] {
        for (int i = dialogs->requests.size() - 1; i >= 0; --i) {
            if (dialogs->requests.at(i).buttons & QMessageBox::Yes)
                return dialogs->requests.at(i).text;
        }
        return QString();
    };
    const auto note = [&](const LongWork &work) {
        if (!seen.askedBefore.contains(work.label()))
            seen.askedBefore.insert(work.label(), lastQuestion());
    };
    LongWork::setTurnObserver([&](LongWork &work) {
        note(work);
        if (atTurn)
            atTurn(work);
    });
    delete checks;
    checks = recordingChecks(&databases->rules);
    checks->runModal = [&](QDialog *dialog) {
        const LongWork *work = LongWork::current();
        if (work)
            note(*work);
        // A record editor of the start is a step over the records: its
        // title tells which of how many it is.
        if (qobject_cast<DalvoDialog *>(dialog) && (!work || !dialog->windowTitle().contains(work->text())))
            seen.uncounted << dialog->windowTitle();
        return int(QDialog::Rejected);
    };
    LongWork::resetCounters();
    checks->startupChecks({QStringLiteral("tessro")});
    seen.mostRows = LongWork::closedCounters().mostUnitsBetweenTurns;
    LongWork::setTurnObserver({});
    return seen;
}

// The questions of the next start, each answered "Nein".
QStringList TestStartupChecks::questionsOfNextStart()
{
    delete dialogs;
    dialogs = new TestSupport::ScriptedDialogs;
    for (int i = 0; i < 20; ++i)
        dialogs->enqueue(QMessageBox::No);
    delete checks;
    checks = recordingChecks(&databases->rules);
    checks->startupChecks({QStringLiteral("tessro")});
    QStringList questions;
    for (const DialogRequest &request : qAsConst(dialogs->requests)) {
        if (request.buttons & QMessageBox::Yes)
            questions << request.text;
    }
    return questions;
}

void TestStartupChecks::licenceSeriesCountsAndCanBeLeft_data()
{
    QTest::addColumn<int>("leaveAt"); // the editor whose own button leaves the series; 0: none
    QTest::newRow("left at the first club") << 1;
    QTest::newRow("left at the third club") << 3;
    QTest::newRow("every club seen") << 0;
}

// The editors of the licence change-over are the steps of one work: each
// tells in its title which club of how many it shows, and each offers to
// leave the series. A series left before its end is told, and the change-
// over is offered again at the next start; only one that showed every club
// is marked done.
void TestStartupChecks::licenceSeriesCountsAndCanBeLeft()
{
    QFETCH(int, leaveAt);
    const int clubs = 5;
    addClubs(clubs);
    QVERIFY(DalvoProps::instance()->setString("Reglement", databases->rules.ruleVersion()));
    QStringList titles;
    checks->runModal = [&](QDialog *dialog) {
        if (!qobject_cast<DalvoDialog *>(dialog))
            return int(QDialog::Accepted);
        titles << dialog->windowTitle();
        if (titles.size() == leaveAt) {
            const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
            for (QPushButton *button : buttons) {
                if (button->text() == QStringLiteral("Umstellung beenden"))
                    button->click();
            }
        }
        return dialog->result();
    };
    checks->startupChecks({QStringLiteral("tessro")});
    QCOMPARE(titles.size(), leaveAt ? leaveAt : clubs);
    for (int i = 0; i < titles.size(); ++i)
        QVERIFY2(titles.at(i).endsWith(QStringLiteral("Verein %1 von %2").arg(i + 1).arg(clubs)),
                 qPrintable(titles.at(i)));
    const QString left = QStringLiteral("nach %1 von %2 Vereinen beendet").arg(leaveAt).arg(clubs);
    bool told = false;
    for (const DialogRequest &request : qAsConst(dialogs->requests))
        told = told || request.text.contains(left);
    QCOMPARE(told, leaveAt != 0);
    QCOMPARE(marker("newLizense"), leaveAt ? 0 : 1);
    QCOMPARE(marker("Einrad2012"), 1);
    const bool askedAgain = questionsOfNextStart().join('\n').contains(QStringLiteral("UCI-Lizenzen"));
    QCOMPARE(askedAgain, leaveAt != 0);
}

// Every step of the start that goes over records, found by running the
// start where each step is due and each question is answered "Ja": it runs
// under the runner, whose count each of its editors shows, and what is
// read between two of its turns does not grow with the records. Each
// runner found is then left at its first turn: the question that led to
// it comes again at the next start.
void TestStartupChecks::everyStepOverRecordsRunsUnderTheRunner()
{
    const int clubs = 4 * LongWork::MaxStepsPerTurn;
    addClubs(clubs);
    MeldeFixture::addPerson(databases->db, 7, QStringLiteral("Anna"), QStringLiteral("Meier"), 1, 2000, 2);
    QVERIFY(databases->db.beginTransaction());
    for (int i = 0; i < clubs; ++i)
        QVERIFY(MeldeFixture::addSheet(databases->db, QStringLiteral("S%1").arg(i), 1, 1, {7}) > 0);
    QVERIFY(databases->db.commitTransaction());
    const auto everyStepDue = [] {
        QVERIFY(DalvoProps::instance()->db()->exec("DELETE FROM DalvoProps;"));
        QVERIFY(DalvoProps::instance()->setString("Reglement", QStringLiteral("01.01.2000")));
    };
    everyStepDue();
    const SeenRunners all = runStart({});
    QVERIFY2(all.uncounted.isEmpty(), qPrintable(all.uncounted.join('\n')));
    QVERIFY2(all.mostRows < clubs, qPrintable(QString::number(all.mostRows)));
    QVERIFY2(all.askedBefore.size() >= 2, qPrintable(all.askedBefore.keys().join('\n')));
    for (auto runner = all.askedBefore.cbegin(); runner != all.askedBefore.cend(); ++runner) {
        everyStepDue();
        bool left = false;
        runStart([&](LongWork &work) {
            if (work.label() == runner.key() && work.done() > 0) {
                work.cancel();
                left = true;
            }
        });
        QVERIFY2(left, qPrintable(runner.key()));
        QVERIFY2(!runner.value().isEmpty(), qPrintable(runner.key()));
        QVERIFY2(questionsOfNextStart().contains(runner.value()), qPrintable(runner.key()));
    }
}

void TestStartupChecks::markersNotStoredToldOnce_data()
{
    QTest::addColumn<bool>("usable");
    QTest::addColumn<int>("told");
    QTest::newRow("database usable") << true << 1;
    QTest::newRow("told unusable before") << false << 0;
}

// The settings table takes no row: every marker of a step done fails. The
// steps run, and the user hears of it once (not at all when the start has
// already told that the database cannot be worked on).
void TestStartupChecks::markersNotStoredToldOnce()
{
    QFETCH(bool, usable);
    QFETCH(int, told);
    QVERIFY(databases->db.exec(
        "CREATE TRIGGER refuseInsert BEFORE INSERT ON DalvoProps BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    checks->checkDatabaseUsable = [usable] { return usable; };
    checks->startupChecks({QStringLiteral("tessro")});
    QVERIFY(events.contains(QStringLiteral("Startgemeinschaften ...")));
    QStringList notStored;
    for (const DialogRequest &request : qAsConst(dialogs->requests)) {
        if (request.text.contains(QStringLiteral("nicht gespeichert")))
            notStored << request.text;
    }
    QCOMPARE(notStored.size(), told);
    if (told)
        QVERIFY2(notStored.first().contains(QStringLiteral("refused")), qPrintable(notStored.first()));
    QCOMPARE(marker("Einrad2012"), 0);
    QCOMPARE(marker("Startgemeinschaften"), 0);
}

void TestStartupChecks::licenceQuestionAnsweredNoComesBack()
{
    MeldeFixture::addClub(databases->db, 1, QStringLiteral("RV Alpha"));
    QVERIFY(DalvoProps::instance()->setString("Reglement", databases->rules.ruleVersion()));
    dialogs->enqueue(QMessageBox::No);
    checks->startupChecks({QStringLiteral("tessro")});
    QVERIFY(dialogs->requests.first().text.contains("UCI-Lizenzen"));
    QCOMPARE(marker("newLizense"), 0);
    QCOMPARE(marker("Einrad2012"), 1);
    QCOMPARE(marker("Startgemeinschaften"), 1);
    QCOMPARE(events.count("Startgemeinschaften ..."), 1);
    QVERIFY(!events.contains("help"));
}

// The step that opens every club's editor in turn reads the clubs a page
// at a time and each club as its editor opens: what comes between two
// editors (each a run of the events) is bounded, however many clubs there
// are, and every club is opened once.
void TestStartupChecks::licenceStepReadsClubsAsItOpensThem()
{
    const int clubs = 4 * LongWork::MaxStepsPerTurn;
    QVERIFY(databases->db.beginTransaction());
    for (int i = 1; i <= clubs; ++i)
        QCOMPARE(MeldeFixture::addClub(databases->db, i, QStringLiteral("Verein %1").arg(i)), i);
    QVERIFY(databases->db.commitTransaction());
    QVERIFY(DalvoProps::instance()->setString("Reglement", databases->rules.ruleVersion()));
    dialogs->enqueue(QMessageBox::Yes);
    QList<int> opened;
    qint64 rowsBefore = 0;
    qint64 mostRows = 0;
    checks->runModal = [&](QDialog *dialog) {
        if (auto *editor = qobject_cast<DalvoDialog *>(dialog)) {
            const qint64 rows = LongWork::counters().units;
            mostRows = qMax(mostRows, rows - rowsBefore);
            rowsBefore = rows;
            opened << editor->id();
        }
        return int(QDialog::Rejected);
    };
    LongWork::resetCounters();
    checks->startupChecks({QStringLiteral("tessro")});
    QCOMPARE(opened.size(), clubs);
    QCOMPARE(opened.first(), 1);
    QCOMPARE(opened.last(), clubs);
    QCOMPARE(marker("newLizense"), 1);
    QVERIFY2(mostRows <= 2 * LongWork::MaxStepsPerTurn, qPrintable(QString::number(mostRows)));
}

// Another program holds the rulebook file while the start-up steps compare
// the announced version with it. They compared with an unread, empty
// version, announced "version ." and moved the marker to "". Now the
// version is the one read when the rulebook was opened.
void TestStartupChecks::heldRulebookIsAnnouncedByItsVersion()
{
    MeldeFixture::addClub(databases->db, 1, QStringLiteral("RV Alpha"));
    for (const char *key : {"newLizense", "Einrad2012", "Startgemeinschaften"})
        QVERIFY(DalvoProps::instance()->setInt(key, 1));
    QVERIFY(DalvoProps::instance()->setString("Reglement", QStringLiteral("01.01.2012")));
    // A copy of its own, so that the hold keeps no other test from it.
    const QString rulebook = home->path(QStringLiteral("Reglement.ldb"));
    QFile::remove(rulebook);
    QVERIFY(QFile::copy(databases->rules.fileName(), rulebook));
    QVERIFY(databases->rules.open(rulebook));
    const QString version = databases->rules.ruleVersion();
    QVERIFY(!version.isEmpty());
    HeldDatabaseFixture::OtherProgram other(rulebook);
    QVERIFY(other.hold());
    dialogs->enqueue(QMessageBox::No);
    checks->startupChecks({QStringLiteral("tessro")});
    other.release();
    QVERIFY(dialogs->count() > 0);
    QCOMPARE(dialogs->requests.first().title, QStringLiteral("Reglement"));
    QVERIFY2(dialogs->requests.first().text.contains(QStringLiteral("<b>%1</b>").arg(version)),
             qPrintable(dialogs->requests.first().text));
    QCOMPARE(StoredValues::setting("Reglement", ""), version);
}

void TestStartupChecks::newRulebookIsAnnouncedOnce_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(QMessageBox::Yes);
    QTest::newRow("no") << int(QMessageBox::No);
}

void TestStartupChecks::newRulebookIsAnnouncedOnce()
{
    QFETCH(int, answer);
    MeldeFixture::addClub(databases->db, 1, QStringLiteral("RV Alpha"));
    QVERIFY(DalvoProps::instance()->setInt("newLizense", 1));
    QVERIFY(DalvoProps::instance()->setInt("Einrad2012", 1));
    QVERIFY(DalvoProps::instance()->setInt("Startgemeinschaften", 1));
    dialogs->enqueue(QMessageBox::StandardButton(answer));
    checks->startupChecks({QStringLiteral("tessro")});
    QCOMPARE(dialogs->requests.first().title, QStringLiteral("Reglement"));
    const QString notice = dialogs->requests.first().text;
    QVERIFY(notice.contains(databases->rules.ruleVersion()));
    // Both links lead to the program's rulebook pages and show where.
    QStringList links;
    QRegularExpressionMatchIterator link =
        QRegularExpression(QStringLiteral("<a href=\"([^\"]*)\">([^<]*)</a>")).globalMatch(notice);
    while (link.hasNext()) {
        const QRegularExpressionMatch match = link.next();
        QCOMPARE(match.captured(2), match.captured(1));
        links << match.captured(1);
    }
    QCOMPARE(links.size(), 2);
    for (const QString &address : links)
        QVERIFY2(address.startsWith(NetConfig::rulebookPagesUrl()), qPrintable(address));
    QCOMPARE(dialogs->lastText().startsWith("Die Prüfung aller Skarol"), answer == QMessageBox::Yes);
    QCOMPARE(StoredValues::setting("Reglement", ""), databases->rules.ruleVersion());
    const int asked = dialogs->count();
    checks->startupChecks({QStringLiteral("tessro")});
    QCOMPARE(dialogs->count(), asked);
}

// The rulebook did not open (the language choice was escaped, its file is
// unreadable): no version is stored or announced, no sheet is re-checked
// against it and nothing warns about its age.
void TestStartupChecks::closedRulebookSkipsItsSteps_data()
{
    QTest::addColumn<bool>("withSheets");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("new database") << false << QStringList{"Startgemeinschaften ...", "help", "update"};
    QTest::newRow("database with sheets") << true << QStringList{"update"};
}

void TestStartupChecks::closedRulebookSkipsItsSteps()
{
    QFETCH(bool, withSheets);
    QFETCH(QStringList, expected);
    if (withSheets) {
        RecheckSheets sheets;
        addRecheckSheets(databases->db, &databases->rules, &sheets, QStringLiteral(" 1020a"));
        for (const char *key : {"newLizense", "Einrad2012", "Startgemeinschaften"})
            QVERIFY(DalvoProps::instance()->setInt(key, 1));
        QVERIFY(DalvoProps::instance()->setString("Reglement", QStringLiteral("01.01.2017")));
    }
    ReglementDB closed;
    RecordingOpeners openers;
    QScopedPointer<StartupChecks> withoutRulebook(recordingChecks(&closed));
    withoutRulebook->startupChecks({QStringLiteral("tessro")});
    QCOMPARE(events, expected);
    QCOMPARE(dialogs->count(), 0);
    QVERIFY(openers.calls.isEmpty());
    bool stored = false;
    const QString version = StoredValues::setting("Reglement", "", &stored);
    QCOMPARE(stored, withSheets);
    QCOMPARE(version, withSheets ? QStringLiteral("01.01.2017") : QString());
}

void TestStartupChecks::expiryWarningDay_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("years");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("warns");
    QTest::newRow("1 December") << "01.01.2024" << 1 << QDate(2024, 12, 1) << false;
    QTest::newRow("2 December") << "01.01.2024" << 1 << QDate(2024, 12, 2) << true;
    QTest::newRow("three years") << "01.01.2022" << 3 << QDate(2024, 6, 1) << false;
    QTest::newRow("not a date") << "neu" << 1 << QDate(2024, 6, 1) << true;
}

void TestStartupChecks::expiryWarningDay()
{
    QFETCH(QString, version);
    QFETCH(int, years);
    QFETCH(QDate, today);
    QTEST(StartupChecks::rulebookExpires(version, years, today), "warns");
}

void TestStartupChecks::u13NeedsConsent_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("questions");
    QTest::newRow("yes") << true << int(QMessageBox::Yes) << true << 1;
    QTest::newRow("no") << true << int(QMessageBox::No) << false << 1;
    QTest::newRow("off") << false << int(QMessageBox::Yes) << false << 0;
}

void TestStartupChecks::u13NeedsConsent()
{
    QFETCH(bool, on);
    QFETCH(int, answer);
    QFETCH(bool, result);
    QFETCH(int, questions);
    dialogs->enqueue(QMessageBox::StandardButton(answer));
    QCOMPARE(checks->MannschaftenU13(on), result);
    QCOMPARE(dialogs->count(), questions);
    QCOMPARE(marker("BRV_EXTENTION"), result ? 1 : 0);
    QCOMPARE(databases->rules.allowU13U11Teams, result);
}

void TestStartupChecks::recheckCountsAndOpensFailingSheets()
{
    MeldeListeDB &db = databases->db;
    RecheckSheets sheets;
    addRecheckSheets(db, &databases->rules, &sheets, QStringLiteral(" 1020a"));
    QVERIFY(sheets.rawId > 0 && sheets.faultyId > 0);
    RecordingOpeners openers;

    const StartupChecks::RecheckCounts counts = checks->checkAllStarter();
    QCOMPARE(counts.read, 3);
    QCOMPARE(counts.adapted, 1);
    QCOMPARE(counts.failing.size(), 1);
    QCOMPARE(openers.calls, QStringList({QStringLiteral("sheet %1 0 0").arg(sheets.faultyId)}));
    QVERIFY(dialogs->lastText().contains("&nbsp;&nbsp; 3 Skarol geprüft.<br>&nbsp;&nbsp; 1 Skarol angepaßt."
                                         "<br>&nbsp;&nbsp; 1 fehlerhafte Skarol"));
    QVERIFY(dialogs->lastText().contains("Altersklasse"));
    QVERIFY(!db.inTransaction());
}

void TestStartupChecks::recheckOfNothing()
{
    const StartupChecks::RecheckCounts counts = checks->checkAllStarter();
    QCOMPARE(counts.read, 0);
    QVERIFY(dialogs->lastText().contains("0 Skarol geprüft.<br>&nbsp;&nbsp; 0 Skarol angepaßt."));
    QVERIFY(!dialogs->lastText().contains("angepaßt wurden"));
}

void TestStartupChecks::recheckCanBeCancelled()
{
    MeldeListeDB &db = databases->db;
    MeldeFixture::addClub(db, 1, QStringLiteral("RV Alpha"));
    MeldeFixture::addPerson(db, 7, QStringLiteral("Anna"), QStringLiteral("Meier"), 1, 2000, 2);
    for (int i = 0; i < 4; ++i)
        QVERIFY(MeldeFixture::addSheet(db, QStringLiteral("S%1").arg(i), 1, 1, {7}) > 0);
    int seen = 0;
    const StartupChecks::RecheckCounts counts = checks->recheckAll([&seen](int done, int total) {
        seen = done;
        return total == 4 && done < 2;
    });
    QVERIFY(counts.cancelled);
    // The summary counts the sheets checked, not those stored.
    QCOMPARE(counts.read, 2);
    QCOMPARE(seen, 2);
    QCOMPARE(counts.adapted + counts.failing.size(), 2);
    QVERIFY(!db.inTransaction());
    QVERIFY(StartupChecks::summaryText(counts).contains("abgebrochen"));
}

void TestStartupChecks::recheckThatCannotStoreSaysSo_data()
{
    QTest::addColumn<QByteArray>("refusal");
    // The file takes no write: the run's transaction fails at the first
    // adapted sheet.
    QTest::newRow("file read-only") << QByteArray("PRAGMA query_only = 1;");
    // A transaction left open on the connection: the run gets none of its
    // own, and each adapted sheet is refused on its own.
    QTest::newRow("no transaction of its own") << QByteArray("BEGIN;");
}

// The adapted sheet cannot be written, after the new rulebook's question:
// the summary must not count it as adapted, says why and what to do, and
// the question comes again at the next start.
void TestStartupChecks::recheckThatCannotStoreSaysSo()
{
    QFETCH(QByteArray, refusal);
    MeldeListeDB &db = databases->db;
    RecheckSheets sheets;
    addRecheckSheets(db, &databases->rules, &sheets, QStringLiteral(" 1020a"));
    ACCompetitorData before;
    QVERIFY(db.getACCompetitor(before, sheets.rawId).found());
    QVERIFY(db.exec(refusal.constData()));
    RecordingOpeners openers;

    dialogs->enqueue(QMessageBox::Yes); // check all sheets now?
    checks->newReglement();
    QString summary;
    for (const DialogRequest &request : qAsConst(dialogs->requests)) {
        if (request.text.contains(QStringLiteral("Skarol geprüft")))
            summary = request.text;
    }
    QVERIFY2(summary.contains("&nbsp;&nbsp; 3 Skarol geprüft.<br>&nbsp;&nbsp; 0 Skarol angepaßt."), qPrintable(summary));
    QVERIFY2(summary.contains("konnten nicht gespeichert werden") && summary.contains("Beheben Sie die Ursache"),
             qPrintable(summary));
    QCOMPARE(openers.calls, QStringList({QStringLiteral("sheet %1 0 0").arg(sheets.faultyId)}));
    QVERIFY(!db.inTransaction());
    ACCompetitorData after;
    QVERIFY(db.getACCompetitor(after, sheets.rawId).found());
    QVERIFY(after == before);
    QCOMPARE(StoredValues::setting("Reglement", ""), QString());
}

QTEST_MAIN(TestStartupChecks)
#include "TestStartupChecks.moc"
