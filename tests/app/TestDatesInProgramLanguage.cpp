// Dates follow the language chosen for the program's texts, not the
// computer's settings: a German club office on an English computer prints
// and reads German dates, an English one on a German computer English
// dates. ctest runs this test on a computer set to American English and
// again on one set to German.

#include "TestSupport.h"
#include "app/DalvoMainWindow.h"
#include "app/ProgramHooks.h"
#include "app/TessroAppWindow.h"
#include "editors/TeamEdit.h"
#include "editors/WettkampfEdit.h"
#include "exchange/MeldeImportDialog.h"
#include "exchange/XmlImport.h"
#include "widgets/ACSheetListing.h"
#include "widgets/DalvoComboBox.h"
#include "widgets/DalvoDBSelector.h"
#include "widgets/TeamListing.h"
#include "PdfPrinterChoice.h"
#include "PdfTools.h"
#include "ProgramWindowTest.h"
#include "WindowCheck.h"
#include "../exchange/XmlFixture.h"
#include "../registration/MeldeFixture.h"
#include "../sheet/SheetFixture.h"
#include "../widgets/ListFixture.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QLineEdit>
#include <QtTest>

namespace {

const QDate today(2026, 6, 12);
const QDate competitionDay(2026, 12, 13);

class Window : public TessroAppWindow
{
public:
    using TessroAppWindow::db;
};

} // namespace

class TestDatesInProgramLanguage : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printedSheet_data();
    void printedSheet();
    void importSummary_data();
    void importSummary();
    void calendarsInProgramLanguage_data();
    void calendarsInProgramLanguage();

private:
    void addLanguages();
};

void TestDatesInProgramLanguage::initTestCase()
{
    ProgramWindowTest::initTestCase();
    QVERIFY(QFile::exists(QStringLiteral("GB/Tessro.qm")));
    // The computer's language is set by ctest; the test means nothing on one
    // that speaks neither.
    QVERIFY2(QLocale::system().language() == QLocale::English || QLocale::system().language() == QLocale::German,
             qPrintable(QLocale::system().name()));
}

void TestDatesInProgramLanguage::addLanguages()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("German program") << "DE";
    QTest::newRow("English program") << "GB";
}

void TestDatesInProgramLanguage::printedSheet_data()
{
    addLanguages();
}

// The score sheet printed from the main panel: the competition's date in
// its header and the day of printing at its foot.
void TestDatesInProgramLanguage::printedSheet()
{
    QFETCH(QString, language);
    QSettings().setValue(QStringLiteral("LANGUAGE"), language);
    TestSupport::FixedClock clock(today);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    const int club = MeldeFixture::addClub(window.db, 1, QStringLiteral("RSV Alpha"), QStringLiteral("BDR"));
    MeldeFixture::addPerson(window.db, 101, QStringLiteral("Anna"), QStringLiteral("Berg"), club, 2000, 2);
    ACCompetitorData entry = MeldeFixture::sheet(QStringLiteral("Anna Berg"), 1, club, {101});
    SheetFixture::setProgram(entry, QStringLiteral("1101a 1105a"));
    const int id = window.db.insertACCompetitor(entry);
    QVERIFY(id > 0);

    auto *panel = qobject_cast<DalvoMainWindow *>(window.centralWidget());
    QVERIFY(panel);
    WettkampfEdit *competition = panel->competitionBox();
    competition->chooser()->comboBox()->setEditText(QStringLiteral("Pokal"));
    competition->placeField()->setText(QStringLiteral("Ulm"));
    competition->dateField()->setDate(competitionDay);
    panel->sheetList()->flushUpdates();
    QTreeWidgetItem *row = ListFixture::rowOf(panel->sheetList()->treeWidget(), id);
    QVERIFY(row);
    row->setCheckState(0, Qt::Checked);

    TestSupport::TempDir dir;
    const QString pdf = dir.path(QStringLiteral("sheet.pdf"));
    PdfPrinterChoice printer(pdf, PdfPrinterChoice::TestsClock);
    dialogs.enqueue(QMessageBox::Yes); // only members of another club than the home club
    panel->printAll();
    const QString text = PdfTools::text(pdf);
    QVERIFY2(text.contains(QStringLiteral("Anna Berg")), qPrintable(text));
    // The sheet for a person to look at, per program and computer language.
    const QString shown = TestSupport::binaryPath(QStringLiteral("artifacts/sheet-dates-%1-on-%2.pdf")
                                                      .arg(language, QLocale::system().name()));
    QDir().mkpath(QFileInfo(shown).absolutePath());
    QFile::remove(shown);
    QVERIFY(QFile::copy(pdf, shown));

    const QLocale program(language == QLatin1String("DE") ? QStringLiteral("de_DE") : QStringLiteral("en_GB"));
    const QString day = language == QLatin1String("DE") ? QStringLiteral("13.12.2026") : QStringLiteral("13/12/2026");
    const QString printedOn = language == QLatin1String("DE") ? QStringLiteral("12.06.2026") : QStringLiteral("12/06/2026");
    QVERIFY2(text.contains(day + QStringLiteral(" / Ulm")), qPrintable(text));
    QVERIFY2(text.contains(printedOn), qPrintable(text));
    // Nothing in the computer's own form, where that differs.
    for (const QDate &date : {competitionDay, today}) {
        const QString computers = QLocale::system().toString(date, QLocale::ShortFormat);
        if (computers != program.toString(date, QLocale::ShortFormat))
            QVERIFY2(!text.contains(computers), qPrintable(computers));
    }
}

void TestDatesInProgramLanguage::importSummary_data()
{
    addLanguages();
}

// The question before an import names the competition's day with the
// month's name of the program's language.
void TestDatesInProgramLanguage::importSummary()
{
    QFETCH(QString, language);
    QSettings().setValue(QStringLiteral("LANGUAGE"), language);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    TestSupport::TempDir dir;
    const QString file = dir.path(QStringLiteral("meldung.xml"));
    QVERIFY(XmlFixture::save(file, XmlFixture::document({XmlFixture::starter(QStringLiteral("Anna Adler"))})));
    XmlImport reader(file);
    const QString text = MeldeImportDialog::summaryText(reader);
    const QString day = language == QLatin1String("DE") ? QStringLiteral("12 Juni 2022") : QStringLiteral("12 June 2022");
    QVERIFY2(text.contains(QStringLiteral("<b>") + day + QStringLiteral("</b>")), qPrintable(text));
}

void TestDatesInProgramLanguage::calendarsInProgramLanguage_data()
{
    QTest::addColumn<QString>("started");
    QTest::addColumn<QString>("chosen"); // empty: the language stays
    QTest::newRow("German program") << "DE" << "";
    QTest::newRow("English program") << "GB" << "";
    QTest::newRow("switched to English") << "DE" << "GB";
    QTest::newRow("switched to German") << "GB" << "DE";
}

// The calendar that drops down from a date field names the month and the
// days of the week in the program's language: the panel's competition day,
// built at the start, and a team editor's best-performance day, opened
// afterwards.
void TestDatesInProgramLanguage::calendarsInProgramLanguage()
{
    QFETCH(QString, started);
    QFETCH(QString, chosen);
    QSettings().setValue(QStringLiteral("LANGUAGE"), started);
    TestSupport::FixedClock clock(today);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, TestSupport::LongWaitMs));
    if (!chosen.isEmpty()) {
        window.setLanguage(&chosen);
        QCoreApplication::processEvents();
    }
    const QString language = chosen.isEmpty() ? started : chosen;
    const QLocale program(language == QLatin1String("DE") ? QStringLiteral("de_DE") : QStringLiteral("en_GB"));

    auto *panel = qobject_cast<DalvoMainWindow *>(window.centralWidget());
    QVERIFY(panel);
    panel->tabWidget()->setCurrentWidget(panel->teamList());
    panel->teamList()->treeWidget()->setCurrentItem(nullptr);
    panel->openNew();
    const QList<TeamEdit *> teams = TestSupport::shownWindows<TeamEdit>();
    QVERIFY(!teams.isEmpty());
    QDateEdit *teamDay = teams.last()->findChild<QDateEdit *>();
    QVERIFY(teamDay);
    teamDay->setDate(today);

    for (QDateEdit *field : {panel->competitionBox()->dateField(), teamDay}) {
        // A click on the field's arrow drops the calendar down.
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(field->width() - 6, field->height() / 2));
        QCalendarWidget *calendar = field->calendarWidget();
        QVERIFY(calendar);
        QTRY_VERIFY_WITH_TIMEOUT(calendar->isVisible(), TestSupport::LongWaitMs);
        auto *month = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(month);
        QCOMPARE(month->text(), program.standaloneMonthName(today.month(), QLocale::LongFormat));
        auto *days = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(days);
        // The header row, after the column of week numbers: Monday first.
        QCOMPARE(days->model()->index(0, 1).data().toString(), program.dayName(Qt::Monday, QLocale::ShortFormat));
        QTest::keyClick(calendar, Qt::Key_Escape);
    }
    teams.last()->close();
}

QTEST_MAIN(TestDatesInProgramLanguage)
#include "TestDatesInProgramLanguage.moc"
