// The steps of the import run: teams, rule year, sheet name and duplicates.

#include "exchange/MeldeImportEngine.h"

#include "db/DalvoHelpers.h"
#include "files/Dialogs.h"
#include "files/LongWork.h"
#include "files/RichText.h"
#include "exchange/MeldeImporter.h"
#include "exchange/TeamMatchIndex.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "sheet/ACCompetitorSheet.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QScopeGuard>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MeldeImportEngine", text);
}

const QString ImporterTitle = QStringLiteral("Tessro-Qt Importer");

// A stored sheet of the same name is the file's sheet itself: nobody needs
// to be asked about it. Its id, or 0.
int sameNamed(const DalvoDBList<ACCompetitorData> &found, const QString &name)
{
    for (const ACCompetitorData &stored : found) {
        if (stored.ID != 0 && stored.name == name)
            return stored.ID;
    }
    return 0;
}

struct ChangeItem
{
    int year;
    const char *text;
};

// The changes of the rulebook since a rule year, as the user is told them.
const ChangeItem changeItems[] = {
    {2011, QT_TRANSLATE_NOOP("MeldeImportEngine", "<li>2011: neue Einradübungen</li>")},
    {2012, QT_TRANSLATE_NOOP("MeldeImportEngine",
                             "<li>2012: <b>neues Reglement Einrad</b><br>neue Übungen im 1er und 2er "
                             "Kunstfahren</li>")},
    {2014, QT_TRANSLATE_NOOP("MeldeImportEngine", "<li>2014: überarbeitetes Reglement Einrad</li>")},
    {2016, QT_TRANSLATE_NOOP("MeldeImportEngine", "<li>2016: überarbeitetes Reglement Kunst- und Einrad</li>")},
    {2020, QT_TRANSLATE_NOOP("MeldeImportEngine",
                             "<li><b>2020:</b> neue Übungen im 1er und 2er Kunstfahren<br><b>stark "
                             "überarbeitetes Reglement Mannschaften und Einrad</b></li>")},
    {2021, QT_TRANSLATE_NOOP("MeldeImportEngine",
                             "<li><b>2021:</b> Punktwerte im 1er Kunstfahren<br>Drehsprung, Handstände")},
    {2022, QT_TRANSLATE_NOOP("MeldeImportEngine",
                             "<li><b>2022:</b> Punktwerte im 4er/6er Kunstfahren<br>taktische Übungen")},
};

// Files of 2010 to 2020 list every change after their year; any other year
// lists the latest change only.
QString changeItemsSince(int year)
{
    QString items;
    for (const ChangeItem &item : changeItems) {
        const bool listed = (year >= 2010 && year <= 2020) ? item.year > year : item.year == 2022;
        if (listed)
            items += tr(item.text);
    }
    return items;
}

void replaceMembers(QList<int> &members, const QHash<int, int> &storedIDs)
{
    for (int &id : members)
        id = storedIDs.value(id, id);
}

} // namespace

// A team that cannot be stored stops the run: its entry would otherwise be
// stored without it, and the caller takes the run's addresses back.
bool MeldeImportEngine::importTeams(MeldeImporter *reader, MeldeListeDB *db)
{
    // The run takes the reader's entries over instead of copying all of them
    // when it rewrites their IDs; a new Import() reads them again.
    entries.clear();
    entries.swap(reader->entries);
    translateClubs(*reader);
    translatePersons(*reader);
    DalvoDBList<ACTeamData> stored;
    if (!readStored(stored, [db](DalvoDBList<ACTeamData> &page, int after, int count) {
            return db->getTeamsAfter(page, after, count);
        })) {
        if (!endRequested())
            error = db->readFailure();
        return false;
    }
    // Those read for the run go in steps of it, as many as are stored.
    const auto letGoStored = qScopeGuard([&stored] { LongWork::letGo(stored); });
    TeamMatchIndex index(stored);
    const auto letGoIndex = qScopeGuard([&index] { index.letGo(); });
    int added = 0;
    int updated = 0;
    int identical = 0;
    for (int done = 0; done < entries.size(); ++done) {
        if (stopsAt(Teams, done, entries.size()))
            return false;
        ACCompetitorData &entry = entries[done];
        entry.ID = 0;
        ACTeamData team = entry.team;
        if (team.name.isEmpty())
            team.setName(entry.name);
        if (ACTeamData *known = findStoredTeam(stored, index, team)) {
            entry.team.ID = known->ID;
            entry.team.setName(known->name);
            const QDate best = entry.team.pbDate;
            if (best.isValid() && (!known->pbDate.isValid() || known->pbDate < best)) {
                known->pbDate = best;
                known->pbPlace = entry.team.pbPlace;
                known->pbBest = entry.team.pbBest;
                if (!db->updateTeam(*known))
                    return teamNotStored(*known, db);
                ++updated;
            } else {
                ++identical;
            }
        } else if (!team.email.isEmpty() || !team.substitutes.isEmpty()) {
            team.ID = 0;
            const int id = db->insertTeam(team);
            // A team that could not be stored is no team of the entry.
            entry.team.ID = qMax(id, 0);
            if (id <= 0)
                return teamNotStored(team, db);
            ++added;
        }
    }
    if (stopsAt(Teams, entries.size(), entries.size()))
        return false;
    report += tr("<br><b>%1 neue</b> Teams übernommen<br><b>%2</b> Teams <b>aktualisiert</b><br><b>%3 "
                 "identische</b> Teams ignoriert<br>")
                  .arg(added)
                  .arg(updated)
                  .arg(identical);
    return true;
}

bool MeldeImportEngine::teamNotStored(const ACTeamData &team, MeldeListeDB *db)
{
    qWarning().noquote() << "MeldeImportEngine::importTeams:" << db->lastError();
    // A team the table cannot hold says so by its name itself.
    error = !team.lastError.isEmpty() ? team.lastError
                                      : tr("Das Team <b>%1</b> konnte nicht gespeichert werden:<br>%2")
                                            .arg(richTextValue(team.name), richTextValue(db->userError()));
    return false;
}

// An entry whose club was not stored has no club: no temporary ID is ever
// stored.
void MeldeImportEngine::translateClubs(const MeldeImporter &reader)
{
    QHash<int, int> storedIDs;
    for (int i = 0; i < reader.clubs.size() && i < clubs.size(); ++i) {
        if (!storedIDs.contains(reader.clubs.at(i).ID))
            storedIDs.insert(reader.clubs.at(i).ID, qMax(clubs.at(i).ID, 0));
    }
    for (ACCompetitorData &entry : entries) {
        entry.clubID = storedIDs.value(entry.clubID, entry.clubID);
        if (entry.clubID < 0)
            entry.clubID = 0;
    }
}

void MeldeImportEngine::translatePersons(const MeldeImporter &reader)
{
    QHash<int, int> storedIDs;
    for (int k = 0; k < reader.athletes.size() && k < athletes.size(); ++k) {
        if (!storedIDs.contains(reader.athletes.at(k).ID))
            storedIDs.insert(reader.athletes.at(k).ID, athletes.at(k).ID);
    }
    for (ACCompetitorData &entry : entries) {
        replaceMembers(entry.team.athletes, storedIDs);
        replaceMembers(entry.team.substitutes, storedIDs);
    }
}

// The first stored team with the same athletes, else the first similar one
// the user takes for it; in the order of the stored list either way.
ACTeamData *MeldeImportEngine::findStoredTeam(DalvoDBList<ACTeamData> &stored, const TeamMatchIndex &index,
                                              const ACTeamData &team)
{
    const QVector<int> candidates = index.candidates(team);
    for (int position : candidates) {
        ACTeamData &candidate = stored[position];
        if (candidate.ID != team.ID && candidate.sameAthletes(team))
            return &candidate;
    }
    const int similar = stored.findSimilarAt(team, candidates);
    return similar >= 0 ? &stored[similar] : nullptr;
}

bool MeldeImportEngine::checkRulebookVersion(ReglementDB *rulebook, int year)
{
    if (year <= 2007) {
        const QString text = tr("Die Meldung basiert auf dem <b>veralteten Reglement</b> (1998 - 2006).")
                             + tr("<br><br>Die Skarol können nicht import werden.<br>");
        Dialogs::show({ImporterTitle, text, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
        return false;
    }
    const QString version = rulebook ? rulebook->ruleVersion() : QString();
    const int installed = parseDate(version).year();
    if (year == installed)
        return true;
    QString text = tr("Sie verwenden das Reglement Stand: <b>%1</b><br>Die Meldung beruht auf dem "
                      "Reglement von: <b>%2</b>.<br>")
                       .arg(richTextValue(version), QString::number(year));
    text += tr("<br>Folgende Änderungen sind bekannt: <ul>");
    text += changeItemsSince(year);
    text += QStringLiteral("</ul>");
    if (year > installed)
        text += QStringLiteral("<b>") + tr("Bitte aktualisieren Sie ihre Software!<br>");
    text += tr("<br><b>Prüfen Sie die Skarols bitte sorgfältig!</b>");
    text += QStringLiteral("<p>") + tr("Wollen Sie die Skarol importieren?");
    const auto answer = Dialogs::show(
        {ImporterTitle, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes});
    if (answer != QMessageBox::Yes)
        return false;
    interactive = true;
    return true;
}

// Names a sheet without name after its team; notice is the text the user is
// to be told of it, or nothing. False when the team's members could not be
// read (the reason in m_readFailure): the sheet keeps its name.
bool MeldeImportEngine::renameSheet(ACCompetitorSheet &sheet, QString &notice)
{
    const bool named = !sheet.data.name.isEmpty();
    bool renamed = false;
    notice.clear();
    if (!named) {
        const QString before = sheet.data.name;
        QString composed;
        if (!sheet.teamName(composed, sheet.data, false)) {
            readFailed(sheet);
            return false;
        }
        sheet.data.setName(composed);
        renamed = sheet.data.name != before;
        // The checks look at the sheet's team, which must carry the new name.
        sheet.team.setCompetitor(sheet.data);
        if (renamed && sheet.data.getDisci() > 2) {
            QString ageClassName;
            QStringList clubNames;
            if (!sheet.team.ageClassName(ageClassName, sheet.checkDate(), TeamMembers::AllMembers)
                || !sheet.team.clubNames(clubNames, TeamMembers::AllMembers)) {
                readFailed(sheet);
                return false;
            }
            const QString category = sheet.team.disciplineName() + QLatin1Char(' ') + ageClassName;
            notice = tr("Der Name der Mannschaft: <br><b>%1<br>%2</b><br><br>wurde automatisch "
                        "angepaßt:<br>von: <b>%3</b><br>nach: <b>%4</b>")
                         .arg(richTextValue(category), richTextValue(clubNames.join(QStringLiteral(" / "))),
                              richTextValue(before), richTextValue(sheet.data.name));
        }
    }
    qDebug() << "MeldeImportEngine::renameSheet" << named << renamed << sheet.data.startNumber;
    return true;
}

void MeldeImportEngine::tellRenamed(const QString &text)
{
    if (!text.isEmpty())
        Dialogs::show({ImporterTitle, text, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok});
}

int MeldeImportEngine::checkDuplicateSheet(ACCompetitorSheet &sheet)
{
    return duplicateOf(sheet, true);
}

// Without asking, a sheet the user would be asked about gives AsksUser.
int MeldeImportEngine::duplicateOf(ACCompetitorSheet &sheet, bool ask)
{
    ACCompetitorData filter = sheet.data;
    filter.setName(QString());
    filter.team.ID = 0;
    filter.ID = 0;
    DalvoDBList<ACCompetitorData> found;
    if (!sheet.db->getACCompetitors(found, &filter, 0))
        return readFailed(sheet);
    if (!found.isEmpty()) {
        if (ask)
            return askAboutDuplicates(sheet, found);
        const int same = sameNamed(found, sheet.data.name);
        return same != 0 ? same : AsksUser;
    }
    if (sheet.data.team.ID == 0)
        return 0;
    filter.team.ID = sheet.data.team.ID;
    if (!sheet.db->getACCompetitors(found, &filter, 0))
        return readFailed(sheet);
    if (found.isEmpty())
        return 0;
    return ask ? askAboutTeamDuplicates(sheet, found) : AsksUser;
}

// A sheet is never stored when the sheets it could duplicate are unknown.
int MeldeImportEngine::readFailed(ACCompetitorSheet &sheet)
{
    m_readFailure = sheet.db->readFailure();
    qDebug().noquote() << "MeldeImportEngine: stored sheets not read:" << sheet.db->lastError();
    return ReadFailed;
}

int MeldeImportEngine::askAboutDuplicates(ACCompetitorSheet &sheet, const DalvoDBList<ACCompetitorData> &found)
{
    if (const int same = sameNamed(found, sheet.data.name))
        return same;
    QStringList names;
    for (const ACCompetitorData &stored : found)
        names << richTextValue(stored.name);
    const QString text = tr("Der Skarol <b>%1</b> exisitiert bereits unter folgenden Namen:<ul><li>%2</li></ul>"
                            "<p>Wollen Sie trotzdem importieren?")
                             .arg(richTextValue(sheet.data.name), names.join(QStringLiteral("</li><li>")));
    const auto answer = Dialogs::show(
        {ImporterTitle, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No});
    return answer == QMessageBox::Yes ? 0 : found.first().ID;
}

int MeldeImportEngine::askAboutTeamDuplicates(ACCompetitorSheet &sheet,
                                              const DalvoDBList<ACCompetitorData> &found)
{
    QStringList names;
    int sameName = 0;
    for (const ACCompetitorData &stored : found) {
        names << richTextValue(stored.name);
        if (stored.ID != 0 && stored.name == sheet.data.name) {
            sameName = stored.ID;
            break;
        }
    }
    const QString text =
        tr("Der Skarol <b>%1</b> exisitiert für das <b>Team %2 </b>bereits unter folgenden Namen:<ul><li>%3"
           "</li></ul><p><b><font color=\"red\">Aber mit unterschiedlicher Besetzung!</font></b><p>Wollen Sie "
           "importieren?")
            .arg(richTextValue(sheet.data.name), richTextValue(sheet.data.team.name),
                 names.join(QStringLiteral("</li><li>")));
    const auto answer = Dialogs::show(
        {ImporterTitle, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes});
    if (answer == QMessageBox::Yes)
        return 0;
    return sameName != 0 ? sameName : found.first().ID;
}
