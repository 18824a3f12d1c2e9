#pragma once
// Reads a CAHK entry workbook (.xls or .xlsx): one sheet named "figure" and
// one sheet per entry with its club and federation, category, the team's
// best-performance points, up to six athletes and 30 figures. The layout of
// 2020 and later (A1 "2020b" or a year above 2020 on the first sheet) keeps
// the entry's data in other cells than the old one; cells left empty are
// looked up by their label.

#include "exchange/MeldeImporter.h"

#include <memory>

class ExcelReader;

class CahkImport : public MeldeImporter
{
    Q_OBJECT

public:
    explicit CahkImport(const QString &file);
    // Reads the workbook through the given reader (taken over, may be null).
    CahkImport(const QString &file, ExcelReader *workbook);
    ~CahkImport() override;

    bool ImportVereine() override;
    bool ImportSportler() override;
    bool ImportWettbewerb(Competition &competition) override;
    int ReglementVersion() override;
    bool ImportStarter() override;

    static QVariant findLabelValue(const char *label, ExcelReader *reader);
    bool decodeVerein(Club &club);
    bool decodeDisziplin(ACCompetitorData &entry);
    bool decodeSportler(Athlete &athlete, int row);
    bool decodeFigures(ACCompetitorData &entry);

    bool isNewLayout() const { return newLayout; }

private:
    struct Cell
    {
        int row;
        int column;
    };

    void checkWorkbook(const QString &refusal, bool beyondLimit, const QString &advice);
    QString text(int row, int column) const;
    QString pointsCell(int row, int column) const;
    QVariant itemValue(std::initializer_list<Cell> cells, const char *label, int minLength = 1) const;
    QVariant clubName() const;
    QString federation() const;
    QString category() const;
    void decodeCategory(ACCompetitorData &entry);
    bool selectReadableSheet(int index);
    bool isEntrySheet(int index);
    void tellIgnoredSheets(const QString &sheets);
    bool selectEntryClub(int index, Club &club, int &clubId);

    std::unique_ptr<ExcelReader> reader;
    bool newLayout = false;
    // True until the first ImportVereine has told the sheets without club.
    bool warnInvalidSheets = true;
};
