// The program on a disk that fills up: the data database lives on a real,
// small file system. An import that does not fit stores all of its entries
// or none and says which; a first start that cannot write its database
// keeps no empty file as a damaged one and names the full disk.

#include "app/DalvoMainWindow.h"
#include "app/ProgramHooks.h"
#include "app/TessroAppWindow.h"
#include "FileDialogAnswer.h"
#include "ProgramFolders.h"
#include "ShownRecords.h"
#include "SmallDisk.h"
#include "TestSupport.h"
#include "db/DalvoProps.h"
#include "exchange/DateiDialog.h"
#include "../exchange/ImportFixture.h"
#include "../exchange/XmlFixture.h"

#include <QtTest>

#include <QRegularExpression>
#include <QSettings>

using ImportFixture::rowCount;

namespace {

class Window : public TessroAppWindow
{
public:
    using TessroAppWindow::db;
    using TessroAppWindow::reglement;
    using TessroAppWindow::startupTimer;
};

// An own-format entry file of `count` single riders, each a person of its own.
QString entryFile(const TestSupport::TempDir &dir, const QString &name, const QString &prefix, int count,
                  const QString &ruleYear)
{
    QStringList starters;
    starters.reserve(count);
    for (int i = 0; i < count; ++i)
        starters << XmlFixture::starter(QStringLiteral("%1%2 Adler").arg(prefix, QString::number(i)),
                                        QStringLiteral("1:1101a 2:1105a"));
    QByteArray bytes =
        XmlFixture::document(starters, QString(), QStringLiteral("<Reglement>%1</Reglement>").arg(ruleYear));
    bytes.replace("<Lizenznummer/>", "<Lizenznummer>10012345678</Lizenznummer>");
    const QString file = dir.path(name);
    return XmlFixture::save(file, bytes) ? file : QString();
}

// The import's closing report: the box that counts the score sheets.
QString sheetReport(const TestSupport::ScriptedDialogs &dialogs, int from)
{
    for (int i = dialogs.count() - 1; i >= from; --i) {
        if (dialogs.requests.at(i).text.contains(QStringLiteral("Skarols übernommen")))
            return dialogs.requests.at(i).text;
    }
    return QString();
}

// How many new sheets the report says were stored.
int reportedSheets(const QString &report)
{
    if (report.contains(QStringLiteral("<b>Keine</b> Skarols übernommen")))
        return 0;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("<b>(\\d+) neue</b> Skarols übernommen")).match(report);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

class TestFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void importReportsWhatIsStored();
    void firstStartNamesFullDisk();

private:
    ProgramFolders m_folders;
};

void TestFullDisk::initTestCase()
{
    m_folders.enter();
    installProgramHooks();
}

void TestFullDisk::init()
{
    m_folders.newHome();
    QSettings().setValue(QStringLiteral("lastUpdateCheck"), -1);
}

void TestFullDisk::cleanup()
{
    DalvoProps::instance()->setDB(nullptr);
    m_folders.dropHome();
}

void TestFullDisk::cleanupTestCase()
{
    m_folders.leave();
}

// 20,000 entries into a database of 50 on a disk with room for a few
// thousand: SQLite takes the run's transaction back when the disk is full,
// and the report and the file must still agree.
void TestFullDisk::importReportsWhatIsStored()
{
    constexpr int stored = 50;
    constexpr int imported = 20000;
    TestSupport::SmallDisk disk(m_folders.paths.dataFolder(), 1536);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason()));
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    window.startupTimer.stop();
    QVERIFY(window.db.isOpen());
    const QString ruleYear = window.reglement.version();
    {
        FileDialogAnswer files(entryFile(m_folders.home(), QStringLiteral("fuenfzig.xml"), QStringLiteral("Anna"),
                                         stored, ruleYear));
        window.Import();
    }
    QCOMPARE(rowCount(window.db, "starter"), stored);

    const QString file =
        entryFile(m_folders.home(), QStringLiteral("gross.xml"), QStringLiteral("Bea"), imported, ruleYear);
    const int firstBox = dialogs.count();
    FileDialogAnswer files(file);
    window.Import();

    const QString report = sheetReport(dialogs, firstBox);
    const int inFile = rowCount(window.db, "starter");
    qInfo().noquote() << "entries in the file:" << imported << "- entries stored:" << inFile << "- box:" << report;
    QVERIFY2(reportedSheets(report) >= 0, qPrintable(report));
    QCOMPARE(inFile, stored + reportedSheets(report));
    // The disk did fill up, and the user is told so.
    QCOMPARE(reportedSheets(report), 0);
    QVERIFY2(report.contains(DalvoDB::errorText(11)), qPrintable(report));
    // Once, in the report: no second box repeats the reason without it.
    QCOMPARE(dialogs.count() - firstBox, 1);
    QVERIFY(window.db.quickCheck());
    QCOMPARE(ShownRecords::mismatches(window.findChild<DalvoMainWindow *>(), window.db), QString());
}

// The first start finds no room for its new database: the empty file it
// made is no damaged database to keep, and the message names the full disk.
void TestFullDisk::firstStartNamesFullDisk()
{
    TestSupport::SmallDisk disk(m_folders.paths.dataFolder(), 64);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason()));
    QVERIFY(disk.fill());
    TestSupport::ScriptedDialogs dialogs;
    {
        Window window;
        window.startupTimer.stop();
        window.startupChecks();
        QVERIFY(!window.db.isOpen());
    }
    const QDir folder(m_folders.paths.dataFolder());
    QCOMPARE(folder.entryList({QStringLiteral("TessroMelde.ldb.unusable-*")}), QStringList());
    QStringList texts;
    for (const DialogRequest &request : dialogs.requests)
        texts << request.text;
    QVERIFY2(texts.filter(QStringLiteral("<b>Datenträger</b> ist <b>voll</b>")).size() == 1,
             qPrintable(texts.join(QStringLiteral("\n"))));
    QVERIFY2(texts.filter(QStringLiteral("aufbewahrt")).isEmpty(), qPrintable(texts.join(QStringLiteral("\n"))));
}

QTEST_MAIN(TestFullDisk)
#include "TestFullDisk.moc"
