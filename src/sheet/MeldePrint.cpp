/*
 * Prints the entries of a competition as a table over as many pages as needed, with the club's
 * contact and a signature line at the foot of the last one. The rectangle content is the free part
 * of the current page: startPage sets it, and the headers and starter rows draw at its top and
 * move that edge down. A starter or footer that does not fit returns false with nothing drawn, and
 * print then starts a new page for it. Fonts and measures come from setupPainter, so startPage has
 * to run before anything is drawn.
 */
#include "sheet/MeldePrint.h"

#include "db/AddressDB.h"
#include "files/Clock.h"
#include "files/LongWork.h"
#include "print/PreviewPrinter.h"
#include "print/PrintTable.h"
#include "registration/MeldeListeDB.h"
#include "sheet/Skarol.h"

#include <QDebug>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// Percent of the page width, adding up to 100. Page header, table and footer share them, so their
// cells line up.
const double columns[6] = {5, 35, 30, 14, 8, 8};

constexpr int Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int Centre = Qt::AlignHCenter | Qt::AlignVCenter;
// One more than the eight rows drawFooter writes, which leaves a free line below the last.
constexpr int footerLines = 9;
const int noBorders[4] = {0, 0, 0, 0};
const int tableBorders[4] = {-1, -1, -1, -1};

QString blank(const QString &text)
{
    return QLatin1Char(' ') + text;
}

} // namespace

MeldePrint::MeldePrint(AddressDB *db, ReglementDB *rulebook, const Competition &competition,
                       const DalvoDBList<ACCompetitorData> *entries, const Club &club)
    : competition(competition), entries(entries), sheet(qobject_cast<MeldeListeDB *>(db), rulebook, competition),
      club(club)
{
}

MeldePrint::~MeldePrint()
{
    qDebug("MeldePrint::~MeldePrint ()");
}

void MeldePrint::print(QPainter *painter, int *page)
{
    print(painter, page, 0, nullptr);
}

// Returns true when all is printed or the preview needs no further page, false when work was
// stopped or an entry could not be read; m_unread is set in the latter case only.
bool MeldePrint::print(QPainter *painter, int *page, int first, LongWork *work)
{
    m_unread.clear();
    givenPainter = painter;
    content = QRect();
    const int count = entries ? entries->size() : 0;
    // Counts from 1 and may be one past the end: with 12 entries, first = 12 gives 13, the loop is
    // skipped and the footer gets a page of its own.
    number = qBound(1, first + 1, count + 1);
    bool started = false;
    while (number <= count) {
        if (PreviewPrinter::endsBefore(painter->device(), *page + 1)) {
            finishIfOwned();
            return true;
        }
        // Notes how many entries come before this page, counted like first, so the value can serve
        // as first to start from here.
        PreviewPrinter::noteStart(painter->device(), *page + 1, number - 1);
        startPage(page);
        started = true;
        drawColumnHeader();
        int onPage = 0;
        while (number <= count) {
            if (work && !work->stepTo(number)) {
                finishIfOwned();
                return false;
            }
            sheet.setCompetitor(entries->at(number - 1));
            DalvoDBList<ExpandedAthlete> athletes;
            SheetHeader header;
            if (!sheet.getAthletes(&athletes, TeamMembers::Athletes, false) || !sheet.getHeader(&header)) {
                m_unread = sheet.readFailure();
                finishIfOwned();
                return false;
            }
            // A block that does not even fit on an empty page is printed cut
            // rather than moved on for ever.
            if (!drawStarter(athletes, header, onPage == 0))
                break;
            // Reached only when the entry was drawn. Otherwise number stays as it is, and the
            // outer loop reads the same entry again for the next page.
            ++onPage;
            ++number;
        }
    }
    // No page yet means there were no entries left to print; the footer then gets a page without a
    // column header.
    if (!started) {
        if (PreviewPrinter::endsBefore(painter->device(), *page + 1)) {
            finishIfOwned();
            return true;
        }
        PreviewPrinter::noteStart(painter->device(), *page + 1, count);
        startPage(page);
    }
    if (!drawFooter(false)) {
        if (PreviewPrinter::endsBefore(painter->device(), *page + 1)) {
            finishIfOwned();
            return true;
        }
        PreviewPrinter::noteStart(painter->device(), *page + 1, count);
        startPage(page);
        drawFooter(true);
    }
    finishIfOwned();
    return true;
}

void MeldePrint::startPage(int *page)
{
    // The order matters: newPage sets content, setupPainter sets lineHeight and the page font, and
    // drawPageHeader needs them all.
    newPage(page, &content);
    setupPainter();
    drawPageHeader();
}

void MeldePrint::setupPainter()
{
    QFont font = painter->font();
    font.setPointSize(10);
    painter->setFont(font);
    pageFont = font;
    lineHeight = int(1.2 * painter->fontMetrics().height());
    QPen pen = painter->pen();
    // 0.2 mm in device dots, at least 1: 600 dpi gives 4.7, cut to 4, while 96 dpi gives 0.76 and
    // would be cut to 0.
    penWidth = qMax(1, int(painter->device()->logicalDpiX() / 25.4 * 0.2));
    pen.setWidth(penWidth);
    painter->setPen(pen);
}

void MeldePrint::setFont(int pointSize, int weight, bool italic)
{
    // Starts from pageFont rather than the painter's current font, so bold or italic from an
    // earlier call does not carry over.
    QFont font = pageFont;
    font.setPointSize(pointSize);
    font.setWeight(weight);
    font.setItalic(italic);
    painter->setFont(font);
}

PrintTable MeldePrint::rowTable(double height) const
{
    return PrintTable(painter, QRectF(content.x(), content.y(), content.width(), height), columns, 6, tableBorders);
}

void MeldePrint::drawPageHeader()
{
    setFont(18, QFont::Bold);
    PrintTable::drawFittedText(painter, content, Qt::AlignHCenter | Qt::AlignTop,
                               tr("Meldebogen für Kunstradwettbewerbe"));
    // Measured while the 18 point font is still set; after the next setFont the title would get
    // too little room.
    content.setTop(content.top() + int(1.1 * painter->fontMetrics().height()));

    setFont(10, QFont::Normal);
    PrintTable table(painter, content, columns, 6, noBorders);
    const QString rows[4][2] = {
        {Skarol::labelText(11).remove(QLatin1Char(':')) + QStringLiteral(" / ") + Skarol::labelText(10),
         club.Name + QStringLiteral(" / ") + club.Verband},
        {Skarol::labelText(12), competition.Name},
        {Skarol::labelText(12).remove(QLatin1Char(':')) + QLatin1Char(' ') + Skarol::labelText(13),
         competition.Datum.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(", ") + competition.Ort},
        {Skarol::labelText(14), competition.Veranstalter}};
    for (const auto &row : rows) {
        table.newRow(lineHeight);
        table.drawCell(QString(), Left, 1, 1, tableBorders);
        setFont(10, QFont::Bold);
        table.drawCell(row[0], Left, 1, 1, tableBorders);
        setFont(10, QFont::Normal);
        table.drawCell(row[1], Left, 4, 1, tableBorders);
    }
    // The 4 is the number of rows above and has to change with it.
    content.setTop(content.top() + 4 * lineHeight);
}

void MeldePrint::drawColumnHeader()
{
    const int line = 2 * penWidth;
    const int boxed[4] = {line, line, line, line};
    const struct
    {
        QString text;
        int size;
    } heads[6] = {{Skarol::labelText(17), 7},         {Skarol::labelText(15), 10},
                  {AddressDB::fieldLabel(8), 10},      {Skarol::labelText(4), 10},
                  {AddressDB::fieldLabel(15), 7},      {tr("eingr.\nPunkte"), 7}};
    // The row is as high as its highest label, so that a label of two lines
    // (or one that its narrow column wraps) keeps its size.
    constexpr int align = Centre | Qt::TextWordWrap;
    // Labels are measured in the font they are drawn with below and in the width between their
    // borders; the height of 1e6 lets them wrap freely. With a page width of 1000 and a pen of 1,
    // the 14 percent column leaves 140 - 4 = 136.
    double height = lineHeight;
    for (int i = 0; i < 6; ++i) {
        setFont(heads[i].size, QFont::Bold);
        const QRectF room(0, 0, content.width() * columns[i] / 100.0 - 2 * line, 1e6);
        const QRectF needed = QFontMetricsF(painter->font(), painter->device()).boundingRect(room, align, heads[i].text);
        height = qMax(height, needed.height() + 2 * line);
    }
    const int rowHeight = int(std::ceil(height));
    PrintTable table = rowTable(rowHeight);
    table.newRow(rowHeight);
    for (const auto &head : heads) {
        setFont(head.size, QFont::Bold);
        table.drawCell(head.text, align, 1, 1, boxed);
    }
    // drawStarter writes its first cells without choosing a font, so the page font must be back by
    // then.
    painter->setFont(pageFont);
    content.setTop(content.top() + rowHeight);
}

bool MeldePrint::drawStarter(const DalvoDBList<ExpandedAthlete> &athletes, const SheetHeader &header,
                             bool cutToFit)
{
    const int discipline = sheet.data.getDisci();
    const bool team = discipline >= 4;
    // A team has a title row above its athletes, so four athletes need five rows; an entry without
    // athletes still gets one.
    const int rows = qMax(1, athletes.size() + (team ? 1 : 0));
    if (rows * lineHeight > content.height()) {
        if (!cutToFit)
            return false;
        qDebug("MeldePrint: entry %d needs %d lines and is cut to the page", number, rows);
    }
    PrintTable table = rowTable(qMin(rows * lineHeight, content.height()));
    int edges[4] = {penWidth, 0, penWidth, 0};
    // Must run before the cells of its row are drawn: they take their borders from edges, whose
    // fourth value is set in the last row only, to close the box around the entry.
    auto startRow = [&](int row) {
        table.newRow(lineHeight);
        edges[3] = row == rows - 1 ? penWidth : 0;
    };
    auto athleteCells = [&](const ExpandedAthlete &athlete) {
        table.drawCell(blank(athlete.displayName()), Left, 1, 1, edges);
        table.drawCell(athlete.uciId, Centre, 1, 1, edges);
        table.drawCell(athlete.birthDate.toString(QStringLiteral("yyyy")), Centre, 1, 1, edges);
    };

    startRow(0);
    table.drawCell(QString::number(number), Centre, 1, 1, edges);
    table.drawCell(blank(header.categoryText), Left, 1, 1, edges);
    if (team) {
        setFont(10, QFont::Bold, true);
        table.drawCell(blank(header.sheetName), Left, 3, 1, edges);
        setFont(10, QFont::Normal);
    } else if (!athletes.isEmpty()) {
        athleteCells(athletes.first());
    } else {
        table.drawCell(QString(), Left, 3, 1, edges);
    }
    table.drawCell(header.difficultyText, Centre, 1, 1, edges);

    // Without a team the first athlete already stands in row 0, so the loop starts at 1 and the
    // row equals i. With a team, athlete 0 goes to row 1.
    for (int i = team ? 0 : 1; i < athletes.size(); ++i) {
        startRow(i + (team ? 1 : 0));
        table.drawCell(QString(), Centre, 1, 1, edges);
        table.drawCell(QString(), Left, 1, 1, edges);
        athleteCells(athletes.at(i));
        table.drawCell(QString(), Centre, 1, 1, edges);
    }
    // A cut block stops at bottom + 1, where the height of a QRect is 0 and not negative; the next
    // entry then does not fit and starts a page.
    content.setTop(qMin(content.top() + rows * lineHeight, content.bottom() + 1));
    return true;
}

bool MeldePrint::drawFooter(bool cutToFit)
{
    const int height = footerLines * lineHeight;
    if (height > content.height()) {
        if (!cutToFit)
            return false;
        qDebug("MeldePrint: the footer needs %d lines and is cut to the page", footerLines);
    }
    // Sets the footer against the page bottom: with bottom 999 and a lineHeight of 20 it starts at
    // 1000 - 180 = 820. A cut footer starts at the top of the free area instead.
    const int top = qMax(content.top(), content.bottom() + 1 - height);
    PrintTable table(painter, QRectF(content.x(), top, content.width(), height + 1), columns, 6, noBorders);
    const Athlete &person = club.contact;
    // An indented line uses one column more than span. The two with span 2 leave three of the six
    // free, and the drawCell after each fills them with the signature line and the date.
    auto line = [&](const QString &text, int span, bool indent) {
        table.newRow(lineHeight);
        if (indent)
            table.drawCell(QString(), Left, 1, 1, tableBorders);
        table.drawCell(text, Left, span, 1, tableBorders);
    };
    line(tr("Verantwortlich für diese Meldung:"), 6, false);
    line(person.displayName(), 5, true);
    line(person.Str, 5, true);
    line(person.PLZ + QStringLiteral("  ") + person.Ort, 5, true);
    line(QString(), 6, false);
    line(AddressDB::fieldLabel(5) + QStringLiteral("  ") + person.Tel, 5, true);
    line(AddressDB::fieldLabel(6) + QStringLiteral("  ") + person.Fax, 2, true);
    const int signature[4] = {0, 0, 0, penWidth};
    table.drawCell(QString(), Left, 3, 1, signature);
    line(AddressDB::fieldLabel(7) + QStringLiteral("  ") + person.Email, 2, true);
    table.drawCell(Clock::today().toString(QStringLiteral("dd.MM.yyyy")), Centre, 3, 1, tableBorders);
    content.setTop(qMin(content.top() + height, content.bottom() + 1));
    return true;
}
