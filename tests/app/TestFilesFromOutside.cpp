// What another account can leave where a user looks for files: a named
// pipe under the name of an entry file, a workbook or an ME5 backup. The
// program reads regular files only: a pipe in a folder the file dialog shows
// leaves the window working, and a pipe handed to an import is refused with
// one message that names it, whichever way it comes and whichever reader it
// is meant for. Each pipe is watched: a reader that waits on it is let go
// after a while and counted, so a fault fails the test instead of hanging it.

#include "app/SingleInstance.h"
#include "app/StartupChecks.h"
#include "app/TessroAppWindow.h"
#include "HeldWindow.h"
#include "NamedPipe.h"
#include "ProgramWindowTest.h"
#include "DatabaseFixture.h"
#include "FileDialogAnswer.h"
#include "TestSupport.h"
#include "db/DatabaseCopy.h"
#include "db/DalvoDB.h"
#include "db/DalvoHelpers.h"
#include "exchange/DateiDialog.h"
#include "exchange/FileFormat.h"
#include "exchange/IconProvider.h"
#include "widgets/DalvoDBSelector.h"
#include "widgets/LogoInput.h"

#include <QtTest>

#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMimeData>

namespace {

class Window : public HeldWindow
{
public:
    using HeldWindow::HeldWindow;
    using TessroAppWindow::checks;
    using TessroAppWindow::db;
};

enum Road { Command, CommandLine, HandOver };

// The boxes that name the file.
QList<DialogRequest> aboutFile(const TestSupport::ScriptedDialogs &dialogs, const QString &file)
{
    QList<DialogRequest> found;
    for (const DialogRequest &request : dialogs.requests) {
        if (request.text.contains(QStringLiteral("<b>%1</b>").arg(file)))
            found << request;
    }
    return found;
}

} // namespace

class TestFilesFromOutside : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void importRefusesAPipe_data();
    void importRefusesAPipe();
    void fileDialogShowingAPipeKeepsWorking();
    void otherReadersRefuseAPipe_data();
    void otherReadersRefuseAPipe();
};

void TestFilesFromOutside::importRefusesAPipe_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("road");

    QTest::newRow("own entry file, import command") << "Meldung.xml" << 0 << int(Command);
    QTest::newRow("own entry file, command line") << "Meldung.xml" << 0 << int(CommandLine);
    QTest::newRow("own entry file, handed over by a second start") << "Meldung.xml" << 0 << int(HandOver);
    QTest::newRow("compressed entry file") << "Meldung.xqz" << 0 << int(Command);
    QTest::newRow("federation entry file") << "Kuras.xml" << int(FormatKurasXml) << int(Command);
    QTest::newRow("legacy workbook") << "Meldung.xls" << 0 << int(Command);
    QTest::newRow("workbook") << "Meldung.xlsx" << 0 << int(Command);
    QTest::newRow("ME5 backup") << "Meldung.me5" << 0 << int(Command);
    QTest::newRow("ME5 backup, handed over") << "Meldung.me5" << 0 << int(HandOver);
    QTest::newRow("restored ME5 database") << "Meldung.mel" << int(FormatKurasMe5) << int(Command);
}

// One box, naming the file and what it is; nothing waits on the pipe, and
// nothing is stored.
void TestFilesFromOutside::importRefusesAPipe()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    QFETCH(int, road);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    const QString file = m_folders.home().path(name);
    NamedPipe pipe(file);
    QVERIFY(pipe.made());
    FileDialogAnswer answer(file, false, format);
    if (road == Command) {
        window.Import();
    } else if (road == CommandLine) {
        window.checks->startupChecks({QStringLiteral("Tessro2008"), file});
    } else {
        SingleInstance running(QStringLiteral("TestFilesFromOutside-%1").arg(QCoreApplication::applicationPid()));
        QVERIFY(running.isFirst());
        connect(&running, &SingleInstance::gotRequest, &window, &TessroAppWindow::processImportRequest,
                Qt::QueuedConnection);
        QLocalSocket second;
        second.connectToServer(running.serverName());
        QVERIFY(second.waitForConnected(TestSupport::LongWaitMs));
        second.write(SingleInstance::encodeRequest({file}));
        QVERIFY(second.waitForBytesWritten(TestSupport::LongWaitMs));
        second.disconnectFromServer();
        QTRY_COMPARE_WITH_TIMEOUT(answer.accepted, 1, TestSupport::LongWaitMs);
    }
    // A new database's start-up questions may come on the command line's
    // road; of the file there is one box.
    QTRY_COMPARE_WITH_TIMEOUT(aboutFile(dialogs, file).size(), 1, TestSupport::LongWaitMs);
    QCOMPARE(pipe.stop(), 0);
    QCOMPARE(answer.accepted, 1);
    const DialogRequest box = aboutFile(dialogs, file).first();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY2(box.text.contains(QStringLiteral("keine gewöhnliche Datei, sondern eine benannte Pipe")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("Es wurde nichts gespeichert")), qPrintable(box.text));
    for (const char *table : {"vereine", "sportler", "Teams", "starter"})
        QCOMPARE(TestSupport::rowCount(window.db, table), 0);
}

// The file dialog of an import opened on a folder with a pipe under an
// entry file's name, and on the pipe itself: the dialog lists the folder
// and sniffs each entry for its icon, the window keeps working, the pipe
// chosen is refused, and closing the dialog does not wait on it either.
void TestFilesFromOutside::fileDialogShowingAPipeKeepsWorking()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QVERIFY(window.showSettled());
    const QString folder = m_folders.home().path(QStringLiteral("Eingang"));
    QVERIFY(QDir().mkpath(folder));
    QFile neighbour(folder + QStringLiteral("/Verein.xml"));
    QVERIFY(neighbour.open(QIODevice::WriteOnly) && neighbour.write("<Meldung/>") == 10);
    neighbour.close();
    const QString file = folder + QStringLiteral("/Meldung.xml");
    NamedPipe pipe(file);
    QVERIFY(pipe.made());

    bool browsed = false;
    int listed = 0;
    int heartbeats = 0;
    QTimer heart;
    connect(&heart, &QTimer::timeout, [&heartbeats] { ++heartbeats; });
    heart.start(50);
    QTimer driver;
    connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *import = qobject_cast<DateiDialog *>(modal)) {
            if (!browsed) {
                browsed = true;
                import->findChild<QLineEdit *>()->setText(file);
                // Browse: the file dialog opens on the pipe.
                QMetaObject::invokeMethod(import, "BrowseFile", Qt::QueuedConnection);
            } else if (listed >= 20) {
                import->accept();
            }
            return;
        }
        auto *files = qobject_cast<QFileDialog *>(modal);
        if (!files)
            return;
        auto *model = files->findChild<QFileSystemModel *>();
        const QModelIndex entry = model ? model->index(file) : QModelIndex();
        if (!entry.isValid())
            return;
        // Its icon and type, as the view draws them.
        (void)model->data(entry, Qt::DecorationRole);
        (void)model->data(model->index(entry.row(), 2, entry.parent()), Qt::DisplayRole);
        if (++listed < 20)
            return;
        files->selectFile(file);
        QMetaObject::invokeMethod(files, "accept");
    });
    driver.start(25);
    const int before = heartbeats;
    window.Import();
    driver.stop();

    QVERIFY(listed >= 20);
    QVERIFY(heartbeats > before + 5);
    QCOMPARE(pipe.stop(), 0);
    QCOMPARE(dialogs.count(), 1);
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("<b>%1</b>").arg(file)), qPrintable(dialogs.lastText()));
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("benannte Pipe")), qPrintable(dialogs.lastText()));
}

void TestFilesFromOutside::otherReadersRefuseAPipe_data()
{
    QTest::addColumn<QString>("reader");
    QTest::newRow("file type of an entry file") << "type xml";
    QTest::newRow("file type of a CSV file") << "type csv";
    QTest::newRow("icon in the file dialog") << "icon";
    QTest::newRow("database copied into place") << "copy";
    QTest::newRow("database opened") << "database";
    QTest::newRow("logo file") << "logo";
}

// The readers beside the import: each gives up at once; those that tell
// the user name the file.
void TestFilesFromOutside::otherReadersRefuseAPipe()
{
    QFETCH(QString, reader);
    TestSupport::ScriptedDialogs dialogs;
    const QString suffix = reader == QLatin1String("type csv") ? QStringLiteral("csv")
        : reader == QLatin1String("database") || reader == QLatin1String("copy") ? QStringLiteral("ldb")
        : reader == QLatin1String("logo") ? QStringLiteral("png")
                                            : QStringLiteral("xml");
    const QString file = m_folders.home().path(QStringLiteral("Meldung.") + suffix);
    NamedPipe pipe(file);
    QVERIFY(pipe.made());
    QString message;
    if (reader == QLatin1String("type xml")) {
        QCOMPARE(detectFileType(QFileInfo(file)), int(FormatUnknown));
    } else if (reader == QLatin1String("type csv")) {
        QCOMPARE(detectFileType(QFileInfo(file)), int(FormatCycleballCsv));
    } else if (reader == QLatin1String("icon")) {
        IconProvider icons;
        (void)icons.icon(QFileInfo(file));
    } else if (reader == QLatin1String("copy")) {
        QVERIFY(!DatabaseCopy::copyFile(file, m_folders.home().path(QStringLiteral("kopie.ldb")), &message));
        QVERIFY(!QFileInfo::exists(m_folders.home().path(QStringLiteral("kopie.ldb"))));
    } else if (reader == QLatin1String("database")) {
        DalvoDB db;
        QVERIFY(!db.open(file, true));
        QCOMPARE(dialogs.count(), 1);
        // What the user reads: the box's text, the name in bold.
        message = dialogs.lastText();
    } else {
        LogoInput logo(nullptr, QSize(75, 75), true);
        QMimeData dropped;
        dropped.setUrls({QUrl::fromLocalFile(file)});
        QVERIFY(!logo.takeMime(&dropped));
    }
    QCOMPARE(pipe.stop(), 0);
    if (reader == QLatin1String("copy") || reader == QLatin1String("database")) {
        QVERIFY2(message.contains(QStringLiteral("<b>%1</b>").arg(file)), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("benannte Pipe")), qPrintable(message));
    }
}

QTEST_MAIN(TestFilesFromOutside)
#include "TestFilesFromOutside.moc"
