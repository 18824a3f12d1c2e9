// The printed score sheet: the competition sheet (header, figure table,
// summary) on a portrait page and the training sheet on a landscape page.
// Every line width is a multiple of the draw unit, every row height a
// fraction of its block, so the sheet looks the same at any resolution.

#include "sheet/ACCompetitorSheet.h"

#include "print/WholePdf.h"

#include "db/AddressDB.h"
#include "files/Clock.h"
#include "db/DalvoHelpers.h"
#include "db/ProgramLocale.h"
#include "print/DalvoPrint.h"
#include "print/PrintTable.h"
#include "rulebook/ReglementDB.h"
#include "sheet/Skarol.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace {

// Percent shares that add up to 100. Column 3 holds the figure text and is the one that gives up
// width when a label elsewhere needs more.
const double gridSheet[16] = {4, 7, 3, 20, 8, 8, 10, 9, 5, 5, 4, 5, 3, 3, 3, 3};
// The same 16 columns as gridSheet, because paintFigureTable draws with either grid. The zeros at
// 8 and from 10 on take those columns off the training sheet, while column 3 gets 41 instead of
// 20; the sum is still 100.
const double gridTraining[16] = {5, 9, 3, 41, 8, 8, 10, 9, 0, 7, 0, 0, 0, 0, 0, 0};
// The six columns of one run. They add up to 25, since paintMarks sets four runs side by side.
const double gridMarkGroup[6] = {4, 5, 4, 4, 4, 4};

constexpr int Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr int Centre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr int LeftTop = Qt::AlignLeft | Qt::AlignTop;
constexpr int CentreTop = Qt::AlignHCenter | Qt::AlignTop;
constexpr int RightTop = Qt::AlignRight | Qt::AlignTop;

// Border widths in draw units (left, top, right, bottom); -1 everywhere
// takes the table's default borders.
struct Edges
{
    int left, top, right, bottom;
};
constexpr Edges tableEdges{-1, -1, -1, -1};

// paintSummary prints these and headerAndSummaryLabels measures them, so a longer text here widens
// its columns without a further change.
const char *const legendTexts[4] = {"X x 0,2 =", "~ x 0,5 =", "| x 1,0 =", "O x 2,0 ="};

QString label(int id)
{
    return Skarol::labelText(id);
}

// The leading blank keeps left-aligned text off the cell's border. It takes up width, so a label
// drawn with it has to be measured with it too.
QString blankLabel(int id)
{
    return QLatin1Char(' ') + Skarol::labelText(id);
}

// Fonts and borders of one sheet page: every font is the painter's font at
// the start of the page with another size (and weight), every border a
// multiple of the draw unit.
class SheetPen
{
public:
    SheetPen(QPainter *painter, int unit) : painter(painter), base(painter->font()), unit(unit) {}

    void font(int size, bool bold = false)
    {
        // Size and weight are both set anew, so what an earlier block left in the painter's font,
        // such as the 18 points of a title, does not carry over even when base was copied from it.
        QFont font = base;
        font.setPointSize(size);
        font.setWeight(bold ? QFont::Bold : QFont::Normal);
        painter->setFont(font);
    }

    // The -1 is a marker and must not be scaled: with a unit of 4, an edge of 2 becomes 8, but -1
    // stays -1.
    int edges(int units) const { return units < 0 ? -1 : units * unit; }

    // Sets the font first, because drawCell is given none; the font stays set afterwards, and
    // later direct drawing on the painter uses it. With out given, the caller learns where the
    // cell lies, which paintFigureTable needs to write the checksum into a heading.
    void cell(PrintTable &table, const QString &text, int span, int size, bool bold, int align, const Edges &e,
              int rows = 1, QRectF *out = nullptr)
    {
        font(size, bold);
        const int widths[4] = {edges(e.left), edges(e.top), edges(e.right), edges(e.bottom)};
        table.drawCell(text, align, span, rows, widths, QBrush(), out);
    }

    QPainter *painter;
    QFont base;
    int unit;
};

PrintTable makeTable(QPainter *painter, const QRectF &area, const QVector<double> &grid, const Edges &defaults,
                     int unit)
{
    // The defaults are multiplied as they are, without the exception for -1 that SheetPen::edges
    // makes, so they must be real widths of 0 or more.
    const int widths[4] = {defaults.left * unit, defaults.top * unit, defaults.right * unit, defaults.bottom * unit};
    return PrintTable(painter, area, grid, widths);
}

// A label that its columns must hold at its size: the text as drawn, its
// point size and weight, and the columns it spans (counted from 0).
struct ColumnText
{
    QString text;
    int size;
    bool bold;
    int first;
    int span;
};

QVector<double> gridOf(const double *percents, int count)
{
    return QVector<double>(percents, percents + count);
}

// A label covers the columns from first to first + span - 1. Heading 19, from column 2 with a span
// of 6, covers 2 to 7 and so touches column 3.
bool touches(const ColumnText &label, const QList<int> &columns)
{
    for (int column : columns) {
        if (column >= label.first && column < label.first + label.span)
            return true;
    }
    return false;
}

// The grid with every label's columns widened to what the label needs at
// its size, the room taken from the `spare` columns in proportion to their
// widths. The grid's shares suit the German labels at best; a longer label
// (English, or a bold one) would otherwise shrink to a size nobody reads
// beside an empty cell that has room to give. Labels over a spare column
// are not measured: they have the room that is left.
QVector<double> fittedGrid(QVector<double> grid, const QList<int> &spare, const QList<ColumnText> &labels,
                           QPainter *painter, double width, int unit)
{
    // The width is a divisor below.
    if (width <= 0)
        return grid;
    // Half a draw unit of each border line lies inside the cell; keep a
    // little more on either side, so that no letter touches a line.
    const double padding = 4.0 * unit;
    double taken = 0;
    // The labels are fitted one after the other on the same grid. Columns only grow in this loop,
    // so a label that has its room keeps it when a later one widens a column they share, and the
    // later label counts the width already gained.
    for (const ColumnText &label : labels) {
        if (touches(label, spare))
            continue;
        double have = 0;
        for (int column = label.first; column < label.first + label.span && column < grid.size(); ++column)
            have += grid.at(column);
        // A sum of 0 would also be the divisor when the columns are widened, as for heading 23 on
        // the training grid.
        if (have <= 0)
            continue; // the columns are not shown
        // Measured for the painter's own device, because the same point size covers a different
        // number of pixels at another resolution.
        QFont font = painter->font();
        font.setPointSize(label.size);
        font.setWeight(label.bold ? QFont::Bold : QFont::Normal);
        const QFontMetricsF metrics(font, painter->device());
        // A label of several lines needs the width of its longest one.
        double needed = 0;
        for (const QString &line : label.text.split(QLatin1Char('\n')))
            needed = qMax(needed, metrics.horizontalAdvance(line));
        // The need in percent of the whole width: a text of 92 with a padding of 8 on a width of
        // 1000 makes 10.
        const double share = (needed + padding) * 100.0 / width;
        if (share <= have)
            continue;
        // The columns of a label grow in proportion. Two columns of 8 that must hold 20 have 16
        // together, so each becomes 8 * 20 / 16 = 10, and 4 is added to what the spare columns
        // owe.
        for (int column = label.first; column < label.first + label.span && column < grid.size(); ++column) {
            const double wider = grid.at(column) * share / have;
            taken += wider - grid.at(column);
            grid[column] = wider;
        }
    }
    double room = 0;
    // The spare columns must lie inside the grid: unlike the loops over a label's columns, this
    // one does not test the index.
    for (int column : spare)
        room += grid.at(column);
    if (taken > 0 && room > 0) {
        // A spare column of 20 that owes 4 keeps 16 / 20 = 0.8 of its width and ends at 16. The
        // lower bound of 0 keeps a column from getting a negative width when more is owed than
        // there is.
        const double left = qMax(0.0, room - taken) / room;
        for (int column : spare)
            grid[column] *= left;
    }
    return grid;
}

// The labels of the figure table's heading (both sheets).
QList<ColumnText> figureHeadingLabels()
{
    QList<ColumnText> labels;
    // Label id, first column and span have to match the cells of the two heading rows in
    // paintFigureTable; a cell moved there alone would leave the wrong columns widened. Headings
    // 22 and 7 share column 11 because they stand one above the other.
    const struct
    {
        int id, first, span;
    } headings[] = {{17, 0, 1}, {18, 1, 1}, {19, 2, 6}, {21, 8, 1}, {20, 9, 1}, {22, 10, 2}, {23, 12, 4}, {7, 11, 1}};
    for (const auto &heading : headings)
        labels.append({label(heading.id), 8, false, heading.first, heading.span});
    labels.append({QStringLiteral("%"), 8, false, 10, 1});
    return labels;
}

// The labels of the competition sheet's header and summary, as drawn.
QList<ColumnText> headerAndSummaryLabels()
{
    // Text, size, weight and columns repeat what paintHeader draws. The zeros hold the place of
    // the best date, whose form is dd.MM.yyyy, so that the columns do not depend on the date of
    // one entry. Label 5 covers the spare column 3 and is therefore not measured.
    QList<ColumnText> labels{{label(4), 8, false, 0, 3},
                             {label(5), 8, false, 3, 2},
                             {AddressDB::fieldLabel(15), 8, false, 5, 1},
                             {label(16), 8, false, 12, 4},
                             {label(7) + QLatin1Char(' ') + label(8) + QStringLiteral(" 00.00.0000"), 10, false, 8, 4}};
    // Column 6 stands right of the athletes' boxes, which take columns 0 to 5. Label 15 is in the
    // heading row, the others in the six rows below it.
    for (int id : {15, 6, 10, 11, 12, 13, 14})
        labels.append({label(id), 8, false, 6, 1});
    for (int id : {31, 34, 35})
        labels.append({blankLabel(id), 8, false, 4, 4});
    // Bold text runs wider, so these are kept apart from the normal ones above; a weight changed
    // in paintSummary has to be changed here as well.
    for (int id : {30, 32, 33, 36})
        labels.append({blankLabel(id), 8, true, 4, 4});
    labels.append({QStringLiteral(" - ") + label(40), 8, false, 4, 4});
    for (int id : {37, 38})
        labels.append({blankLabel(id), 8, false, 10, 4});
    for (const char *legend : legendTexts)
        labels.append({QString::fromLatin1(legend), 8, false, 11, 3});
    // Label 40 occurs twice in the summary: behind a dash in columns 4 to 7, and bold in columns
    // 10 to 12.
    labels.append({blankLabel(40), 8, true, 10, 3});
    labels.append({blankLabel(41), 8, true, 10, 2});
    labels.append({label(42), 8, true, 14, 2});
    return labels;
}

// The competition sheet's grid for its three blocks; the figure text column
// gives the room.
QVector<double> portraitGrid(QPainter *painter, double width, int unit)
{
    // Both lists are fitted on one grid, so a wide label of the summary widens its column in the
    // header and the figure table too.
    return fittedGrid(gridOf(gridSheet, 16), {3}, figureHeadingLabels() + headerAndSummaryLabels(), painter, width,
                      unit);
}

// Cuts off the last character of the points text, so a change to the form of that text changes
// what the figure table shows.
QString figureValueText(double points)
{
    QString text = QString::fromLatin1(pointsTextFromDouble(points));
    text.chop(1);
    return text;
}

} // namespace

bool ACCompetitorSheet::getHeader(SheetHeader *out)
{
    // A failed read does not end the method: the remaining fields are still filled, and only the
    // return value tells that some are unknown. When the clubs fail, the federations are not asked
    // for any more.
    const bool clubsRead = team.originText(out->clubNames, TeamMembers::OriginClubs)
        && team.originText(out->federationNames, TeamMembers::OriginFederations);
    out->sheetName = data.name;
    out->bestPlace = data.team.pbPlace;
    // A best result of 0 means none and is printed as an empty cell, not as zero points.
    out->bestPoints = data.team.pbBest ? QString::fromLatin1(pointsText(data.team.pbBest)) : QString();
    const QDate best = data.team.pbDate;
    // The epoch date counts as no date, just like an invalid one; otherwise 01.01.1970 would be
    // printed for a team without a best result.
    out->bestDate = best.isValid() && best != epochDate ? best.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    // Eight hexadecimal digits with leading zeros, so 0x1A2B is shown as 00001A2B.
    out->checksumText = QString::asprintf("%08X", data.figures.checksum());
    out->difficultyText = QString::fromLatin1(pointsText(difficultyPoints()));
    out->competition = competition();
    // This is the date that checkDate gives, so the printed class is judged at the same date as
    // the checks. It is worked out from the athletes and not taken from the stored entry.
    const QDate date = out->competition.Datum.isValid() ? out->competition.Datum : Clock::today();
    QString ageClassName;
    const bool ageClassRead = team.ageClassName(ageClassName, date, TeamMembers::Athletes);
    out->categoryText = team.disciplineName() + QLatin1Char(' ') + ageClassName;
    return clubsRead && ageClassRead && membersRead();
}

bool ACCompetitorSheet::print(QPainter *painter, int *pageCounter)
{
    // Asked before startRunPage, so that an unreadable sheet neither counts nor starts a page.
    if (!membersRead())
        return false;
    QPaintDevice *device = painter->device();
    // The cast below holds only for a printer. On another device nothing is drawn, and the answer
    // is still true, because false is kept for members that could not be read.
    if (!device || device->devType() != QInternal::Printer)
        return true;
    auto *printer = static_cast<QPrinter *>(device);
    const QRectF page = printerPageRect(printer);
    // The page is counted here even when it is not to be drawn; leaving it out is no failure.
    if (!startRunPage(printer, pageCounter))
        return true;
    // The next sheet or document on this painter starts from the caller's
    // pen and font, not from this page's last ones.
    painter->save();
    paint(painter, page);
    painter->restore();
    return true;
}

bool ACCompetitorSheet::print(QPrinter *printer, QString *reason)
{
    if (!printer)
        return true;
    // Asked before paintPages, so that an unreadable sheet does not get as far as the printer. On
    // this path reason must point to a string.
    if (!membersRead()) {
        *reason = readFailure();
        return false;
    }
    // The single sheet is a print run of its own, so its page count starts at 0. The other print
    // overload draws the page, and if it fails, the reason travels back through the string that
    // paintPages hands in.
    return WholePdf::paintPages(
        printer,
        [this](QPainter *painter, QString *why) {
            int counter = 0;
            if (print(painter, &counter))
                return true;
            *why = readFailure();
            return false;
        },
        reason);
}

void ACCompetitorSheet::paint(QPainter *painter, const QRectF &rect)
{
    QFont font = painter->font();
    font.setPointSize(8);
    painter->setFont(font);
    const QString version = reglement ? reglement->ruleVersion() : tr("KEIN Reglement");
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignBottom, version);
    QRectF dateBox;
    // The box of the drawn date is needed below: the body ends above it, so that the frame of the
    // sheet does not run through the bottom line with version and date.
    painter->drawText(rect, Qt::AlignRight | Qt::AlignBottom,
                      ProgramLocale::shortDate(Clock::today()), &dateBox);
    const QRectF body(rect.left(), rect.top(), rect.width(), rect.height() - dateBox.height());

    int size = int(rect.width());
    if (rect.height() > size)
        size = int(rect.height());
    // Taken from the longer side, so a sheet has the same unit in both orientations: 7000 gives
    // 7000 / 1500 = 4. The lower bound of 1 keeps the lines visible on a small device. It must be
    // set before the blocks are painted, as they all read it.
    drawUnit = qMax(1, size / 1500);

    // A square page counts as portrait.
    if (rect.width() > rect.height())
        paintLandscape(painter, body);
    else
        paintPortrait(painter, body);
}

void ACCompetitorSheet::paintPortrait(QPainter *painter, const QRectF &body)
{
    painter->drawRect(body);
    // A body height of 1000 gives 176 for the header and 634 for the figure table. The summary
    // takes what is left down to the bottom edge, here 190, so rounding leaves no gap at the end.
    const double headerHeight = body.height() * 0.176;
    const double tableHeight = body.height() * 0.634;
    const QRectF header(body.left(), body.top(), body.width(), headerHeight);
    const QRectF table(body.left(), header.bottom(), body.width(), tableHeight);
    const QRectF summary(body.left(), table.bottom(), body.width(), body.bottom() - table.bottom());
    // One grid for the three blocks, so that their columns stay in line.
    const QVector<double> grid = portraitGrid(painter, body.width(), drawUnit);
    paintHeader(painter, header, grid);
    paintFigureTable(painter, table, grid);
    paintSummary(painter, summary, grid);
}

void ACCompetitorSheet::paintHeader(QPainter *painter, const QRectF &rect, const QVector<double> &grid)
{
    // The rows below add up to 8.5: the title with 1.5, the headings with 1 and six athlete rows
    // with 1 each. A further row needs a larger divisor, or the header runs into the figure table.
    const double r = rect.height() / 8.5;
    SheetPen pen(painter, drawUnit);
    PrintTable table = makeTable(painter, rect, grid, {0, 1, 0, 0}, drawUnit);
    // Drawn only with its members read (print).
    SheetHeader header;
    if (!getHeader(&header))
        return;

    table.newRow(1.5 * r);
    pen.cell(table, label(0).toUpper() + QLatin1Char(' '), 6, 18, false, Right, {1, 1, 0, 1});
    pen.cell(table, blankLabel(3), 10, 10, false, Left, {0, 1, 1, 1});

    table.newRow(r);
    pen.cell(table, label(4), 3, 8, false, Centre, {1, 1, 1, 1});
    pen.cell(table, label(5), 2, 8, false, Centre, {1, 1, 1, 1});
    pen.cell(table, AddressDB::fieldLabel(15), 1, 8, false, Centre, {1, 1, 1, 1});
    pen.cell(table, label(15), 1, 8, false, Right, tableEdges);
    pen.cell(table, QLatin1Char(' ') + header.categoryText, 5, 8, false, Left, tableEdges);
    pen.cell(table, label(16), 4, 8, false, CentreTop, {1, 1, 1, 0});

    DalvoDBList<ExpandedAthlete> athletes;
    if (!getAthletes(&athletes, TeamMembers::Athletes, false))
        return;
    const Competition &event = header.competition;
    // Without a valid date the place is left out as well, so no lone separator is printed.
    const QString eventDate = event.Datum.isValid()
        ? QLatin1Char(' ') + ProgramLocale::shortDate(event.Datum) + QStringLiteral(" / ")
            + event.Ort
        : QString();
    // Six rows are drawn however few athletes there are, because the right half of each row
    // carries a line of the header that would be lost with it. Rows without an athlete keep their
    // empty boxes.
    for (int row = 0; row < 6; ++row) {
        table.newRow(r);
        const bool filled = row < athletes.size();
        // The last row closes the header with a line of double width.
        const Edges box{1, 1, 1, row == 5 ? 2 : 1};
        pen.cell(table, filled ? QString(athletes.at(row).uciId) : QString(), 3, 10, false, Centre, box);
        pen.cell(table, filled ? QLatin1Char(' ') + athletes.at(row).displayName() : QString(), 2, 10, false, Left,
                 box);
        pen.cell(table, filled ? athletes.at(row).birthDate.toString(QStringLiteral("yyyy")) : QString(), 1, 10,
                 false, Centre, box);
        switch (row) {
        case 0:
            pen.cell(table, label(6), 1, 8, false, Right, tableEdges);
            pen.cell(table, header.bestPoints, 1, 10, false, Centre, tableEdges);
            pen.cell(table, label(7) + QLatin1Char(' ') + label(8) + QLatin1Char(' ') + header.bestDate, 4, 10, false,
                     Left, tableEdges);
            // This empty box is two rows high and lies under the heading of label 16.
            pen.cell(table, QString(), 4, 10, false, Centre, {1, 0, 1, 1}, 2);
            break;
        case 1:
            // This row stops after 12 of the 16 columns, since the box begun in the row above
            // still covers the last four.
            pen.cell(table, label(10), 1, 8, false, Right, tableEdges);
            pen.cell(table, QLatin1Char(' ') + header.federationNames, 5, 10, false, Left, tableEdges);
            break;
        case 2:
            pen.cell(table, label(11), 1, 8, false, Right, tableEdges);
            pen.cell(table, QLatin1Char(' ') + header.clubNames, 9, 10, false, Left, {0, 1, 1, 1});
            break;
        case 3:
            pen.cell(table, label(12), 1, 8, false, Right, tableEdges);
            pen.cell(table, QLatin1Char(' ') + event.Name, 9, 10, false, Left, {0, 1, 1, 1});
            break;
        case 4:
            pen.cell(table, label(13), 1, 8, false, Right, tableEdges);
            pen.cell(table, eventDate, 9, 10, false, Left, {0, 1, 1, 1});
            break;
        default:
            pen.cell(table, label(14), 1, 8, false, Right, {0, 1, 0, 2});
            pen.cell(table, event.Veranstalter, 9, 10, false, Left, {0, 1, 1, 2});
            break;
        }
    }
}

void ACCompetitorSheet::paintSummary(QPainter *painter, const QRectF &rect, const QVector<double> &grid)
{
    // Eight rows of equal height, each of which fills the 16 columns in the order left block,
    // points, right block.
    const double r = rect.height() / 8;
    SheetPen pen(painter, drawUnit);
    PrintTable table = makeTable(painter, rect, grid, {1, 0, 1, 0}, drawUnit);
    const QString none;
    // Rows 2 to 5 share their right half: the deduction per execution mark.
    auto legendRow = [&](int legend) {
        pen.cell(table, none, 1, 8, false, Right, {1, 0, 0, 1});
        pen.cell(table, QString::fromLatin1(legendTexts[legend]), 3, 8, false, Centre, {0, 0, 0, 0});
        pen.cell(table, none, 2, 8, false, Right, {0, 0, 1, 1});
    };

    table.newRow(r);
    pen.cell(table, blankLabel(25), 4, 8, false, LeftTop, {1, 2, 1, 0}, 2);
    pen.cell(table, blankLabel(30), 4, 8, true, Left, {1, 2, 0, 1});
    pen.cell(table, QString::fromLatin1(pointsText(difficultyPoints())), 2, 10, true, Right, {0, 2, 1, 1});
    pen.cell(table, blankLabel(38), 4, 8, false, Left, {1, 2, 0, 0});
    pen.cell(table, none, 2, 8, false, Right, {0, 2, 1, 1});

    // Columns 5-10 of rows 2 to 8: a line of the points and its empty value.
    auto pointsLine = [&](const QString &text, bool bold, bool valueBold) {
        // Label and value share one line below them but have no border between them, so the two
        // cells look like a single one.
        pen.cell(table, text, 4, 8, bold, Left, {1, 0, 0, 1});
        pen.cell(table, none, 2, 10, valueBold, Right, {0, 0, 1, 1});
    };
    // The box is two rows high. The cell drawn by officialName in the following row lies on its
    // lower half and completes the row's first four columns.
    auto officialBox = [&](int id) { pen.cell(table, blankLabel(id), 4, 8, false, LeftTop, {1, 1, 1, 0}, 2); };
    auto officialName = [&]() { pen.cell(table, none, 4, 8, false, Centre, tableEdges); };

    table.newRow(r);
    // Steps over the four columns that the box of label 25 still covers in this row; without it
    // the points line would start at column 0.
    pen.cell(table, none, 4, 8, false, LeftTop, {0, 0, 0, 0});
    pointsLine(blankLabel(31), false, false);
    legendRow(0);

    table.newRow(r);
    officialBox(27);
    pointsLine(blankLabel(32), true, true);
    legendRow(1);

    table.newRow(r);
    officialName();
    pointsLine(QStringLiteral(" - ") + label(40), false, false);
    legendRow(2);

    table.newRow(r);
    officialBox(28);
    pointsLine(blankLabel(33), true, true);
    legendRow(3);

    table.newRow(r);
    officialName();
    pointsLine(blankLabel(34), false, false);
    pen.cell(table, blankLabel(37), 4, 8, false, Left, {1, 0, 0, 0});
    pen.cell(table, none, 2, 8, false, Right, {0, 0, 1, 1});

    table.newRow(r);
    officialBox(29);
    pointsLine(blankLabel(35), false, false);
    pen.cell(table, blankLabel(40), 3, 8, true, Left, {1, 0, 0, 1});
    pen.cell(table, none, 3, 8, true, Right, {0, 0, 1, 1});

    table.newRow(r);
    pen.cell(table, none, 4, 8, false, Centre, {1, 0, 1, 1});
    pointsLine(blankLabel(36), true, false);
    pen.cell(table, blankLabel(41), 2, 8, true, Left, {1, 0, 0, 1});
    pen.cell(table, none, 2, 8, true, Right, {0, 0, 0, 1});
    pen.cell(table, label(42), 2, 8, true, Right, {0, 0, 1, 1});
    pen.font(10);
}

void ACCompetitorSheet::paintFigureTable(QPainter *painter, const QRectF &rect, const QVector<double> &grid)
{
    // Two heading rows of 0.75, an empty row before and after the figures and 30 figure rows make
    // 33.5. A different FigureProgram::Size needs another divisor here and in paintLandscape.
    const double r = rect.height() / 33.5;
    SheetPen pen(painter, drawUnit);
    PrintTable table = makeTable(painter, rect, grid, {1, 1, 1, 1}, drawUnit);
    const QString none;

    table.newRow(0.75 * r);
    QRectF headingCell;
    pen.cell(table, label(17), 1, 8, false, Centre, {1, 0, 1, 1}, 2);
    pen.cell(table, label(18), 1, 8, false, Centre, {1, 0, 1, 1}, 2);
    // The place of this cell is kept, because the checksum is written into it once the heading
    // rows are done.
    pen.cell(table, label(19), 6, 8, false, Centre, {1, 0, 1, 1}, 2, &headingCell);
    pen.cell(table, label(21), 1, 8, false, Centre, {1, 0, 1, 1}, 2);
    pen.cell(table, label(20), 1, 8, false, Centre, {1, 0, 1, 1}, 2);
    pen.cell(table, label(22), 2, 8, false, Centre, {1, 0, 1, 0});
    pen.cell(table, label(23), 4, 8, false, Centre, {1, 0, 1, 1}, 2);
    table.newRow(0.75 * r);
    // Columns 0 to 9 are taken by the headings that are two rows high. This borderless cell moves
    // on to column 10, where heading 22 is divided into its two parts.
    pen.cell(table, none, 10, 8, false, Left, {0, 0, 0, 0});
    pen.cell(table, QStringLiteral("%"), 1, 8, false, Centre, {1, 0, 1, 1});
    pen.cell(table, label(7), 1, 8, false, Centre, {1, 0, 1, 1});

    const quint32 checksum = data.figures.checksum();
    // A checksum of 0 is not printed. The text goes over the finished heading, in its upper right
    // corner, and the two blanks at its end keep it off the border.
    if (checksum != 0 && headingCell.isValid()) {
        pen.font(8);
        painter->drawText(headingCell, RightTop, QString::asprintf("%08X  ", checksum));
    }

    pen.font(10);
    // Has the same division into cells as a figure row, so the column lines run through from the
    // heading to the end of the table.
    auto emptyRow = [&]() {
        table.newRow(r);
        pen.cell(table, none, 1, 10, false, Centre, tableEdges);
        pen.cell(table, none, 1, 10, false, Centre, tableEdges);
        pen.cell(table, none, 6, 10, false, Left, {1, 1, 1, 1});
        for (int column = 0; column < 4; ++column)
            pen.cell(table, none, 1, 10, false, Centre, tableEdges);
        pen.cell(table, none, 4, 10, false, Centre, tableEdges);
    };
    emptyRow();

    ACFigureList figures;
    getFigures(&figures);
    for (int position = 0; position < FigureProgram::Size; ++position) {
        // QList::value gives a default figure beyond the end of the list, so a short programme
        // needs no test of its own: the default figure is not valid, and its row shows just the
        // position.
        const ACFigure figure = figures.value(position);
        table.newRow(r);
        pen.cell(table, QString::number(position + 1), 1, 10, false, Centre, tableEdges);
        if (figure.isValid()) {
            pen.cell(table, figure.number.text(), 1, 10, false, Centre, tableEdges);
            pen.cell(table, QLatin1Char(' ') + figure.text, 6, 10, false, Left, tableEdges);
            pen.cell(table, none, 1, 10, false, Centre, tableEdges);
            pen.cell(table, figureValueText(figure.points), 1, 10, false, Centre, tableEdges);
        } else {
            // Both branches must fill the same nine columns, 1 to 9, or the cells after them would
            // move to the left.
            pen.cell(table, none, 1, 10, false, Centre, tableEdges);
            pen.cell(table, none, 6, 10, false, Left, tableEdges);
            pen.cell(table, none, 1, 10, false, Centre, tableEdges);
            pen.cell(table, none, 1, 10, false, Centre, tableEdges);
        }
        pen.cell(table, none, 1, 10, false, Centre, tableEdges);
        pen.cell(table, none, 1, 10, false, Centre, tableEdges);
        pen.cell(table, none, 4, 10, false, Centre, tableEdges);
    }
    emptyRow();
}

void ACCompetitorSheet::paintLandscape(QPainter *painter, const QRectF &body)
{
    SheetPen pen(painter, drawUnit);
    pen.font(18);
    // Measured after the title font is set, because the height of the band follows from it; the
    // rest of the page is laid out below the band.
    const int band = int(1.5 * QFontMetricsF(painter->font(), painter->device()).height());
    PrintTable::drawFittedText(painter, QRectF(body.left(), body.top(), body.width(), band), Left,
                               label(1).toUpper());

    pen.font(10);
    SheetHeader header;
    if (!getHeader(&header))
        return;
    const QRectF rightHalf(body.left() + body.width() / 2, body.top(), body.width() / 2, band);
    painter->drawText(rightHalf, Left, header.sheetName);
    painter->drawText(rightHalf, Right, header.difficultyText);

    // The 37.5 rows are the 33.5 of the figure table and 4 for the notes below it. With a body of
    // 7000 and a band of 250 a row is 180 high, the table 6030 and the notes 720.
    const double q = (body.height() - band) / 37.5;
    const double tableWidth = body.width() * 0.45;
    const QRectF figureRect(body.left(), body.top() + band, tableWidth, 33.5 * q);
    // The training sheet's figure table stands alone: its figure text column
    // gives the room for its labels.
    paintFigureTable(painter, figureRect,
                     fittedGrid(gridOf(gridTraining, 16), {3}, figureHeadingLabels(), painter, figureRect.width(),
                                drawUnit));

    pen.font(8);
    // A grid of one column that takes the full width.
    const double full = 100;
    const int noBorders[4] = {0, 0, 0, 0};
    PrintTable notes(painter, QRectF(body.left(), figureRect.bottom(), tableWidth, 4 * q), &full, 1, noBorders);
    // The empty first row keeps the notes apart from the table and brings each of them level with
    // one of the last three rows of paintMarks.
    notes.newRow(q);
    notes.drawCell(QString(), RightTop, 1, 1, noBorders);
    for (int id : {37, 38, 39}) {
        notes.newRow(q);
        notes.drawCell(label(id), RightTop, 1, 1, noBorders);
    }

    // The marks start at the same height as the figure table and get the same row height, so each
    // row of marks lines up with its figure.
    paintMarks(painter, QRectF(body.left() + tableWidth, body.top() + band, body.width() - tableWidth,
                               body.height() - band), q);
}

void ACCompetitorSheet::paintMarks(QPainter *painter, const QRectF &rect, double q)
{
    SheetPen pen(painter, drawUnit);
    // Each run's difficulty columns hold their heading; the four mark
    // columns beside them give the room.
    const QList<ColumnText> labels{{label(22), 8, false, 0, 2}, {QStringLiteral("T"), 8, false, 0, 1},
                             {QStringLiteral("%"), 8, false, 1, 1}};
    QVector<double> shares = gridOf(gridMarkGroup, 6);
    // fittedGrid reckons in percent of the width it is given, here a quarter of the table. The
    // shares 4, 5, 4, 4, 4, 4 therefore become 16, 20, 16, 16, 16, 16, which add up to 100.
    for (double &share : shares)
        share *= 4; // of one run's width
    const QVector<double> group = fittedGrid(shares, {2, 3, 4, 5}, labels, painter, rect.width() / 4, drawUnit);
    QVector<double> grid;
    // The shares go back to percent of the whole table, 16 becoming 4 again, and are repeated for
    // each run, which makes 24 columns.
    for (int run = 0; run < 4; ++run)
        for (double share : group)
            grid.append(share / 4);
    // Only left and bottom lines by default, so neighbouring cells do not draw the line between
    // them twice. The values are already multiplied by the draw unit, since makeTable is not used
    // here.
    const int defaults[4] = {drawUnit, 0, 0, drawUnit};
    PrintTable table(painter, rect, grid, defaults);
    const QString none;
    pen.font(8);

    table.newRow(0.75 * q);
    for (int group = 0; group < 4; ++group) {
        // The left edge of two units, repeated in the rows below, sets the runs apart from one
        // another.
        pen.cell(table, label(22), 2, 8, false, CentreTop, {2, 0, 0, 0});
        pen.cell(table, label(23), 4, 8, false, Centre, tableEdges, 2);
    }
    table.newRow(0.75 * q);
    for (int group = 0; group < 4; ++group) {
        pen.cell(table, QStringLiteral("T"), 1, 8, false, Centre, {2, 0, 0, 1});
        pen.cell(table, QStringLiteral("%"), 1, 8, false, Centre, tableEdges);
        // Lies on the lower half of the heading of label 23 and moves on to the next run; without
        // it the following run would start four columns too early.
        pen.cell(table, none, 4, 8, false, Centre, tableEdges);
    }
    // The two additional rows stand beside the empty rows that paintFigureTable draws before and
    // after the figures.
    for (int row = 0; row < FigureProgram::Size + 2; ++row) {
        table.newRow(q);
        for (int group = 0; group < 4; ++group) {
            pen.cell(table, none, 2, 8, false, Centre, {2, 0, 1, 1});
            pen.cell(table, none, 4, 8, false, Centre, {0, 0, 0, 1});
        }
    }
    table.newRow(q);
    // One undivided cell per run ends the grid of marks, level with the empty row above the notes.
    for (int group = 0; group < 4; ++group)
        pen.cell(table, none, 6, 8, false, Centre, {2, 0, 0, 0});
    // Counts the three rows beside the notes; no text is drawn in them. Just the bottom line under
    // the last four columns of each run is visible, as a line to write on. With the 1.5 heading
    // rows, the 32 rows of marks and the gap they make up the 37.5 rows of paintLandscape.
    for (int legend = 1; legend < 4; ++legend) {
        table.newRow(q);
        if (legend == 3)
            pen.font(10);
        for (int group = 0; group < 4; ++group) {
            pen.cell(table, none, 2, legend == 3 ? 10 : 8, false, Centre, {0, 0, 0, 0});
            pen.cell(table, none, 4, legend == 3 ? 10 : 8, false, Centre, {0, 0, 0, 1});
        }
    }
}
