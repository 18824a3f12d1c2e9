#pragma once
// What the main panel shows, by record id, held against what the data
// database holds, read with plain SELECTs: every list, the team list's score
// sheets under their teams, the club box and the competition box.

#include "app/DalvoMainWindow.h"
#include "db/DalvoDB.h"
#include "editors/VereinSelector.h"
#include "editors/VereinView.h"
#include "editors/WettkampfEdit.h"
#include "widgets/ACSheetListing.h"
#include "widgets/DalvoDBListing.h"
#include "widgets/DalvoComboBox.h"
#include "widgets/DalvoDBSelector.h"
#include "widgets/SportlerListing.h"
#include "widgets/TeamListing.h"
#include "widgets/VereinListing.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QTest>
#include <QCoreApplication>
#include <QStringList>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace ShownRecords {

inline QStringList sorted(QStringList ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

inline QStringList stored(DalvoDB &db, const QString &select)
{
    QueryResult result;
    QStringList ids;
    if (!db.query(select, result))
        return {QStringLiteral("query failed: ") + db.lastError()};
    for (const QStringList &row : qAsConst(result.rows))
        ids << row.join(QLatin1Char('/'));
    return sorted(ids);
}

// Makes the list's row of the record the current one, as a click does.
inline bool selectRow(DalvoDBListing *list, int id)
{
    for (QTreeWidgetItemIterator it(list->treeWidget()); *it; ++it) {
        if (DalvoDBListing::rowId(*it) == id) {
            list->treeWidget()->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

// A top-level row as its id, a child row as "<parent id>/<its id>"; the team
// list gives its score sheets negative ids.
inline QStringList shown(DalvoDBListing *list)
{
    QStringList ids;
    for (QTreeWidgetItemIterator it(list->treeWidget()); *it; ++it) {
        const QTreeWidgetItem *row = *it;
        const int id = qAbs(DalvoDBListing::rowId(row));
        ids << (row->parent() ? QStringLiteral("%1/%2").arg(DalvoDBListing::rowId(row->parent())).arg(id)
                              : QString::number(id));
    }
    return sorted(ids);
}

// The entries of a selector, without the empty one of a selector that
// inserts.
inline QStringList shown(DalvoDBSelector *selector)
{
    QStringList ids;
    const QComboBox *box = selector->comboBox();
    for (int i = 0; i < box->count(); ++i) {
        const int id = box->itemData(i).toInt();
        if (id != 0)
            ids << QString::number(id);
    }
    return sorted(ids);
}

inline DalvoDBListing *listOf(DalvoMainWindow *panel, const char *className)
{
    for (int i = 0; i < panel->tabWidget()->count(); ++i) {
        QWidget *tab = panel->tabWidget()->widget(i);
        if (tab->inherits(className))
            return qobject_cast<DalvoDBListing *>(tab);
    }
    return nullptr;
}

// Empty when the panel shows exactly what the database holds; else one line
// per view that differs, "<view>: shown ... stored ...".
inline QString mismatches(DalvoMainWindow *panel, DalvoDB &db)
{
    // A burst of changes reaches the lists and boxes at the next turn of the
    // event loop, before a person can look at them; the club box reads the
    // clubs a page per turn from there.
    QCoreApplication::processEvents();
    VereinSelector *clubBox = panel->clubBox()->selector();
    (void)QTest::qWaitFor([clubBox] { return !clubBox->reading(); }, TestSupport::LongWaitMs);
    const QString clubs = QStringLiteral("SELECT ID FROM vereine;");
    const QList<QPair<QString, QPair<QStringList, QStringList>>> views = {
        {QStringLiteral("score sheets"),
         {shown(listOf(panel, "ACSheetListing")), stored(db, QStringLiteral("SELECT ID FROM starter;"))}},
        {QStringLiteral("teams"),
         {shown(listOf(panel, "TeamListing")),
          sorted(stored(db, QStringLiteral("SELECT ID FROM Teams;"))
                 + stored(db, QStringLiteral("SELECT teamID, ID FROM starter WHERE teamID IN (SELECT ID FROM Teams);")))}},
        {QStringLiteral("persons"),
         {shown(listOf(panel, "SportlerListing")), stored(db, QStringLiteral("SELECT ID FROM sportler;"))}},
        {QStringLiteral("clubs"), {shown(listOf(panel, "VereinListing")), stored(db, clubs)}},
        {QStringLiteral("club box"), {shown(panel->clubBox()->selector()), stored(db, clubs)}},
        {QStringLiteral("competition box"),
         {shown(panel->competitionBox()->chooser()), stored(db, QStringLiteral("SELECT ID FROM wettkampf;"))}},
    };
    QStringList lines;
    for (const auto &view : views) {
        if (view.second.first != view.second.second)
            lines << QStringLiteral("%1: shown %2 stored %3")
                         .arg(view.first, view.second.first.join(QLatin1Char(' ')),
                              view.second.second.join(QLatin1Char(' ')));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace ShownRecords
