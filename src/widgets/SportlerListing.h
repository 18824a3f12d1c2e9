#pragma once
// The list of every person of the data database with UCI id, name, birth
// date, club, nation and three role markers; it can be narrowed to the
// persons of one club and follows the change and removal signals of persons
// and clubs.

#include "widgets/DalvoDBListing.h"

#include <QHash>
#include <QSet>

class Athlete;
class RecordLookup;

class SportlerListing : public DalvoDBListing
{
    Q_OBJECT

public:
    SportlerListing(QWidget *parent, AddressDB *db);
    ~SportlerListing() override = default;

    QString title() override;
    QString countText(int count) override;
    QIcon icon() override;
    DalvoDialog *open(int id, bool copy) override;
    bool removeRecord(int id, QString *reason) override;
    // Column 0 holds the UCI ID; the name follows.
    int nameColumn() const override { return 1; }

    // Adds the row of the person; null when the club filter hides it.
    QTreeWidgetItem *addItem(const Athlete &person);
    void fillItems();

public slots:
    void neu() override;
    void fill() override;
    void setSingleVerein(int ID);
    void updateItem(int ID);
    void vereinChanged(int ID);

protected:
    void applyUpdates(int kind, const QList<int> &ids) override;

private:
    QTreeWidgetItem *makeRow(const Athlete &person, RecordLookup &lookup);
    void applyPersonUpdates(const QList<int> &ids);
    void showClubNames(const QList<int> &ids);
    void setHeader();

    int singleClub = 0;
    // The persons whose rows were made, by club.
    QHash<int, QSet<int>> personsOfClub;
};
