/*
 * Escapes HTML's special characters so that a value shows literally in rich text.
 */
#include "db/RichText.h"

QString richTextValue(const QString &value)
{
    return value.toHtmlEscaped();
}
