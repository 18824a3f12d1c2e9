#pragma once
// The list of teams, each with its score sheets as child rows. Team rows
// carry the team's record id, score-sheet rows the negated id of the sheet,
// so every operation tells the two apart by the sign alone.

#include "widgets/DalvoDBListing.h"

class ACCompetitorData;
class ACTeamData;
class CategoryTexts;
class MeldeListeDB;
class RecordLookup;
class ReglementDB;

class TeamListing : public DalvoDBListing
{
    Q_OBJECT

public:
    TeamListing(QWidget *parent, MeldeListeDB *db, ReglementDB *rules);
    ~TeamListing() override = default;

    QString title() override;
    QString countText(int count) override;
    QIcon icon() override;
    QString childName() override;
    QString childCountText(int count) override;
    DalvoDialog *open(int id, bool copy) override;
    bool removeRecord(int id, QString *reason) override;

    QTreeWidgetItem *addTeamItem(const ACTeamData &team);
    QTreeWidgetItem *addSheetItem(const ACCompetitorData &entry, QTreeWidgetItem *parent);

    // Checked rows only, in display order; sheets as positive record ids.
    // False when the rows could not be walked (see selectedIds).
    bool selectedTeamIds(QList<int> *ids);
    bool selectedSheetIds(LongWork &work, QList<int> *ids);

public slots:
    void neu() override;
    void fill() override;
    void updateItem(int ID);
    void updateSheetItem(int ID);
    void arrangeColumns();

protected:
    void applyUpdates(int kind, const QList<int> &ids) override;

private:
    void applyTeamUpdates(const QList<int> &ids);
    void applySheetUpdates(const QList<int> &ids);
    QTreeWidgetItem *makeTeamRow(const ACTeamData &team, CategoryTexts &categories,
                                 RecordLookup &lookup);
    static QTreeWidgetItem *makeSheetRow(const ACCompetitorData &entry);
    static void finishRow(QTreeWidgetItem *row, int id);
    static void copyTexts(const QTreeWidgetItem *from, QTreeWidgetItem *to);
    void setHeader();

    ReglementDB *rules;
    MeldeListeDB *regDB;
};
