/*
 * Ends a reader's query: tells of a failed read, then passes on the competitions inside the asked
 * range.
 */
#include "net/HttpCompetitionReader.h"

#include "files/Dialogs.h"
#include "files/RichText.h"

bool HttpCompetitionReader::inRange(const QDate &date) const
{
    // Both ends count; an invalid bound leaves its side open.
    return (!from.isValid() || from <= date) && (!until.isValid() || date <= until);
}

void HttpCompetitionReader::deliver(QList<HttpCompetition> &group)
{
    // An error does not stop the delivery: what could be read still follows the box.
    if (error && !dontAskAgain) {
        QString text = tr("Es konnten nicht alle Daten von <b>%1</b> gelesen werden.").arg(richTextValue(sourceName()));
        if (!errorCause.isEmpty())
            text += QStringLiteral("<br><br>") + richTextValue(errorCause);
        Dialogs::showWithCheckBox({QStringLiteral("CompetitionReader"), text,
                                   QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok},
                                  tr("nicht erneut informieren."), &dontAskAgain);
    }
    QList<HttpCompetition> inside;
    for (const HttpCompetition &competition : group) {
        if (inRange(competition.date))
            inside.append(competition);
    }
    // Sent even when nothing is inside, so the receiver still gets its answer.
    emit competitionsReceived(inside);
}
