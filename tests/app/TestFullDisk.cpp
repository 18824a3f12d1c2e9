// The program on a disk that fills up: the data database lives on a real,
// small file system. An import that does not fit stores all of its entries
// or none and says which; a first start that cannot write its database
// keeps no empty file as a damaged one and names the full disk.

#include "StoredValues.h"
#include "app/DalvoMainWindow.h"
#include "app/ProgramHooks.h"
#include "app/TessroAppWindow.h"
#include "FileDialogAnswer.h"
#include "FlagButton.h"
#include "HeldWindow.h"
#include "ProgramWindowTest.h"
#include "ShownRecords.h"
#include "SmallDisk.h"
#include "TestSupport.h"
#include "db/DalvoProps.h"
#include "editors/StartgemeinschaftEdit.h"
#include "exchange/DateiDialog.h"
#include "ui/DalvoAction.h"
#include "ui/MenuText.h"
#include "../exchange/ImportFixture.h"
#include "../exchange/XmlFixture.h"

#include <QtTest>

#include <QAbstractButton>
#include <QActionGroup>
#include <QButtonGroup>
#include <QApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>

using ImportFixture::rowCount;

namespace {

class Window : public HeldWindow
{
public:
    using TessroAppWindow::db;
    using TessroAppWindow::decimalGroup;
    using TessroAppWindow::language;
    using TessroAppWindow::languageDialog;
    using TessroAppWindow::nameFormatGroup;
    using TessroAppWindow::reglement;
    using TessroAppWindow::settingsMenu;
    using TessroAppWindow::tooltipAction;
    using TessroAppWindow::u13Action;
};

// What the window shows of its settings.
QStringList shownSettings(Window &window)
{
    return {QString::number(window.nameFormatGroup->checkedAction()->data().toInt()),
            QString::number(window.decimalGroup->checkedAction()->data().toInt()),
            QString::number(DalvoProps::nameFormat()),
            QString(QLatin1Char(DalvoProps::decimalSeparator())),
            QApplication::style()->objectName(),
            QStringLiteral("tooltips %1").arg(window.tooltipAction->isChecked()),
            QStringLiteral("U13 %1 %2").arg(window.u13Action->isChecked()).arg(window.reglement.allowU13U11Teams),
            window.language,
            menuText(0)};
}

// Chooses a setting through the window: an entry of the Settings menu (a
// name format or decimal mark by its id, 103 the first style other than
// the one in use, 151 the U13/U11 teams, 183 the home club as the dialog
// shows it, 150 the team permission of the first discipline), 991 the
// tooltip switch, or 1000 English in the language dialog.
void chooseSetting(Window &window, TestSupport::ScriptedDialogs &dialogs, int entry, QString *permissionShown)
{
    if (entry == 991) {
        window.tooltipAction->trigger();
        return;
    }
    if (entry == 1000) {
        flagButton(window.languageDialog, QStringLiteral("GB"))->click();
        return;
    }
    dialogs.onDialog = [permissionShown](QDialog *dialog) {
        if (auto *permissions = dialog->findChild<StartgemeinschaftEdit *>()) {
            QAbstractButton *box = permissions->buttons()->buttons().first();
            const int discipline = permissions->buttons()->id(box);
            box->click();
            *permissionShown = QStringLiteral("%1 %2").arg(box->isChecked()).arg(StoredValues::multiClubAllowed(discipline));
        }
        return int(QDialog::Accepted);
    };
    for (QAction *action : window.settingsMenu->actions()) {
        if (action->data().toInt() == entry && (entry == 151 || entry == 183 || entry == 150)) {
            action->trigger();
            return;
        }
        if (action->data().toInt() == 103 && entry == 103) {
            for (QAction *style : action->menu()->actions()) {
                if (style->text().compare(QApplication::style()->objectName(), Qt::CaseInsensitive) != 0) {
                    style->trigger();
                    return;
                }
            }
        }
    }
    for (QActionGroup *group : {window.nameFormatGroup, window.decimalGroup}) {
        for (QAction *action : group->actions()) {
            if (action->data().toInt() == entry)
                action->trigger();
        }
    }
}

// An own-format entry file of `count` single riders, each a person of its
// own, ten of them in each club.
QString entryFile(const TestSupport::TempDir &dir, const QString &name, const QString &prefix, int count,
                  const QString &ruleYear)
{
    QStringList starters;
    starters.reserve(count);
    for (int i = 0; i < count; ++i)
        starters << XmlFixture::starter(QStringLiteral("%1%2 Adler").arg(prefix, QString::number(i)),
                                        QStringLiteral("1:1101a 2:1105a"))
                        .replace(QStringLiteral("<Verein>RSV Alpha</Verein>"),
                                 QStringLiteral("<Verein>RSV %1%2</Verein>").arg(prefix).arg(i / 10));
    QByteArray bytes =
        XmlFixture::document(starters, QString(), QStringLiteral("<Reglement>%1</Reglement>").arg(ruleYear));
    bytes.replace("<Lizenznummer/>", "<Lizenznummer>10012345678</Lizenznummer>");
    const QString file = dir.path(name);
    return XmlFixture::save(file, bytes) ? file : QString();
}

// The rows of the tables an import writes.
QList<int> storedRows(DalvoDB &db)
{
    QList<int> rows;
    for (const char *table : {"vereine", "sportler", "Teams", "starter"})
        rows << rowCount(db, table);
    return rows;
}

QString textsOf(const TestSupport::ScriptedDialogs &dialogs, int from)
{
    QStringList texts;
    for (int i = from; i < dialogs.count(); ++i)
        texts << dialogs.requests.at(i).text;
    return texts.join(QStringLiteral("\n"));
}

// Every setting stored, key and value.
bool allSettings(DalvoDB &db, QHash<QString, QString> &settings)
{
    settings.clear();
    QueryResult result;
    if (!db.query(QStringLiteral("SELECT key, value FROM %1;").arg(QLatin1String(DalvoProps::tableName)), result))
        return false;
    for (const QStringList &row : qAsConst(result.rows))
        settings.insert(row.value(0), row.value(1));
    return true;
}

} // namespace

class TestFullDisk : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void importReportsWhatIsStored();
    void firstStartNamesFullDisk();
    void settingOnFullDiskIsTold_data();
    void settingOnFullDiskIsTold();
    void startupMarkersOnFullDiskToldOnce();

};

// 20,000 entries of 2,000 clubs into a database of 50 on a disk of 2 MB:
// the clubs and persons fit, the sheets do not. SQLite's cache spills to
// the file, the disk fills, and SQLite takes the whole transaction of the
// sheets back by itself; no sheet may be stored after that (each later
// statement would be stored on its own). The report and the file agree,
// and the user is told once why.
void TestFullDisk::importReportsWhatIsStored()
{
    constexpr int stored = 50;
    constexpr int imported = 20000;
    TestSupport::SmallDisk disk(m_folders.paths.dataFolder(), 2048);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason()));
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QVERIFY(window.db.isOpen());
    const QString ruleYear = window.reglement.ruleVersion();
    {
        FileDialogAnswer files(entryFile(m_folders.home(), QStringLiteral("fuenfzig.xml"), QStringLiteral("Anna"),
                                         stored, ruleYear));
        window.Import();
    }
    QCOMPARE(rowCount(window.db, "starter"), stored);
    const QList<int> before = storedRows(window.db);

    const QString file =
        entryFile(m_folders.home(), QStringLiteral("gross.xml"), QStringLiteral("Bea"), imported, ruleYear);
    const int firstBox = dialogs.count();
    FileDialogAnswer files(file);
    window.Import();

    const QString told = textsOf(dialogs, firstBox);
    const QList<int> after = storedRows(window.db);
    qInfo().noquote() << "rows (clubs, persons, teams, sheets) before:" << before << "after:" << after
                      << "- told:" << told;
    QVERIFY2(told.contains(QStringLiteral("<b>%1 neue</b> Vereine übernommen").arg(imported / 10))
                 && told.contains(QStringLiteral("<b>%1 neue</b> Sportler übernommen").arg(imported))
                 && told.contains(QStringLiteral("<b>Keine</b> Skarols übernommen")),
             qPrintable(told));
    QCOMPARE(after, QList<int>({before.at(0) + imported / 10, before.at(1) + imported, before.at(2), stored}));
    // The disk did fill up, and the user is told so once.
    QCOMPARE(dialogs.count() - firstBox, 1);
    QVERIFY2(told.contains(DalvoDB::errorText(11)), qPrintable(told));
    QVERIFY(window.db.quickCheck());
    QCOMPARE(ShownRecords::mismatches(window.findChild<DalvoMainWindow *>(), window.db), QString());
}

// The first start finds no room for its new database: the empty file it
// made is no damaged database to keep, and one message names the full disk
// (not a file of the wrong type, nor a second try that fails again).
void TestFullDisk::firstStartNamesFullDisk()
{
    TestSupport::SmallDisk disk(m_folders.paths.dataFolder(), 64);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason()));
    QVERIFY(disk.fill());
    TestSupport::ScriptedDialogs dialogs;
    {
        Window window;
        window.startupChecks();
        QVERIFY(!window.db.isOpen());
    }
    const QDir folder(m_folders.paths.dataFolder());
    QCOMPARE(folder.entryList({QStringLiteral("TessroMelde.ldb.unusable-*")}), QStringList());
    const QString told = textsOf(dialogs, 0);
    QVERIFY2(dialogs.count() == 1 && told.contains(DalvoDB::errorText(11)), qPrintable(told));
}

void TestFullDisk::settingOnFullDiskIsTold_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("questions"); // asked before the setting is written
    QTest::newRow("name format") << 142 << 0;
    QTest::newRow("decimal mark") << 147 << 0;
    QTest::newRow("style") << 103 << 0;
    QTest::newRow("tooltips") << 991 << 0;
    QTest::newRow("home club") << 183 << 0;
    QTest::newRow("team permission") << 150 << 0;
    QTest::newRow("U13/U11 teams") << 151 << 1;
    QTest::newRow("language") << 1000 << 0;
}

// A setting the database cannot store is not shown as chosen: the menus,
// names, points, style, tooltips, team options and language stay as stored,
// and one box says why.
void TestFullDisk::settingOnFullDiskIsTold()
{
    QFETCH(int, entry);
    QFETCH(int, questions);
    TestSupport::SmallDisk disk(m_folders.paths.dataFolder(), 1024);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason()));
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QVERIFY(window.db.isOpen());
    // The team permissions were shown at the first start.
    QVERIFY(DalvoProps::instance()->setInt("Startgemeinschaften", 1));
    QHash<QString, QString> stored;
    QVERIFY(allSettings(window.db, stored));
    const QStringList shown = shownSettings(window);
    QSignalSpy shownAnew(DalvoProps::instance(), &DalvoProps::displayFormatChanged);
    QVERIFY(disk.fill());
    const int firstBox = dialogs.count();
    for (int i = 0; i < questions; ++i)
        dialogs.enqueue(QMessageBox::Yes);
    QString permissionShown;

    chooseSetting(window, dialogs, entry, &permissionShown);

    const QString told = textsOf(dialogs, firstBox);
    QCOMPARE(dialogs.count() - firstBox, 1 + questions);
    QCOMPARE(dialogs.requests.last().icon, QMessageBox::Critical);
    QVERIFY2(told.contains(DalvoDB::errorText(11)), qPrintable(told));
    QCOMPARE(shownSettings(window), shown);
    if (entry == 150)
        QCOMPARE(permissionShown, QStringLiteral("1 1"));
    QCOMPARE(shownAnew.count(), 0);
    QHash<QString, QString> after;
    QVERIFY(allSettings(window.db, after));
    QCOMPARE(after, stored);
}

// The first start's steps on a database that can no longer be written: each
// marker of a step done fails, and the user hears once that nothing is
// stored, not once more per step.
void TestFullDisk::startupMarkersOnFullDiskToldOnce()
{
    TestSupport::SmallDisk disk(m_folders.paths.dataFolder(), 1024);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason()));
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QVERIFY(window.db.isOpen());
    QHash<QString, QString> stored;
    QVERIFY(allSettings(window.db, stored));
    QVERIFY(!stored.contains(QStringLiteral("Einrad2012")));
    QVERIFY(disk.fill());
    const int firstBox = dialogs.count();

    window.startupChecks();

    int notStored = 0;
    for (int i = firstBox; i < dialogs.count(); ++i) {
        if (dialogs.requests.at(i).text.contains(QStringLiteral("nicht gespeichert")))
            ++notStored;
    }
    QVERIFY2(notStored == 1, qPrintable(textsOf(dialogs, firstBox)));
    QHash<QString, QString> after;
    QVERIFY(allSettings(window.db, after));
    QCOMPARE(after, stored);
}

QTEST_MAIN(TestFullDisk)
#include "TestFullDisk.moc"
