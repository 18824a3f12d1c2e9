#pragma once
// Reads PDF files back with the poppler tools: text (pdftotext), page count
// and page size (pdfinfo), and a page rendered to PNG (pdftoppm).

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace PdfTools {

inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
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

// Renders one page to "<pngBase>.png"; true when the file was written.
inline bool renderPage(const QString &pdf, int page, const QString &pngBase, int dpi = 100)
{
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                               QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                               QString::number(page), QStringLiteral("-l"), QString::number(page),
                                               pdf, pngBase});
    return process.waitForFinished(30000) && process.exitCode() == 0;
}

} // namespace PdfTools
