// mkicons OUT.cpp [SHEET.png]
// Paints the program's 92 built-in pictures (and the On pictures of the
// seven two-state icons) and writes them as PNG byte tables into OUT.cpp.
// With SHEET.png it also writes every picture side by side for a look.

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QTextStream>

#include <functional>

namespace {

// Selects the branch of paint(). Glyph draws nothing but text, the others a figure that may carry
// a glyph on top.
enum Shape { Glyph, Page, Book, CycleBook, Folder, Person, People, Printer, Disk, Envelope, Globe,
             Keyboard, Tablet, Magnifier, Justify, Rows, Clipboard, Pages, Picture, Frame,
             Wheel, Circle, Square, House };

// One row of table(). The rows are filled by position, so the order of the fields matters; align
// comes last and may be left out, which makes it 0.
struct Icon
{
    // Also names the arrays in the written file and sets the cell on the contact sheet. onGlyph(),
    // hasOnPicture() and paint() single out certain icons by it.
    int id;
    // Size of the finished picture in pixels. It need not be square; paint() scales its figures by
    // the smaller side.
    int width;
    int height;
    Shape shape;
    // Shapes such as Pages, Disk or Globe do not look at it, and Rows makes its own sign. An empty
    // one draws nothing.
    QString glyph;       // drawn over the shape
    // Not used by Glyph, Pages and Picture, which bring their own colours.
    QColor colour;       // shape colour
    // For CycleBook this is the colour of the lines that make up the cycle.
    QColor glyphColour;
    // Read by CycleBook, Justify and Rows; a Magnifier gets its plus or minus from glyph.
    int align = 0;       // 0 left, 1 centre, 2 right (Justify), 1 plus, 2 minus (Magnifier, Rows),
                         // wheels (CycleBook)
};

const QColor blue("#2f6db5"), red("#c62828"), green("#2e7d32"), grey("#616161"),
    yellow("#e0a800"), orange("#ef6c00"), white(Qt::white), black("#202020"),
    purple("#6a1b9a"), teal("#00796b"), brown("#795548");

// One picture per id; the On pictures are the same drawing on a highlight.
QList<Icon> table()
{
    // The ids run from 0 to 91 in step with the rows, so entry n of the written iconPictures has
    // the id n. The number of rows must match iconPictureCount: one too many would not compile
    // there, one too few would leave a zeroed entry.
    return {
        {0, 32, 32, Glyph, QStringLiteral("\u2702"), {}, black},
        {1, 32, 32, Pages, {}, blue, {}},
        {2, 32, 32, Clipboard, {}, brown, {}},
        {3, 32, 32, Glyph, QStringLiteral("\u21b6"), {}, blue},
        {4, 32, 32, Glyph, QStringLiteral("\u21b7"), {}, blue},
        {5, 32, 32, Glyph, QStringLiteral("\u2716"), {}, red},
        {6, 32, 32, Glyph, QStringLiteral("\u232b"), {}, grey},
        {7, 32, 32, Magnifier, {}, grey, {}},
        {8, 32, 32, Glyph, QStringLiteral("\u270e"), {}, black},
        {9, 32, 32, Glyph, QStringLiteral("\u2699"), {}, grey},
        {10, 32, 32, Glyph, QStringLiteral("B"), {}, black},
        {11, 32, 32, Glyph, QStringLiteral("I"), {}, black},
        {12, 32, 32, Glyph, QStringLiteral("U"), {}, black},
        {13, 32, 32, Glyph, QStringLiteral("S"), {}, black},
        {14, 32, 32, Justify, {}, black, {}, 0},
        {15, 32, 32, Justify, {}, black, {}, 1},
        {16, 32, 32, Justify, {}, black, {}, 2},
        {17, 21, 17, Glyph, QStringLiteral("\u25c0"), {}, grey},
        {18, 21, 17, Glyph, QStringLiteral("\u25b6"), {}, grey},
        {19, 32, 32, Folder, QStringLiteral("\u2191"), yellow, black},
        {20, 32, 32, Page, QStringLiteral("\u2731"), white, orange},
        {21, 32, 32, Square, QStringLiteral("\u2715"), red, white},
        {22, 32, 32, Page, QStringLiteral("\u2192"), white, green},
        {23, 32, 32, Page, QStringLiteral("\u2190"), white, blue},
        {24, 32, 32, Glyph, QStringLiteral("\u21c5"), {}, teal},
        {25, 22, 22, Disk, {}, blue, {}},
        {26, 32, 32, Printer, {}, grey, {}},
        {27, 32, 32, Printer, QStringLiteral("\u2315"), grey, black},
        {28, 32, 32, Circle, QStringLiteral("?"), blue, white},
        {29, 16, 16, House, {}, brown, {}},
        {30, 32, 32, Glyph, QStringLiteral("\u2714"), {}, green},
        {31, 32, 32, Rows, {}, green, {}, 1},
        {32, 32, 32, Rows, {}, red, {}, 2},
        {33, 32, 32, Glyph, QStringLiteral("\u2606"), {}, yellow},
        {34, 32, 32, Glyph, QStringLiteral("\u25b6"), {}, green},
        {35, 32, 32, Glyph, QStringLiteral("\u2193"), {}, blue},
        {36, 32, 32, Glyph, QStringLiteral("\u2191"), {}, blue},
        {37, 32, 32, Glyph, QStringLiteral("\u2192"), {}, blue},
        {38, 32, 32, Glyph, QStringLiteral("\u2190"), {}, blue},
        {39, 32, 32, Magnifier, QStringLiteral("+"), grey, black},
        {40, 32, 32, Magnifier, QStringLiteral("\u2212"), grey, black},
        {41, 32, 32, Page, QStringLiteral("\u2195"), white, blue},
        {42, 32, 32, Page, QStringLiteral("\u2194"), white, blue},
        {43, 32, 32, Frame, QStringLiteral("\u2922"), grey, black},
        {44, 128, 128, Keyboard, {}, grey, {}},
        {45, 128, 128, Tablet, {}, black, {}},
        {46, 32, 32, Glyph, QStringLiteral("\u2630"), {}, grey},
        {47, 129, 92, Page, QStringLiteral("XML"), white, blue},
        {48, 32, 32, Page, QStringLiteral("\u2261"), white, blue},
        {49, 128, 128, Page, QStringLiteral("\u25a6"), white, green},
        {50, 32, 32, Envelope, {}, yellow, {}},
        {51, 32, 32, Page, QStringLiteral("PDF"), white, red},
        {52, 32, 32, Square, QStringLiteral("\u25b6"), black, white},
        {53, 32, 32, Picture, {}, blue, {}},
        {54, 32, 32, Globe, {}, blue, {}},
        {55, 32, 32, Folder, {}, yellow, {}},
        {56, 32, 32, Glyph, QStringLiteral("\u2610"), {}, black},
        {57, 32, 32, Glyph, QStringLiteral("\u2691"), {}, red},
        {58, 32, 32, Glyph, QStringLiteral("\u266b"), {}, black},
        {59, 32, 32, Glyph, QStringLiteral("\u260e"), {}, black},
        {60, 32, 32, Glyph, QStringLiteral("\u25cb"), {}, grey},
        {61, 32, 32, Glyph, QStringLiteral("\u2661"), {}, red},
        {62, 32, 32, Glyph, QStringLiteral("\u2709"), {}, blue},
        {63, 32, 32, Glyph, QStringLiteral("\u2702"), {}, red},
        {64, 32, 32, Glyph, QStringLiteral("\u21bb"), {}, green},
        {65, 32, 32, Glyph, QStringLiteral("\u2602"), {}, blue},
        {66, 32, 32, Glyph, QStringLiteral("\u2302"), {}, brown},
        {67, 32, 32, Glyph, QStringLiteral("\u229e"), {}, teal},
        {68, 32, 32, CycleBook, {}, purple, white, 1},
        {69, 32, 32, CycleBook, {}, red, white, 2},
        {70, 32, 32, Glyph, QStringLiteral("\u2600"), {}, orange},
        {71, 32, 32, Glyph, QStringLiteral("\u263e"), {}, blue},
        {72, 32, 32, Glyph, QStringLiteral("\u2603"), {}, teal},
        {73, 32, 32, Glyph, QStringLiteral("\u25c7"), {}, purple},
        {74, 32, 32, Square, QStringLiteral("Qt"), green, white},
        {75, 32, 32, Book, QStringLiteral("\u00a7"), blue, white},
        {76, 32, 32, House, QStringLiteral("\u2691"), brown, red},
        {77, 32, 32, Person, {}, blue, {}},
        {78, 32, 32, Person, QStringLiteral("\u2605"), green, yellow},
        {79, 32, 32, Person, QStringLiteral("\u2696"), purple, black},
        {80, 32, 32, Person, QStringLiteral("\u260e"), orange, black},
        {81, 32, 32, Page, QStringLiteral("SK"), white, blue},
        {82, 32, 32, People, {}, teal, {}},
        {83, 32, 32, Glyph, QStringLiteral("\u21c4"), {}, purple},
        {84, 32, 32, Glyph, QStringLiteral("\u2691"), {}, blue},
        {85, 32, 32, Glyph, QStringLiteral("\u25a1"), {}, black},
        {86, 32, 32, Glyph, QStringLiteral("\u2692"), {}, grey},
        {87, 32, 32, Page, QStringLiteral("XLS"), white, green},
        {88, 32, 32, Page, QStringLiteral("FB"), white, orange},
        {89, 32, 32, Circle, QStringLiteral("i"), blue, white},
        {90, 32, 32, Wheel, QStringLiteral("T"), blue, red},
        {91, 32, 32, Page, QStringLiteral("XQZ"), white, purple},
    };
}

// The On pictures: what the two-state icons show while checked.
QString onGlyph(int id)
{
    // An empty result means that the icon has no other glyph for the On state; hasOnPicture() and
    // paint() both rely on this. The six glyphs here are the filled or ticked partners of those in
    // table(), such as U+2605 for U+2606.
    switch (id) {
    case 33: return QStringLiteral("\u2605");
    case 56: return QStringLiteral("\u2611");
    case 60: return QStringLiteral("\u25cf");
    case 61: return QStringLiteral("\u2665");
    case 73: return QStringLiteral("\u25c6");
    case 85: return QStringLiteral("\u25a0");
    default: return {};
    }
}

bool hasOnPicture(int id)
{
    // Id 8 is the seventh two-state icon. It keeps its glyph and only changes colour in paint(),
    // so onGlyph() does not know it and it has to be named here.
    return id == 8 || !onGlyph(id).isEmpty();
}

// Centres text in r. The scale is the share of the height of r that a single character gets.
// Leaves its own font and pen set on the painter.
void drawGlyph(QPainter &p, const QRectF &r, const QString &text, const QColor &colour,
               double scale = 0.8, bool bold = true)
{
    if (text.isEmpty())
        return;
    // If this font is not installed Qt takes another, so the look of the glyphs depends on the
    // machine the tool runs on.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(bold);
    // Longer text is divided by 1.6 to fit the width. A single character in a 32 px box at scale
    // 0.85 gets 27 px; "PDF" on a 32 px page gets 20.48 * 0.6 / 1.6, cut to 7 px. Below 6 px it
    // does not go. The length counts UTF-16 units, so a symbol outside the basic plane would be
    // shrunk like two characters.
    font.setPixelSize(qMax(6, int(r.height() * scale / (text.size() > 1 ? 1.6 : 1.0))));
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

QPainterPath pagePath(const QRectF &r)
{
    // The upper right corner is cut off by a quarter of the width in both directions: a page 20
    // wide starting at 0 loses the corner between x = 15 on the top edge and 5 down the right
    // edge.
    const double fold = r.width() * 0.25;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    return path;
}

void drawPage(QPainter &p, const QRectF &r, const QColor &fill)
{
    // The rim grows with the page but stays at least one pixel: a page 51.6 wide gets 2.15. The
    // pen stays set afterwards, and the Clipboard branch draws its clip with it.
    p.setPen(QPen(grey, qMax(1.0, r.width() / 24)));
    p.setBrush(fill);
    p.drawPath(pagePath(r));
}

// A book's cover with the white edge of its pages at the bottom; s is the
// icon's size.
void drawBook(QPainter &p, const QRectF &inner, double s, const QColor &cover, double line)
{
    p.setPen(QPen(black, line));
    p.setBrush(cover);
    // Narrowed by 8 % of s on both sides to look like a book: at 32 px the cover is 25.6 high and
    // 20.48 wide.
    p.drawRoundedRect(inner.adjusted(s * 0.08, 0, -s * 0.08, 0), line, line);
    p.setBrush(white);
    // Lies over the lower end of the cover, 3.84 high at 32 px. What callers draw on the cover has
    // to stay above this strip.
    p.drawRect(QRectF(inner.left() + s * 0.08, inner.bottom() - s * 0.12, inner.width() - s * 0.16, s * 0.12));
}

void drawPerson(QPainter &p, const QRectF &r, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Head and body are both measured from the width. In a square of 25.6 the head is 9.2 across,
    // the body starts 10.1 below the top, just under the head, and takes the remaining 15.5. A
    // rectangle lower than about 0.4 of its width would leave no room for a body.
    const double head = r.width() * 0.36;
    p.drawEllipse(QRectF(r.center().x() - head / 2, r.top(), head, head));
    p.drawRoundedRect(QRectF(r.left() + r.width() * 0.15, r.top() + head * 1.1,
                             r.width() * 0.7, r.height() - head * 1.1), r.width() * 0.3, r.width() * 0.3);
}

// Draws one icon with the picture's upper left corner at 0, 0. Nearly all measures are shares of
// s, so the same code serves pictures from 16 to 129 pixels. The branches set the pen and brush
// they need, since the helpers leave theirs behind.
void paint(QPainter &p, const Icon &icon, bool on)
{
    const QRectF all(0, 0, icon.width, icon.height);
    const double s = qMin(icon.width, icon.height);
    // The largest centred square. A 21 x 17 icon has s = 17 and its box starts at x = 2, y = 0.
    const QRectF box((icon.width - s) / 2, (icon.height - s) / 2, s, s);
    // A margin of a tenth on all sides: at 32 px it is 3.2 and leaves 25.6.
    const QRectF inner = box.adjusted(s * 0.1, s * 0.1, -s * 0.1, -s * 0.1);
    // Line width for most shapes: 2 at 32 px, 8 at 128 px, and not below 1.
    const double line = qMax(1.0, s / 16);
    // The highlight goes down first so that the icon is painted over it.
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#a5d6a7"));
        p.drawRoundedRect(box, s * 0.15, s * 0.15);
    }
    // An icon without an On glyph, like id 8, keeps the one from the table.
    QString glyph = on && !onGlyph(icon.id).isEmpty() ? onGlyph(icon.id) : icon.glyph;
    switch (icon.shape) {
    case Glyph:
        // Id 8 looks the same in both states but for this green.
        drawGlyph(p, box, glyph, on && icon.id == 8 ? green : icon.glyphColour, 0.85, false);
        return;
    case Page: {
        // Only a clearly wide picture takes the first branch: with 129 x 92, 129 exceeds 92 * 1.2
        // = 110.4, and the page fills the middle from x = 38.7 to 90.3. The others get the inner
        // square, slightly narrowed.
        const QRectF r = icon.width > icon.height * 1.2
            ? QRectF(icon.width * 0.3, 2, icon.width * 0.4, icon.height - 4)
            : inner.adjusted(s * 0.08, 0, -s * 0.08, 0);
        drawPage(p, r, icon.colour);
        // The text area starts a fifth lower to stay clear of the cut corner: at 32 px both the
        // cut and this shift measure 5.12.
        drawGlyph(p, r.adjusted(0, r.height() * 0.2, 0, 0), glyph, icon.glyphColour, 0.6);
        return;
    }
    case Pages:
        // Two pages, each a quarter of s smaller than the inner square, are pushed into opposite
        // corners; the second one is drawn later and so lies in front.
        drawPage(p, inner.adjusted(0, 0, -s * 0.25, -s * 0.25), white);
        drawPage(p, inner.adjusted(s * 0.25, s * 0.25, 0, 0), QColor("#e3f2fd"));
        return;
    case Clipboard:
        p.setPen(Qt::NoPen);
        p.setBrush(icon.colour);
        p.drawRoundedRect(inner, line * 2, line * 2);
        drawPage(p, inner.adjusted(s * 0.12, s * 0.18, -s * 0.12, -s * 0.06), white);
        p.setBrush(grey);
        // The clip starts one line width above the board, at 32 px at y = 3.2 - 2 = 1.2, which is
        // still inside the picture.
        p.drawRect(QRectF(inner.center().x() - s * 0.15, inner.top() - line, s * 0.3, s * 0.12));
        return;
    case Book:
        drawBook(p, inner, s, icon.colour, line);
        drawGlyph(p, inner.adjusted(0, 0, 0, -s * 0.12), glyph, icon.glyphColour, 0.6);
        return;
    case CycleBook: {
        // The rulebook of unicycling shows a unicycle, the one of artistic
        // cycling a cycle: a wheel with its saddle, or two wheels and a frame.
        drawBook(p, inner, s, icon.colour, line);
        p.setPen(QPen(icon.glyphColour, line));
        p.setBrush(Qt::NoBrush);
        // A single wheel has room to be larger: 4.48 at 32 px against 3.52 for each of two.
        const double radius = s * (icon.align == 1 ? 0.14 : 0.11);
        // Puts the lowest point of a wheel 15 % of s above the bottom, clear of the page edge that
        // drawBook() paints over the last 12 %.
        const double axle = inner.bottom() - s * 0.15 - radius;
        const double saddle = inner.top() + s * 0.12;
        if (icon.align == 1) {
            const QPointF hub(inner.center().x(), axle);
            p.drawEllipse(hub, radius, radius);
            p.drawLine(hub, QPointF(hub.x(), saddle));
            p.drawLine(QPointF(hub.x() - s * 0.08, saddle), QPointF(hub.x() + s * 0.08, saddle));
        } else {
            // The hubs lie 17 % of s to either side of the centre, which at 32 px leaves 3.84
            // between the two rims.
            const QPointF rear(inner.center().x() - s * 0.17, axle);
            const QPointF front(inner.center().x() + s * 0.17, axle);
            const QPointF seat(inner.center().x() - s * 0.06, axle - s * 0.2);
            p.drawEllipse(rear, radius, radius);
            p.drawEllipse(front, radius, radius);
            // The frame runs from the rear hub up to the seat, across to the fork and down to the
            // front hub; two more lines join the rear hub to the fork by way of a point between
            // the wheels at hub height.
            p.drawLine(rear, seat);
            p.drawLine(seat, QPointF(front.x() - s * 0.03, seat.y()));
            p.drawLine(QPointF(front.x() - s * 0.03, seat.y()), front);
            p.drawLine(rear, QPointF(inner.center().x(), axle));
            p.drawLine(QPointF(inner.center().x(), axle), QPointF(front.x() - s * 0.03, seat.y()));
            p.drawLine(QPointF(seat.x() - s * 0.05, seat.y() - s * 0.04), QPointF(seat.x() + s * 0.05, seat.y() - s * 0.04));
        }
        return;
    }
    case Folder: {
        p.setPen(QPen(brown, line));
        p.setBrush(icon.colour);
        QPainterPath path;
        // The outline starts at the upper left corner of the tab, which is 30 % of s wide and
        // slopes down to the folder's top edge at 38 %. The glyph area below begins at that same
        // top edge, so the tab stays free.
        path.moveTo(inner.left(), inner.top() + s * 0.1);
        path.lineTo(inner.left() + s * 0.3, inner.top() + s * 0.1);
        path.lineTo(inner.left() + s * 0.38, inner.top() + s * 0.2);
        path.lineTo(inner.right(), inner.top() + s * 0.2);
        path.lineTo(inner.right(), inner.bottom() - s * 0.05);
        path.lineTo(inner.left(), inner.bottom() - s * 0.05);
        path.closeSubpath();
        p.drawPath(path);
        drawGlyph(p, inner.adjusted(0, s * 0.2, 0, 0), glyph, icon.glyphColour, 0.6);
        return;
    }
    case Person:
        drawPerson(p, inner, icon.colour);
        // The glyph goes into the lower right quarter as a mark on the body and leaves the head
        // free.
        drawGlyph(p, QRectF(inner.center().x(), inner.center().y(), inner.width() / 2, inner.height() / 2),
                  glyph, icon.glyphColour, 0.9, false);
        return;
    case People:
        // The lighter figures at the sides come first, so the larger one in the middle covers
        // their inner edges. At 32 px the side ones are 12.8 wide and meet exactly in the centre.
        drawPerson(p, QRectF(inner.left(), inner.top() + s * 0.2, s * 0.4, s * 0.6), icon.colour.lighter(130));
        drawPerson(p, QRectF(inner.right() - s * 0.4, inner.top() + s * 0.2, s * 0.4, s * 0.6), icon.colour.lighter(130));
        drawPerson(p, QRectF(inner.center().x() - s * 0.22, inner.top(), s * 0.44, s * 0.8), icon.colour);
        return;
    case Printer:
        // The paper is drawn before the case, which hides its lower end: the sheet reaches down to
        // 45 % of s and the case begins at 35 %.
        drawPage(p, QRectF(inner.left() + s * 0.2, inner.top(), s * 0.4, s * 0.45), white);
        p.setPen(QPen(black, line));
        p.setBrush(icon.colour);
        p.drawRoundedRect(QRectF(inner.left(), inner.top() + s * 0.35, inner.width(), s * 0.35), line, line);
        p.setBrush(white);
        // The printed sheet goes on top of the case and sticks out below it, from 60 % to 80 % of
        // s where the case ends at 70 %.
        p.drawRect(QRectF(inner.left() + s * 0.2, inner.top() + s * 0.6, s * 0.4, s * 0.2));
        drawGlyph(p, QRectF(inner.left() + s * 0.4, inner.top() + s * 0.4, s * 0.45, s * 0.45), glyph,
                  icon.glyphColour, 0.9, false);
        return;
    case Disk:
        p.setPen(Qt::NoPen);
        p.setBrush(icon.colour);
        p.drawRoundedRect(inner, line, line);
        p.setBrush(white);
        p.drawRect(QRectF(inner.left() + s * 0.15, inner.top(), s * 0.5, s * 0.3));
        p.setBrush(QColor("#cfd8dc"));
        p.drawRect(QRectF(inner.left() + s * 0.12, inner.top() + s * 0.5, s * 0.56, s * 0.3));
        return;
    case Envelope:
        p.setPen(QPen(brown, line));
        p.setBrush(icon.colour.lighter(150));
        p.drawRect(inner.adjusted(0, s * 0.15, 0, -s * 0.15));
        // The two lines of the flap start at the upper corners of the rectangle, so the 0.15 here
        // must match the one in the line above.
        p.drawLine(QPointF(inner.left(), inner.top() + s * 0.15), QPointF(inner.center().x(), inner.center().y()));
        p.drawLine(QPointF(inner.right(), inner.top() + s * 0.15), QPointF(inner.center().x(), inner.center().y()));
        return;
    case Globe:
        p.setPen(QPen(icon.colour, line));
        p.setBrush(QColor("#bbdefb"));
        p.drawEllipse(inner);
        p.setBrush(Qt::NoBrush);
        // As high as the globe but narrower by 20 % of s on both sides, so that it reads as a pair
        // of meridians.
        p.drawEllipse(inner.adjusted(s * 0.2, 0, -s * 0.2, 0));
        p.drawLine(QPointF(inner.left(), inner.center().y()), QPointF(inner.right(), inner.center().y()));
        p.drawLine(QPointF(inner.center().x(), inner.top()), QPointF(inner.center().x(), inner.bottom()));
        return;
    case Keyboard: {
        const QRectF body = inner.adjusted(0, s * 0.2, 0, -s * 0.2);
        p.setPen(QPen(black, line));
        p.setBrush(QColor("#eeeeee"));
        p.drawRoundedRect(body, line * 2, line * 2);
        p.setBrush(icon.colour);
        p.setPen(Qt::NoPen);
        // The body is divided into eleven units for ten keys, which leaves an edge. Even in the
        // shifted middle row the last key ends at 0.6 + 9 + 0.3 + 0.8 = 10.7 units.
        const double key = body.width() / 11;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 10; ++col)
                p.drawRoundedRect(QRectF(body.left() + key * 0.6 + col * key + (row % 2) * key * 0.3,
                                         body.top() + key * 0.5 + row * key * 1.1, key * 0.8, key * 0.8), 2, 2);
        // The space bar starts at 3.9 units, below the third row, which ends at 0.5 + 2.2 + 0.8 =
        // 3.5.
        p.drawRoundedRect(QRectF(body.left() + key * 2.5, body.top() + key * 3.9, key * 6, key * 0.8), 2, 2);
        return;
    }
    case Tablet: {
        const QRectF body = inner.adjusted(s * 0.1, 0, -s * 0.1, 0);
        p.setPen(Qt::NoPen);
        p.setBrush(icon.colour);
        p.drawRoundedRect(body, s * 0.06, s * 0.06);
        p.setBrush(QColor("#90caf9"));
        // The lower margin is wider than the others, 14 % of s, to make room for the round button,
        // whose centre lies in the middle of it at 7 %.
        p.drawRect(body.adjusted(s * 0.05, s * 0.06, -s * 0.05, -s * 0.14));
        p.setBrush(grey);
        p.drawEllipse(QPointF(body.center().x(), body.bottom() - s * 0.07), s * 0.035, s * 0.035);
        p.setBrush(QColor("#ffcc80"));
        p.drawEllipse(QPointF(body.center().x() + s * 0.1, body.center().y()), s * 0.08, s * 0.08);
        return;
    }
    case Magnifier: {
        const QRectF lens(inner.left(), inner.top(), s * 0.55, s * 0.55);
        p.setPen(QPen(icon.colour, line * 2, Qt::SolidLine, Qt::RoundCap));
        // The handle begins right at the rim: its start is 0.28 s from the centre of the lens,
        // whose radius is 0.275 s. Drawn first, its rounded end disappears under the lens.
        p.drawLine(lens.center() + QPointF(s * 0.2, s * 0.2), inner.bottomRight());
        p.setBrush(QColor("#e3f2fd"));
        p.setPen(QPen(icon.colour, line * 1.5));
        p.drawEllipse(lens);
        drawGlyph(p, lens, glyph, icon.glyphColour, 0.9);
        return;
    }
    case Justify:
        p.setPen(QPen(icon.colour, line * 1.5));
        for (int row = 0; row < 5; ++row) {
            // Every second line is short, and only there does align show. At 32 px a short line is
            // 15.36 long and starts at x = 3.2 for left, 8.32 for centre and 13.44 for right.
            const double width = row % 2 ? inner.width() * 0.6 : inner.width();
            const double left = icon.align == 0 ? inner.left()
                : icon.align == 1 ? inner.center().x() - width / 2 : inner.right() - width;
            // Dividing by 4.5 keeps the fifth line inside: at 32 px it lies 4 * 25.6 / 4.5 + 2 =
            // 24.8 below the top of a square 25.6 high.
            const double y = inner.top() + row * inner.height() / 4.5 + line;
            p.drawLine(QPointF(left, y), QPointF(left + width, y));
        }
        return;
    case Rows:
        p.setPen(QPen(grey, line));
        p.setBrush(white);
        for (int row = 0; row < 3; ++row)
            p.drawRect(QRectF(inner.left(), inner.top() + row * s * 0.27, inner.width() * 0.7, s * 0.22));
        // The sign comes from align, not from glyph; any value but 1 gives a minus.
        drawGlyph(p, QRectF(inner.center().x(), inner.center().y() - s * 0.1, s * 0.45, s * 0.5),
                  icon.align == 1 ? QStringLiteral("+") : QStringLiteral("\u2212"), icon.colour, 1.0);
        return;
    case Picture:
        p.setPen(QPen(grey, line));
        p.setBrush(QColor("#bbdefb"));
        p.drawRect(inner.adjusted(0, s * 0.1, 0, -s * 0.1));
        p.setPen(Qt::NoPen);
        p.setBrush(green);
        // The hill stays one line width inside the frame so as not to paint over its rim.
        p.drawPolygon(QPolygonF({QPointF(inner.left() + line, inner.bottom() - s * 0.1 - line),
                                 QPointF(inner.center().x() - s * 0.05, inner.center().y() - s * 0.1),
                                 QPointF(inner.right() - line, inner.bottom() - s * 0.1 - line)}));
        p.setBrush(yellow);
        p.drawEllipse(QPointF(inner.right() - s * 0.18, inner.top() + s * 0.25), s * 0.07, s * 0.07);
        return;
    case Frame:
        p.setPen(QPen(icon.colour, line));
        p.setBrush(Qt::NoBrush);
        p.drawRect(inner);
        drawGlyph(p, inner, glyph, icon.glyphColour, 0.8);
        return;
    case Wheel:
        p.setPen(QPen(icon.colour, line * 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(inner);
        // Four lines through the centre, 45 degrees apart, make eight spokes. save() and restore()
        // keep the shift and the turn of one round from adding to the next.
        for (int spoke = 0; spoke < 4; ++spoke) {
            p.save();
            p.translate(inner.center());
            p.rotate(spoke * 45);
            p.drawLine(QPointF(-inner.width() / 2, 0), QPointF(inner.width() / 2, 0));
            p.restore();
        }
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        // The white hub hides the crossing of the spokes, so the letter on it can be read.
        p.drawEllipse(inner.center(), s * 0.2, s * 0.2);
        drawGlyph(p, inner, glyph, icon.glyphColour, 0.5);
        return;
    case Circle:
        p.setPen(Qt::NoPen);
        p.setBrush(icon.colour);
        p.drawEllipse(inner);
        drawGlyph(p, inner, glyph, icon.glyphColour, 0.75);
        return;
    case Square:
        p.setPen(Qt::NoPen);
        p.setBrush(icon.colour);
        p.drawRoundedRect(inner, s * 0.1, s * 0.1);
        drawGlyph(p, inner, glyph, icon.glyphColour, 0.7);
        return;
    case House: {
        // Half the usual line width, as the smallest house is only 16 px.
        p.setPen(QPen(black, qMax(1.0, line / 2)));
        p.setBrush(icon.colour.lighter(140));
        // The house uses the full box instead of the inner square, less one pixel for the outline.
        p.drawPolygon(QPolygonF({QPointF(all.center().x(), box.top() + 1), QPointF(box.right() - 1, box.center().y()),
                                 QPointF(box.left() + 1, box.center().y())}));
        // At 16 px the walls are 9.6 wide and run from y = 8 to 14.2.
        p.drawRect(QRectF(box.left() + s * 0.2, box.center().y(), s * 0.6, s * 0.45 - 1));
        drawGlyph(p, QRectF(box.left() + s * 0.2, box.center().y(), s * 0.6, s * 0.45), glyph, icon.glyphColour, 0.8);
        return;
    }
    }
}

QByteArray png(const Icon &icon, bool on)
{
    // Returns the icon as a complete PNG file in memory; both the written tables and the contact
    // sheet are made from it.
    QImage image(icon.width, icon.height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and whatever the icon leaves free has to be see-through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paint(p, icon, on);
    // Painting must be over before the image is saved.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void writeBytes(QTextStream &out, const char *name, int id, const QByteArray &bytes)
{
    // The name and id form the identifier, such as picture7, which the table in main() refers to
    // again. The bytes must not be empty, since an array without a size needs at least one value.
    out << "const unsigned char " << name << id << "[] = {";
    // Starts a new line before every twentieth byte, the first included. The cast matters where
    // char is signed: the leading PNG byte 0x89 would otherwise come out as -119 instead of 137.
    // The comma after the last value is allowed in C++.
    for (int i = 0; i < bytes.size(); ++i)
        out << (i % 20 ? "" : "\n    ") << int(static_cast<unsigned char>(bytes.at(i))) << ',';
    out << "\n};\n";
}

QImage contactSheet(const QList<Icon> &icons)
{
    // Ten by ten cells of 140 px have room for the ids 0 to 99; a higher one would be drawn below
    // the sheet.
    QImage sheet(10 * 140, 10 * 140, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (const Icon &icon : icons) {
        // The last digit gives the column, the rest the row: id 47 goes to x = 980, y = 560.
        const QPoint at((icon.id % 10) * 140, (icon.id / 10) * 140);
        p.drawText(at + QPoint(2, 12), QString::number(icon.id));
        // Decoded from the PNG bytes, so the sheet shows the very pictures that go into the
        // tables. Small ones are enlarged to 64 px, large ones reduced; 129 x 92 becomes about 64
        // x 46.
        p.drawImage(at + QPoint(4, 16), QImage::fromData(png(icon, false)).scaled(64, 64, Qt::KeepAspectRatio));
        if (hasOnPicture(icon.id))
            p.drawImage(at + QPoint(72, 16), QImage::fromData(png(icon, true)).scaled(64, 64, Qt::KeepAspectRatio));
    }
    return sheet;
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to be set before the application object is built. Drawing text needs that object, but no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A wrong call ends with 2, a file that cannot be written with 1.
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: mkicons OUT.cpp [SHEET.png]\n";
        return 2;
    }
    const QList<Icon> icons = table();
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a run that
    // fails earlier leaves an existing OUT.cpp as it was.
    QSaveFile file(args.at(1));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    QTextStream out(&file);
    out << "// Written by tools/icons/mkicons: the built-in pictures as PNG bytes.\n"
        << "#include \"ui/IconPictures.h\"\n\nnamespace {\n";
    // The first pass defines the byte arrays, the second one the table. They cannot be merged,
    // because the table refers to the arrays by name and takes their sizeof, for which they must
    // already be defined.
    for (const Icon &icon : icons) {
        writeBytes(out, "picture", icon.id, png(icon, false));
        if (hasOnPicture(icon.id))
            writeBytes(out, "onPicture", icon.id, png(icon, true));
    }
    out << "} // namespace\n\nconst IconPicture iconPictures[iconPictureCount] = {\n";
    for (const Icon &icon : icons) {
        out << "    {" << icon.id << ", picture" << icon.id << ", sizeof(picture" << icon.id << "), ";
        // The same test as in the first pass, so the table names an On array exactly where one was
        // written; the other icons get nullptr and a size of 0.
        if (hasOnPicture(icon.id))
            out << "onPicture" << icon.id << ", sizeof(onPicture" << icon.id << ")},\n";
        else
            out << "nullptr, 0},\n";
    }
    out << "};\n";
    // The stream holds text back in its own buffer; without this the end of the file could be
    // missing when commit() closes it.
    out.flush();
    if (!file.commit())
        return 1;
    // The contact sheet comes after the commit, so if it cannot be saved the tool returns 1
    // although OUT.cpp has already been written.
    if (args.size() > 2 && !contactSheet(icons).save(args.at(2)))
        return 1;
    return 0;
}
