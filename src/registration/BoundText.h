#pragma once
// A text as a bound SQL value. An empty text is stored as an empty text,
// never as NULL, as the tables have always held it.

#include <QString>
#include <QVariant>

inline QVariant boundText(const QString &text)
{
    return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
}

inline QVariant boundCode(char code)
{
    return QVariant(QString(QLatin1Char(code)));
}
