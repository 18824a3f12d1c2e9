// Another program holds the data database (BEGIN EXCLUSIVE, as sqlite3 or a
// backup tool does) while the program reads what a change depends on: the
// import's stored clubs and sheets, an editor's stored records before a
// save. A read that waited in vain is never taken for "nothing stored":
// nothing is stored twice, and the user is told that the database is busy
// and what to do.

#include "app/ProgramHooks.h"
#include "app/TessroAppWindow.h"
#include "FileDialogAnswer.h"
#include "HeldWindow.h"
#include "ProgramFolders.h"
#include "TestSupport.h"
#include "db/DalvoProps.h"
#include "editors/SportlerEdit.h"
#include "editors/VereinEdit.h"
#include "widgets/DalvoDialog.h"
#include "../exchange/ImportFixture.h"
#include "../exchange/XmlFixture.h"

#include <QtTest>

#include <QSettings>

#include <functional>

using ImportFixture::rowCount;

namespace {

class Window : public HeldWindow
{
public:
    using TessroAppWindow::db;
    using TessroAppWindow::reglement;
};

// The other program: a connection of its own that holds the file with
// BEGIN EXCLUSIVE until release(), so that nobody else reads or writes it.
class OtherProgram
{
public:
    explicit OtherProgram(const QString &file) : m_file(file) {}
    ~OtherProgram() { release(); }

    bool hold()
    {
        if (!m_db.isOpen() && !m_db.open(m_file, false))
            return false;
        m_holding = m_db.exec("BEGIN EXCLUSIVE;");
        return m_holding;
    }
    void release()
    {
        if (m_holding)
            m_holding = !m_db.exec("COMMIT;");
    }
    bool holding() const { return m_holding; }

private:
    QString m_file;
    DalvoDB m_db;
    bool m_holding = false;
};

// Answers like ScriptedDialogs; the other program takes the file when the
// first box with the given text comes up.
class HoldAtQuestion : public TestSupport::ScriptedDialogs
{
public:
    HoldAtQuestion(OtherProgram &other, const QString &text) : m_other(other), m_text(text) {}

    QMessageBox::StandardButton answer(const DialogRequest &request) override
    {
        if (!m_text.isEmpty() && request.text.contains(m_text)) {
            m_text.clear();
            held = m_other.hold();
        }
        return ScriptedDialogs::answer(request);
    }
    bool held = false;

private:
    OtherProgram &m_other;
    QString m_text;
};

const QString BusyAdvice = QStringLiteral("Beenden Sie das andere Programm");

// Three riders of RSV Alpha, each with a team mail (so each sheet has a
// team); renamed gives the sheets other names than the riders.
QString entryFile(const TestSupport::TempDir &dir, const QString &name, const QString &ruleYear, bool renamed)
{
    QStringList starters;
    for (const QString &rider : {QStringLiteral("Anna Adler"), QStringLiteral("Berta Adler"), QStringLiteral("Clara Adler")}) {
        QString xml = XmlFixture::starter(rider, QStringLiteral("1:1101a 2:1105a"), QStringLiteral("S"),
                                          QStringLiteral("<TeamMail>%1@example.org</TeamMail>").arg(rider.left(4)));
        if (renamed)
            xml.replace(QStringLiteral("<SKName>%1</SKName>").arg(rider), QStringLiteral("<SKName>%1 neu</SKName>").arg(rider));
        starters << xml;
    }
    QByteArray bytes =
        XmlFixture::document(starters, QString(), QStringLiteral("<Reglement>%1</Reglement>").arg(ruleYear));
    bytes.replace("<Lizenznummer/>", "<Lizenznummer>10012345678</Lizenznummer>");
    const QString file = dir.path(name);
    return XmlFixture::save(file, bytes) ? file : QString();
}

struct Counts
{
    int clubs, persons, sheets, teams;
    bool operator==(const Counts &o) const
    {
        return clubs == o.clubs && persons == o.persons && sheets == o.sheets && teams == o.teams;
    }
};

Counts counts(MeldeListeDB &db)
{
    return {rowCount(db, "vereine"), rowCount(db, "sportler"), rowCount(db, "starter"), rowCount(db, "Teams")};
}

char *describe(const Counts &c)
{
    return QTest::toString(QStringLiteral("%1 clubs, %2 persons, %3 sheets, %4 teams")
                               .arg(c.clubs)
                               .arg(c.persons)
                               .arg(c.sheets)
                               .arg(c.teams));
}

QStringList criticalTexts(const TestSupport::ScriptedDialogs &dialogs, int from)
{
    QStringList found;
    for (int i = from; i < dialogs.count(); ++i) {
        if (dialogs.requests.at(i).icon == QMessageBox::Critical)
            found << dialogs.requests.at(i).text;
    }
    return found;
}

} // namespace

namespace QTest {
template<>
char *toString(const Counts &c)
{
    return describe(c);
}
} // namespace QTest

class TestHeldDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void importStoresNothingTwice_data();
    void importStoresNothingTwice();
    void editorSavesNothingTwice_data();
    void editorSavesNothingTwice();

private:
    ProgramFolders m_folders;
};

void TestHeldDatabase::initTestCase()
{
    m_folders.enter();
    installProgramHooks();
}

void TestHeldDatabase::init()
{
    m_folders.newHome();
    QSettings().setValue(QStringLiteral("lastUpdateCheck"), -1);
}

void TestHeldDatabase::cleanup()
{
    DalvoProps::instance()->setDB(nullptr);
    m_folders.dropHome();
}

void TestHeldDatabase::cleanupTestCase()
{
    m_folders.leave();
}

void TestHeldDatabase::importStoresNothingTwice_data()
{
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<QString>("heldAt");

    // The run's first read: the clubs, persons and teams are read in one
    // transaction, which no other program can take the file from.
    QTest::newRow("stored clubs") << false << QString();
    // After the run's transactions, between the questions about sheets
    // that look like stored ones under other names.
    QTest::newRow("stored sheets") << true << QStringLiteral("exisitiert bereits");
}

// The same riders are imported a second time while another program holds
// the file: the second run finds nothing new, and the user is told that the
// stored data could not be read, where it stored a second club, three more
// persons, teams and sheets and called them new.
void TestHeldDatabase::importStoresNothingTwice()
{
    QFETCH(bool, renamed);
    QFETCH(QString, heldAt);
    Window window;
    QVERIFY(window.db.isOpen());
    const QString ruleYear = window.reglement.version();
    OtherProgram other(window.db.fileName());
    HoldAtQuestion dialogs(other, heldAt);
    {
        FileDialogAnswer files(entryFile(m_folders.home(), QStringLiteral("erste.xml"), ruleYear, false));
        window.Import();
    }
    const Counts before = counts(window.db);
    QCOMPARE(before, (Counts{1, 3, 3, 3}));

    const int firstBox = dialogs.count();
    if (heldAt.isEmpty())
        QVERIFY(other.hold());
    {
        FileDialogAnswer files(entryFile(m_folders.home(), QStringLiteral("zweite.xml"), ruleYear, renamed));
        window.Import();
    }
    QVERIFY(other.holding());
    other.release();

    QCOMPARE(counts(window.db), before);
    const QStringList told = criticalTexts(dialogs, firstBox);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(BusyAdvice), qPrintable(told.first()));
    QVERIFY2(!told.first().contains(QStringLiteral("<b>1 neue</b>")), qPrintable(told.first()));
}

void TestHeldDatabase::editorSavesNothingTwice_data()
{
    QTest::addColumn<bool>("person");
    QTest::newRow("club editor") << false;
    QTest::newRow("person editor") << true;
}

// A new record that matches a stored one is entered while another program
// holds the file: the save, which reads the stored records first to find
// the twin, says the database is busy and stores nothing; once the file is
// free the same save finds the twin and stores no second record.
void TestHeldDatabase::editorSavesNothingTwice()
{
    QFETCH(bool, person);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QVERIFY(window.db.isOpen());
    Club club;
    club.setName(QStringLiteral("RSV Alpha"));
    club.Nation = QStringLiteral("GER");
    QVERIFY(window.db.insertVerein(club) > 0);
    Athlete rider;
    rider.setVorname(QStringLiteral("Anna"));
    rider.setNachname(QStringLiteral("Adler"));
    rider.birthDate = QDate(2004, 3, 5);
    rider.gender = 2;
    rider.setNation(QStringLiteral("GER"));
    rider.uciId = QStringLiteral("10012345678");
    rider.clubID = club.ID;
    rider.attributes = Athlete::RoleAthlete;
    QVERIFY(window.db.insertAthlete(rider) > 0);
    const Counts before = counts(window.db);

    DalvoDialog *editor = nullptr;
    Athlete twin = rider;
    twin.ID = 0;
    if (person) {
        window.newSportler();
        auto *edit = qobject_cast<SportlerEdit *>(DalvoDialog::findOpenEditor("SportlerEdit", 0));
        QVERIFY(edit);
        edit->setAthlete(&twin);
        editor = edit;
    } else {
        window.newVerein();
        auto *edit = qobject_cast<VereinEdit *>(DalvoDialog::findOpenEditor("VereinEdit", 0));
        QVERIFY(edit);
        edit->editedClub().setName(club.Name);
        edit->editedClub().Nation = club.Nation;
        editor = edit;
    }
    OtherProgram other(window.db.fileName());
    QVERIFY(other.hold());
    const int firstBox = dialogs.count();
    QVERIFY(!editor->save());
    other.release();
    QCOMPARE(counts(window.db), before);
    const QStringList told = criticalTexts(dialogs, firstBox);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(BusyAdvice), qPrintable(told.first()));
    QVERIFY(editor->isVisible());

    // The twin is found now: the person editor names it and asks whether to
    // join the two.
    if (person) {
        dialogs.enqueue(QMessageBox::Ok);
        dialogs.enqueue(QMessageBox::Yes);
    }
    QVERIFY(editor->save());
    QCOMPARE(counts(window.db), before);
    editor->close();
}

QTEST_MAIN(TestHeldDatabase)
#include "TestHeldDatabase.moc"
