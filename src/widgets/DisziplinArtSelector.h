#pragma once
// The choice of a discipline from the rulebook's list, as radio buttons or
// as a drop-down list; every change of the chosen code is signalled once.

#include "db/DalvoHelpers.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class DalvoComboBox;
class QButtonGroup;

class DisziplinArtSelector : public QWidget
{
    Q_OBJECT

public:
    DisziplinArtSelector(QWidget *parent, const QList<DalvoDBString> &entries, DISZIPLINART initial,
                         bool asComboBox);
    ~DisziplinArtSelector() override = default;

    DISZIPLINART diszi() const;
    void setDiszi(DISZIPLINART value);

    QButtonGroup *buttons() const { return buttonGroup; }
    DalvoComboBox *combo() const { return comboBox; }

signals:
    void signalDisziChanged(DISZIPLINART diszi);

public slots:
    void changed();

private:
    void buildComboBox();
    void buildRadioButtons();
    int indexOf(DISZIPLINART value) const;

    QList<DalvoDBString> entries;
    QButtonGroup *buttonGroup = nullptr;
    DalvoComboBox *comboBox = nullptr;
    QStringList names;
    int lastDiszi = 0;
};
