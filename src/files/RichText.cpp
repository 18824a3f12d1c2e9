/*
 * Turns plain values into rich text and rich text back into plain. richTextValue() escapes one
 * value, richChangeLine() joins two such values behind a ready-made start, and plainText() strips
 * the tags before it decodes the entities.
 */
#include "files/RichText.h"

#include <QHash>
#include <QRegularExpression>

QString richTextValue(const QString &value)
{
    // Escaping comes first: done afterwards, it would turn the added break tags into visible text.
    return value.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

// The program's messages use few tags and entities: those are read here,
// without a document that would need the fonts of a graphical application.
QString plainText(const QString &richText)
{
    static const QRegularExpression lineBreak(QStringLiteral("<(?:br\\s*/?|p|/p|/li|/ul)>"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Tags go while the entities are still encoded, so a name written as &lt;b&gt; keeps its angle
    // brackets.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression entity(QStringLiteral("&(#\\d+|[a-zA-Z]+);"));
    static const QHash<QString, QString> named{{QStringLiteral("lt"), QStringLiteral("<")},
                                               {QStringLiteral("gt"), QStringLiteral(">")},
                                               {QStringLiteral("amp"), QStringLiteral("&")},
                                               {QStringLiteral("quot"), QStringLiteral("\"")},
                                               {QStringLiteral("apos"), QStringLiteral("'")},
                                               {QStringLiteral("nbsp"), QStringLiteral(" ")}};
    // A line break in the markup's text is a blank, as the box shows it.
    const QString withBreaks = QString(richText)
                                   .replace(QLatin1Char('\n'), QLatin1Char(' '))
                                   .replace(lineBreak, QStringLiteral("\n"))
                                   .remove(tag);
    QString plain;
    int from = 0;
    // One pass over the text, so decoded output is not read again: &amp;lt; gives &lt; and not a
    // bracket. An unknown name such as &euro; stays as written.
    for (auto it = entity.globalMatch(withBreaks); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(1);
        plain += withBreaks.midRef(from, match.capturedStart() - from);
        if (name.startsWith(QLatin1Char('#')))
            plain += QChar(name.midRef(1).toInt());
        else
            plain += named.value(name, match.captured());
        from = match.capturedEnd();
    }
    // The rest after the last entity, or the whole text when there was none.
    return plain + withBreaks.midRef(from);
}

QString richChangeLine(const QString &start, const QString &mine, const QString &theirs)
{
    return start + richTextValue(mine) + QStringLiteral(" --> ") + richTextValue(theirs) + QStringLiteral("<br>\n");
}
