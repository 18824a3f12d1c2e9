/*
 * Checks athletes for a valid UCI ID, words the warning for those without one, and extracts the
 * nation from an old-style code. Single checks and whole-file lists end in the same message box,
 * with names passed through richTextValue because the texts are markup.
 */
#include "widgets/UciLicence.h"
#include "files/Dialogs.h"
#include "db/Athlete.h"
#include "files/RichText.h"

#include <QCoreApplication>
#include <QRegExp>

namespace {

const int namedAthletes = 5;

void showLicenceWarning(const QString &text)
{
    DialogRequest request;
    request.title = QStringLiteral("UCI-Licence");
    request.icon = QMessageBox::Warning;
    request.buttons = QMessageBox::Ok;
    request.text = text;
    Dialogs::show(request);
}

} // namespace

bool checkUciLicence(const Athlete &athlete, bool silent)
{
    // silent mutes only the message; the result is the same either way. The one-element list leads
    // to the singular wording.
    const bool valid = athlete.uciId.isValid();
    if (!valid && !silent)
        warnUciLicences({athlete.displayName()});
    return valid;
}

void warnUciLicences(const QStringList &names)
{
    if (names.isEmpty())
        return;
    if (names.size() == 1) {
        showLicenceWarning(QCoreApplication::translate("UciLicence",
                                                       "Für den Sportler <b>%1</b> ist nicht die <b>11-stellige "
                                                       "UCI-ID</b> als Lizenz hinterlegt!<br><br>Bitte korrigieren "
                                                       "Sie dies!")
                               .arg(richTextValue(names.first())));
        return;
    }
    QStringList shown;
    for (const QString &name : names.mid(0, namedAthletes))
        shown << QStringLiteral("<b>") + richTextValue(name) + QStringLiteral("</b>");
    QString list = shown.join(QStringLiteral(", "));
    // Seven names show five and "und 2 weitere"; exactly five show no tail.
    if (names.size() > namedAthletes)
        list += QLatin1Char(' ') + QCoreApplication::translate("UciLicence", "und %1 weitere").arg(names.size() - namedAthletes);
    showLicenceWarning(QCoreApplication::translate("UciLicence",
                                                   "Für die Sportler %1 ist nicht die <b>11-stellige UCI-ID</b> "
                                                   "als Lizenz hinterlegt!<br><br>Bitte korrigieren Sie dies!")
                           .arg(list));
}

QString nationFromUciCode(const QString &code)
{
    // exactMatch needs the whole text to fit, so a trailing blank yields null. The eight digits
    // are not checked as a date.
    static const QRegExp oldStyleCode(QStringLiteral("[A-Z]{3}[0-9]{8}"), Qt::CaseSensitive);
    return oldStyleCode.exactMatch(code) ? code.left(3) : QString();
}
