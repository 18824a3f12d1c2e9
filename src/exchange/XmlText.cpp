/*
 * Reduces text to what XML 1.0 can carry; both public functions run the same loop and differ only
 * in how a carriage return is treated.
 */
#include "exchange/XmlText.h"

bool xmlCanCarry(uint codePoint)
{
    if (codePoint < 0x20)
        return codePoint == '\t' || codePoint == '\n' || codePoint == '\r';
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
        return false;
    return codePoint != 0xFFFE && codePoint != 0xFFFF && codePoint <= 0x10FFFF;
}

namespace {

// The characters XML 1.0 can carry, a surrogate pair kept whole; a carriage
// return written as a character reference when asked for.
QString carried(const QString &text, bool referenceCarriageReturn)
{
    QString out;
    out.reserve(text.size());
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        // A complete pair is copied before the single-unit test, which would drop both halves, and
        // ++i steps past the second one.
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (c.isSurrogate() || !xmlCanCarry(c.unicode())) {
            // Half of a pair standing alone is dropped without a replacement.
            continue;
        } else if (referenceCarriageReturn && c == QLatin1Char('\r')) {
            out += QLatin1String("&#13;");
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString xmlCarriedText(const QString &serialised)
{
    return carried(serialised, true);
}

QString xmlCarriedValue(const QString &value)
{
    return carried(value, false);
}
