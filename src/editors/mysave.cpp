/*
 * Lays out two icon buttons, pushed to the right by a stretch, and passes their clicks on as the
 * signals save and remove, so the owner decides which competition is stored or deleted.
 */
#include "editors/mysave.h"

#include "ui/IconById.h"

#include <QHBoxLayout>
#include <QPushButton>

mysave::mysave(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(10);
    saveBtn = new QPushButton(iconById(25), QString(), this);
    saveBtn->setToolTip(tr("Speichert den ausgewählten Wettkampf"));
    removeBtn = new QPushButton(iconById(5), QString(), this);
    removeBtn->setToolTip(tr("Löscht den ausgewählten Wettkampf"));
    row->addWidget(saveBtn);
    row->addWidget(removeBtn);
    connect(saveBtn, &QPushButton::clicked, this, &mysave::save);
    connect(removeBtn, &QPushButton::clicked, this, &mysave::remove);
}
