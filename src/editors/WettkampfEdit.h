#pragma once
// The competition box of the entry area: name, day, place and organiser of
// the competition a club registers for. The user picks a stored competition,
// types a new one or takes one from the calendar of announced competitions,
// and stores or deletes competitions with the box's two buttons. Unlike the
// club boxes, this box stores its own records.

#include "db/Competition.h"
#include "db/DalvoHelpers.h"
#include "db/OwningPtrList.h"

#include <QDate>
#include <QGroupBox>
#include <QPair>

class AddressDB;
class DalvoDBSelector;
class HttpCompetitionWidget;
class QDateEdit;
class QFormLayout;
class QLineEdit;
class QToolButton;

class WettkampfEdit : public QGroupBox
{
    Q_OBJECT

public:
    WettkampfEdit(QWidget *parent, AddressDB *db, bool withButtons, bool singleMode);
    ~WettkampfEdit() override;

    const Competition &competition() const { return wettkampf; }
    DalvoDBSelector *chooser() const { return selector; }
    QDateEdit *dateField() const { return datum; }
    QLineEdit *placeField() const { return ort; }
    QLineEdit *organiserField() const { return veranstalter; }
    HttpCompetitionWidget *calendar() const { return http; }

    // The days the calendar is asked for around a chosen day.
    static QPair<QDate, QDate> searchRange(const QDate &day);

public slots:
    void slotWettkampfInput(QString input);
    void slotOrtInput(QString input);
    void slotVeranstalterInput(QString input);
    void slotDatumInput(QDate date);
    void update();
    void selected(const DalvoDBString *entry);
    void checkEntryChanged(QString &report);
    void slotSave(int ID);
    void slotSave();
    void slotRemove();
    void slotUpdate();
    void searchHttp();
    void WettkampfSelected(Competition wettkampf);

private:
    void createDateRow(QFormLayout *form);
    void createChooserRow(QFormLayout *form);
    void createTextRows(QFormLayout *form);
    void createButtons(QFormLayout *form);
    void fill(const Competition &from);
    void showFailure();
    void refuseChoice();
    void showNew();

    Competition wettkampf;
    AddressDB *db;
    QDateEdit *datum = nullptr;
    QLineEdit *ort = nullptr;
    QLineEdit *veranstalter = nullptr;
    DalvoDBSelector *selector = nullptr;
    OwningPtrList<DalvoDBString> entries;
    HttpCompetitionWidget *http = nullptr;
    QDate firstDay;
    // The stored competition the fields show (0: a new one).
    int shownId = 0;
    // The box is going back to shownId after a choice it could not read.
    bool goingBack = false;
    // The last choice could not be read and was not taken.
    bool choiceRefused = false;
};
