#pragma once
// Chooses one record from a list of texts with record ids. It reports the
// chosen entry and never touches a database: to store or delete the entry
// shown, it asks its owner through signals whose QString& argument the
// owner's handler (connected directly) fills with an error text, and shows
// what the owner answered.

#include "db/OwningPtrList.h"
#include "db/DalvoHelpers.h"
#include "db/OwningPtrList.h"

#include <QList>
#include <QWidget>

class DalvoComboBox;
class QPushButton;

using sortOrder_t = int;

class DalvoDBSelector : public QWidget
{
    Q_OBJECT

public:
    enum ButtonFlag { EditButton = 1, SaveButton = 2, RemoveButton = 4, SortButton = 8 };

    DalvoDBSelector(QWidget *parent, int flags, int width);
    ~DalvoDBSelector() override;

    void setList(OwningPtrList<DalvoDBString> *list);
    void reload();
    void setEntries(const QList<DalvoDBString> &list);
    DalvoComboBox *comboBox() const { return combo; }

    int currentId() const;
    QString currentEntryText() const;
    QString editText() const { return edited; }

    void setCurrentId(int id);
    void setCurrentText(const QString &text, bool orEdit);
    void setEditable(bool on);

    QPushButton *removeButton() const { return removeBtn; }
    QPushButton *saveButton() const { return saveBtn; }
    QPushButton *editToggle() const { return editBtn; }

signals:
    void sortOrderChanged(sortOrder_t newOrder);
    void entrySelected(const DalvoDBString *entry);
    void idSelected(int ID);
    void removeCurrentEntry(QString &errText);
    void updateCurrentEntry(QString &errText);
    void insertCurrentEntry(QString &errText);
    void checkEntryValid(QString &errText);
    void checkEntryChanged(QString &changeText);

public slots:
    void remove();
    void save();
    void selected(int index);
    void toggleEdit();
    void editTextChanged(QString newText);
    void reversOrder(bool reverse);

private:
    void createButtons(int flags);
    QPushButton *addButton(int icon, const char *tip);
    bool inserts() const;
    void makeCurrent(int index);
    int indexOfId(int id) const;
    void keepRecord(int id);
    void warn(const QString &text);
    // Asks before storing a changed entry; the owner's answer lands in err.
    void askAndStore(const QString &message, const QString &text, QString &err);

    OwningPtrList<DalvoDBString> *source = nullptr;
    QList<DalvoDBString> entries;
    QPushButton *removeBtn = nullptr;
    QPushButton *saveBtn = nullptr;
    QPushButton *editBtn = nullptr;
    QPushButton *sortBtn = nullptr;
    DalvoComboBox *combo = nullptr;
    QString edited;
    sortOrder_t sortOrder = 0;
    // The record shown was removed and nothing has been chosen since.
    bool choiceLost = false;
};
