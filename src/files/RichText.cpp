#include "files/RichText.h"

QString richTextValue(const QString &value)
{
    return value.toHtmlEscaped();
}

QString richChangeLine(const QString &start, const QString &mine, const QString &theirs)
{
    return start + richTextValue(mine) + QStringLiteral(" --> ") + richTextValue(theirs) + QStringLiteral("<br>\n");
}
