// Export and import again over a database whose names carry what a
// spreadsheet cell, an ME5 row or a paste can bring: control characters,
// markup, "%1", quotes, semicolons, right-to-left text and texts of 10 kB.
// Every written file is well-formed XML (xmllint), every entry comes back
// into a fresh database, and each value equals the stored one except for
// what the file cannot carry: characters outside XML, and in the federation
// file the cut widths and the fields it leaves out.

#include "exchange/KurasXmlExporter.h"
#include "exchange/KurasXmlImport.h"
#include "exchange/MeldeImportEngine.h"
#include "exchange/XmlExporter.h"
#include "exchange/XmlImport.h"
#include "exchange/XmlText.h"
#include "exchange/XqzFile.h"
#include "ExportFixture.h"
#include "FederationFixture.h"
#include "ImportFixture.h"
#include "sheet/ACCompetitorSheet.h"

#include <QProcess>
#include <QtTest>

#include <memory>

using namespace ImportFixture;

namespace {

QString hostile()
{
    return QStringLiteral("<b>Fett</b> & %1 \"Zitat\"; ") + QChar(0x202B) + QStringLiteral("عربي")
           + QChar(0x202C) + QChar(0x07) + QStringLiteral("x") + QChar(0x01) + QChar(0x1B) + QStringLiteral("!");
}

QString tenKilobytes(const QString &seed)
{
    QString text;
    while (text.size() < 10 * 1024)
        text += seed + QLatin1Char(' ');
    return text.trimmed();
}

QString xmllintErrors(const QString &file)
{
    QProcess lint;
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    if (!lint.waitForFinished(30000))
        return QStringLiteral("xmllint did not finish");
    return lint.exitCode() == 0 ? QString() : QString::fromUtf8(lint.readAll()) + QStringLiteral("exit code");
}

class CountingEngine : public MeldeImportEngine
{
public:
    void importError(ACCompetitorSheet &sheet) override { refused << sheet.data.name; }
    QStringList refused;
};

struct Texts
{
    QStringList clubs;
    QStringList persons;
    QStringList teams;
    QStringList sheets;
};

// The texts of the records, sorted; a sheet with its points, figures and
// members' names.
Texts textsOf(MeldeListeDB &db)
{
    Texts texts;
    DalvoDBList<Club> clubs;
    if (!db.getVereine(clubs, nullptr, 0))
        texts.clubs << QStringLiteral("not read: ") + db.lastError();
    for (const Club &c : qAsConst(clubs))
        texts.clubs << c.Name + QLatin1Char('|') + c.Verband;
    DalvoDBList<Athlete> persons;
    if (!db.getAthletes(persons, nullptr, 0))
        texts.persons << QStringLiteral("not read: ") + db.lastError();
    QHash<int, QString> names;
    for (const Athlete &p : qAsConst(persons)) {
        names.insert(p.ID, p.Vorname + QLatin1Char(' ') + p.Nachname);
        texts.persons << names.value(p.ID) + QLatin1Char('|') + p.birthDate.toString(Qt::ISODate) + QLatin1Char('|')
                             + p.uciId;
    }
    DalvoDBList<ACTeamData> teams;
    if (!db.getTeams(teams, nullptr))
        texts.teams << QStringLiteral("not read: ") + db.lastError();
    for (const ACTeamData &t : qAsConst(teams))
        texts.teams << t.name + QLatin1Char('|') + t.email;
    for (const ACCompetitorData &s : storedSheets(db)) {
        QStringList members;
        for (int id : s.team.athletes)
            members << names.value(id);
        texts.sheets << QStringLiteral("%1|%2|%3").arg(s.name, QString::number(s.team.pbBest), QString::number(s.figures.checksum()))
                            + QLatin1Char('|') + members.join(QLatin1Char('+'));
    }
    for (QStringList *list : {&texts.clubs, &texts.persons, &texts.teams, &texts.sheets})
        list->sort();
    return texts;
}

QStringList carried(QStringList texts)
{
    for (QString &text : texts)
        text = xmlCarriedText(text);
    return texts;
}

// A value as the federation file carries it: cut to its width, without the
// characters XML cannot hold, its blanks simplified again on reading.
QString cutAndCarried(const QString &text, int width)
{
    return xmlCarriedText(text.left(width)).simplified();
}

// The persons' names, sorted; cut to width when it is not 0.
QStringList namesOf(MeldeListeDB &db, int width)
{
    DalvoDBList<Athlete> persons;
    QStringList names;
    if (!db.getAthletes(persons, nullptr, 0))
        names << QStringLiteral("not read: ") + db.lastError();
    for (const Athlete &p : qAsConst(persons)) {
        names << (width ? cutAndCarried(p.Vorname, width) + QLatin1Char('|') + cutAndCarried(p.Nachname, width)
                        : p.Vorname + QLatin1Char('|') + p.Nachname);
    }
    names.sort();
    return names;
}

} // namespace

class TestExportRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void ownFormat_data();
    void ownFormat();
    void federationFormat();

private:
    MeldeListeDB *importInto(MeldeImporter &reader, const QString &name);
    void exportWith(MeldeExporter &writer);

    TestSupport::TempDir m_dir;
    TestSupport::FixedClock m_clock{QDate(2022, 6, 1)};
    TestSupport::ScriptedDialogs m_dialogs;
    ReglementDB m_rules;
    MeldeListeDB m_a;
    Competition m_competition;
    QList<int> m_sheets;
    int m_club = 0;
    std::unique_ptr<MeldeListeDB> m_b;
    QStringList m_refused;
};

void TestExportRoundTrip::initTestCase()
{
    QVERIFY(SheetFixture::open(m_rules, m_dir, SheetFixture::variant(QStringLiteral("01.01.2022")),
                               QStringLiteral("Reglement.ldb")));
    QVERIFY(openFresh(m_a, m_dir, QStringLiteral("A.ldb")));
    m_club = FederationFixture::addClubWithContact(m_a, QStringLiteral("RSV ") + hostile(),
                                                   QStringLiteral("vera@example.org"), hostile());
    const int anna = FederationFixture::addAthlete(m_a, QStringLiteral("Anna") + QChar(0x07), hostile(), m_club,
                                                   QDate(2004, 3, 5), 2, QStringLiteral("10012345678"));
    const int bert = FederationFixture::addAthlete(m_a, tenKilobytes(QStringLiteral("Bert;")), QStringLiteral("Bauer"),
                                                   m_club, QDate(2003, 7, 1), 1, QStringLiteral("10087654321"));
    const int carl = FederationFixture::addAthlete(m_a, QStringLiteral("Carl"), QStringLiteral("\"%1\" <i>"),
                                                   m_club, QDate(2003, 11, 20), 1, QStringLiteral("10011112222"));
    ACTeamData pair = MeldeFixture::team(tenKilobytes(hostile()), 2, {bert, carl});
    pair.email = QStringLiteral("paar@example.org");
    const int pairId = m_a.insertTeam(pair);
    m_sheets << ExportFixture::addEntry(m_a, m_rules, hostile(), 1, m_club, {anna}, SheetFixture::run(1020, 8));
    m_sheets << ExportFixture::addEntry(m_a, m_rules, tenKilobytes(QStringLiteral("Paar ") + hostile()), 2, m_club,
                                        {bert, carl},
                                        SheetFixture::run(2020, 4) + QLatin1Char(' ') + SheetFixture::run(2270, 8),
                                        pairId);
    QVERIFY(!m_sheets.contains(-1));
    m_competition.Name = QStringLiteral("Pokal ") + hostile();
    m_competition.Ort = QStringLiteral("Hof ") + hostile();
    m_competition.Datum = QDate(2022, 6, 12);
}

void TestExportRoundTrip::cleanup()
{
    DalvoProps::instance()->setDB(nullptr);
    m_b.reset();
}

void TestExportRoundTrip::exportWith(MeldeExporter &writer)
{
    DalvoProps::instance()->setDB(&m_a);
    ACCompetitorSheet sheet(&m_a, &m_rules, m_competition);
    for (int id : qAsConst(m_sheets)) {
        QCOMPARE(sheet.loadCompetitor(id), ACCompetitorSheet::Load::Loaded);
        QVERIFY2(writer.addStarter(sheet), qPrintable(writer.error));
    }
    QVERIFY2(writer.finish(), qPrintable(writer.error));
}

MeldeListeDB *TestExportRoundTrip::importInto(MeldeImporter &reader, const QString &name)
{
    m_b = std::make_unique<MeldeListeDB>();
    if (!openFresh(*m_b, m_dir, name))
        return nullptr;
    CountingEngine engine;
    if (!engine.importSheets(&reader, m_b.get(), &m_rules))
        qWarning().noquote() << "import failed:" << engine.error << reader.error;
    m_refused = engine.refused;
    return m_b.get();
}

void TestExportRoundTrip::ownFormat_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::newRow("xml") << false;
    QTest::newRow("xqz") << true;
}

void TestExportRoundTrip::ownFormat()
{
    QFETCH(bool, compressed);
    const QString file = m_dir.path(compressed ? QStringLiteral("feindlich.xqz") : QStringLiteral("feindlich.xml"));
    {
        XmlExporter writer(file, m_sheets.size(), m_club, compressed);
        exportWith(writer);
    }
    if (compressed) {
        const QString plain = m_dir.path(QStringLiteral("ausgepackt.xml"));
        QFile container(file);
        QVERIFY(container.open(QIODevice::ReadOnly));
        QFile unpacked(plain);
        QVERIFY(unpacked.open(QIODevice::WriteOnly));
        QVERIFY(unpacked.write(uncompressText(container.readAll())) > 0 && unpacked.flush());
        QCOMPARE(xmllintErrors(plain), QString());
    } else {
        QCOMPARE(xmllintErrors(file), QString());
    }

    XmlImport reader(file);
    MeldeListeDB *b = importInto(reader, QStringLiteral("B.ldb"));
    QVERIFY(b);
    QCOMPARE(m_refused, QStringList());
    const Texts before = textsOf(m_a);
    const Texts after = textsOf(*b);
    QCOMPARE(after.sheets.size(), m_sheets.size());
    QCOMPARE(after.clubs, carried(before.clubs));
    QCOMPARE(after.persons, carried(before.persons));
    QCOMPARE(after.teams, carried(before.teams));
    QCOMPARE(after.sheets, carried(before.sheets));
}

// The federation file cuts names to its widths and carries no teams; the
// rest comes back as it was stored.
void TestExportRoundTrip::federationFormat()
{
    const QString file = m_dir.path(QStringLiteral("feindlich-bdr.xml"));
    {
        KurasXmlExporter writer(file, m_sheets.size(), m_club);
        exportWith(writer);
    }
    QCOMPARE(xmllintErrors(file), QString());

    KurasXmlImport reader(file);
    MeldeListeDB *b = importInto(reader, QStringLiteral("C.ldb"));
    QVERIFY(b);
    QCOMPARE(m_refused, QStringList());
    const DalvoDBList<ACCompetitorData> before = storedSheets(m_a);
    const DalvoDBList<ACCompetitorData> after = storedSheets(*b);
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        QCOMPARE(after.at(i).name, cutAndCarried(before.at(i).name, 70));
        QCOMPARE(after.at(i).team.pbBest, before.at(i).team.pbBest);
        QCOMPARE(after.at(i).figures.checksum(), before.at(i).figures.checksum());
        QCOMPARE(after.at(i).team.athletes.size(), before.at(i).team.athletes.size());
    }
    QCOMPARE(namesOf(*b, 0), namesOf(m_a, 30));
    DalvoDBList<Club> clubs;
    QVERIFY(b->getVereine(clubs, nullptr, 0));
    QCOMPARE(clubs.size(), 1);
    Club stored;
    QVERIFY(m_a.getVerein(stored, m_club));
    QCOMPARE(clubs.first().Name, cutAndCarried(stored.Name, 40));
}

QTEST_MAIN(TestExportRoundTrip)
#include "TestExportRoundTrip.moc"
