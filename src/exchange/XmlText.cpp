#include "exchange/XmlText.h"

namespace {

bool xmlCanCarry(char16_t c)
{
    if (c < 0x20)
        return c == u'\t' || c == u'\n' || c == u'\r';
    return c != 0xFFFE && c != 0xFFFF;
}

} // namespace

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
