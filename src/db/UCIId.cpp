#include "db/UCIId.h"

const QRegExp &uciIdPattern()
{
    static const QRegExp pattern(QString::asprintf("[0-9]{%d}", 11), Qt::CaseSensitive);
    return pattern;
}

bool UCIId::isValid() const
{
    return uciIdPattern().exactMatch(*this);
}

void UCIId::removeBlanks(const QString &text)
{
    QString::operator=(text.simplified().remove(QLatin1Char(' ')));
}
