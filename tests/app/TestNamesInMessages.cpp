// Every message or label that shows a name, walked with names full of
// markup, escapes or placeholders ("%1"): what the box, prompt or label
// shows is the name as written, read the way the real box reads it. Nothing
// turns bold, no escape is taken for its character, no line break is lost
// and no picture is asked for.

#include "app/DalvoMainWindow.h"
#include "db/DalvoDBList.h"
#include "db/DalvoHelpers.h"
#include "editors/ACSheetEdit.h"
#include "editors/WettkampfEdit.h"
#include "exchange/CahkImport.h"
#include "exchange/MeldeImportEngine.h"
#include "sheet/ACCompetitorSheet.h"
#include "widgets/ACSheetListing.h"
#include "widgets/DalvoComboBox.h"
#include "widgets/DalvoDBSelector.h"
#include "../exchange/TableReader.h"
#include "../exchange/WorkbookFixture.h"
#include "../widgets/ListFixture.h"
#include "ShownRecords.h"
#include "files/Dialogs.h"

#include <QAbstractTextDocumentLayout>
#include <QDateEdit>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
#include <QtTest>

#include <functional>

namespace {

const QDate today(2018, 5, 10);

// A message as the user meets it: its text and how the box or label reads
// it (a label left at AutoText guesses, as QLabel does).
struct Shown
{
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

// A text document that records the pictures a text asks for instead of
// reading them.
class ProbeDocument : public QTextDocument
{
public:
    QList<QUrl> requested;

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        requested << name;
        return QTextDocument::loadResource(type, name);
    }
};

// What a label shows of a text, read the way QLabel reads it; the pictures
// its layout asked for go to `requested`.
QString displayed(const Shown &shown, QList<QUrl> *requested)
{
    const bool rich = shown.format == Qt::RichText
                      || (shown.format == Qt::AutoText && Qt::mightBeRichText(shown.text));
    if (!rich)
        return shown.text;
    // A line break in rich text is a blank.
    if (shown.text.contains(QLatin1Char('\n')))
        return QStringLiteral("(a line break lost in rich text)");
    ProbeDocument document;
    document.setHtml(shown.text);
    document.setTextWidth(400);
    document.documentLayout()->documentSize();
    *requested = document.requested;
    return document.toPlainText();
}

struct Scene
{
    ListFixture::Databases &dbs;
    TestSupport::ScriptedDialogs &dialogs;
    QList<Shown> prompts;
};

using Trigger = std::function<void(Scene &, const QString &name)>;

int ruleYear(ReglementDB &rules)
{
    return parseDate(rules.ruleVersion()).year();
}

// A file of one club, two persons and one sheet of the first person.
void fillReader(TableReader &reader, ReglementDB &rules, const QString &club, const QString &sheetName)
{
    reader.year = ruleYear(rules);
    reader.clubRows = {{club, "BDR"}};
    reader.personRows = {{"Anna", "Adler", 1}, {"Bert", "Bauer", 1}, {"Carla", "Clausen", 1}, {"Dora", "Dietz", 1}};
    EntryRow entry{sheetName, 1, {1}};
    entry.program = QStringLiteral("1101a 1105a");
    entry.email = QStringLiteral("anna@example.org");
    reader.entryRows = {entry};
}

void importFile(Scene &scene, TableReader &reader)
{
    MeldeImportEngine engine;
    engine.importSheets(&reader, &scene.dbs.db, &scene.dbs.rules);
}

void duplicateQuestion(Scene &scene, const QString &name)
{
    TableReader first;
    fillReader(first, scene.dbs.rules, QStringLiteral("RSV Alpha"), QStringLiteral("Anna Adler"));
    importFile(scene, first);
    TableReader again;
    fillReader(again, scene.dbs.rules, QStringLiteral("RSV Alpha"), name);
    importFile(scene, again);
}

void renamedTeamNotice(Scene &scene, const QString &name)
{
    TableReader reader;
    fillReader(reader, scene.dbs.rules, name, QString());
    reader.entryRows = {EntryRow{"", 4, {1, 2, 3, 4}}};
    importFile(scene, reader);
}

void faultySheetBox(Scene &scene, const QString &name)
{
    TableReader reader;
    fillReader(reader, scene.dbs.rules, QStringLiteral("RSV Alpha"), name);
    reader.entryRows.first().program = QStringLiteral("1101a 1001a 1102a");
    importFile(scene, reader);
}

void similarClubs(Scene &, const QString &name)
{
    DalvoDBList<Club> stored;
    Club known;
    known.ID = 5;
    known.setName(name + QStringLiteral(" e.V."));
    stored << known;
    Club imported;
    imported.setName(name);
    stored.findSimilar(imported);
}

void similarPersons(Scene &, const QString &name)
{
    DalvoDBList<Athlete> stored;
    Athlete known;
    known.ID = 5;
    known.clubID = 1;
    known.setVorname(name);
    known.setNachname(QStringLiteral("Adler"));
    stored << known;
    Athlete imported = known;
    imported.ID = 0;
    imported.setNachname(QStringLiteral("Adler "));
    stored.findSimilar(imported);
}

void sameClub(Scene &, const QString &name)
{
    DalvoDBList<Club> stored;
    Club known;
    known.ID = 5;
    known.setName(name);
    stored << known;
    Club typed = known;
    typed.ID = 6;
    stored.findSame(typed, true);
}

void invalidWorksheet(Scene &, const QString &)
{
    TestSupport::TempDir folder;
    QVERIFY(WorkbookFixture::make(folder.path()));
    CahkImport reader(folder.path(QStringLiteral("cahk-markup.xlsx")));
    reader.Import();
}

void selectorDeleteQuestion(Scene &, const QString &name)
{
    DalvoDBSelector selector(nullptr, 0, -1);
    selector.setEntries({DalvoDBString(name, 5)});
    selector.setCurrentId(5);
    selector.remove();
}

// The panel's prompt for a team's number, with a member's name; the prompt
// is recorded and cancelled.
void teamNumberPrompt(Scene &scene, const QString &name)
{
    MeldeListeDB &db = scene.dbs.db;
    const int club = MeldeFixture::addClub(db, 1, QStringLiteral("RSV Alpha"), QStringLiteral("BDR"));
    for (int id = 101; id <= 104; ++id)
        MeldeFixture::addPerson(db, id, id == 101 ? name : QStringLiteral("Eva"), QStringLiteral("Funk"), club);
    DalvoMainWindow panel(nullptr, &db, &scene.dbs.rules);
    ACCompetitorSheet sheet(&db, &scene.dbs.rules, Competition());
    sheet.setCompetitor(MeldeFixture::sheet(name, 4, 0, {101, 102, 103, 104}));
    scene.dialogs.onDialog = [&scene](QDialog *dialog) {
        if (auto *prompt = qobject_cast<QInputDialog *>(dialog))
            scene.prompts << Shown{prompt->labelText()};
        return int(QDialog::Rejected);
    };
    QVERIFY(panel.checkEntryTeamNames(sheet));
    scene.dialogs.onDialog = nullptr;
}

// A ticked sheet that fails its checks, exported from the panel.
void exportError(Scene &scene, const QString &name)
{
    MeldeListeDB &db = scene.dbs.db;
    const int club = MeldeFixture::addClub(db, 1, QStringLiteral("RSV Alpha"), QStringLiteral("BDR"));
    MeldeFixture::addPerson(db, 101, QStringLiteral("Anna"), QStringLiteral("Berg"), club);
    ACCompetitorData entry = MeldeFixture::sheet(name, 1, club, {101});
    SheetFixture::setProgram(entry, QStringLiteral("1101a 1001a 1102a"));
    const int id = db.insertACCompetitor(entry);
    QVERIFY(DalvoProps::setDefaultClub(club));
    DalvoMainWindow panel(nullptr, &db, &scene.dbs.rules);
    WettkampfEdit *competition = panel.competitionBox();
    competition->chooser()->comboBox()->setEditText(QStringLiteral("Cup"));
    competition->placeField()->setText(QStringLiteral("Ulm"));
    competition->dateField()->setDate(today);
    ListFixture::rowOf(panel.sheetList()->treeWidget(), id)->setCheckState(0, Qt::Checked);
    panel.slotExport();
}

// "Löschen" in the club list on a club that still has a sheet: the refusal
// names the club.
void clubDeleteRefusal(Scene &scene, const QString &name)
{
    MeldeListeDB &db = scene.dbs.db;
    const int club = MeldeFixture::addClub(db, 1, name, QStringLiteral("BDR"));
    MeldeFixture::addPerson(db, 101, QStringLiteral("Anna"), QStringLiteral("Berg"), club);
    ACCompetitorData entry = MeldeFixture::sheet(QStringLiteral("Anna Berg"), 1, club, {101});
    QVERIFY(db.insertACCompetitor(entry) > 0);
    DalvoMainWindow panel(nullptr, &db, &scene.dbs.rules);
    DalvoDBListing *clubs = ShownRecords::listOf(&panel, "VereinListing");
    QVERIFY(clubs);
    clubs->flushUpdates();
    clubs->remove(club);
}

// The score-sheet editor of a member of the club: its line of club names.
void sheetEditorClubs(Scene &scene, const QString &name)
{
    MeldeListeDB &db = scene.dbs.db;
    const int club = MeldeFixture::addClub(db, 1, name, QStringLiteral("BDR"));
    MeldeFixture::addPerson(db, 101, QStringLiteral("Anna"), QStringLiteral("Berg"), club);
    ACCompetitorData entry = MeldeFixture::sheet(QStringLiteral("Anna Berg"), 1, club, {101});
    const int id = db.insertACCompetitor(entry);
    QScopedPointer<ACSheetEdit> editor(openSheetEditor(&db, &scene.dbs.rules, id, false, false));
    QVERIFY(editor);
    auto *clubs = editor->findChild<QLabel *>(QStringLiteral("clubLabel"));
    QVERIFY(clubs);
    scene.prompts << Shown{clubs->text(), clubs->textFormat()};
}

} // namespace

Q_DECLARE_METATYPE(Trigger)

class TestNamesInMessages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void namesAreShownAsWritten_data();
    void namesAreShownAsWritten();

private:
    QScopedPointer<TestSupport::FixedClock> m_clock;
    QScopedPointer<ListFixture::Databases> m_dbs;
    QScopedPointer<TestSupport::ScriptedDialogs> m_dialogs;
};

void TestNamesInMessages::init()
{
    m_clock.reset(new TestSupport::FixedClock(today));
    m_dbs.reset(new ListFixture::Databases);
    QVERIFY(m_dbs->ok);
    m_dialogs.reset(new TestSupport::ScriptedDialogs);
}

void TestNamesInMessages::cleanup()
{
    m_dialogs.reset();
    m_dbs.reset();
    m_clock.reset();
}

void TestNamesInMessages::namesAreShownAsWritten_data()
{
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<QString>("name");

    const struct
    {
        const char *message;
        Trigger trigger;
    } messages[] = {
        {"import: duplicate question", duplicateQuestion},
        {"import: renamed team notice", renamedTeamNotice},
        {"import: faulty sheet box", faultySheetBox},
        {"similar clubs question", similarClubs},
        {"similar persons question", similarPersons},
        {"same club refusal", sameClub},
        {"selector delete question", selectorDeleteQuestion},
        {"panel: team number prompt", teamNumberPrompt},
        {"panel: export error", exportError},
        {"sheet editor: club names", sheetEditorClubs},
        {"club list: delete refusal", clubDeleteRefusal},
    };
    // A name may also look like the placeholders of the message it is put
    // into; it must never be taken for one.
    const QStringList names = {QStringLiteral("<img src=\"/some/picture.png\">"),
                               QStringLiteral("<b>Fett</b> & \"Co\""), QStringLiteral("RSV 100%1"),
                               QStringLiteral("%2 Club %1"), QStringLiteral("A &amp; B"), QStringLiteral("R&D")};
    for (const auto &message : messages) {
        for (const QString &name : names)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(message.message), name)))
                << message.trigger << name;
    }
    // A worksheet's name cannot hold a slash.
    QTest::newRow("CAHK: invalid worksheet") << Trigger(invalidWorksheet) << QStringLiteral("<img src=picture.png>");
}

void TestNamesInMessages::namesAreShownAsWritten()
{
    QFETCH(Trigger, trigger);
    QFETCH(QString, name);
    Scene scene{*m_dbs, *m_dialogs, {}};
    trigger(scene, name);

    QList<Shown> shown = scene.prompts;
    for (const DialogRequest &request : qAsConst(m_dialogs->requests))
        shown << Shown{request.text, Dialogs::formatOf(request)};
    int carrying = 0;
    for (const Shown &message : qAsConst(shown)) {
        QList<QUrl> requested;
        const QString text = displayed(message, &requested);
        QVERIFY2(requested.isEmpty(), qPrintable(message.text));
        // A name that went through the database is shown in its stored form.
        for (const QString &written : {name, sqlSafe(name)}) {
            if (!message.text.contains(written) && !message.text.contains(written.toHtmlEscaped()))
                continue;
            ++carrying;
            QVERIFY2(text.contains(written), qPrintable(message.text));
            break;
        }
    }
    QVERIFY(carrying > 0);
}

QTEST_MAIN(TestNamesInMessages)
#include "TestNamesInMessages.moc"
