#pragma once
// The working object around one score-sheet entry: a copy of the entry with
// its team, the competition it is judged for and the two databases. It runs
// the checks 00 to 05, adjusts the entry to its team and its figures (club,
// age class, gender, submitted points) and stores a tested entry.
//
// Every user (editor, lists, import, export, re-check of all sheets) builds
// its own sheet and feeds it one entry after the other with setCompetitor.

#include "registration/ACJudgementData.h"
#include "registration/ACTeam.h"
#include "db/Competition.h"
#include "db/DalvoDBList.h"
#include "sheet/FigureChecks.h"
#include "sheet/SheetHeader.h"

#include <QObject>
#include <QStringList>
#include <QVector>

class QPainter;
class QPrinter;
class QRectF;

class MeldeListeDB;

class ACCompetitorSheet : public QObject, public FigureChecks
{
    Q_OBJECT

public:
    ACCompetitorSheet(MeldeListeDB *db, ReglementDB *reglement, const Competition &competition);
    ~ACCompetitorSheet() override;

    bool setCompetitor(const ACCompetitorData &entry);
    // Reads the stored entry with its team and members. NotRead (the
    // reason in readFailure) when another program held the file: that is
    // no missing entry.
    // A class of its own, so that no caller can take the answer for a bool.
    enum class Load { Loaded, NotFound, NotRead };
    [[nodiscard]] Load loadCompetitor(int ID);
    // Reads the entry's team and members when they are not read yet; false
    // when they could not be read.
    [[nodiscard]] bool membersRead();
    // Why the entry's team or members could not be read, for a message box;
    // empty when they were read.
    QString readFailure() const;
    void setCompetition(const Competition &competition);
    const Competition &competition() const;

    bool testAll(bool handwertung);
    bool testAndSave();
    bool testAthletesAndAge();

    // These are false when the members could not be read (the reason in
    // the database's readFailure): what they give then is only the empty
    // choice or nothing.
    [[nodiscard]] bool ageClasses(QList<AgeClassRule> &out);
    // The choices of an age-class selector: an empty entry (0), then per
    // possible class its female (512 + class) and/or male (256 + class) name.
    [[nodiscard]] bool ageClassChoices(QList<DalvoDBString> &choices);
    int disciplineClass() const;
    static void setDisciplineClassMode(bool mode);
    [[nodiscard]] bool teamName(QString &name, const ACCompetitorData &entry, bool flag,
                                bool *hasNumber = nullptr);
    // False (the list empty) when the members could not be read.
    [[nodiscard]] bool getAthletes(DalvoDBList<ExpandedAthlete> *out, int which, bool upperCaseNachname);
    // Where the judges' report goes: the team's, a pair's first rider's and
    // the riders' clubs' addresses; false (the reason in the database's
    // readFailure) when the members or a club could not be read.
    [[nodiscard]] bool emailAddresses(QStringList &addresses);

    // The date the team is judged at: the competition's, else today.
    QDate checkDate() const;

    // Drawing: the competition sheet on a page higher than wide, the training
    // sheet on a page wider than high, one page per call; a page outside the
    // printer's page range is counted but not drawn. A sheet whose team or
    // members could not be read is not drawn: print then returns false (the
    // reason in readFailure) before it starts a page.
    //
    // getHeader is false when the members could not be read: the clubs,
    // federations and age class of the header are then unknown.
    [[nodiscard]] bool getHeader(SheetHeader *out);
    [[nodiscard]] bool print(QPainter *painter, int *pageCounter);
    [[nodiscard]] bool print(QPrinter *printer);
    virtual void paint(QPainter *painter, const QRectF &rect);

    static const Competition defaultCompetition;
    static const QDate epochDate;

    MeldeListeDB *db = nullptr;
    Competition sheetCompetition;
    ACTeam team;
    DalvoDBList<ACJudgementData> judgements;
    int drawUnit = 1;

signals:
    void ageClassChanged(int ak);
    void clubChanged(int ID);

private:
    // Why the stored entry could not be read (loadCompetitor).
    QString m_unreadEntry;

    void paintPortrait(QPainter *painter, const QRectF &body);
    // The grid holds each column's share of the width in percent.
    void paintHeader(QPainter *painter, const QRectF &rect, const QVector<double> &grid);
    void paintSummary(QPainter *painter, const QRectF &rect, const QVector<double> &grid);
    void paintFigureTable(QPainter *painter, const QRectF &rect, const QVector<double> &grid);
    void paintLandscape(QPainter *painter, const QRectF &body);
    void paintMarks(QPainter *painter, const QRectF &rect, double rowUnit);

    void testTeamValidity(const QDate &date);
    void adjustClub();
    void adjustAgeClass(const QDate &date);
    void adjustGender();
    void appendLines(SheetCheck check, const QString &text);
    static void appendAddresses(QStringList &out, const QString &text);
};

// The class of a discipline: 0 single, 1 pairs and fours, 2 sixes.
int disciplineClass(int discipline);
