#pragma once
// The panel of the multi-club team permissions: one check box per team
// discipline of the rulebook; every click is stored at once.

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class ReglementDB;

class StartgemeinschaftEdit : public QWidget
{
    Q_OBJECT

public:
    StartgemeinschaftEdit(QWidget *parent, ReglementDB *rules);

    QButtonGroup *buttons() const { return group; }

public slots:
    void buttonPressed(int diszi);

private:
    void addCentredLabel(const QString &text);
    void addDisciplineBoxes(ReglementDB *rules);
    static void showStored(QCheckBox *box, int diszi);

    QButtonGroup *group = nullptr;
};
