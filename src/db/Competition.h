/*
 * Carries one competition between the program and its table: fill the fields and insert or update
 * it, or let query and readByID fill them.
 */
#pragma once
// A competition: date, place, organiser and name, stored in "wettkampf".

#include <QDate>
#include <QList>
#include <QString>
#include "db/SqlValues.h"
#include "db/RecordRead.h"

class DalvoDB;

class Competition
{
public:
    void clear();
    // The organiser may be missing: Veranstalter is not asked for.
    bool isValid() const { return Datum.isValid() && !Ort.isEmpty() && !Name.isEmpty(); }

    QString &insertSQL();
    SqlValues insertValues() const;
    [[nodiscard]] int insert(DalvoDB *db);
    [[nodiscard]] bool update(DalvoDB *db);

    [[nodiscard]] static bool createTable(DalvoDB *db);
    [[nodiscard]] static bool upgradeTable(DalvoDB *db);
    [[nodiscard]] static bool remove(DalvoDB *db, int id);
    [[nodiscard]] static bool query(DalvoDB *db, QList<Competition> &list, const Competition *pattern);
    static RecordRead readByID(DalvoDB *db, Competition &out, int id);

    static constexpr const char *tableName = "wettkampf";

    QDate Datum;
    QString Ort;
    QString Veranstalter;
    QString Name;
    int errorCode = 0;
    // 0 stands for a record without a row: insertValues passes NULL for it and remove refuses it.
    int ID = 0;
    QString sqlText;
};
