// The print table's geometry on a recording device: column widths and spans,
// cells cut at the bottom of the area, skipped columns, which border widths
// win, fills, and texts made smaller to fit their cells.

#include "print/PrintTable.h"
#include "RecordingPaintDevice.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtTest>

namespace {

const int none[4] = {-1, -1, -1, -1};
const int noLines[4] = {0, 0, 0, 0};

QVector<int> fromText(const QString &text)
{
    QVector<int> values;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        values << word.toInt();
    return values;
}

} // namespace

class TestPrintTable : public QObject
{
    Q_OBJECT

private slots:
    void cells_data();
    void cells();
    void borders_data();
    void borders();
    void fill_data();
    void fill();
    void setColumnsReplacesGrid();
    void textFitsItsCell_data();
    void textFitsItsCell();
};

// Columns are percentages of the area; cells are placed by span and cut at
// the bottom of the area. Each row: the columns, the spans of the cells of
// one row (all one line high unless "rows" says more), and the expected cell
// rectangles as "x y w h", "-" for a cell that is not drawn.
void TestPrintTable::cells_data()
{
    QTest::addColumn<QString>("percents");
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<double>("rowOffset");
    QTest::addColumn<QString>("spans");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("expected");

    const QRectF area(0, 0, 500, 400);
    QTest::newRow("widths 10 20 70, span 2 covers the rest")
        << "10 20 70" << area << 0.0 << "1 2" << 1 << QStringList{"0 0 50 40", "50 0 450 40"};
    QTest::newRow("span past the last column")
        << "10 20 70" << area << 0.0 << "2 3" << 1 << QStringList{"0 0 150 40", "150 0 350 40"};
    QTest::newRow("area offset, percentages below 100")
        << "10 10" << QRectF(100, 50, 200, 400) << 0.0 << "1 1" << 1 << QStringList{"100 50 20 40", "120 50 20 40"};
    QTest::newRow("column of 0 % is skipped") << "10 0 20" << area << 0.0 << "1 1 1" << 1
                                              << QStringList{"0 0 50 40", "-", "50 0 100 40"};
    QTest::newRow("span 0 draws nothing and takes no column")
        << "10 20" << area << 0.0 << "0 1" << 1 << QStringList{"-", "0 0 50 40"};
    QTest::newRow("row 30 above the bottom is cut") << "50 50" << area << 370.0 << "1 1" << 1
                                                    << QStringList{"0 370 250 30", "250 370 250 30"};
    QTest::newRow("row below the bottom is not drawn") << "50 50" << area << 400.0 << "1" << 1 << QStringList{"-"};
    QTest::newRow("cell two rows high") << "50 50" << area << 0.0 << "1" << 2 << QStringList{"0 0 250 80"};
    QTest::newRow("two rows high, cut at the bottom") << "50 50" << area << 350.0 << "1" << 2
                                                      << QStringList{"0 350 250 50"};
}

void TestPrintTable::cells()
{
    QFETCH(QString, percents);
    QFETCH(QRectF, area);
    QFETCH(double, rowOffset);
    QFETCH(QString, spans);
    QFETCH(int, rows);
    QFETCH(QStringList, expected);

    QVector<double> grid;
    for (int p : fromText(percents))
        grid << p;
    RecordingPaintDevice device(1000, 1000, 300);
    QPainter painter(&device);
    PrintTable table(&painter, area, grid, none);
    if (rowOffset > 0) {
        table.newRow(rowOffset);
        table.drawCell(QString(), Qt::AlignLeft, 0, 1, none);
    }
    table.newRow(40);
    QStringList cells;
    for (int span : fromText(spans)) {
        QRectF out(-1, -1, -1, -1);
        table.drawCell(QStringLiteral("x"), Qt::AlignLeft, span, rows, none, QBrush(), &out);
        cells << (out.width() < 0 ? QStringLiteral("-")
                                  : QStringLiteral("%1 %2 %3 %4").arg(out.x()).arg(out.y()).arg(out.width()).arg(
                                      out.height()));
    }
    QCOMPARE(cells, expected);
    QCOMPARE(device.texts.size(), expected.size() - expected.count(QStringLiteral("-")));
}

// Cell borders win when all four are set, else the table's when all four of
// those are; lines run between truncated corners, left, top, right, bottom.
void TestPrintTable::borders_data()
{
    QTest::addColumn<QString>("cellBorders");
    QTest::addColumn<QString>("tableBorders");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("table borders for an unset cell")
        << "-1 -1 -1 -1" << "0 2 0 0" << QStringList{"10 20 110 20 w2"};
    QTest::newRow("half-set cell and half-set table: none") << "1 1 1 -1" << "-1 1 1 1" << QStringList{};
    QTest::newRow("cell borders win over the table's")
        << "3 0 0 1" << "2 2 2 2" << QStringList{"10 20 10 50 w3", "10 50 110 50 w1"};
    QTest::newRow("all four edges in order") << "1 2 3 4" << "-1 -1 -1 -1"
                                             << QStringList{"10 20 10 50 w1", "10 20 110 20 w2", "110 20 110 50 w3",
                                                            "10 50 110 50 w4"};
    QTest::newRow("zero cell borders suppress the table's") << "0 0 0 0" << "1 1 1 1" << QStringList{};
}

void TestPrintTable::borders()
{
    QFETCH(QString, cellBorders);
    QFETCH(QString, tableBorders);
    QFETCH(QStringList, lines);

    const QVector<int> cell = fromText(cellBorders);
    const QVector<int> defaults = fromText(tableBorders);
    RecordingPaintDevice device(1000, 1000, 300);
    QPainter painter(&device);
    QPen pen(Qt::black);
    pen.setWidth(7);
    painter.setPen(pen);
    const double half = 100;
    // Fractional corners show the truncation: (10.6, 20.9) to (110.6, 50.9)
    // becomes (10, 20) to (110, 50).
    PrintTable table(&painter, QRectF(10.6, 20.9, 100, 200), &half, 1, defaults.constData());
    table.newRow(30);
    table.drawCell(QString(), Qt::AlignLeft, 1, 1, cell.constData());

    QStringList drawn;
    for (const RecordingPaintDevice::Line &line : device.lines)
        drawn << QStringLiteral("%1 %2 %3 %4 w%5")
                     .arg(line.line.x1())
                     .arg(line.line.y1())
                     .arg(line.line.x2())
                     .arg(line.line.y2())
                     .arg(line.width);
    QCOMPARE(drawn, lines);
    QCOMPARE(painter.pen().width(), 7);
}

void TestPrintTable::fill_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("fills");

    QTest::newRow("no brush leaves the background") << int(Qt::NoBrush) << 0;
    QTest::newRow("solid brush fills the cell") << int(Qt::SolidPattern) << 1;
}

void TestPrintTable::fill()
{
    QFETCH(int, style);
    QFETCH(int, fills);

    RecordingPaintDevice device(1000, 1000, 300);
    QPainter painter(&device);
    const double full = 100;
    PrintTable table(&painter, QRectF(0, 0, 200, 100), &full, 1, noLines);
    table.newRow(50);
    table.drawCell(QStringLiteral("x"), Qt::AlignLeft, 1, 1, none, QBrush(Qt::gray, Qt::BrushStyle(style)));
    QCOMPARE(device.rects.size(), fills);
    if (fills)
        QCOMPARE(device.rects.first().rect, QRectF(0, 0, 200, 50));
}

void TestPrintTable::setColumnsReplacesGrid()
{
    RecordingPaintDevice device(1000, 1000, 300);
    QPainter painter(&device);
    PrintTable table(&painter, QRectF(0, 0, 400, 100), none);
    const double first[2] = {50, 50};
    table.setColumns(first, 2);
    const QVector<double> second{25, 25, 25, 25};
    table.setColumns(second);
    QCOMPARE(table.widths(), (QVector<double>{100, 100, 100, 100}));
}

// A text too wide or too high for its cell is drawn smaller, two points at
// first and then a point at a time, until it fits; the painter's font stays.
void TestPrintTable::textFitsItsCell_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("cellWidth");
    QTest::addColumn<double>("expected"); // point size; 0: the largest that fits, below 8

    QTest::newRow("fits") << "Jahrgang" << 300.0 << 10.0;
    QTest::newRow("a little too wide: the small size")
        << "Year of birth" << 0.0 << 8.0; // width: between the 8 pt and the 10 pt text
    QTest::newRow("much too wide") << "Year of birth" << 150.0 << 0.0;
    QTest::newRow("two lines too high") << "Lfd.\nNr." << 300.0 << 0.0;
}

void TestPrintTable::textFitsItsCell()
{
    QFETCH(QString, text);
    QFETCH(double, cellWidth);
    QFETCH(double, expected);

    RecordingPaintDevice device(2000, 1000, 300);
    QPainter painter(&device);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    painter.setFont(font);
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter;
    auto needed = [&](double size) {
        QFont sized = font;
        sized.setPointSizeF(size);
        return QFontMetricsF(sized, &device).boundingRect(QRectF(0, 0, 1, 1), flags, text).size();
    };
    const double rowHeight = 1.2 * QFontMetricsF(font, &device).height();
    if (cellWidth == 0)
        cellWidth = (needed(8).width() + needed(10).width()) / 2;
    auto fits = [&](double size) {
        return needed(size).width() <= cellWidth && needed(size).height() <= rowHeight;
    };
    const double full = 100;
    PrintTable table(&painter, QRectF(0, 0, cellWidth, 500), &full, 1, noLines);
    table.newRow(rowHeight);
    table.drawCell(text, flags, 1, 1, none);

    QVERIFY(!device.texts.isEmpty());
    const double drawn = device.texts.first().pointSize;
    if (expected > 0) {
        QCOMPARE(drawn, expected);
    } else {
        QVERIFY(drawn < 8);
        QVERIFY(fits(drawn));
        QVERIFY(!fits(drawn + 1));
    }
    QCOMPARE(painter.font().pointSize(), 10);
}

QTEST_MAIN(TestPrintTable)
#include "TestPrintTable.moc"
