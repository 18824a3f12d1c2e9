// The session ends (logout: SIGTERM) while an import runs, in a run of its
// own: the test program started again as a child that works as the
// program does (it takes the signals and the database's lock, runs the
// import from its event loop, closes the database and lets go of the lock
// at its end). The signal comes as the file begins to be read, or between
// the reading and the address phase, or while the address phase stores the
// clubs or the persons (at the third it reports), or a third into the
// entry phase.

#include "db/DatabaseLock.h"
#include "exchange/FileFormat.h"
#include "exchange/MeldeImportDialog.h"
#include "exchange/MeldeImporter.h"
#include "platform/QuitSignals.h"
#include "ProgramRun.h"
#include "TestSupport.h"
#include "../exchange/ImportDialogFixture.h"
#include "../exchange/WorkbookFixture.h"
#include "../exchange/XmlFixture.h"
#include "../sheet/SheetFixture.h"

#include <QApplication>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

const char *const ChildMode = "TESSRO_TEST_LOGOUT_CHILD";
const char *const RuleVersion = "01.01.2022";

// The import of the program's window without its questions; the signal
// comes a third into the entry phase where the run asks for it there.
class SignalledImport : public MeldeImportDialog
{
public:
    explicit SignalledImport(bool inEntries) : MeldeImportDialog(false), m_inEntries(inEntries) {}

protected:
    bool sheetProgress(int done, int total) override
    {
        if (m_inEntries && done == total / 3 && !QuitSignals::received())
            std::raise(SIGTERM);
        return MeldeImportDialog::sheetProgress(done, total);
    }

private:
    const bool m_inEntries;
};

// The address phase reports each club and person it stores in the log
// ("map Verein", "map Sportler"): the signal comes at the third report of
// the watched kind, and the reports after it are counted.
QByteArray watchedReport;
int reportsSeen = 0;
int reportsAfterSignal = 0;
QtMessageHandler programHandler = nullptr;

void watchReports(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!watchedReport.isEmpty() && message.toUtf8().startsWith(watchedReport)) {
        if (QuitSignals::received())
            ++reportsAfterSignal;
        else if (++reportsSeen == 3)
            std::raise(SIGTERM);
    }
    if (programHandler)
        programHandler(type, context, message);
}

// Arguments: the database, the rulebook, the file, its format code and the
// phase of the signal ("reading", "addresses", "clubs", "persons" or
// "entries"). Tells whether the reader read the file whole or stopped, how
// many entries it decoded, how many records the address phase stored after
// the signal, then "ended" at the end.
int runChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 6)
        return 2;
    const QString phase = QString::fromLatin1(argv[5]);
    if (phase == QLatin1String("clubs"))
        watchedReport = "map Verein";
    else if (phase == QLatin1String("persons"))
        watchedReport = "map Sportler";
    programHandler = qInstallMessageHandler(watchReports);
    return ProgramRun::asProgram(
        QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), [&](MeldeListeDB &db, ReglementDB &rules) {
            SignalledImport import(phase == QLatin1String("entries"));
            if (phase == QLatin1String("reading"))
                std::raise(SIGTERM);
            std::unique_ptr<MeldeImporter> reader(
                MeldeImportDialog::createReader(std::atoi(argv[4]), QString::fromLocal8Bit(argv[3])));
            std::printf("read: %s\n", reader->refused() ? qPrintable(reader->error) : "whole");
            if (phase == QLatin1String("addresses"))
                std::raise(SIGTERM);
            import.importSheets(reader.get(), &db, &rules);
            std::printf("decoded: %d entries\n", int(reader->entries.size()));
            if (!watchedReport.isEmpty())
                std::printf("signal at report %d, stored after it: %d\n", reportsSeen, reportsAfterSignal);
            return 0;
        });
}

} // namespace

class TestLogoutDuringImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void endsWithNothingStored_data();
    void endsWithNothingStored();

private:
    TestSupport::TempDir m_dir;
    QString m_rulebook;
};

void TestLogoutDuringImport::initTestCase()
{
    ReglementDB rules;
    QVERIFY(SheetFixture::open(rules, m_dir, SheetFixture::variant(QString::fromLatin1(RuleVersion)),
                               QStringLiteral("Reglement.ldb")));
    m_rulebook = m_dir.path(QStringLiteral("Reglement.ldb"));
    QStringList starters;
    for (int i = 0; i < 30; ++i)
        starters << XmlFixture::starter(QStringLiteral("Anna%1 Adler").arg(i));
    const QByteArray text =
        XmlFixture::document(starters, QStringLiteral("<Reglement>%1</Reglement>").arg(QLatin1String(RuleVersion)));
    QVERIFY(XmlFixture::save(m_dir.path(QStringLiteral("meldung.xml")), text));
    QVERIFY(XmlFixture::saveCompressed(m_dir.path(QStringLiteral("meldung.xqz")), text));
    // Each entry of a club of its own.
    QStringList ofClubs;
    for (int i = 0; i < starters.size(); ++i)
        ofClubs << QString(starters.at(i)).replace(QStringLiteral("RSV Alpha"), QStringLiteral("RSV Alpha %1").arg(i));
    QVERIFY(XmlFixture::save(m_dir.path(QStringLiteral("vereine.xml")),
                             XmlFixture::document(ofClubs, QStringLiteral("<Reglement>%1</Reglement>")
                                                               .arg(QLatin1String(RuleVersion)))));
    QVERIFY(WorkbookFixture::make(m_dir.path(QStringLiteral("workbooks"))));
}

void TestLogoutDuringImport::endsWithNothingStored_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("phase");
    // Each reader family stops at its next step, as at a cancel.
    QTest::newRow("own entry file, reading") << "meldung.xml" << int(FormatXmlAny) << "reading";
    QTest::newRow("compressed entry file, reading") << "meldung.xqz" << int(FormatXmlAny) << "reading";
    QTest::newRow("workbook (.xlsx), reading") << "workbooks/cahk-import.xlsx" << int(FormatHKG) << "reading";
    QTest::newRow("legacy workbook (.xls), reading") << "workbooks/cahk-import.xls" << int(FormatHKG) << "reading";
    // The phases after the reading.
    QTest::newRow("own entry file, address phase") << "meldung.xml" << int(FormatXmlAny) << "addresses";
    // The address phase stops at the record after the signal, not at its end.
    QTest::newRow("own entry file, while the clubs are stored") << "vereine.xml" << int(FormatXmlAny) << "clubs";
    QTest::newRow("own entry file, while the persons are stored") << "meldung.xml" << int(FormatXmlAny)
                                                                    << "persons";
    QTest::newRow("own entry file, entry phase") << "meldung.xml" << int(FormatXmlAny) << "entries";
}

// The run ends the ordinary way and lets go of its lock. The reading, or
// the decoding of what was read, stops at its next step, and nothing of
// the file is stored: where the
// signal comes in the entry phase, no sheet (the clubs and persons stored
// before it stay, as at the user's cancel).
void TestLogoutDuringImport::endsWithNothingStored()
{
    QFETCH(QString, file);
    QFETCH(int, format);
    QFETCH(QString, phase);
    const QString database = m_dir.path(QStringLiteral("%1.ldb").arg(QString::fromLatin1(QTest::currentDataTag())));
    {
        MeldeListeDB fresh;
        QVERIFY(fresh.open(database, false));
    }
    const ProgramRun::Ended run =
        ProgramRun::start(ChildMode, {database, m_rulebook, m_dir.path(file), QString::number(format), phase});
    QVERIFY2(run.finished, "the run goes on after the signal");
    const QByteArray &told = run.told;
    QVERIFY2(run.ordinary, told.constData());
    QVERIFY2(told.endsWith("ended\n"), told.constData());
    QVERIFY(!DatabaseLock::heldByAnyone(database));
    if (phase == QLatin1String("reading"))
        QVERIFY2(told.startsWith("read: ") && told.contains("das Programm wird beendet"), told.constData());
    else
        QVERIFY2(told.startsWith("read: whole\n"), told.constData());
    // A file read whole is decoded no further once the signal has come.
    if (phase == QLatin1String("addresses"))
        QVERIFY2(told.contains("decoded: 0 entries\n"), told.constData());
    // The signal came while the phase stored its records: the next record
    // is not stored.
    if (phase == QLatin1String("clubs") || phase == QLatin1String("persons"))
        QVERIFY2(told.contains("signal at report 3, stored after it: 0\n"), told.constData());

    MeldeListeDB db;
    QVERIFY(db.open(database, false));
    const ImportDialogFixture::Counts stored = ImportDialogFixture::counts(db);
    QCOMPARE(stored.sheets, 0);
    if (phase != QLatin1String("entries"))
        QCOMPARE(stored, (ImportDialogFixture::Counts{0, 0, 0, 0}));
    else
        QVERIFY2(stored.persons > 0, "the run did not come to its entry phase");
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ChildMode))
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestLogoutDuringImport test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestLogoutDuringImport.moc"
