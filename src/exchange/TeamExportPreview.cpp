// The printed summary of a team registration, shown in the print preview.

#include "exchange/TeamExport.h"

#include "db/Club.h"
#include "db/DalvoDBList.h"
#include "files/LongWork.h"
#include "files/RichText.h"
#include "exchange/BdrDisziplinTable.h"
#include "print/DalvoDocPrinter.h"
#include "print/PrintPreview.h"
#include "registration/ACTeam.h"
#include "registration/MeldeListeDB.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QTextDocument>

#include <memory>

namespace {

// Names and clubs come from user input: they are shown as text, never
// interpreted as markup.
QString esc(const QString &text)
{
    return richTextValue(text);
}

QString memberRow(const char *format, const ExpandedAthlete &member)
{
    return QString::fromLatin1(format).arg(esc(member.displayName()), esc(member.clubName), esc(member.uciId),
                                           member.birthDate.toString(QStringLiteral("yyyy")));
}

} // namespace

// The preview window is built and its pages painted under the runner the
// summary's teams run under, made at the click.
void TeamExport::preview()
{
    std::unique_ptr<PrintPreview> dialog;
    bool ready = false;
    {
        LongWork work(tr("Die Vorschau wird vorbereitet ..."), 0, this);
        dialog = std::make_unique<PrintPreview>(
            [this](QPrinter *printer, QString *unread) { return printPreview(printer, unread); });
        ready = dialog->prepare();
    }
    if (ready)
        dialog->exec();
}

// The summary is made whole before the printer is begun: a failed read
// starts no job. The preview tells why nothing was printed.
bool TeamExport::printPreview(QPrinter *printer, QString *unread)
{
    unread->clear();
    m_failure = unread;
    const QString html = previewHtml();
    m_failure = nullptr;
    if (html.isNull()) {
        if (unread->isEmpty())
            *unread = tr("Die Übersicht konnte nicht erstellt werden.");
        return false;
    }
    DalvoDocPrinter documentPrinter;
    QTextDocument document;
    document.setHtml(html);
    if (documentPrinter.print(printer, &document, nullptr, QString()))
        return true;
    *unread = documentPrinter.errorString();
    return false;
}

QString TeamExport::previewHtml()
{
    Club club;
    if (db->getVerein(club, clubId).failed()) {
        fail(db->readFailure());
        return QString();
    }
    QString html = QStringLiteral("<p align=\"center\"><H1>Team %1   %2</h1><h2>%3<br>%4<br>%5</h2></p><br>")
                       .arg(esc(art()), QString::number(year()), esc(club.Name),
                            esc(landesverbandBox->currentText()), esc(bezirkEdit->text()));
    html += QStringLiteral("<table border=\"0\"><tr> <td>Ansprechpartner:&nbsp;&nbsp;</td><td>%1</td></tr>\n"
                           "<tr><td></td><td>%2</td></tr></table>\n")
                .arg(esc(club.contact.displayName()), esc(club.contact.Email));
    ACTeam team(db, rules, 0);
    LongWork work(tr("Die Vorschau wird vorbereitet: Team %1 von %2 ..."), teamIds.size(), this);
    for (int id : qAsConst(teamIds)) {
        if (!work.step()) {
            stopped(work);
            return QString();
        }
        if (!loadValidTeam(team, id))
            return QString();
        if (team.teamData().discipline != 1 && !appendTeamHtml(html, team))
            return QString();
    }
    return html;
}

// A team whose members could not be read is told and ends the preview:
// a page without its members would look complete.
bool TeamExport::appendTeamHtml(QString &html, ACTeam &team)
{
    bool multiClub = false;
    QString disziplin;
    DalvoDBList<ExpandedAthlete> members;
    if (!team.isStartgemeinschaft(multiClub) || !bdrDisziplinName(disziplin, team)
        || !team.expandedAthletes(members, 0, false))
        return fail(richTextValue(team.readFailure()));
    html += QStringLiteral("<br><p><b>%1 &nbsp;&nbsp; %2</b><br>%3\n")
                .arg(esc(team.teamData().name), multiClub ? QStringLiteral("(Startgemeinschaft)") : QString(),
                     esc(disziplin));
    html += QStringLiteral("<table border=\"0\" width=\"100%\">");
    for (const ExpandedAthlete &member : members) {
        html += memberRow("\n<tr><td width=\"5%\"></td><td width=\"30%\">%1</td><td>%2</td>"
                          "<td width=\"15%\">%3</td><td width=\"10%\">%4</td></tr>\n",
                          member);
    }
    if (!team.expandedAthletes(members, 1, false))
        return fail(richTextValue(team.readFailure()));
    for (const ExpandedAthlete &member : members)
        html += memberRow("\n<tr><td></td><td>(%1)</td><td>%2</td><td>%3</td><td>%4</td></tr>\n", member);
    html += QStringLiteral("</table></p>\n");
    return true;
}
