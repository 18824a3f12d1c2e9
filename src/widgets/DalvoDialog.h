#pragma once
// The base of every record editor window: a non-modal top-level window that
// deletes itself when closed, with the standard command buttons, Enter moving
// to the next field, the unsaved-changes question on every way of closing and
// the lookup of an editor already open for a record.

#include "db/RecordIds.h"

#include <QDialog>
#include <QPixmap>

class AddressDB;
class QCloseEvent;
class QGridLayout;
class QLayout;
class QPainter;
class QPrinter;
class QPushButton;

class DalvoDialog : public QDialog
{
    Q_OBJECT

public:
    enum ButtonFlag {
        PrintButton = 1,
        TestButton = 2,
        UndoButton = 4,
        SaveButton = 8,
        PreviewButton = 16,
        HelpButton = 32
    };

    DalvoDialog(QWidget *parent, AddressDB *db, void *data, const QPixmap &icon = QPixmap());
    ~DalvoDialog() override = default;

    virtual int id();
    virtual bool isModified();
    virtual void printContents(QPainter *painter, int *page, bool flag);

    // Builds the standard button row into the layout (on the dialog itself
    // without one); the invisible default button exists for any flags.
    void addButtons(QLayout *layout, int flags);
    // The close check: true when the window may close or the caller may go on.
    bool askForSave();
    // A button for a command of the window's caller (not of the record),
    // above the first command button; null without a button row.
    QPushButton *addCallerButton(const QString &text);

    static DalvoDialog *findOpenEditor(const char *className, int id);
    static void showRaise(QWidget *widget);

public slots:
    virtual void slotVereinChanged(const RecordIds &IDs);
    virtual void slotSportlerChanged(const RecordIds &IDs);
    virtual void slotVereinRemoved(const RecordIds &IDs);
    virtual void slotSportlerRemoved(const RecordIds &IDs);
    virtual void undoAll();
    virtual void test();
    virtual void print();
    void preview();
    virtual bool save();
    void help();
    void reject() override;
    void mapEnterToTab();
    void askForUndo();

public:
    // Paints the window's contents onto printer, for the Print button and
    // the preview; false with the reason when a read they depend on failed
    // (nothing is then printed).
    [[nodiscard]] virtual bool printPreview(QPrinter *printer, QString *unread);

protected:
    void closeEvent(QCloseEvent *event) override;

    AddressDB *db;
    void *data;

private:
    QGridLayout *commandGrid = nullptr;

    void connectDatabase();
    void addCommandButtons(QWidget *host, int flags);
    void addHiddenButtons();
};
