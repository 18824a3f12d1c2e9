#include "db/UCIId.h"

#include <QRegExp>

namespace {
const QRegExp uciPattern(QString::asprintf("[0-9]{%d}", 11), Qt::CaseSensitive);
}

bool UCIId::isValid() const
{
    return uciPattern.exactMatch(*this);
}
