// mkflag CODE OUT.png
// Paints the flag of a language folder (DE or GB) as a 48 x 32 picture.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cstdio>

namespace {

const int width = 48;
const int height = 32;

void paintStripes(QPainter &painter, const QList<QColor> &colours)
{
    // Fractions keep the bands even: three colours give 32 / 3 = 10.67 each, where whole numbers
    // would leave two rows unpainted.
    const qreal band = qreal(height) / colours.size();
    for (int i = 0; i < colours.size(); ++i)
        painter.fillRect(QRectF(0, i * band, width, band), colours.at(i));
}

// Two diagonals of the given width from corner to corner.
void paintSaltire(QPainter &painter, const QColor &colour, qreal lineWidth)
{
    painter.setPen(QPen(colour, lineWidth));
    painter.drawLine(QPointF(0, 0), QPointF(width, height));
    painter.drawLine(QPointF(width, 0), QPointF(0, height));
}

void paintCross(QPainter &painter, const QColor &colour, qreal lineWidth)
{
    // Both bars are centred: with a lineWidth of 10 the upright one starts at x = (48 - 10) / 2 =
    // 19, the level one at y = 11.
    painter.fillRect(QRectF((width - lineWidth) / 2, 0, lineWidth, height), colour);
    painter.fillRect(QRectF(0, (height - lineWidth) / 2, width, lineWidth), colour);
}

void paintGB(QPainter &painter)
{
    const QColor blue("#012169"), red("#C8102E");
    painter.fillRect(0, 0, width, height, blue);
    painter.setRenderHint(QPainter::Antialiasing);
    // Order matters: red goes onto wider white, which leaves a rim of 2 on either side, and the
    // cross comes last to cover the diagonals in the middle.
    paintSaltire(painter, Qt::white, 6);
    paintSaltire(painter, red, 2);
    paintCross(painter, Qt::white, 10);
    paintCross(painter, red, 6);
}

} // namespace

int main(int argc, char *argv[])
{
    // Must precede QGuiApplication, which picks its platform plugin when built; offscreen needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkflag DE|GB OUT.png\n");
        return 1;
    }
    const QString code = QString::fromLocal8Bit(argv[1]);
    // The pixels start out undefined, so a flag has to cover the whole area.
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter painter(&image);
    if (code == QLatin1String("DE"))
        paintStripes(painter, {QColor("#000000"), QColor("#DD0000"), QColor("#FFCE00")});
    else if (code == QLatin1String("GB"))
        paintGB(painter);
    else {
        std::fprintf(stderr, "mkflag: no flag for %s\n", argv[1]);
        return 1;
    }
    // Ends painting before the image is saved.
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "mkflag: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
