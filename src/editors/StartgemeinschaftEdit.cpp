#include "editors/StartgemeinschaftEdit.h"

#include "db/DalvoProps.h"
#include "rulebook/ReglementDB.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

StartgemeinschaftEdit::StartgemeinschaftEdit(QWidget *parent, ReglementDB *rules)
    : QWidget(parent)
{
    new QVBoxLayout(this);
    addCentredLabel(tr("<br>Geben Sie hier die Disziplinen ein, in denen Startgemeinschaften<br>"
                       "d.h. <b>Sportler aus mehreren Vereinen</b> zugelassen sind.<br><br>"
                       "Beachten Sie hierbei bitte die <b>nationalen Regelungen<b>.<br>"));
    addDisciplineBoxes(rules);
    auto *box = static_cast<QVBoxLayout *>(layout());
    box->addSpacing(30);
    addCentredLabel(tr("<b>Hinweise zu nationalen Regelungen:</b><p>"
                       "Derzeit sind keine nationalen Einschränkungen bekannt."));
    box->addStretch(10);
}

void StartgemeinschaftEdit::addCentredLabel(const QString &text)
{
    auto *row = new QHBoxLayout;
    row->addStretch(10);
    row->addWidget(new QLabel(text, this));
    row->addStretch(10);
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
}

void StartgemeinschaftEdit::addDisciplineBoxes(ReglementDB *rules)
{
    const QList<DalvoDBString> disciplines = rules->getDisziplinen();
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(0, 10);
    grid->setColumnStretch(2, 10);
    group = new QButtonGroup(this);
    group->setExclusive(false);
    for (int i = 0; i < disciplines.size(); ++i) {
        const int code = disciplines.at(i).ID;
        if (code == 1)
            continue;
        auto *check = new QCheckBox(disciplines.at(i).text, this);
        grid->addWidget(check, i, 1);
        group->addButton(check, code);
        showStored(check, code);
    }
    connect(group, &QButtonGroup::idClicked, this,
            &StartgemeinschaftEdit::buttonPressed);
    static_cast<QVBoxLayout *>(layout())->addLayout(grid);
}

// A permission that could not be read shows as neither and cannot be
// switched: a click would store a guess. The reason is its tooltip.
void StartgemeinschaftEdit::showStored(QCheckBox *box, int diszi)
{
    bool allowed = false;
    const bool read = DalvoProps::startgemeinschaft(diszi, allowed);
    box->setEnabled(read);
    box->setCheckState(!read ? Qt::PartiallyChecked : allowed ? Qt::Checked : Qt::Unchecked);
    box->setToolTip(read ? QString() : DalvoProps::instance()->lastError());
}

// The click stores what the box shows; a permission that could not be
// stored shows as stored again: as read now, or else as the box showed it
// before the click (as last read or stored).
void StartgemeinschaftEdit::buttonPressed(int diszi)
{
    auto *box = qobject_cast<QCheckBox *>(group->button(diszi));
    if (!box)
        return;
    if (DalvoProps::setStartgemeinschaft(diszi, box->isChecked()))
        return;
    DalvoProps::tellNotStored(this);
    bool allowed = false;
    if (!DalvoProps::startgemeinschaft(diszi, allowed))
        allowed = !box->isChecked();
    box->setChecked(allowed);
}
