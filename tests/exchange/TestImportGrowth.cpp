// An import's work grows with its entries, not with the entries already
// stored: the work is counted, not timed, so that the check holds on any
// machine and at sizes a test can afford. The database's steps of every
// statement the import runs are counted (the runner's count of the rows its
// statements visit); a lookup that passes over every stored sheet for each
// entry shows as work that grows with the square of the entries.

#include "exchange/FileFormat.h"
#include "exchange/MeldeImportDialog.h"
#include "files/LongWork.h"
#include "ImportFixture.h"
#include "SheetFixture.h"
#include "TestSupport.h"
#include "XmlFixture.h"

#include <QtTest>

#include <cstdio>

namespace {

QString figure(int position, const QString &number)
{
    return QStringLiteral("<Uebung><LaufendeNummer>%1</LaufendeNummer><Uebungsnummer>%2</Uebungsnummer></Uebung>")
        .arg(position)
        .arg(number);
}

// Two figures on two wheels, then eight on one, as a pair's program needs.
QString pairProgram()
{
    QString program;
    for (int p = 0; p < 10; ++p)
        program += figure(p + 1, p < 2 ? QStringLiteral("20%1a").arg(20 + p) : QStringLiteral("22%1a").arg(68 + p));
    return program;
}

// Every fifth entry is a pair with a team of its own (named, with an e-mail
// address, so that the import stores it); the others are singles. One club
// to every ten entries.
QByteArray fileWithTeams(int entries)
{
    QStringList starters;
    for (int i = 0; i < entries; ++i) {
        const QString club = QStringLiteral("RSV %1").arg(i / 10);
        const QString name = QStringLiteral("Anna%1 Adler%1").arg(i);
        QString starter;
        if (i % 5 == 4) {
            starter = QStringLiteral("<Starter><Kopfdaten><Disziplin>2er Kunstradfahren Frauen</Disziplin><AK>S</AK>"
                                     "<Geschlecht>w</Geschlecht><SKName>Paar %1</SKName><Verein>%2</Verein>"
                                     "<Verband>BDR</Verband><TeamName>Paar %1</TeamName>"
                                     "<TeamMail>paar%1@example.org</TeamMail>%3%4</Kopfdaten><Skarol>%5"
                                     "<Aufgestellt>8,00</Aufgestellt><Pruefsumme>0</Pruefsumme></Skarol></Starter>")
                          .arg(QString::number(i), club,
                               XmlFixture::athlete(QStringLiteral("Anna%1").arg(i), QStringLiteral("Adler%1").arg(i), club),
                               XmlFixture::athlete(QStringLiteral("Berta%1").arg(i), QStringLiteral("Adler%1").arg(i), club),
                               pairProgram());
        } else {
            starter = XmlFixture::starter(name, QStringLiteral("1:1020a 2:1021a 3:1022a 4:1023a 5:1024a 6:1025a"));
            starter.replace(QStringLiteral("RSV Alpha"), club);
        }
        starters << starter;
    }
    // Every person with a licence of her own: the import stores her
    // without asking.
    const QString empty = QStringLiteral("<Lizenznummer/>");
    qint64 licence = 10000000000LL;
    for (QString &starter : starters) {
        for (int at = starter.indexOf(empty); at >= 0; at = starter.indexOf(empty, at))
            starter.replace(at, empty.size(), QStringLiteral("<Lizenznummer>%1</Lizenznummer>").arg(licence++));
    }
    return XmlFixture::document(starters, QString(), QStringLiteral("<Reglement>01.01.2022</Reglement>"));
}

} // namespace

class TestImportGrowth : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void importWithTeamsGrowsLinearly();

private:
    // The instructions an import of that many entries runs, and the sheets
    // it stored.
    qint64 importWork(int entries, int *stored);

    TestSupport::TempDir m_dir;
    TestSupport::FixedClock m_clock{QDate(2022, 6, 1)};
    ReglementDB m_rules;
};

void TestImportGrowth::initTestCase()
{
    // The import logs every record it stores.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    });
    QVERIFY(SheetFixture::open(m_rules, m_dir, SheetFixture::variant(QStringLiteral("01.01.2022")),
                               QStringLiteral("Reglement.ldb")));
}

qint64 TestImportGrowth::importWork(int entries, int *stored)
{
    TestSupport::ScriptedDialogs dialogs;
    const QString file = m_dir.path(QStringLiteral("meldung%1.xml").arg(entries));
    if (!XmlFixture::save(file, fileWithTeams(entries)))
        return -1;
    MeldeListeDB db;
    if (!ImportFixture::openFresh(db, m_dir, QStringLiteral("import%1.ldb").arg(entries)))
        return -1;
    MeldeImportDialog import(false);
    LongWork::resetCounters();
    const bool imported = import.importFile(file, FormatXmlAny, &db, &m_rules);
    const qint64 work = LongWork::counters().visited;
    *stored = ImportFixture::rowCount(db, "starter");
    if (!imported)
        qWarning("import failed: %s", qPrintable(dialogs.lastText()));
    DalvoProps::instance()->setDB(nullptr);
    return work;
}

// Four times the entries take four times the work (the count is exact: the
// import is deterministic); a tenth more is allowed for deeper trees of
// larger tables. A team's stored sheets looked up without their index (by
// checksum alone, that is among all pairs' sheets) already make it 4.74 at
// these sizes, and more the larger the file.
void TestImportGrowth::importWithTeamsGrowsLinearly()
{
    const int smaller = 500;
    const int larger = 4 * smaller;
    int storedSmaller = 0;
    int storedLarger = 0;
    const qint64 small = importWork(smaller, &storedSmaller);
    const qint64 large = importWork(larger, &storedLarger);
    QCOMPARE(storedSmaller, smaller);
    QCOMPARE(storedLarger, larger);
    const double growth = double(large) / double(small);
    qInfo("%d entries: %lld, %d entries: %lld database steps, growth %.2f", smaller, small, larger, large, growth);
    QVERIFY2(growth <= 4.0 * 1.1, qPrintable(QString::number(growth)));
}

QTEST_MAIN(TestImportGrowth)
#include "TestImportGrowth.moc"
