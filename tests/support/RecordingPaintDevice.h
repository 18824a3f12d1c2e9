#pragma once
// A paint device that draws nothing and records what a painter asked for:
// lines with their pen width, rectangles with their brush, and texts with
// their position and point size. Geometry tests read the records back.

#include <QBrush>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPointF>
#include <QRectF>
#include <QString>

class RecordingPaintEngine;

class RecordingPaintDevice : public QPaintDevice
{
public:
    struct Line
    {
        QLineF line;
        qreal width;
    };
    struct Rect
    {
        QRectF rect;
        QBrush brush;
    };
    struct Text
    {
        QString text;
        QPointF position;
        qreal pointSize;
        int weight;
        bool italic;
    };

    RecordingPaintDevice(int width, int height, int dpi);
    ~RecordingPaintDevice() override;

    QPaintEngine *paintEngine() const override;

    QList<Line> lines;
    QList<Rect> rects;
    QList<Text> texts;

    // The texts in drawing order, and the first text record equal to text.
    QStringList textList() const;
    const Text *findText(const QString &text) const;
    void clear();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int m_width;
    int m_height;
    int m_dpi;
    RecordingPaintEngine *m_engine;
};
