#pragma once
// The dialog "Wettbewerbe": the competitions of the web calendar around a
// date, one tab per nation, one row per competition; "OK" on a row hands it
// on as a competition record.

#include "db/Competition.h"
#include "net/HttpCompetition.h"

#include <QDialog>
#include <QList>

class HttpCompetitionReader;
class QDateEdit;
class QLabel;
class QTabWidget;

class HttpCompetitionWidget : public QDialog
{
    Q_OBJECT

public:
    explicit HttpCompetitionWidget(QWidget *parent);
    ~HttpCompetitionWidget() override;

    void search(const QDate &from, const QDate &until);
    static QPixmap flagIcon(const QString &code);
    // The bold title of a row: the name, as a link when the entry has a web address.
    static QString rowText(const HttpCompetition &competition);

    QTabWidget *tabWidget() const { return tabs; }
    QLabel *headingLabel() const { return heading; }
    QDateEdit *dateEdit() const { return date; }

signals:
    void WettkampfSelected(Competition wettkampf);

public slots:
    void updateFromHttp(QList<HttpCompetition> &result);
    void clicked();
    void go();

private:
    void createHeading();
    void createSearchRow();
    QWidget *createRow(const HttpCompetition &competition, QWidget *page);
    void addTab(QWidget *page, const QList<HttpCompetition> &result);

    QList<HttpCompetitionReader *> readers;
    QLabel *heading = nullptr;
    QTabWidget *tabs = nullptr;
    QDateEdit *date = nullptr;
};
