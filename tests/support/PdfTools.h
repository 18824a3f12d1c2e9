#pragma once
// Reads PDF files back with the poppler tools: text (pdftotext), page count
// and page size (pdfinfo), and a page rendered to PNG (pdftoppm); and the
// clipping paths of the pages, read from the file itself.

#include "TestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QList>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace PdfTools {

inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(TestSupport::LongWaitMs) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of the pages first to last (0: from the start, to the end), in
// reading order with the physical layout kept.
inline QString text(const QString &pdf, int first = 0, int last = 0)
{
    QStringList arguments{QStringLiteral("-layout")};
    if (first > 0)
        arguments << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        arguments << QStringLiteral("-l") << QString::number(last);
    arguments << pdf << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), arguments);
}

inline QString info(const QString &pdf, const QString &key)
{
    const QString output = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(key), QRegularExpression::MultilineOption);
    return line.match(output).captured(1).trimmed();
}

inline int pageCount(const QString &pdf)
{
    const QString pages = info(pdf, QStringLiteral("Pages"));
    return pages.isEmpty() ? -1 : pages.toInt();
}

// The size of the first page in points.
inline QSizeF pageSize(const QString &pdf)
{
    const QRegularExpression size(QStringLiteral("([0-9.]+) x ([0-9.]+)"));
    const QRegularExpressionMatch match = size.match(info(pdf, QStringLiteral("Page size")));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

// One word of a page with its box in points, as pdftotext -bbox reads it.
// The box is as high as the font's ascent and descent: its height divided
// by the font's height per point gives the size the word was printed in.
struct Word
{
    int page;
    QString text;
    QRectF box;
};

inline QList<Word> words(const QString &pdf)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression tag(QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                                                "xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<Word> found;
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(5).isNull() && match.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        QString text = match.captured(5);
        text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
        found.append({page, text, QRectF(topLeft, bottomRight)});
    }
    return found;
}

// A zlib header: deflate method, a window size zlib knows, and the check
// bits that make the first two bytes a multiple of 31.
inline bool looksDeflated(const QByteArray &data)
{
    if (data.size() < 2)
        return false;
    const uchar method = uchar(data.at(0));
    return (method & 0x0f) == 8 && (method >> 4) <= 7 && ((method << 8) | uchar(data.at(1))) % 31 == 0;
}

// The content streams of the file, inflated where they are compressed.
inline QByteArray contentStreams(const QString &pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bytes = file.readAll();
    QByteArray content;
    const QByteArray start("stream");
    const QByteArray end("endstream");
    for (int from = bytes.indexOf(start); from >= 0; from = bytes.indexOf(start, from)) {
        int data = from + start.size();
        if (bytes.mid(data, 1) == "\r")
            ++data;
        ++data; // the line feed
        const int stop = bytes.indexOf(end, data);
        if (stop < 0)
            break;
        const QByteArray raw = bytes.mid(data, stop - data);
        // qUncompress wants the zlib data behind a length hint; it grows
        // its buffer when the hint is too small.
        content += looksDeflated(raw) ? qUncompress(QByteArray("\0\0\0\1", 4) + raw) : raw;
        from = stop + end.size();
    }
    return content;
}

// The clipping paths the pages set ("W n", "W* n"). The program sets none
// of its own: a text cut to its cell is the only source.
inline int clipPaths(const QString &pdf)
{
    const QRegularExpression clip(QStringLiteral("\\sW\\*?\\s+n\\s"));
    return QString::fromLatin1(contentStreams(pdf)).count(clip);
}

// Renders one page to "<pngBase>.png"; true when the file was written.
inline bool renderPage(const QString &pdf, int page, const QString &pngBase, int dpi = 100)
{
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                               QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                               QString::number(page), QStringLiteral("-l"), QString::number(page),
                                               pdf, pngBase});
    return process.waitForFinished(TestSupport::LongWaitMs) && process.exitCode() == 0;
}

} // namespace PdfTools
