#pragma once
// The list of all score sheets: name, category, submitted points, figure-list
// checksum and a favourite mark that the settings keep across program runs.
// It can be narrowed to the sheets of one club and follows the database's
// change and removal signals of score sheets.

#include "widgets/DalvoDBListing.h"

#include <QSet>

class ACCompetitorData;
class CategoryTexts;
class MeldeListeDB;
class RecordLookup;
class ReglementDB;

class ACSheetListing : public DalvoDBListing
{
    Q_OBJECT

public:
    // The main window builds the list with startNumberColumn false and
    // favourites true; the list always shows the standard columns.
    ACSheetListing(QWidget *parent, MeldeListeDB *db, ReglementDB *rules,
                   bool startNumberColumn = false, bool favourites = true);
    ~ACSheetListing() override;

    QString title() override;
    QString countText(int count) override;
    DalvoDialog *open(int id, bool copy) override;
    bool removeRecord(int id, QString *reason) override;

    // Builds the row of one sheet and adds it to the tree; null when the
    // club filter hides the sheet.
    virtual QTreeWidgetItem *fillItem(const ACCompetitorData &entry);

    // Both false (the reason in the settings' lastError()) when the stored
    // mark or choice could not be read.
    [[nodiscard]] bool isFavorite(int id, bool &favorite);
    bool setFavorite(int id, bool on);
    [[nodiscard]] bool favoritesSorted(bool &sorted);

    static QString favoriteKey(int id);

public slots:
    void itemDoubleClicked(QTreeWidgetItem *item, int col) override;
    void neu() override;
    void fill() override;
    void setSingleVerein(int ID);
    void updateItem(int ID);
    void columSelected(int col);
    void arrangeColumns();

protected:
    void applyUpdates(int kind, const QList<int> &ids) override;

private:
    struct RowContext;

    void loadFavorites(RowContext &context, const QList<ACCompetitorData> &page);
    // The favourite mark of one sheet, for a row rebuilt on its own.
    void loadFavorite(RowContext &context, int id);
    QTreeWidgetItem *makeRow(const ACCompetitorData &entry, RowContext &context);
    bool passesClubFilter(const ACCompetitorData &entry, RecordLookup &lookup);
    void setHeader();

    MeldeListeDB *regDB;
    ReglementDB *rules;
    int clubFilter = 0;
};
