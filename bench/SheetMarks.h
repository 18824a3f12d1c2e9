#pragma once
// The baseline of the print benchmarks: the texts, lines and boxes of
// score sheets, recorded once from the sheets themselves, drawn straight
// onto a QPdfWriter, one sheet a page, so that both sides put the same
// marks on the pages.

#include "RecordingPaintDevice.h"

#include <QFont>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QString>

namespace SheetMarks {

struct Page
{
    QList<RecordingPaintDevice::Line> lines;
    QList<RecordingPaintDevice::Rect> rects;
    QList<RecordingPaintDevice::Text> texts;
};

inline Page marksOf(const RecordingPaintDevice &device)
{
    return Page{device.lines, device.rects, device.texts};
}

// The pages into the file at the resolution, texts in the font's family.
inline void drawDirectly(const QList<Page> &pages, const QString &file, int resolution, QFont font)
{
    QPdfWriter writer(file);
    writer.setResolution(resolution);
    writer.setCreator(QStringLiteral("Tessro"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    QPen pen(Qt::black);
    bool first = true;
    for (const Page &page : pages) {
        if (!first)
            writer.newPage();
        first = false;
        for (const auto &rect : page.rects) {
            if (rect.brush.style() == Qt::NoBrush)
                painter.drawRect(rect.rect);
            else
                painter.fillRect(rect.rect, rect.brush);
        }
        for (const auto &line : page.lines) {
            pen.setWidthF(line.width);
            painter.setPen(pen);
            painter.drawLine(line.line);
        }
        for (const auto &text : page.texts) {
            font.setPointSizeF(text.pointSize);
            font.setWeight(text.weight);
            font.setItalic(text.italic);
            painter.setFont(font);
            painter.drawText(text.position, text.text);
        }
    }
    painter.end();
}

} // namespace SheetMarks
