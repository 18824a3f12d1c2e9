/*
 * Lets a QPainter draw on a device that has no pixels and keeps what was drawn as lists of lines,
 * rectangles and texts. QPainter gets the engine from paintEngine(), reports state changes to
 * updateState(), and then calls the draw methods, which combine the primitive with the last known
 * state and append a record to the device. Records hold device coordinates and stay until clear().
 */
#include "RecordingPaintDevice.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextItem>

class RecordingPaintEngine : public QPaintEngine
{
public:
    // AllFeatures makes QPainter leave transformations to the engine, so coordinates arrive
    // untransformed and each draw method has to map them itself.
    explicit RecordingPaintEngine(RecordingPaintDevice *device) : QPaintEngine(AllFeatures), device(device) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    // Only the parts flagged dirty are valid news, so the others keep their earlier value.
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyPen)
            pen = state.pen();
        if (state.state() & DirtyBrush)
            brush = state.brush();
        if (state.state() & DirtyFont)
            font = state.font();
        if (state.state() & DirtyTransform)
            transform = state.transform();
    }

    void drawLines(const QLineF *lines, int count) override
    {
        // The end points are mapped but the pen width is stored as set, so a scaled painter does
        // not change it.
        for (int i = 0; i < count; ++i)
            device->lines.append({transform.map(lines[i]), pen.widthF()});
    }
    void drawLines(const QLine *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            device->lines.append({transform.map(QLineF(lines[i])), pen.widthF()});
    }
    void drawRects(const QRectF *rects, int count) override
    {
        // mapRect gives the bounding rectangle, so under a rotation the record is larger than the
        // shape.
        for (int i = 0; i < count; ++i)
            device->rects.append({transform.mapRect(rects[i]), brush});
    }
    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            device->rects.append({transform.mapRect(QRectF(rects[i])), brush});
    }
    void drawTextItem(const QPointF &position, const QTextItem &item) override
    {
        const QFont used = item.font();
        // The position is the baseline origin of the text, not its top left corner. The point size
        // is -1 for a font sized in pixels.
        device->texts.append({item.text(), transform.map(position), used.pointSizeF(), used.weight(), used.italic()});
    }
    // Paths, polygons and pixmaps are accepted but leave no record.
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}

    RecordingPaintDevice *device;
    QPen pen;
    QBrush brush;
    QFont font;
    QTransform transform;
};

RecordingPaintDevice::RecordingPaintDevice(int width, int height, int dpi)
    : m_width(width), m_height(height), m_dpi(dpi), m_engine(new RecordingPaintEngine(this))
{
}

RecordingPaintDevice::~RecordingPaintDevice()
{
    delete m_engine;
}

QPaintEngine *RecordingPaintDevice::paintEngine() const
{
    return m_engine;
}

QStringList RecordingPaintDevice::textList() const
{
    QStringList result;
    for (const Text &text : texts)
        result << text.text;
    return result;
}

const RecordingPaintDevice::Text *RecordingPaintDevice::findText(const QString &text) const
{
    // The first match in drawing order wins. The pointer refers into the list, so it must not be
    // used after clear() or further drawing.
    for (const Text &record : texts) {
        if (record.text == text)
            return &record;
    }
    return nullptr;
}

void RecordingPaintDevice::clear()
{
    lines.clear();
    rects.clear();
    texts.clear();
}

int RecordingPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_width;
    case PdmHeight:
        return m_height;
    case PdmWidthMM:
        // Converts dots to whole millimetres, cutting off the fraction: 1000 dots at 300 dpi are
        // 84.67 mm and give 84.
        return int(m_width * 25.4 / m_dpi);
    case PdmHeightMM:
        return int(m_height * 25.4 / m_dpi);
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dpi;
    case PdmDepth:
        return 32;
    case PdmNumColors:
        return INT_MAX;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // Qt expects this ratio as a fixed-point number, so the scale factor itself stands for 1.
        return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}
