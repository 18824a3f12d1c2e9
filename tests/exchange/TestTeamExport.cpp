// The team registration: the file written for a small club compared byte
// for byte with a reviewed copy, field widths, multi-club teams, the
// competition year, the refusals that leave no file, and the printed
// summary read back from a PDF.

#include "TestSupport.h"
#include "FederationFixture.h"
#include "ImportFixture.h"
#include "SheetFixture.h"
#include "exchange/TeamExport.h"
#include "files/LongWork.h"
#include "files/ProgramEnd.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace FederationFixture;

// Runs the team export dialog on a database of two clubs and six athletes and checks what comes
// out: the XML file, the message boxes, the printed page and the summary's HTML. The rules are
// opened once, while init() builds database and scripted dialogs anew for each test. A test stores
// teams with addTeam(), hands their ids to dialog(), sets the form with fill() and then starts the
// export or the preview. The dialog uses the shared database, so it has to be gone before
// cleanup() deletes that.
class TestTeamExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void writesGoldenFile();
    void cutsWidthsAndJoinsClubs();
    void nextYearMovesBothYears();
    void nextYearJudgesValidityOnItsFirstDay_data();
    void nextYearJudgesValidityOnItsFirstDay();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void withoutTeamsOnlyCancel();
    void previewPrintsSummary();
    void previewEscapesTexts();
    void manyTeamsUnderTheRunner_data();
    void manyTeamsUnderTheRunner();

private:
    int addTeam(const QString &name, int discipline, const QList<int> &athletes, const QList<int> &substitutes = {},
                int ageClass = 5);
    // The dialog has no parent and belongs to the caller. The tests hold it in a QScopedPointer,
    // which deletes it at the end of the test and thus before cleanup(). A club of 0 stands for
    // m_alpha.
    TeamExport *dialog(const QList<int> &teams, int club = 0);
    // landesverband is a position in the box and not an id; 0 means that none is chosen.
    void fill(TeamExport *d, const QString &file, int landesverband = 2, const QString &bezirk = QString());
    QString written(const QString &file);

    TestSupport::TempDir m_dir;
    // Ages and the year box depend on today's date, so it is pinned: 2022 is this year and 2023
    // the next.
    TestSupport::FixedClock m_clock{QDate(2022, 6, 1)};
    ReglementDB m_rules;
    TestSupport::ScriptedDialogs *m_dialogs = nullptr;
    MeldeListeDB *m_db = nullptr;
    int m_alpha = 0;
    int m_beta = 0;
    int m_anna = 0;
    int m_berta = 0;
    int m_carla = 0;
    int m_dora = 0;
    int m_ida = 0;
    int m_jana = 0;
};

void TestTeamExport::initTestCase()
{
    QVERIFY(SheetFixture::open(m_rules, m_dir, SheetFixture::variant(QStringLiteral("01.01.2022")),
                               QStringLiteral("Reglement.ldb")));
}

void TestTeamExport::init()
{
    // A new object for each test lets the tests compare count() with exact numbers.
    m_dialogs = new TestSupport::ScriptedDialogs;
    m_db = new MeldeListeDB;
    QVERIFY(ImportFixture::openFresh(*m_db, m_dir, QStringLiteral("TessroMelde.ldb")));
    m_alpha = addClubWithContact(*m_db, QStringLiteral("RSV Alpha"), QStringLiteral("vera@example.org"));
    m_beta = addClubWithContact(*m_db, QStringLiteral("RV Beta"), QStringLiteral("b@example.org"));
    // The six are born in 2009 or 2010 and so turn 13 or 12 in 2022, which fits the default class
    // 5 of addTeam().
    m_anna = addAthlete(*m_db, QStringLiteral("Anna"), QStringLiteral("Adler"), m_alpha, QDate(2009, 3, 7), 2,
                        QStringLiteral("10012345678"));
    m_berta = addAthlete(*m_db, QStringLiteral("Berta"), QStringLiteral("Bauer"), m_alpha, QDate(2010, 5, 1), 2,
                         QStringLiteral("10012345679"));
    m_carla = addAthlete(*m_db, QStringLiteral("Carla"), QStringLiteral("Clausen"), m_alpha, QDate(2009, 9, 9), 2,
                         QStringLiteral("10012345670"));
    m_dora = addAthlete(*m_db, QStringLiteral("Dora"), QStringLiteral("Dahl"), m_beta, QDate(2010, 2, 2), 2,
                        QStringLiteral("10012345671"));
    m_ida = addAthlete(*m_db, QStringLiteral("Ida"), QStringLiteral("Igel"), m_alpha, QDate(2010, 4, 4), 2,
                       QStringLiteral("10012345677"));
    // Jana has no UCI ID, so the file compared byte for byte also covers a member without one.
    m_jana = addAthlete(*m_db, QStringLiteral("Jana"), QStringLiteral("Jung"), m_alpha, QDate(2009, 6, 6), 2, QString());
}

void TestTeamExport::cleanup()
{
    // The singleton outlives the database, so its pointer is cleared before the object is deleted.
    DalvoProps::instance()->setDB(nullptr);
    delete m_db;
    delete m_dialogs;
}

int TestTeamExport::addTeam(const QString &name, int discipline, const QList<int> &athletes,
                            const QList<int> &substitutes, int ageClass)
{
    ACTeamData team = MeldeFixture::team(name, discipline, athletes, substitutes);
    team.gender = 2;
    team.ageClass = ageClass;
    // The id given back is what dialog() takes in its list of teams.
    return m_db->insertTeam(team);
}

TeamExport *TestTeamExport::dialog(const QList<int> &teams, int club)
{
    return new TeamExport(nullptr, m_db, &m_rules, teams, club ? club : m_alpha);
}

void TestTeamExport::fill(TeamExport *d, const QString &file, int landesverband, const QString &bezirk)
{
    // The fields are found by object name. findChild() gives null for an unknown name and the call
    // on it would crash, so a renamed field has to be renamed here as well.
    d->findChild<QLineEdit *>(QStringLiteral("fileEdit"))->setText(file);
    d->findChild<QComboBox *>(QStringLiteral("landesverbandBox"))->setCurrentIndex(landesverband);
    d->findChild<QLineEdit *>(QStringLiteral("bezirkEdit"))->setText(bezirk);
}

QString TestTeamExport::written(const QString &file)
{
    return QString::fromUtf8(readFile(file));
}

void TestTeamExport::writesGoldenFile()
{
    // The three teams cover a four with a substitute, a single rider in another age class and a
    // pair from two clubs.
    const int four = addTeam(QStringLiteral("RSV Alpha 1"), 4, {m_anna, m_berta, m_ida, m_jana}, {m_carla});
    const int single = addTeam(QStringLiteral("Anna Adler"), 1, {m_anna}, {}, 4);
    const int mixed = addTeam(QStringLiteral("Adler/Dahl"), 2, {m_anna, m_dora});
    QScopedPointer<TeamExport> d(dialog({four, single, mixed}));
    const QString file = m_dir.path(QStringLiteral("team.xml"));
    // The district is needed because of the pair from two clubs; without it the export would be
    // refused.
    fill(d.data(), file, 2, QStringLiteral("Oberbayern"));
    // Ends the dialog as accepting it does, so the check of the form and the writing are both part
    // of the test.
    d->done(QDialog::Accepted);
    QVERIFY2(m_dialogs->count() == 0, qPrintable(m_dialogs->lastText()));
    QCOMPARE(d->result(), int(QDialog::Accepted));
    const QByteArray expected = readFile(TestSupport::sourcePath(QStringLiteral("tests/exchange/data/teammeldung.xml")));
    // A file that could not be read might come back empty and would then equal an empty export, so
    // the copy is checked first.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(readFile(file), expected);
}

void TestTeamExport::cutsWidthsAndJoinsClubs()
{
    Club gamma;
    gamma.setName(QStringLiteral("Radsportclub Gamma mit einem langen Namen 1899 e.V."));
    const int gammaId = m_db->insertVerein(gamma);
    const int ella = addAthlete(*m_db, QStringLiteral("Ella"), QStringLiteral("Ernst"), gammaId, QDate(2009, 1, 1), 2,
                                QStringLiteral("10012345672"));
    Club alpha;
    // The club is read first and only its name changed, so that the update writes its other fields
    // back as they were.
    QVERIFY(m_db->getVerein(alpha, m_alpha).found());
    alpha.setName(QString(50, QLatin1Char('A')));
    QVERIFY(m_db->updateVerein(alpha));
    const QString longName = QString(80, QLatin1Char('T'));
    // Four riders from three clubs: Anna and Berta share one, which the expected text names only
    // once.
    const int four = addTeam(longName, 4, {m_anna, m_berta, m_dora, ella});
    QScopedPointer<TeamExport> d(dialog({four}));
    const QString file = m_dir.path(QStringLiteral("widths.xml"));
    fill(d.data(), file, 2, QStringLiteral("Süd"));
    QVERIFY(d->doExport());
    const QString xml = written(file);
    QVERIFY(xml.contains(QStringLiteral("<VereinMeldung>") + QString(40, QLatin1Char('A')) + QStringLiteral("</VereinMeldung>")));
    // Of the 80 letters 70 remain; club fields are cut at 40.
    QVERIFY(xml.contains(QStringLiteral("<TeamName>") + QString(70, QLatin1Char('T')) + QStringLiteral("</TeamName>")));
    // The names are joined with slashes first and the whole is cut to 40 afterwards. As the first
    // name alone has 50 letters, 40 times A is what remains.
    const QString clubs = (QString(50, QLatin1Char('A')) + QStringLiteral("/RV Beta/") + gamma.Name).left(40);
    QVERIFY2(xml.contains(QStringLiteral("<VereinTeam>") + clubs + QStringLiteral("</VereinTeam>")), qPrintable(xml));
    QVERIFY(xml.contains(QStringLiteral("<Sportgemeinschaft>ja</Sportgemeinschaft>")));
    QVERIFY(xml.contains(QStringLiteral("<Bezirk>Süd</Bezirk>")));
}

void TestTeamExport::nextYearMovesBothYears()
{
    // Juniors born 2004 are 18 in 2022 and elite (19) from 1 January 2023.
    const int e = addAthlete(*m_db, QStringLiteral("Erna"), QStringLiteral("Eich"), m_alpha, QDate(2004, 8, 1), 2,
                             QStringLiteral("10012345673"));
    const int f = addAthlete(*m_db, QStringLiteral("Frida"), QStringLiteral("Fink"), m_alpha, QDate(2004, 9, 1), 2,
                             QStringLiteral("10012345674"));
    // Class 6 is the juniors' one, as the two turn 18 in 2022.
    const int pair = addTeam(QStringLiteral("Eich/Fink"), 2, {e, f}, {}, 6);
    const QString file = m_dir.path(QStringLiteral("year.xml"));
    QScopedPointer<TeamExport> d(dialog({pair}));
    fill(d.data(), file);
    QCOMPARE(d->findChild<QComboBox *>(QStringLiteral("yearBox"))->currentText(), QStringLiteral("2022"));
    QVERIFY(d->doExport());
    QVERIFY(written(file).contains(QStringLiteral("<Kalenderjahr>2022</Kalenderjahr>")));

    // The box lists this year first, so index 1 is 2023.
    d->findChild<QComboBox *>(QStringLiteral("yearBox"))->setCurrentIndex(1);
    QVERIFY(d->doExport());
    QCOMPARE(m_dialogs->count(), 0);
    // The second export went to the same path: it replaces the first file without asking, as no
    // box was counted.
    QVERIFY(written(file).contains(QStringLiteral("<Kalenderjahr>2023</Kalenderjahr>")));
}

void TestTeamExport::nextYearJudgesValidityOnItsFirstDay_data()
{
    QTest::addColumn<int>("yearIndex");
    QTest::addColumn<QString>("year"); // empty: refused
    QTest::newRow("this year") << 0 << "<Kalenderjahr>2022</Kalenderjahr>";
    QTest::newRow("next year") << 1 << "";
}

// A pair of 14 and 13 shares the under-15 class in 2022; on 1 January 2023
// one is a junior and the other still a pupil, which no class takes.
void TestTeamExport::nextYearJudgesValidityOnItsFirstDay()
{
    QFETCH(int, yearIndex);
    QFETCH(QString, year);
    // The year of birth decides, not the birthday: on 1 June 2022 Klara is still 13 but counts as
    // 14, with Anna at 13. For 2023 they count as 15 and 14.
    const int k = addAthlete(*m_db, QStringLiteral("Klara"), QStringLiteral("Kurz"), m_alpha, QDate(2008, 11, 1), 2,
                             QStringLiteral("10012345669"));
    const int pair = addTeam(QStringLiteral("Adler/Kurz"), 2, {m_anna, k}, {}, 4);
    const QString file = m_dir.path(QStringLiteral("turn.xml"));
    // Both rows use the same folder and name, so the file of the first must not be there when the
    // second checks that none was written.
    QFile::remove(file);
    QScopedPointer<TeamExport> d(dialog({pair}));
    fill(d.data(), file);
    d->findChild<QComboBox *>(QStringLiteral("yearBox"))->setCurrentIndex(yearIndex);
    // An empty expected text stands for a refusal, so it also gives the expected return value.
    QCOMPARE(d->doExport(), !year.isEmpty());
    if (year.isEmpty()) {
        QVERIFY(!QFile::exists(file));
        QCOMPARE(m_dialogs->count(), 1);
        QVERIFY2(m_dialogs->lastText().contains(QStringLiteral("Keine gemeinsame Altersklasse")),
                 qPrintable(m_dialogs->lastText()));
    } else {
        QVERIFY(written(file).contains(year));
        QVERIFY(written(file).contains(QStringLiteral("<Disziplin>2er Kunstradsport Schülerinnen</Disziplin>")));
    }
}

void TestTeamExport::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("landesverband");
    QTest::addColumn<QString>("bezirk");
    QTest::addColumn<QString>("team");
    QTest::addColumn<QString>("message");
    // Missing fields are collected and shown in one box, a line for each, instead of stopping at
    // the first.
    QTest::newRow("no file, no federation") << "" << 0 << "" << "pair"
                                            << "keine Datei ausgewählt<br>kein Landesverband ausgewählt<br><br>"
                                               "Bitte tragen Sie die Werte noch ein!";
    // Anna and Dora are from different clubs, which makes the district compulsory. The pair from
    // one club in the last row has none either and gets as far as opening the file.
    QTest::newRow("multi-club team without district") << "out.xml" << 3 << "" << "mixed" << "<b>Bezirk</b> erforderlich";
    QTest::newRow("pair in U9") << "out.xml" << 3 << "" << "u9" << "ist noch keine Altersklasse zugiewesen";
    QTest::newRow("unknown team") << "out.xml" << 3 << "" << "missing"
                                  << "Das Team konnte nicht in der Datenbank gefunden werden!";
    // The form itself is complete here; the refusal comes only when the file is opened, as its
    // folder does not exist.
    QTest::newRow("folder missing") << "missing/out.xml" << 3 << "" << "pair"
                                    << "Die Datei kann nicht angelegt werden: ";
}

void TestTeamExport::refusalsWriteNothing()
{
    QFETCH(QString, file);
    QFETCH(int, landesverband);
    QFETCH(QString, bezirk);
    QFETCH(QString, team);
    QFETCH(QString, message);
    // Born in 2015, both girls turn 7 in 2022 and are entered in class 1.
    const int g = addAthlete(*m_db, QStringLiteral("Gina"), QStringLiteral("Gans"), m_alpha, QDate(2015, 1, 1), 2,
                             QStringLiteral("10012345675"));
    const int h = addAthlete(*m_db, QStringLiteral("Hanna"), QStringLiteral("Hahn"), m_alpha, QDate(2015, 2, 1), 2,
                             QStringLiteral("10012345676"));
    QHash<QString, int> teams;
    teams.insert(QStringLiteral("pair"), addTeam(QStringLiteral("Adler/Bauer"), 2, {m_anna, m_berta}));
    teams.insert(QStringLiteral("mixed"), addTeam(QStringLiteral("Adler/Dahl"), 2, {m_anna, m_dora}));
    teams.insert(QStringLiteral("u9"), addTeam(QStringLiteral("Gans/Hahn"), 2, {g, h}, {}, 1));
    // The database is new and holds three teams, so no team has the id 999.
    teams.insert(QStringLiteral("missing"), 999);
    // An empty name stays empty, so that the dialog sees no chosen file instead of the folder's
    // path.
    const QString path = file.isEmpty() ? QString() : m_dir.path(file);
    QFile::remove(path);
    QScopedPointer<TeamExport> d(dialog({teams.value(team)}));
    fill(d.data(), path, landesverband, bezirk);
    // Without being shown the dialog would be invisible in any case, and the check after done()
    // could not tell that it stayed open.
    d->show();
    d->done(QDialog::Accepted);
    QVERIFY(d->isVisible());
    // One box per refusal, even where several values are missing.
    QCOMPARE(m_dialogs->count(), 1);
    QCOMPARE(m_dialogs->lastTitle(), QStringLiteral("Teamexport"));
    QVERIFY2(m_dialogs->lastText().contains(message), qPrintable(m_dialogs->lastText()));
    if (!path.isEmpty())
        QVERIFY(!QFile::exists(path));
    // The user's input survives the refusal, so it can be corrected and sent again.
    QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("fileEdit"))->text(), path);
}

void TestTeamExport::withoutTeamsOnlyCancel()
{
    QScopedPointer<TeamExport> d(dialog({}));
    const QList<QPushButton *> buttons = d->findChildren<QPushButton *>();
    // With no team to export the form is left out: there is one button and no field to fill.
    QCOMPARE(buttons.size(), 1);
    QVERIFY(d->findChildren<QLineEdit *>().isEmpty());
    d->show();
    buttons.first()->click();
    QCOMPARE(d->result(), int(QDialog::Rejected));
}

void TestTeamExport::previewPrintsSummary()
{
    const int four = addTeam(QStringLiteral("RSV Alpha 1"), 4, {m_anna, m_berta, m_ida, m_jana}, {m_carla});
    const int mixed = addTeam(QStringLiteral("Adler/Dahl"), 2, {m_anna, m_dora});
    QScopedPointer<TeamExport> d(dialog({four, mixed}));
    // The preview needs no file name; a box asking for one would be counted at the end of the
    // test.
    fill(d.data(), QString(), 2, QStringLiteral("Oberbayern"));
    const QString pdf = m_dir.path(QStringLiteral("preview.pdf"));
    {
        // The printer lives in a block of its own, so that it is done with the PDF before another
        // program reads it.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QString unread;
        QVERIFY2(d->printPreview(&printer, &unread), qPrintable(unread));
    }
    QProcess process;
    // The test needs pdftotext on the machine; if it cannot be started, waitForFinished() returns
    // false and the test fails. The last dash sends the text to standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(TestSupport::LongWaitMs));
    // Line breaks and the gaps between columns become single blanks, so that a phrase is found
    // wherever the layout puts it.
    const QString text = QString::fromUtf8(process.readAllStandardOutput()).simplified();
    QVERIFY2(text.contains(QStringLiteral("Team Anmeldung 2022")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("RSV Alpha")));
    // The capital B matters: Oberbayern alone would not satisfy this check.
    QVERIFY(text.contains(QStringLiteral("Bayern")));
    QVERIFY(text.contains(QStringLiteral("Oberbayern")));
    QVERIFY(text.contains(QStringLiteral("Adler/Dahl (Startgemeinschaft)")));
    // The mark is for teams from more than one club only; all riders of the four are from RSV
    // Alpha.
    QVERIFY(!text.contains(QStringLiteral("RSV Alpha 1 (Startgemeinschaft)")));
    Athlete carla;
    QVERIFY(m_db->getAthlete(carla, m_carla).found());
    // Carla is the substitute and is printed in brackets, in the form displayName() gives.
    QVERIFY2(text.contains(QStringLiteral("(") + carla.displayName() + QStringLiteral(")")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("2er Kunstradsport Schülerinnen")));
    QVERIFY(text.contains(QStringLiteral("4er Kunstradsport Schülerinnen")));
    QCOMPARE(m_dialogs->count(), 0);
}

void TestTeamExport::previewEscapesTexts()
{
    Club alpha;
    QVERIFY(m_db->getVerein(alpha, m_alpha).found());
    alpha.setName(QStringLiteral("<i>R</i> Alpha"));
    QVERIFY(m_db->updateVerein(alpha));
    const int pair = addTeam(QStringLiteral("<b>Duo</b>"), 2, {m_anna, m_berta});
    QScopedPointer<TeamExport> d(dialog({pair}));
    // Club, team and district are free texts that end up in HTML, so each gets a tag of its own to
    // be found again.
    fill(d.data(), QString(), 2, QStringLiteral("<u>Süd</u>"));
    const QString html = d->previewHtml();
    QVERIFY2(html.contains(QStringLiteral("&lt;i&gt;R&lt;/i&gt; Alpha")), qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("&lt;u&gt;Süd&lt;/u&gt;")));
    QVERIFY(html.contains(QStringLiteral("&lt;b&gt;Duo&lt;/b&gt;")));
    // The escaped form could be there once and the raw one elsewhere, so the raw tag must be
    // absent from the whole text.
    QVERIFY(!html.contains(QStringLiteral("<i>")));
}

void TestTeamExport::manyTeamsUnderTheRunner_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<int>("stopAtTurn"); // 0: none
    QTest::addColumn<bool>("programEnds");
    QTest::newRow("export") << false << 0 << false;
    QTest::newRow("export, cancelled") << false << 2 << false;
    QTest::newRow("export, the program's end") << false << 1 << true;
    QTest::newRow("preview") << true << 0 << false;
    QTest::newRow("preview, cancelled") << true << 2 << false;
}

// Every team is a step of the runner, whose event loop turns within a
// bounded number of them; a stop at a turn writes no file and makes no
// summary, and a cancel (not the program's end) says so in one box.
void TestTeamExport::manyTeamsUnderTheRunner()
{
    QFETCH(bool, preview);
    QFETCH(int, stopAtTurn);
    QFETCH(bool, programEnds);
    QList<int> teams;
    // With at most MaxStepsPerTurn teams between two turns, twice that number and ten more ensure
    // a second turn, which the cancelled rows stop at.
    for (int i = 0; i < 2 * LongWork::MaxStepsPerTurn + 10; ++i)
        teams << addTeam(QStringLiteral("Adler/Bauer %1").arg(i), 2, {m_anna, m_berta});
    const QString file = m_dir.path(QStringLiteral("many.xml"));
    // The rows share one path, and the first leaves a complete file that the cancelled ones would
    // otherwise find.
    QFile::remove(file);
    QScopedPointer<TeamExport> d(dialog(teams));
    fill(d.data(), file);
    // Reset right before the run, so that the counters hold its steps only.
    LongWork::resetCounters();
    int turns = 0;
    qint64 stepsAtStop = -1;
    // The observer refers to local variables and must be taken off again before this function
    // ends.
    LongWork::setTurnObserver([&](LongWork &work) {
        if (++turns != stopAtTurn)
            return;
        // The steps are noted at the moment of the stop and compared at the end: equal numbers
        // show that no further team was handled.
        stepsAtStop = LongWork::counters().steps;
        if (programEnds)
            ProgramEnd::request();
        else
            work.cancel();
    });
    // A stopped preview gives a null string, so isNull() is asked and not isEmpty().
    const bool done = preview ? !d->previewHtml().isNull() : d->doExport();
    LongWork::setTurnObserver(nullptr);
    // The request to end the program is kept outside the dialog and would otherwise stop the work
    // of the following rows as well.
    ProgramEnd::forget();
    const LongWork::Counters counters = LongWork::closedCounters();
    QVERIFY(counters.mostStepsBetweenTurns <= LongWork::MaxStepsPerTurn);
    QVERIFY2(counters.mostUnitsBetweenTurns <= 50 * LongWork::MaxStepsPerTurn,
             qPrintable(QString::number(counters.mostUnitsBetweenTurns)));
    QCOMPARE(done, stopAtTurn == 0);
    // Only a complete export leaves a file; a preview writes none, whether stopped or not.
    QCOMPARE(QFile::exists(file), !preview && stopAtTurn == 0);
    if (stopAtTurn == 0)
        return;
    QVERIFY2(turns >= stopAtTurn, qPrintable(QString::number(turns)));
    QCOMPARE(LongWork::counters().steps, stepsAtStop);
    // When the program ends nobody is asked to confirm anything, so the box appears for a cancel
    // only.
    QCOMPARE(m_dialogs->count(), programEnds ? 0 : 1);
    if (!programEnds)
        QVERIFY2(m_dialogs->lastText().contains(QStringLiteral("abgebrochen")), qPrintable(m_dialogs->lastText()));
}

QTEST_MAIN(TestTeamExport)
#include "TestTeamExport.moc"
