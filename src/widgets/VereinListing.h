#pragma once
// The list of every club of the data database with name, nation, federation
// and logo; it follows the change and removal signals of clubs.

#include "widgets/DalvoDBListing.h"

class Club;

class VereinListing : public DalvoDBListing
{
    Q_OBJECT

public:
    VereinListing(QWidget *parent, AddressDB *db);
    ~VereinListing() override = default;

    QString title() override;
    QString countText(int count) override;
    QIcon icon() override;
    DalvoDialog *open(int id, bool copy) override;
    bool removeRecord(int id, QString *reason) override;

    virtual QTreeWidgetItem *fillItem(const Club &club);
    void fillItems();

public slots:
    void neu() override;
    void fill() override;
    void updateItem(int ID);

protected:
    void applyUpdates(int kind, const QList<int> &ids) override;

private:
    static QTreeWidgetItem *makeRow(const Club &club);
    void setHeader();
};
