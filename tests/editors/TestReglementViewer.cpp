// The figure search on the test rulebook: the window's number prefix and
// discipline, the pane's text and points range and its hiding of figures or
// figure groups already on the sheet, the list's rows, the figure reported
// on a press and what a drag of a row carries.

#include "editors/ReglementViewer.h"
#include "editors/UebungViewer.h"
#include "EditorFixture.h"
#include "widgets/DisziplinArtSelector.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

// Searches the test rulebook through both forms of the viewer: the window, built on the rulebook
// alone, and the pane, built on a competitor's sheet and a discipline selector. The window fills
// its list on opening, the pane stays empty until suchen() runs. Tests set the input fields, run
// the search and compare the figure numbers in the first column, order included. The databases are
// opened once in initTestCase() and shared by the tests, so a test that changed them would affect
// those after it.
class TestReglementViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowSearch_data();
    void windowSearch();
    void disciplineChangeSearchesAgain();
    void paneFilters_data();
    void paneFilters();
    void pointsColumn();
    void pressReportsFigure();
    void dragCarriesNumber();
    void closedRulebookKeepsList();

private:
    static QStringList numbers(const UebungViewer *list);

    std::unique_ptr<EditorFixture::SheetDatabases> m_data;
};

void TestReglementViewer::initTestCase()
{
    m_data.reset(new EditorFixture::SheetDatabases);
    QVERIFY(m_data->ok);
}

// Gives the first column from top to bottom, so the expected lists have to name the figures in the
// order shown.
QStringList TestReglementViewer::numbers(const UebungViewer *list)
{
    QStringList out;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        out << list->topLevelItem(row)->text(0);
    return out;
}

void TestReglementViewer::windowSearch_data()
{
    QTest::addColumn<int>("discipline");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // Figures numbered 11xx belong to discipline 2 as well, so the discipline cannot be told from
    // the first digit.
    QTest::newRow("prefix 11 in discipline 2")
        << 2 << "11" << "" << QStringList{"1101a", "1101b", "1102a", "1105a", "1145ba", "1150a"};
    // An empty prefix and an empty text set no limit; the discipline alone decides.
    QTest::newRow("discipline 4") << 4 << "" << "" << QStringList{"4001a", "4002a", "4101a"};
    QTest::newRow("text in discipline 1") << 1 << "" << "Steiger" << QStringList{"1101a", "1101b", "1102a"};
}

void TestReglementViewer::windowSearch()
{
    QFETCH(int, discipline);
    QFETCH(QString, prefix);
    QFETCH(QString, text);
    ReglementViewer window(nullptr, &m_data->rules);
    window.disciplineSelector->setDiszi(discipline);
    window.numberEdit->setText(prefix);
    window.textEdit->setText(text);
    window.suchen();
    QTEST(numbers(window.figureList), "expected");
}

void TestReglementViewer::disciplineChangeSearchesAgain()
{
    ReglementViewer window(nullptr, &m_data->rules);
    // No search has been started here: the constructor has already run one.
    QCOMPARE(window.figureList->topLevelItem(0)->text(0), QStringLiteral("1001a"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tessro2008-Qt (Reglement - Suche)"));
    // Changing the selector must search by itself, which is why suchen() is not called before the
    // next check.
    window.disciplineSelector->setDiszi(7);
    QCOMPARE(numbers(window.figureList), (QStringList{"7001a", "7002a"}));
}

void TestReglementViewer::paneFilters_data()
{
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<bool>("figures");
    QTest::addColumn<bool>("groups");
    QTest::addColumn<QStringList>("expected");

    const QStringList steiger{"1101a", "1101b", "1102a"};
    QTest::newRow("nothing hidden") << "" << "" << false << false << steiger;
    // The sheet holds 1101a. Hiding figures drops that number alone, while hiding groups in the
    // next row drops 1101b too, as both share 1101.
    QTest::newRow("figure hidden") << "" << "" << true << false << QStringList{"1101b", "1102a"};
    QTest::newRow("group hidden") << "" << "" << false << true << QStringList{"1102a"};
    // 1101a passes both "at least 1,5" and "at most 1,5", so it is worth exactly 1.5 and both
    // limits are inclusive. The rows also show 1101b below and 1102a above it.
    QTest::newRow("at least 1,5") << "1,5" << "" << false << false << QStringList{"1101a", "1102a"};
    // A decimal point must give the same result as the comma in the row before.
    QTest::newRow("at least 1.5") << "1.5" << "" << false << false << QStringList{"1101a", "1102a"};
    QTest::newRow("at most 1,5") << "" << "1,5" << false << false << QStringList{"1101a", "1101b"};
    QTest::newRow("closed range") << "1" << "1,6" << false << false << QStringList{"1101a"};
}

void TestReglementViewer::paneFilters()
{
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(bool, figures);
    QFETCH(bool, groups);
    ACCompetitorSheet sheet(&m_data->db, &m_data->rules, Competition());
    ACCompetitorData entry;
    entry.setFigure(0, QStringLiteral("1101a"));
    sheet.setCompetitor(entry);
    // The pane gets the sheet and this selector by address. Both are declared before it and so are
    // destroyed after it.
    DisziplinArtSelector selector(nullptr, m_data->rules.getDisziplinen(), 1, true);
    ReglementViewer pane(nullptr, &sheet, &selector);
    QCOMPARE(pane.figureList->topLevelItemCount(), 0);

    pane.textEdit->setText(QStringLiteral("Steiger"));
    pane.minPointsEdit->setText(minimum);
    pane.maxPointsEdit->setText(maximum);
    pane.notOnSheetBox->setChecked(figures);
    pane.groupNotOnSheetBox->setChecked(groups);
    pane.suchen();
    QTEST(numbers(pane.figureList), "expected");
}

void TestReglementViewer::pointsColumn()
{
    UebungViewer list(nullptr, true);
    ACFigureList figures;
    ACFigure small;
    small.number = FigureNumber(QStringLiteral("1101b"));
    small.text = QStringLiteral("klein");
    small.points = 0.5;
    // Copied from the first figure, so only the number and the points differ.
    ACFigure large = small;
    large.number = FigureNumber(QStringLiteral("1102a"));
    large.points = 12.3;
    list.ListChanged(figures << small << large);
    // Points take five characters with two decimals: 0.5 is padded to " 0.50", while 12.3 fills
    // the width as "12.30".
    QCOMPARE(list.topLevelItem(0)->text(2), QStringLiteral(" 0.50"));
    QCOMPARE(list.topLevelItem(1)->text(2), QStringLiteral("12.30"));
    // An empty list has to remove the old rows, not leave them standing.
    list.ListChanged({});
    QCOMPARE(list.topLevelItemCount(), 0);
}

void TestReglementViewer::pressReportsFigure()
{
    ReglementViewer window(nullptr, &m_data->rules);
    QSignalSpy reported(window.figureList, &UebungViewer::uebungSelected);
    window.resize(800, 700);
    // The list needs its layout before visualRect() can give a usable place to press.
    window.show();
    QTreeWidgetItem *row = window.figureList->topLevelItem(1);
    // The press goes to the text column, yet the number from column 0 of that row must be
    // reported.
    const QModelIndex textCell = window.figureList->model()->index(1, 1);
    // Mouse events of an item view go to its viewport, and visualRect() is in viewport
    // coordinates. The button is not released: the press alone must report.
    QTest::mousePress(window.figureList->viewport(), Qt::LeftButton, Qt::NoModifier,
                      window.figureList->visualRect(textCell).center());
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.first().first().toString(), row->text(0));
}

void TestReglementViewer::dragCarriesNumber()
{
    ReglementViewer window(nullptr, &m_data->rules);
    window.show();
    QTreeWidgetItem *row = window.figureList->topLevelItem(0);
    // The caller owns the new object, so the scoped pointer deletes it. Data and picture are
    // fetched directly, without starting a drag, which would wait for the mouse.
    QScopedPointer<QMimeData> mime(window.figureList->figureMimeData(row));
    QCOMPARE(mime->formats(), QStringList{QStringLiteral("text/plain")});
    QCOMPARE(mime->text(), QStringLiteral("1001a"));
    const QPixmap picture = window.figureList->dragPixmap(row);
    // The picture covers the number and text columns; the points column is left out.
    QCOMPARE(picture.width(), window.figureList->columnWidth(0) + window.figureList->columnWidth(1));
    QCOMPARE(picture.height(), window.figureList->visualItemRect(row).height());
}

void TestReglementViewer::closedRulebookKeepsList()
{
    // Never opened, so the sheet has no rulebook to search. The selector still takes its
    // disciplines from the open one.
    ReglementDB closed;
    ACCompetitorSheet sheet(&m_data->db, &closed, Competition());
    DisziplinArtSelector selector(nullptr, m_data->rules.getDisziplinen(), 1, true);
    ReglementViewer pane(nullptr, &sheet, &selector);
    // A pane starts out empty, so one row is put in by hand; otherwise a kept list could not be
    // told from a cleared one.
    pane.figureList->ListChanged(ACFigureList() << ACFigure());
    pane.suchen();
    QCOMPARE(pane.figureList->topLevelItemCount(), 1);
}

QTEST_MAIN(TestReglementViewer)
#include "TestReglementViewer.moc"
