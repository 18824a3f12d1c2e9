#include "widgets/UciLicence.h"
#include "db/Dialogs.h"
#include "db/Athlete.h"
#include "db/RichText.h"

#include <QCoreApplication>
#include <QRegExp>

bool checkUciLicence(const Athlete &athlete, bool silent)
{
    const bool valid = athlete.uciId.isValid();
    if (!valid && !silent) {
        DialogRequest request;
        request.title = QStringLiteral("UCI-Licence");
        request.icon = QMessageBox::Warning;
        request.buttons = QMessageBox::Ok;
        request.text = QCoreApplication::translate("UciLicence",
                                                   "Für den Sportler <b>%1</b> ist nicht die <b>11-stellige "
                                                   "UCI-ID</b> als Lizenz hinterlegt!<br><br>Bitte korrigieren "
                                                   "Sie dies!")
                           .arg(richTextValue(athlete.displayName()));
        Dialogs::show(request);
    }
    return valid;
}

QString nationFromUciCode(const QString &code)
{
    static const QRegExp oldStyleCode(QStringLiteral("[A-Z]{3}[0-9]{8}"), Qt::CaseSensitive);
    return oldStyleCode.exactMatch(code) ? code.left(3) : QString();
}
