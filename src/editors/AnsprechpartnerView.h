#pragma once
// The box of a club's contact person and address: editable in the club
// editor, read-only in the entry box of the main panel (where a click asks
// the owner to open the club editor). Inputs go into the owner's club record
// at once.

#include <QGroupBox>

class Club;
class DalvoLineEdit;
class QGridLayout;

class AnsprechpartnerView : public QGroupBox
{
    Q_OBJECT

public:
    AnsprechpartnerView(QWidget *parent, Club *club, bool readOnly);

    DalvoLineEdit *fachwartField() const { return fachwartEdit; }
    DalvoLineEdit *strField() const { return strEdit; }
    DalvoLineEdit *plzField() const { return plzEdit; }
    DalvoLineEdit *emailField() const { return emailEdit; }

signals:
    void focused();

public slots:
    void updateAll();
    void emitFocused();
    void slotFachwartInput(QString input);
    void slotPLZInput(QString input);
    void slotOrtInput(QString input);
    void slotStrInput(QString input);
    void slotTelInput(QString input);
    void slotEmailInput(QString input);
    void slotFaxInput(QString input);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    DalvoLineEdit *addRow(QGridLayout *grid, int row, int label, void (AnsprechpartnerView::*slot)(QString));
    void createPlaceRow(QGridLayout *grid);
    DalvoLineEdit *createField(QWidget *parent, void (AnsprechpartnerView::*slot)(QString));

    Club *club;
    bool readOnly;
    DalvoLineEdit *fachwartEdit = nullptr;
    DalvoLineEdit *strEdit = nullptr;
    DalvoLineEdit *plzEdit = nullptr;
    DalvoLineEdit *ortEdit = nullptr;
    DalvoLineEdit *telEdit = nullptr;
    DalvoLineEdit *faxEdit = nullptr;
    DalvoLineEdit *emailEdit = nullptr;
};
