#include "exchange/XmlText.h"

bool xmlCanCarry(uint codePoint)
{
    if (codePoint < 0x20)
        return codePoint == '\t' || codePoint == '\n' || codePoint == '\r';
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
        return false;
    return codePoint != 0xFFFE && codePoint != 0xFFFF && codePoint <= 0x10FFFF;
}

QString xmlCarriedText(const QString &serialised)
{
    QString out;
    out.reserve(serialised.size());
    const int size = serialised.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = serialised.at(i);
        if (c.isHighSurrogate() && i + 1 < size && serialised.at(i + 1).isLowSurrogate()) {
            out += c;
            out += serialised.at(++i);
        } else if (c.isSurrogate() || !xmlCanCarry(c.unicode())) {
            continue;
        } else if (c == QLatin1Char('\r')) {
            out += QLatin1String("&#13;");
        } else {
            out += c;
        }
    }
    return out;
}

QString xmlCarriedValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    const int size = value.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = value.at(i);
        if (c.isHighSurrogate() && i + 1 < size && value.at(i + 1).isLowSurrogate()) {
            out += c;
            out += value.at(++i);
        } else if (!c.isSurrogate() && xmlCanCarry(c.unicode())) {
            out += c;
        }
    }
    return out;
}
