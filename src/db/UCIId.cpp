/*
 * Checks a licence id against one shared pattern and strips typed text of its blanks.
 */
#include "db/UCIId.h"

#include "db/DalvoHelpers.h"

const QRegExp &uciIdPattern()
{
    static const QRegExp pattern(QString::asprintf("[0-9]{%d}", UciIdLength), Qt::CaseSensitive);
    return pattern;
}

bool UCIId::isValid() const
{
    // exactMatch() wants the whole text to fit, so twelve digits fail.
    return uciIdPattern().exactMatch(*this);
}

void UCIId::removeBlanks(const QString &text)
{
    QString::operator=(simplifiedText(text).remove(QLatin1Char(' ')));
}
