// The printed forms in German and in English: every header and label of the
// competition sheet, the training sheet and the entry form reads whole in the
// PDF, none cut to its cell, and no text is printed smaller than 7 pt. A text
// wider than its cell used to be cut on both sides ("ear of birt"), one of
// two lines in a row of one at top and bottom; then such texts were shrunk
// to 5 or 6 pt beside wide empty cells. English texts are longer than the
// German ones the cells were made for.

#include "db/AddressDB.h"
#include "sheet/ACCompetitorSheet.h"
#include "sheet/MeldePrint.h"
#include "sheet/Skarol.h"
#include "PdfTools.h"
#include "PrintFixture.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>
#include <QtTest>

#include <algorithm>

using namespace PrintFixture;

namespace {

enum Form { CompetitionSheet, TrainingSheet, EntryForm };

QList<int> sheetLabels(Form form)
{
    if (form == TrainingSheet)
        return {17, 18, 19, 20, 22, 23, 37, 38, 39};
    return {3,  4,  5,  6,  7,  8,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
            25, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 40, 41, 42};
}

// What the form prints as headers and labels, one printed line each.
QStringList printedLabels(Form form)
{
    QStringList texts;
    if (form == EntryForm) {
        texts << MeldePrint::tr("Meldebogen für Kunstradwettbewerbe")
              << Skarol::labelText(11).remove(QLatin1Char(':')) + QStringLiteral(" / ") + Skarol::labelText(10)
              << Skarol::labelText(12)
              << Skarol::labelText(12).remove(QLatin1Char(':')) + QLatin1Char(' ') + Skarol::labelText(13)
              << Skarol::labelText(14) << Skarol::labelText(17) << Skarol::labelText(15) << AddressDB::fieldLabel(8)
              << Skarol::labelText(4) << AddressDB::fieldLabel(15) << MeldePrint::tr("eingr.\nPunkte")
              << MeldePrint::tr("Verantwortlich für diese Meldung:") << AddressDB::fieldLabel(5)
              << AddressDB::fieldLabel(6) << AddressDB::fieldLabel(7);
    } else {
        texts << Skarol::labelText(form == TrainingSheet ? 1 : 0).toUpper();
        for (int id : sheetLabels(form))
            texts << Skarol::labelText(id);
        if (form == CompetitionSheet)
            texts << AddressDB::fieldLabel(15);
    }
    QStringList lines;
    for (const QString &text : qAsConst(texts))
        lines += text.split(QLatin1Char('\n'));
    return lines;
}

// The text with single blanks and without the ligatures the PDF may set
// ("Diﬃculty").
QString plain(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC)
        .replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "))
        .trimmed();
}

// The height of a word's box per point of its font: the font's ascent and
// descent, measured at the resolution of the printer, where rounding to
// whole pixels does not count.
double boxHeightPerPoint()
{
    constexpr int dpi = 1200;
    QImage probe(1, 1, QImage::Format_RGB32);
    const int dotsPerMetre = qRound(dpi / 0.0254);
    probe.setDotsPerMeterX(dotsPerMetre);
    probe.setDotsPerMeterY(dotsPerMetre);
    const QFontMetricsF metrics(testFont(), &probe);
    return (metrics.ascent() + metrics.descent()) / (testFont().pointSizeF() * dpi / 72);
}

} // namespace

class TestPrintedHeaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void headersWhole_data();
    void headersWhole();

private:
    bool printPdf(Form form, const QString &file);

    Data m_data;
    QTranslator m_english;
    TestSupport::FixedClock m_clock{QDate(2024, 5, 20)};
    TestSupport::ScriptedDialogs m_dialogs;
};

void TestPrintedHeaders::initTestCase()
{
    QVERIFY(m_data.open());
    QVERIFY(m_english.load(TestSupport::binaryPath(QStringLiteral("src/app/GB/Tessro.qm"))));
}

void TestPrintedHeaders::cleanup()
{
    QCoreApplication::removeTranslator(&m_english);
}

bool TestPrintedHeaders::printPdf(Form form, const QString &file)
{
    DalvoDBList<ACCompetitorData> entries;
    entries << m_data.entry(2, 2, 2008, QStringLiteral("Paar"), QStringLiteral("1101a 1102a"));
    const auto orientation = form == TrainingSheet ? QPageLayout::Landscape : QPageLayout::Portrait;
    return PrintFixture::printPdf(file, orientation, [&](QPainter *painter) {
        int page = 0;
        if (form == EntryForm) {
            MeldePrint entryForm(&m_data.db, &m_data.rules, m_data.competition, &entries, m_data.clubA);
            entryForm.print(painter, &page);
        } else {
            ACCompetitorSheet sheet(&m_data.db, &m_data.rules, m_data.competition);
            sheet.setCompetitor(entries.first());
            if (!sheet.print(painter, &page))
                return false;
        }
        return page == 1;
    });
}

void TestPrintedHeaders::headersWhole_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("english");
    const struct
    {
        const char *name;
        Form form;
    } forms[] = {{"competition sheet", CompetitionSheet}, {"training sheet", TrainingSheet}, {"entry form", EntryForm}};
    for (const auto &entry : forms) {
        QTest::newRow(qPrintable(QStringLiteral("%1, German").arg(QLatin1String(entry.name)))) << int(entry.form)
                                                                                             << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, English").arg(QLatin1String(entry.name)))) << int(entry.form)
                                                                                              << true;
    }
}

void TestPrintedHeaders::headersWhole()
{
    QFETCH(int, form);
    QFETCH(bool, english);
    if (english) {
        QVERIFY(QCoreApplication::installTranslator(&m_english));
        QCOMPARE(AddressDB::fieldLabel(15), QStringLiteral("Year of birth"));
    }
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("\\W+")),
                                                                               QStringLiteral("-"));
    const QString pdf = artifactPath(QStringLiteral("headers-%1.pdf").arg(name));
    QVERIFY(printPdf(Form(form), pdf));
    const QString text = plain(PdfTools::text(pdf));
    QVERIFY(!text.isEmpty());
    const QList<PdfTools::Word> words = PdfTools::words(pdf);
    QSet<QString> printedWords;
    for (const PdfTools::Word &word : words)
        printedWords << plain(word.text);
    // A label that its column wraps is whole when all its words are there.
    QStringList cut;
    for (const QString &label : printedLabels(Form(form))) {
        if (text.contains(plain(label)))
            continue;
        const QStringList parts = plain(label).split(QLatin1Char(' '));
        if (std::any_of(parts.begin(), parts.end(), [&](const QString &part) { return !printedWords.contains(part); }))
            cut << label;
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));

    const double perPoint = boxHeightPerPoint();
    QStringList small;
    for (const PdfTools::Word &word : words) {
        const double size = word.box.height() / perPoint;
        // The forms print whole point sizes; the box tells 7 from 6 pt
        // well within its few percent of measuring error.
        if (size < 6.5)
            small << QStringLiteral("%1 (%2 pt)").arg(word.text, QString::number(size, 'f', 1));
    }
    QVERIFY2(small.isEmpty(), qPrintable(small.join(QStringLiteral(" | "))));
    // The text layer holds a text whole even where its cell cuts it for
    // the eye; a cut text shows as a clipping path.
    QCOMPARE(PdfTools::clipPaths(pdf), 0);
}

QTEST_MAIN(TestPrintedHeaders)
#include "TestPrintedHeaders.moc"
