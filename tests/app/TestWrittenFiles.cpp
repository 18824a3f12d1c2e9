// What the main window writes is whole or not there, and it reads back: a
// compressed export of sixty thousand entries is read again completely;
// printing or exporting into a PDF file that cannot be written (a full
// disk, a missing folder, a folder in the file's place) is told, and leaves
// neither a cut file nor a draft, and an old file stays as it was.

#include "app/DalvoMainWindow.h"
#include "app/TessroAppWindow.h"
#include "HeldWindow.h"
#include "PdfPrinterChoice.h"
#include "PdfTools.h"
#include "ProgramWindowTest.h"
#include "TestSupport.h"
#include "UnwritableFile.h"
#include "files/Clock.h"
#include "db/DalvoProps.h"
#include "editors/ACSheetEdit.h"
#include "editors/WettkampfEdit.h"
#include "exchange/DateiDialog.h"
#include "ProgramFileAnswer.h"
#include "exchange/FileFormat.h"
#include "exchange/XmlImport.h"
#include "ui/BaseText.h"
#include "files/DraftFile.h"
#include "print/PrintPreview.h"
#include "print/WholePdf.h"
#include "registration/MeldeListeDB.h"
#include "MenuDump.h"
#include "ui/MenuText.h"
#include "widgets/ACSheetListing.h"
#include "widgets/DalvoComboBox.h"
#include "widgets/DalvoDBListing.h"
#include "widgets/DalvoDialog.h"
#include "widgets/DalvoDBSelector.h"
#include "../registration/MeldeFixture.h"

#include <QtTest>

#include <optional>

#include <QButtonGroup>
#include <QDateEdit>
#include <QFileDialog>
#include <QTimer>
#include <QElapsedTimer>
#include <QtEndian>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A data database of count single riders' sheets that pass the rulebook's
// checks, over a few hundred persons of the user's own club; names and
// places as long as a club office's can be.
bool buildDatabase(const QString &path, int count)
{
    MeldeListeDB db;
    if (!db.open(path, false))
        return false;
    const int club = MeldeFixture::addClub(db, 1, QStringLiteral("Radsportverein Adler Hofheim am Taunus 1899 e.V."),
                                           QStringLiteral("BDR"));
    QList<int> persons;
    for (int i = 0; i < 300; ++i) {
        Athlete person;
        person.ID = 1 + i;
        person.setVorname(QStringLiteral("Anna-Katharina Maximiliane"));
        person.setNachname(QStringLiteral("Adlerhorst-Sonnenberg %1").arg(i));
        person.uciId.removeBlanks(QStringLiteral("100%1").arg(12345678 + i));
        person.setNation(QStringLiteral("GER"));
        person.clubID = club;
        person.gender = 2;
        person.attributes = Athlete::RoleAthlete;
        person.birthDate = QDate(2000, 6, 1);
        if (!person.update(&db))
            return false;
        persons << person.ID;
    }
    if (!db.beginTransaction())
        return false;
    for (int i = 0; i < count; ++i) {
        ACCompetitorData entry = MeldeFixture::sheet(QStringLiteral("Sheet %1").arg(i), 1, club,
                                                     {persons.at(i % persons.size())});
        entry.team.pbBest = 4567;
        entry.team.pbDate = QDate(2021, 9, 4);
        entry.setPbPlace(QStringLiteral("Hofheim am Taunus"));
        if (!entry.setFigure(0, QStringLiteral("1101a")) || !entry.setFigure(1, QStringLiteral("1105a"))
            || db.insertACCompetitor(entry) <= 0)
            return false;
    }
    if (!db.commitTransaction())
        return false;
    DalvoProps::instance()->setDB(&db);
    const bool stored = DalvoProps::setDefaultClub(club);
    DalvoProps::instance()->setDB(nullptr);
    return stored;
}

// The database of count sheets at the path. Its persons take a commit
// each, which a busy disk makes slow: it is built once per test program and
// copied for every test function, which then changes its own copy only.
bool fillDatabase(const QString &path, int count)
{
    static const TestSupport::TempDir built;
    static QSet<int> made;
    const QString database = built.path(QStringLiteral("%1.ldb").arg(count));
    if (!made.contains(count)) {
        if (!QFile::remove(database) && QFileInfo::exists(database))
            return false;
        if (!buildDatabase(database, count))
            return false;
        made.insert(count);
    }
    return QDir().mkpath(QFileInfo(path).absolutePath()) && QFile::copy(database, path);
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QPushButton *buttonWithText(QWidget *parent, const QString &text)
{
    for (QPushButton *button : parent->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

class TestWrittenFiles : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void largeCompressedExportReadsBack();
    void pdfThatCannotBeWrittenIsTold_data();
    void pdfThatCannotBeWrittenIsTold();
    void pdfRightsAndLeftDrafts_data();
    void pdfRightsAndLeftDrafts();
    void backupIntoSharedFolder_data();
    void backupIntoSharedFolder();
    void draftSwappedForALink_data();
    void draftSwappedForALink();
    void backupRefusalSaysWhatStandsInTheWay_data();
    void backupRefusalSaysWhatStandsInTheWay();

private:
    // The window's panel with every sheet ticked and the competition filled in.
    DalvoMainWindow *readyPanel(HeldWindow &window);

};

DalvoMainWindow *TestWrittenFiles::readyPanel(HeldWindow &window)
{
    auto *panel = qobject_cast<DalvoMainWindow *>(window.centralWidget());
    if (!panel)
        return nullptr;
    WettkampfEdit *competition = panel->competitionBox();
    competition->chooser()->comboBox()->setEditText(QStringLiteral("Cup"));
    competition->placeField()->setText(QStringLiteral("Ulm"));
    competition->dateField()->setDate(Clock::today().addDays(10));
    QTreeWidget *list = panel->sheetList()->treeWidget();
    for (QTreeWidgetItemIterator row(list); *row; ++row)
        (*row)->setCheckState(0, Qt::Checked);
    list->setCurrentItem(nullptr);
    return panel;
}

// The text of 60,050 entries is about 100 MB: more than the reader once
// took, though the file is small.
void TestWrittenFiles::largeCompressedExportReadsBack()
{
    constexpr int entries = 60050;
    QVERIFY(fillDatabase(m_folders.paths.dataFolder() + QStringLiteral("TessroMelde.ldb"), entries));
    TestSupport::ScriptedDialogs dialogs;
    HeldWindow window;
    DalvoMainWindow *panel = readyPanel(window);
    QVERIFY(panel);
    const QString file = m_folders.home().path(QStringLiteral("Meldung.xqz"));
    dialogs.onDialog = [&](QDialog *dialog) {
        if (auto *files = qobject_cast<DateiDialog *>(dialog)) {
            files->setFilename(file);
            files->findChild<DalvoDBSelector *>()->setCurrentId(FormatCompressedXml);
            files->accept();
            return files->result();
        }
        return int(QDialog::Rejected);
    };
    QElapsedTimer timer;
    timer.start();
    buttonWithText(panel, menuText(16))->click();
    qDebug("export of %d entries: %lld ms, %lld KB", entries, timer.restart(), QFileInfo(file).size() / 1024);
    QCOMPARE(dialogs.count(), 0);
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const qint64 textSize = qFromBigEndian<quint32>(written.read(4).constData());
    QVERIFY2(textSize > 64 << 20, qPrintable(QString::number(textSize)));
    written.close();

    XmlImport reader(file);
    QVERIFY2(reader.Import(), qPrintable(reader.error));
    qDebug("read back: %lld ms", timer.elapsed());
    QCOMPARE(reader.entries.size(), entries);
    int whole = 0;
    for (const ACCompetitorData &entry : qAsConst(reader.entries))
        whole += entry.figure(0).text() == QLatin1String("1101a") && entry.figure(1).text() == QLatin1String("1105a");
    QCOMPARE(whole, entries);
}

void TestWrittenFiles::pdfThatCannotBeWrittenIsTold_data()
{
    QTest::addColumn<bool>("print");
    QTest::addColumn<QString>("place");
    for (const bool print : {true, false}) {
        const char *road = print ? "print into a file" : "export as PDF";
        QTest::newRow(qPrintable(QStringLiteral("%1, full disk").arg(QLatin1String(road)))) << print << "full";
        QTest::newRow(qPrintable(QStringLiteral("%1, missing folder").arg(QLatin1String(road)))) << print << "missing";
        QTest::newRow(qPrintable(QStringLiteral("%1, a folder in its place").arg(QLatin1String(road))))
            << print << "folder";
        QTest::newRow(qPrintable(QStringLiteral("%1, a folder the user may not write").arg(QLatin1String(road))))
            << print << "closed";
    }
}

void TestWrittenFiles::pdfThatCannotBeWrittenIsTold()
{
    QFETCH(bool, print);
    QFETCH(QString, place);
    QVERIFY(fillDatabase(m_folders.paths.dataFolder() + QStringLiteral("TessroMelde.ldb"), 3));
    TestSupport::UnwritableFile unwritable(m_folders.home().path(QStringLiteral("out")), QStringLiteral("Meldung.pdf"),
                                           place, 256);
    if (!unwritable.skipReason().isEmpty())
        QSKIP(qPrintable(unwritable.skipReason()));
    QVERIFY2(unwritable.fault().isEmpty(), qPrintable(unwritable.fault()));
    const QString target = unwritable.target;

    TestSupport::ScriptedDialogs dialogs;
    HeldWindow window;
    DalvoMainWindow *panel = readyPanel(window);
    QVERIFY(panel);
    PdfPrinterChoice printer(target);
    dialogs.onDialog = [&](QDialog *dialog) {
        if (auto *files = qobject_cast<DateiDialog *>(dialog)) {
            files->setFilename(target);
            files->findChild<DalvoDBSelector *>()->setCurrentId(FormatPdf);
            files->accept();
            return files->result();
        }
        return int(QDialog::Rejected);
    };
    buttonWithText(panel, print ? baseText(13) : menuText(16))->click();
    unwritable.open();

    // The export asks first whether an existing file may be replaced.
    int critical = 0;
    for (const DialogRequest &box : qAsConst(dialogs.requests))
        critical += box.icon == QMessageBox::Critical ? 1 : 0;
    QCOMPARE(critical, 1);
    QVERIFY2(!dialogs.requests.isEmpty(), "the refused backup was not told");
    QCOMPARE(dialogs.requests.constLast().icon, QMessageBox::Critical);
    const QString told = dialogs.lastText();
    QVERIFY2(told.contains(print ? QStringLiteral("Meldung.pdf") : QStringLiteral("Der Export ist fehlgeschlagen")),
             qPrintable(told));
    if (place == QLatin1String("full"))
        QVERIFY2(told.contains(QStringLiteral("kein Platz")), qPrintable(told));
    // The folder is named, with the right the user lacks, never as a file
    // of another user.
    if (place == QLatin1String("closed"))
        QVERIFY2(told.contains(QStringLiteral("In den Ordner „%1“ dürfen Sie nicht schreiben: Ihnen fehlt das "
                                              "Schreibrecht")
                                   .arg(m_folders.home().path(QStringLiteral("out")))),
                 qPrintable(told));
    QVERIFY2(unwritable.changes().isEmpty(), qPrintable(unwritable.changes()));
}

// A PDF is a file to share: it takes the rights any new file of the user's
// gets under the umask, and an existing file keeps its own. A draft of the
// user's that a killed run left in the folder, beside this file or another
// one, goes with the next print into it; a draft a writer still holds or
// this run wrote, a file of the user's merely named alike, a link and
// another user's file named like a draft stay.
void TestWrittenFiles::pdfRightsAndLeftDrafts_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("oldMode");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<int>("mode");
    const QString draft = DraftFile::newDraftName(QStringLiteral("Meldung.pdf"));
    QTest::newRow("new file, umask 022") << 022 << -1 << "" << draft << false << 0644;
    QTest::newRow("new file, umask 027") << 027 << -1 << "" << draft << false << 0640;
    QTest::newRow("existing file kept at 0644, umask 077") << 077 << 0644 << "" << draft << false << 0644;
    QTest::newRow("a draft a killed run left") << 022 << 0644 << "old" << draft << false << 0644;
    QTest::newRow("a draft of another file a killed run left")
        << 022 << -1 << "old" << DraftFile::newDraftName(QStringLiteral("Brief.txt")) << false << 0644;
    QTest::newRow("a draft a writer still holds") << 022 << -1 << "held" << draft << true << 0644;
    QTest::newRow("a draft of this run") << 022 << -1 << "new" << draft << true << 0644;
    QTest::newRow("a file of the user's named alike") << 022 << -1 << "old" << ".Meldung.k3Rz0q.pdf" << true << 0644;
    QTest::newRow("a file of the user's named like a draft without its mark")
        << 022 << -1 << "old" << ".notes.tessro-abcdef.txt" << true << 0644;
    QTest::newRow("a file of the user's named like a draft with a wrong mark")
        << 022 << -1 << "old" << ".Meldung.tessro-k3Rz0q0123456789.pdf" << true << 0644;
    QTest::newRow("a link named like a draft") << 022 << -1 << "link" << draft << true << 0644;
    QTest::newRow("another user's file named like a draft") << 022 << -1 << "foreign" << draft << true << 0644;
}

void TestWrittenFiles::pdfRightsAndLeftDrafts()
{
    QFETCH(int, umask);
    QFETCH(int, oldMode);
    QFETCH(QString, left);
    QFETCH(QString, name);
    QFETCH(bool, stays);
    QFETCH(int, mode);
    if (left == QLatin1String("foreign") && ::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    QVERIFY(fillDatabase(m_folders.paths.dataFolder() + QStringLiteral("TessroMelde.ldb"), 3));
    const QString folder = m_folders.home().path(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/Meldung.pdf");
    const QString elsewhere = m_folders.home().path(QStringLiteral("Brief.txt"));
    QVERIFY(writeFile(elsewhere, "the user's own file\n"));
    if (oldMode >= 0) {
        QVERIFY(writeFile(target, "old"));
        QVERIFY(::chmod(QFile::encodeName(target).constData(), mode_t(oldMode)) == 0);
    }
    const QString draft = folder + QLatin1Char('/') + name;
    if (left == QLatin1String("link"))
        QVERIFY(QFile::link(elsewhere, draft));
    else if (!left.isEmpty())
        QVERIFY(writeFile(draft, "%PDF-1.4 cut"));
    if (left == QLatin1String("foreign"))
        QCOMPARE(::lchown(QFile::encodeName(draft).constData(), 65534, 65534), 0);
    // Written an hour before this run began, but for the one of this run.
    const struct timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    if (!left.isEmpty() && left != QLatin1String("new"))
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(draft).constData(), anHourAgo, AT_SYMLINK_NOFOLLOW), 0);
    QFile held(draft);
    if (left == QLatin1String("held"))
        QVERIFY(held.open(QIODevice::ReadOnly) && ::flock(held.handle(), LOCK_EX | LOCK_NB) == 0);

    TestSupport::Umask mask(umask);
    TestSupport::ScriptedDialogs dialogs;
    HeldWindow window;
    DalvoMainWindow *panel = readyPanel(window);
    QVERIFY(panel);
    PdfPrinterChoice printer(target);
    buttonWithText(panel, baseText(13))->click();

    QCOMPARE(dialogs.count(), 0);
    QVERIFY(WholePdf::isWhole(target));
    QCOMPARE(TestSupport::fileMode(target), mode);
    QStringList expected{QStringLiteral("Meldung.pdf")};
    if (!left.isEmpty() && stays)
        expected.prepend(name);
    QCOMPARE(entriesOf(folder), expected);
    QCOMPARE(contents(elsewhere), QByteArray("the user's own file\n"));
}

// "Datei > Speichern..." into a folder other users may write: the copy is
// the user's alone, and a link another user plants under the name, before
// the copy starts or just before it takes the name, gets nothing: the
// failure is told, and the file the link points at stays as it was.
void TestWrittenFiles::backupIntoSharedFolder_data()
{
    QTest::addColumn<QString>("planted");
    QTest::newRow("nothing planted") << "";
    QTest::newRow("a link under the name from the start") << "before";
    QTest::newRow("a link planted just before the copy takes the name") << "racing";
}

void TestWrittenFiles::backupIntoSharedFolder()
{
    QFETCH(QString, planted);
    QVERIFY(fillDatabase(m_folders.paths.dataFolder() + QStringLiteral("TessroMelde.ldb"), 3));
    const QString shared = m_folders.home().path(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    const QString target = shared + QStringLiteral("/Sicherung.ldb");
    // The other user's file the link points at, open for everyone to write.
    const QString theirs = m_folders.home().path(QStringLiteral("theirs"));
    QVERIFY(writeFile(theirs, QByteArray()));
    QVERIFY(::chmod(QFile::encodeName(theirs).constData(), 0666) == 0);
    if (planted == QLatin1String("before"))
        QVERIFY(QFile::link(theirs, target));
    if (planted == QLatin1String("racing"))
        DraftFile::beforeReplacing = [&](const QString &name) { QVERIFY(name == target && QFile::link(theirs, name)); };

    const QString temporary = m_folders.home().path(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(temporary));
    QVERIFY(::chmod(QFile::encodeName(temporary).constData(), 0700) == 0);
    const QByteArray previousTemporary = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(temporary));
    TestSupport::Umask mask(0);
    TestSupport::ScriptedDialogs dialogs;
    dialogs.enqueue(QMessageBox::Yes); // where a link stands: replace the file?
    dialogs.onDialog = ProgramFileAnswer::choose(target);
    HeldWindow window;
    entry(window.fileMenu, 13)->trigger();
    DraftFile::beforeReplacing = nullptr;
    qputenv("XDG_RUNTIME_DIR", previousTemporary);
    // Nothing of the copy stays in the program's temporary folder.
    QCOMPARE(entriesOf(temporary), QStringList());

    QCOMPARE(contents(theirs), QByteArray());
    if (planted.isEmpty()) {
        // A whole backup is told by its one closing word.
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(TestSupport::fileMode(target), 0600);
        MeldeListeDB copy;
        QVERIFY(copy.open(target, true));
        QCOMPARE(entriesOf(shared), QStringList{QStringLiteral("Sicherung.ldb")});
        return;
    }
    QVERIFY2(!dialogs.requests.isEmpty(), "the refused backup was not told");
    QCOMPARE(dialogs.requests.constLast().icon, QMessageBox::Critical);
    const QString told = dialogs.lastText();
    QVERIFY2(told.startsWith(QLatin1String("Die Sicherung ist fehlgeschlagen!")) && told.contains(QStringLiteral("Verknüpfung")),
             qPrintable(told));
    QCOMPARE(entriesOf(shared), QStringList{QStringLiteral("Sicherung.ldb")});
    QCOMPARE(QFileInfo(target).symLinkTarget(), theirs);
}

// Every road that writes a file, into a folder other accounts may write (a
// club's group share without the sticky bit), while such an account swaps
// the draft for a link to a file of the user's as soon as it is made. The
// road writes nothing through the link, tells in one box that another user
// swapped the draft, and leaves the old file as it was; without the swap
// the same road writes a file that reads back.
void TestWrittenFiles::draftSwappedForALink_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("swapped");
    const QList<QPair<QString, QString>> roads{
        {QStringLiteral("print sheets"), QStringLiteral("Meldung.pdf")},
        {QStringLiteral("print entry form"), QStringLiteral("Meldeformular.pdf")},
        {QStringLiteral("export PDF"), QStringLiteral("Export.pdf")},
        {QStringLiteral("export XML"), QStringLiteral("Meldung.xml")},
        {QStringLiteral("export XQZ"), QStringLiteral("Meldung.xqz")},
        {QStringLiteral("preview, PDF"), QStringLiteral("Vorschau.pdf")},
        {QStringLiteral("preview, picture"), QStringLiteral("Vorschau.png")},
        {QStringLiteral("sheet editor's Print button"), QStringLiteral("Skarol.pdf")},
        {QStringLiteral("backup"), QStringLiteral("Sicherung.ldb")},
    };
    for (const auto &road : roads) {
        for (const bool swapped : {false, true}) {
            QTest::newRow(qPrintable(road.first + (swapped ? QStringLiteral(", draft swapped") : QString())))
                << road.first << road.second << swapped;
        }
    }
}

void TestWrittenFiles::draftSwappedForALink()
{
    QFETCH(QString, road);
    QFETCH(QString, file);
    QFETCH(bool, swapped);
    QVERIFY(fillDatabase(m_folders.paths.dataFolder() + QStringLiteral("TessroMelde.ldb"), 3));
    // A folder name with markup: every box names it as typed, neither bold
    // nor with a picture loaded.
    const QString shared = m_folders.home().path(QStringLiteral("<b>Fett</b> <img src=x>"));
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0777) == 0);
    const QString target = shared + QLatin1Char('/') + file;
    QVERIFY(writeFile(target, "the old file\n"));
    const QString mine = m_folders.home().path(QStringLiteral("Brief.txt"));
    QVERIFY(writeFile(mine, "the user's own file\n"));
    QString swappedDraft;
    if (swapped) {
        DraftFile::afterDrafting = [&](const QString &draft) {
            swappedDraft = draft;
            QVERIFY(QFile::remove(draft) && QFile::link(mine, draft));
        };
    }

    TestSupport::ScriptedDialogs dialogs;
    dialogs.onDialog = [&](QDialog *dialog) {
        if (auto *chooser = qobject_cast<QFileDialog *>(dialog)) {
            chooser->selectFile(target);
            return int(QDialog::Accepted);
        }
        auto *files = qobject_cast<DateiDialog *>(dialog);
        if (!files)
            return int(QDialog::Rejected);
        files->setFilename(target);
        if (auto *formats = files->findChild<DalvoDBSelector *>())
            formats->setCurrentId(file.endsWith(QLatin1String(".pdf")) ? FormatPdf
                                      : file.endsWith(QLatin1String(".xqz")) ? FormatCompressedXml
                                                                             : FormatXml);
        files->done(QDialog::Accepted);
        return files->result();
    };
    // Every question whether the old file may be replaced: yes.
    for (int i = 0; i < 4; ++i)
        dialogs.enqueue(QMessageBox::Yes);
    HeldWindow window;
    DalvoMainWindow *panel = readyPanel(window);
    QVERIFY(panel);
    PdfPrinterChoice printer(target);
    // Runs the preview's output named like its action, then closes it.
    QTimer previewDriver;
    const QString action = road == QLatin1String("preview, PDF") ? QStringLiteral("pdf") : QStringLiteral("picture");
    bool driving = false;
    connect(&previewDriver, &QTimer::timeout, [&] {
        auto *preview = qobject_cast<PrintPreview *>(QApplication::activeModalWidget());
        if (!preview || driving)
            return;
        driving = true;
        if (auto *output = preview->findChild<QAction *>(action))
            output->trigger();
        preview->reject();
    });
    previewDriver.start(20);

    if (road == QLatin1String("print sheets")) {
        panel->printAll();
    } else if (road == QLatin1String("print entry form")) {
        panel->outputChoice()->button(4)->setChecked(true);
        panel->printAll();
    } else if (road.startsWith(QLatin1String("export"))) {
        panel->slotExport();
    } else if (road.startsWith(QLatin1String("preview"))) {
        panel->previewAll();
    } else if (road == QLatin1String("backup")) {
        entry(window.fileMenu, 13)->trigger();
    } else {
        panel->tabWidget()->setCurrentWidget(panel->sheetList());
        QTreeWidgetItem *row = panel->sheetList()->treeWidget()->topLevelItem(0);
        QVERIFY(row);
        panel->sheetList()->treeWidget()->setCurrentItem(row);
        panel->openSelected();
        auto *editor =
            qobject_cast<ACSheetEdit *>(DalvoDialog::findOpenEditor("ACSheetEdit", DalvoDBListing::rowId(row)));
        QVERIFY(editor);
        dialogs.enqueueChoice(0);
        editor->print();
        editor->close();
    }
    QTest::qWait(100);
    DraftFile::afterDrafting = nullptr;

    QStringList critical;
    for (const DialogRequest &box : qAsConst(dialogs.requests)) {
        if (box.icon == QMessageBox::Critical)
            critical << Dialogs::shownText(box);
    }
    QCOMPARE(contents(mine), QByteArray("the user's own file\n"));
    if (!swapped) {
        QVERIFY2(critical.isEmpty(), qPrintable(critical.join(QLatin1Char('\n'))));
        QCOMPARE(entriesOf(shared), QStringList{file});
        if (file.endsWith(QLatin1String(".pdf")))
            QVERIFY2(PdfTools::text(target).contains(QStringLiteral("Adler")), qPrintable(PdfTools::text(target)));
        else
            QVERIFY(contents(target) != "the old file\n");
        return;
    }
    QVERIFY(!swappedDraft.isEmpty());
    QVERIFY2(critical.size() == 1 && critical.first().contains(QStringLiteral("den Entwurf daneben")),
             qPrintable(critical.join(QLatin1Char('\n'))));
    QVERIFY2(critical.first().contains(QStringLiteral("„%1“").arg(target)), qPrintable(critical.first()));
    QCOMPARE(contents(target), QByteArray("the old file\n"));
    // The other account's link stays where it put it; nothing else is left.
    QCOMPARE(entriesOf(shared), (QStringList{QFileInfo(swappedDraft).fileName(), file}));
}

// "Datei > Speichern..." refused: the box says in the program's language
// what stands at the name and what to do, never the system's English text,
// and what stands there stays as it was.
void TestWrittenFiles::backupRefusalSaysWhatStandsInTheWay_data()
{
    QTest::addColumn<QString>("standing");
    QTest::addColumn<QString>("said");
    QTest::newRow("the folder is missing") << "missing folder" << "ist nicht vorhanden";
    QTest::newRow("a folder under the name") << "folder" << "keine gewöhnliche Datei";
    QTest::newRow("a pipe under the name") << "pipe" << "keine gewöhnliche Datei";
    QTest::newRow("another user's file under the name") << "foreign" << "Datei eines anderen Benutzers";
    QTest::newRow("a folder the user may not write")
        << "closed folder" << "Ihnen fehlt das Schreibrecht für diesen Ordner (er gehört Ihnen)";
    QTest::newRow("another user's folder the user may not write")
        << "closed foreign folder" << "Ihnen fehlt das Schreibrecht für diesen Ordner (er gehört dem Benutzer";
}

void TestWrittenFiles::backupRefusalSaysWhatStandsInTheWay()
{
    QFETCH(QString, standing);
    QFETCH(QString, said);
    const bool closed = standing.startsWith(QLatin1String("closed"));
    if (standing.contains(QLatin1String("foreign")) && ::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    QVERIFY(fillDatabase(m_folders.paths.dataFolder() + QStringLiteral("TessroMelde.ldb"), 3));
    const QString folder = m_folders.home().path(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    QString target = folder + QStringLiteral("/Sicherung.ldb");
    const QByteArray name = QFile::encodeName(target);
    if (standing == QLatin1String("missing folder"))
        target = folder + QStringLiteral("/gone/Sicherung.ldb");
    else if (standing == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(target));
    else if (standing == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    else if (standing == QLatin1String("foreign"))
        QVERIFY(writeFile(target, "theirs") && ::lchown(name.constData(), 65534, 65534) == 0);
    else if (standing == QLatin1String("closed foreign folder"))
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    // Root may write into any folder but a write-protected (immutable) one.
    std::optional<TestSupport::ReadOnlyFolder> readOnly;
    if (closed) {
        readOnly.emplace(folder);
        if (!readOnly->holds())
            QSKIP("this file system lets the folder take files");
    }
    const QStringList before = entriesOf(folder);

    TestSupport::ScriptedDialogs dialogs;
    for (int i = 0; i < 3; ++i)
        dialogs.enqueue(QMessageBox::Yes); // replace what stands there?
    dialogs.onDialog = ProgramFileAnswer::choose(target);
    HeldWindow window;
    entry(window.fileMenu, 13)->trigger();
    readOnly.reset();

    QVERIFY2(!dialogs.requests.isEmpty(), "the refused backup was not told");
    QCOMPARE(dialogs.requests.constLast().icon, QMessageBox::Critical);
    const QString told = dialogs.lastText();
    QVERIFY2(told.startsWith(QLatin1String("Die Sicherung ist fehlgeschlagen!")) && told.contains(said)
                 && told.contains(QStringLiteral("bitte")),
             qPrintable(told));
    for (const char *english : {"No such file", "not permitted", "Permission denied", "Is a directory"})
        QVERIFY2(!told.contains(QLatin1String(english)), qPrintable(told));
    // The box names the folder, not a file in it.
    if (closed)
        QVERIFY2(told.contains(QStringLiteral("„%1“").arg(folder)), qPrintable(told));
    QCOMPARE(entriesOf(folder), before);
    if (standing == QLatin1String("foreign"))
        QCOMPARE(contents(target), QByteArray("theirs"));
}

QTEST_MAIN(TestWrittenFiles)
#include "TestWrittenFiles.moc"
