#pragma once
// The "OK" button of a calendar row; it carries its competition.

#include "net/HttpCompetition.h"

#include <QToolButton>

class CompetitionButton : public QToolButton
{
public:
    CompetitionButton(const HttpCompetition &competition, QWidget *parent);

    HttpCompetition competition;
};
