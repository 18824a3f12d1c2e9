#pragma once
// The club box. In edit mode (inside the club editor) it edits the name,
// nation, association, number and logo of the owner's club record; in
// display mode (the entry box of the main panel) it lets the user choose a
// stored club, shows its association and number read-only and offers the
// switch that restricts the lists to that club. It writes every input into
// the owner's record at once and never stores anything.

#include <QGroupBox>

class AddressDB;
class Club;
class DalvoLineEdit;
class LogoInput;
class NationSelector;
class QCheckBox;
class QFormLayout;
class QLineEdit;
class VereinSelector;

class VereinView : public QGroupBox
{
    Q_OBJECT

public:
    VereinView(QWidget *parent, AddressDB *db, Club *club, bool display);

    VereinSelector *selector() const { return vereinSelector; }
    QCheckBox *singleBox() const { return singleCheck; }

signals:
    void vereinSelected();
    void focused();
    void singleVerein(int ID);

public slots:
    void updateAll();
    void emitFocused();
    void slotNationInput(QString input);
    void slotVereinInput(QString input);
    void slotVerbandInput(QString input);
    void slotNummerInput(QString input);
    void vereinSelected(int ID);
    void slotSingleVerein();
    void slotLogoInput();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void createNameRow(QFormLayout *form, bool display);
    void createTextRows(QFormLayout *form, bool display);
    void createLastRow(QFormLayout *form, bool display);

    AddressDB *db;
    Club *club;
    QLineEdit *nameEdit = nullptr;
    NationSelector *nationSelector = nullptr;
    VereinSelector *vereinSelector = nullptr;
    DalvoLineEdit *verbandEdit = nullptr;
    DalvoLineEdit *nummerEdit = nullptr;
    QCheckBox *singleCheck = nullptr;
    int lastSingleId = 0;
    // The club whose read just failed, until the event loop turns.
    int unreadChoice = 0;
    LogoInput *logoInput = nullptr;
};
